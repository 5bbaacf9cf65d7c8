#pragma once
// A smooth 2D curve through integer control points: an open or closed natural cubic
// spline, each coordinate solved on its own over one parameter unit per segment.
// After every change the curve is sampled at a fixed count per segment, and positions
// and directions are looked up by distance along that sampled polyline. Also the
// picking and editing helpers of a curve editor and the two XML readers (a TinyXML
// element, or the framework's streaming reader). Uses Graphics for debug drawing.

#include "framework/graphics/Math2D.h"
#include "framework/graphics/Point.h"

#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Graphics;
class XMLParser;
struct XMLElement;

// A segment's cubic of one coordinate, a + b t + c t^2 + d t^3 held as v[0..3].
inline float EvalCubic(const Vector4f& q, double t)
{
    return static_cast<float>(((q[3] * t + q[2]) * t + q[1]) * t + q[0]);
}
inline float CubicSlope(const Vector4f& q, double t)
{
    return static_cast<float>((3.0 * q[3] * t + 2.0 * q[2]) * t + q[1]);
}

class NaturalCubicSpline
{
public:
    static constexpr int kDefaultGranularity = 64;
    static constexpr int kMaxGranularity = 4096;
    // The readers refuse a file whose curve would need more samples than this.
    static constexpr long kMaxSamples = 1000000;
    // Picking radius of FindControlPoint, FindSegment and GetDistanceAtPoint.
    static constexpr double kPickDistance = 20.0;

    NaturalCubicSpline() = default;
    virtual ~NaturalCubicSpline() = default;

    virtual void SolveOpen(const std::vector<float>& values, std::vector<Vector4f>& cubics) const;
    virtual void SolveClosed(const std::vector<float>& values, std::vector<Vector4f>& cubics) const;
    // 0 for a degenerate segment (a equal to b).
    virtual float ProjectOnSegment(const FloatPoint& a, const FloatPoint& b, const IntPoint& p) const;
    virtual float DistanceToLine(const FloatPoint& a, const FloatPoint& b, const IntPoint& p) const;

    virtual void DrawDebug(Graphics* g) const;
    virtual void DrawControlPoint(Graphics* g, int index, int size) const;
    virtual void DrawSegment(Graphics* g, int index) const;

    virtual void AddPointF(float x, float y);
    virtual void AddPoint(int x, int y);
    virtual void Recalculate();
    virtual IntPoint GetPointAt(float distance) const;
    virtual FloatPoint GetDirectionAt(float distance) const;
    virtual int GetPointCount() const { return static_cast<int>(mControlPoints.size()); }
    virtual int GetSegmentCount() const { return static_cast<int>(mXCubics.size()); }
    virtual float GetLength() const { return mLength; }
    virtual void SetClosed(bool closed);
    virtual bool IsClosed() const { return mClosed; }
    virtual int GetGranularity() const { return mGranularity; }
    // Clamped to 1..kMaxGranularity: 0 would leave no samples and divide by zero.
    virtual void SetGranularity(int granularity);
    virtual void InsertPointInSegment(int segment);
    virtual void RemovePoint(int index);
    virtual void Clear();
    virtual float GetDistanceAtPoint(int x, int y) const;
    virtual float GetParameterAtPoint(int x, int y, float maximumDistance) const;
    virtual int FindControlPoint(int x, int y) const;
    virtual int FindSegment(int x, int y) const;
    virtual IntPoint GetPoint(int index) const;
    virtual void SetPoint(int index, int x, int y);

    // Readers. A broken file, too many samples or a failed stream log what was wrong
    // and leave the spline as it was; false then.
    virtual bool LoadXml(const TiXmlElement* element);
    virtual bool ReadXmlStream(XMLParser* parser, XMLElement* element);
    virtual bool LoadXmlStream(const std::string& fileName);
    virtual bool LoadXmlFile(const std::wstring& fileName, const std::wstring& elementName);

    const std::vector<FloatPoint>& GetSamples() const { return mSamples; }
    const std::vector<float>& GetSegmentLengths() const { return mSegmentLengths; }
    const std::vector<Vector4f>& GetXCubics() const { return mXCubics; }
    const std::vector<Vector4f>& GetYCubics() const { return mYCubics; }

private:
    // Segment index and the distance into it; false when the distance falls on no
    // segment (outside the curve or at its very end).
    bool FindDistance(float distance, int& segment, float& rest) const;
    int NearestSample(int x, int y, size_t first, double& bestDistance) const;
    void ReplacePoints(const std::vector<std::pair<int, int>>& points, int granularity, bool closed);

    std::vector<Vector4f> mYCubics;
    std::vector<Vector4f> mXCubics;
    std::vector<float> mXValues;
    std::vector<float> mYValues;
    std::vector<IntPoint> mControlPoints;
    std::vector<FloatPoint> mSamples;
    std::vector<float> mSegmentLengths;
    float mLength = 0.0f;
    int mGranularity = kDefaultGranularity;
    bool mClosed = false;
};

} // namespace Brio
