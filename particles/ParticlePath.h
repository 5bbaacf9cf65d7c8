#pragma once
// The curve an emitter moves along: a Catmull-Rom spline through the control points,
// open or closed, kept as a polyline with its running length so that a distance along
// it maps to a point.

#include <vector>

#include "framework/graphics/Point.h"

namespace Brio {

class ParticlePath
{
public:
    void Build(const std::vector<FloatPoint>& points, bool closed);
    void Clear();

    const std::vector<FloatPoint>& Points() const { return mPoints; }
    bool IsClosed() const { return mClosed; }
    bool IsUsable() const { return mPoints.size() >= 2; }
    float Length() const { return mLength.empty() ? 0.0f : mLength.back(); }
    // The point at a distance along the curve, clamped to its ends (wrapped when closed).
    FloatPoint PointAt(float distance) const;
    // The point at a share (0 to 1) of the polyline through the control points
    // themselves, closed back to the first point: where particles are born on an outline.
    FloatPoint PointOnOutline(float share) const;
    // Distance along the curve at control point i (clamped to the points there are).
    float DistanceOfPoint(int i) const;

private:
    std::vector<FloatPoint> mPoints;
    std::vector<FloatPoint> mSamples;
    std::vector<float> mLength; // running length at each sample
    bool mClosed = false;
};

} // namespace Brio
