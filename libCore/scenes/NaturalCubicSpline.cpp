// Solving, sampling, lookups by distance, picking, editing and debug drawing of the
// natural cubic spline.
#include "libCore/scenes/NaturalCubicSpline.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

double Distance(const FloatPoint& a, const FloatPoint& b)
{
    const double dx = static_cast<double>(a.mX) - b.mX;
    const double dy = static_cast<double>(a.mY) - b.mY;
    return std::sqrt(dx * dx + dy * dy);
}

int Truncate(float v)
{
    // Float-to-int outside the int range is undefined; curves never get there from
    // sane data, but a hostile file may.
    if (!(v > -2147483648.0f))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0f)
        return INT32_MAX;
    return static_cast<int>(v);
}

} // namespace

void NaturalCubicSpline::SolveOpen(const std::vector<float>& x, std::vector<Vector4f>& cubics) const
{
    cubics.clear();
    if (x.size() < 3)
        return;
    const size_t n = x.size() - 1;
    std::vector<double> gamma(n + 1), delta(n + 1), D(n + 1);
    gamma[0] = 0.5;
    for (size_t i = 1; i < n; ++i)
        gamma[i] = 1.0 / (4.0 - gamma[i - 1]);
    gamma[n] = 1.0 / (2.0 - gamma[n - 1]);

    delta[0] = 3.0 * (static_cast<double>(x[1]) - x[0]) * gamma[0];
    for (size_t i = 1; i < n; ++i)
        delta[i] = (3.0 * (static_cast<double>(x[i + 1]) - x[i - 1]) - delta[i - 1]) * gamma[i];
    delta[n] = (3.0 * (static_cast<double>(x[n]) - x[n - 1]) - delta[n - 1]) * gamma[n];

    D[n] = delta[n];
    for (size_t i = n; i-- > 0;)
        D[i] = delta[i] - gamma[i] * D[i + 1];

    cubics.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const double xi = x[i], xj = x[i + 1];
        cubics.push_back(Vector4f(static_cast<float>(xi), static_cast<float>(D[i]),
            static_cast<float>(3.0 * (xj - xi) - 2.0 * D[i] - D[i + 1]),
            static_cast<float>(2.0 * (xi - xj) + D[i] + D[i + 1])));
    }
}

void NaturalCubicSpline::SolveClosed(const std::vector<float>& x, std::vector<Vector4f>& cubics) const
{
    cubics.clear();
    if (x.size() < 3)
        return;
    const size_t n = x.size() - 1;
    std::vector<double> v(n + 1), w(n + 1), y(n + 1), D(n + 1);
    v[1] = w[1] = 0.25;
    y[0] = 0.25 * 3.0 * (static_cast<double>(x[1]) - x[n]);
    double H = 4.0;
    double F = 3.0 * (static_cast<double>(x[0]) - x[n - 1]);
    double G = 1.0;
    for (size_t k = 1; k < n; ++k) {
        const double z = 1.0 / (4.0 - v[k]);
        v[k + 1] = z;
        w[k + 1] = -z * w[k];
        y[k] = z * (3.0 * (static_cast<double>(x[k + 1]) - x[k - 1]) - y[k - 1]);
        H -= G * w[k];
        F -= G * y[k - 1];
        G = -v[k] * G;
    }
    H -= (G + 1.0) * (v[n] + w[n]);
    y[n] = F - (G + 1.0) * y[n - 1];
    D[n] = y[n] / H;
    D[n - 1] = y[n - 1] - (v[n] + w[n]) * D[n];
    for (size_t k = n - 1; k-- > 0;)
        D[k] = y[k] - v[k + 1] * D[k + 1] - w[k + 1] * D[n];

    cubics.reserve(n + 1);
    for (size_t k = 0; k < n; ++k) {
        const double xk = x[k], xj = x[k + 1];
        cubics.push_back(Vector4f(static_cast<float>(xk), static_cast<float>(D[k]),
            static_cast<float>(3.0 * (xj - xk) - 2.0 * D[k] - D[k + 1]),
            static_cast<float>(2.0 * (xk - xj) + D[k] + D[k + 1])));
    }
    const double xn = x[n], x0 = x[0];
    cubics.push_back(Vector4f(static_cast<float>(xn), static_cast<float>(D[n]),
        static_cast<float>(3.0 * (x0 - xn) - 2.0 * D[n] - D[0]), static_cast<float>(2.0 * (xn - x0) + D[n] + D[0])));
}

float NaturalCubicSpline::ProjectOnSegment(const FloatPoint& a, const FloatPoint& b, const IntPoint& p) const
{
    const float bx = b.mX - a.mX, by = b.mY - a.mY;
    const float lengthSquared = bx * bx + by * by;
    if (lengthSquared == 0.0f)
        return 0.0f;
    return ((static_cast<float>(p.mX) - a.mX) * bx + (static_cast<float>(p.mY) - a.mY) * by) / lengthSquared;
}

float NaturalCubicSpline::DistanceToLine(const FloatPoint& a, const FloatPoint& b, const IntPoint& p) const
{
    const float t = ProjectOnSegment(a, b, p);
    const FloatPoint q(a.mX + t * (b.mX - a.mX), a.mY + t * (b.mY - a.mY));
    return static_cast<float>(Distance(FloatPoint(static_cast<float>(p.mX), static_cast<float>(p.mY)), q));
}

void NaturalCubicSpline::DrawControlPoint(Graphics* g, int index, int size) const
{
    if (!g || index < 0 || index >= GetPointCount())
        return;
    const IntPoint& p = mControlPoints[static_cast<size_t>(index)];
    g->FillRect(p.mX - size / 2, p.mY - size / 2, size, size);
}

void NaturalCubicSpline::DrawSegment(Graphics* g, int index) const
{
    if (!g || index < 0 || index >= GetSegmentCount())
        return;
    const size_t first = static_cast<size_t>(index) * static_cast<size_t>(mGranularity);
    for (size_t j = first; j < first + static_cast<size_t>(mGranularity) && j + 1 < mSamples.size(); ++j)
        g->DrawLineAA(Truncate(mSamples[j].mX), Truncate(mSamples[j].mY), Truncate(mSamples[j + 1].mX),
            Truncate(mSamples[j + 1].mY));
}

void NaturalCubicSpline::DrawDebug(Graphics* g) const
{
    if (!g)
        return;
    g->SetColor(Color(170, 255, 170, 255));
    for (int i = 0; i < GetPointCount(); ++i)
        DrawControlPoint(g, i, 4);
    g->SetColor(Color(170, 170, 255, 255));
    if (mControlPoints.size() < 3) {
        for (size_t i = 1; i < mControlPoints.size(); ++i)
            g->DrawLineAA(mControlPoints[i - 1].mX, mControlPoints[i - 1].mY, mControlPoints[i].mX,
                mControlPoints[i].mY);
        return;
    }
    for (int i = 0; i < GetSegmentCount(); ++i)
        DrawSegment(g, i);
}

void NaturalCubicSpline::AddPointF(float x, float y)
{
    mXValues.push_back(x);
    mYValues.push_back(y);
    mControlPoints.emplace_back(Truncate(x), Truncate(y));
    Recalculate();
}

void NaturalCubicSpline::AddPoint(int x, int y)
{
    mXValues.push_back(static_cast<float>(x));
    mYValues.push_back(static_cast<float>(y));
    mControlPoints.emplace_back(x, y);
    Recalculate();
}

void NaturalCubicSpline::Recalculate()
{
    if (mClosed) {
        SolveClosed(mXValues, mXCubics);
        SolveClosed(mYValues, mYCubics);
    } else {
        SolveOpen(mXValues, mXCubics);
        SolveOpen(mYValues, mYCubics);
    }
    mSamples.clear();
    mSegmentLengths.clear();
    mLength = 0.0f;
    if (mXCubics.empty())
        return;
    mSamples.reserve(mXCubics.size() * static_cast<size_t>(mGranularity) + 1);
    mSamples.emplace_back(EvalCubic(mXCubics[0], 0.0), EvalCubic(mYCubics[0], 0.0));
    double total = 0.0;
    for (size_t i = 0; i < mXCubics.size(); ++i) {
        double segmentLength = 0.0;
        for (int j = 1; j <= mGranularity; ++j) {
            const double t = static_cast<double>(j) / mGranularity;
            const FloatPoint sample(EvalCubic(mXCubics[i], t), EvalCubic(mYCubics[i], t));
            const double step = Distance(sample, mSamples.back());
            segmentLength += step;
            total += step;
            mSamples.push_back(sample);
        }
        mSegmentLengths.push_back(static_cast<float>(segmentLength));
    }
    mLength = static_cast<float>(total);
}

bool NaturalCubicSpline::FindDistance(float distance, int& segment, float& rest) const
{
    float r = distance;
    for (size_t i = 0; i < mSegmentLengths.size(); ++i) {
        r -= mSegmentLengths[i];
        if (r < 0.0f) {
            segment = static_cast<int>(i);
            rest = r + mSegmentLengths[i];
            return true;
        }
    }
    return false;
}

IntPoint NaturalCubicSpline::GetPointAt(float distance) const
{
    if (mControlPoints.empty())
        return IntPoint(0, 0);
    if (mSamples.empty() || distance > mLength)
        return mControlPoints.back();
    if (distance < 0.0f)
        return mControlPoints.front();
    int segment = 0;
    float rest = 0.0f;
    if (!FindDistance(distance, segment, rest))
        return mControlPoints.back();
    const size_t i = static_cast<size_t>(segment);
    const double t = rest / mSegmentLengths[i];
    return IntPoint(Truncate(EvalCubic(mXCubics[i], t)), Truncate(EvalCubic(mYCubics[i], t)));
}

FloatPoint NaturalCubicSpline::GetDirectionAt(float distance) const
{
    if (mControlPoints.empty() || mSamples.empty() || distance < 0.0f || distance > mLength)
        return FloatPoint();
    int segment = 0;
    float rest = 0.0f;
    if (!FindDistance(distance, segment, rest))
        return FloatPoint();
    const size_t i = static_cast<size_t>(segment);
    const double t = rest / mSegmentLengths[i];
    FloatPoint direction(CubicSlope(mXCubics[i], t), CubicSlope(mYCubics[i], t));
    const double length = Distance(direction, FloatPoint());
    if (length != 0.0) {
        direction.mX = static_cast<float>(direction.mX / length);
        direction.mY = static_cast<float>(direction.mY / length);
    }
    return direction;
}

void NaturalCubicSpline::SetClosed(bool closed)
{
    mClosed = closed;
    Recalculate();
}

void NaturalCubicSpline::SetGranularity(int granularity)
{
    mGranularity = std::clamp(granularity, 1, kMaxGranularity);
    Recalculate();
}

void NaturalCubicSpline::InsertPointInSegment(int segment)
{
    if (segment < 0 || segment >= GetSegmentCount())
        return;
    const size_t i = static_cast<size_t>(segment);
    const IntPoint middle(Truncate(EvalCubic(mXCubics[i], 0.5)), Truncate(EvalCubic(mYCubics[i], 0.5)));
    std::vector<IntPoint> after(mControlPoints.begin() + static_cast<long>(i) + 1, mControlPoints.end());
    const size_t keep = i + 1;
    mControlPoints.resize(keep);
    mXValues.resize(keep);
    mYValues.resize(keep);
    AddPoint(middle.mX, middle.mY);
    for (const IntPoint& p : after)
        AddPoint(p.mX, p.mY);
    Recalculate();
}

void NaturalCubicSpline::RemovePoint(int index)
{
    if (index < 0 || index >= GetPointCount())
        return;
    std::vector<IntPoint> points = mControlPoints;
    Clear();
    for (size_t i = 0; i < points.size(); ++i)
        if (static_cast<int>(i) != index)
            AddPoint(points[i].mX, points[i].mY);
    Recalculate();
}

void NaturalCubicSpline::Clear()
{
    mControlPoints.clear();
    mXValues.clear();
    mYValues.clear();
    mLength = 0.0f;
    Recalculate();
}

int NaturalCubicSpline::NearestSample(int x, int y, size_t first, double& bestDistance) const
{
    const FloatPoint p(static_cast<float>(x), static_cast<float>(y));
    int best = -1;
    bestDistance = 0.0;
    for (size_t k = first; k < mSamples.size(); ++k) {
        const double d = Distance(p, mSamples[k]);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(k);
            bestDistance = d;
        }
    }
    return best;
}

float NaturalCubicSpline::GetDistanceAtPoint(int x, int y) const
{
    if (mSamples.empty())
        return 0.0f;
    double best = 0.0;
    const int k = NearestSample(x, y, 1, best);
    if (k <= 0 || !(best < kPickDistance))
        return 0.0f;
    const size_t kk = static_cast<size_t>(k);
    const size_t s = (kk - 1) / static_cast<size_t>(mGranularity);
    const float t = ProjectOnSegment(mSamples[kk - 1], mSamples[kk], IntPoint(x, y));
    double result = 0.0;
    for (size_t i = 0; i < s && i < mSegmentLengths.size(); ++i)
        result += mSegmentLengths[i];
    for (size_t j = s * static_cast<size_t>(mGranularity); j + 1 <= kk - 1; ++j)
        result += Distance(mSamples[j], mSamples[j + 1]);
    result += t * Distance(mSamples[kk], mSamples[kk - 1]);
    return static_cast<float>(result);
}

float NaturalCubicSpline::GetParameterAtPoint(int x, int y, float maximumDistance) const
{
    double best = 0.0;
    const int k = NearestSample(x, y, 1, best);
    if (k <= 0 || !(best < maximumDistance))
        return -1.0f;
    return static_cast<float>(k) / static_cast<float>(mSamples.size());
}

int NaturalCubicSpline::FindControlPoint(int x, int y) const
{
    const FloatPoint p(static_cast<float>(x), static_cast<float>(y));
    int best = -1;
    double bestDistance = 0.0;
    for (size_t i = 0; i < mControlPoints.size(); ++i) {
        const double d = Distance(p,
            FloatPoint(static_cast<float>(mControlPoints[i].mX), static_cast<float>(mControlPoints[i].mY)));
        if (d < kPickDistance && (best < 0 || d < bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

int NaturalCubicSpline::FindSegment(int x, int y) const
{
    double best = 0.0;
    const int k = NearestSample(x, y, 0, best);
    if (k < 0 || !(best < kPickDistance))
        return -1;
    return k / mGranularity;
}

IntPoint NaturalCubicSpline::GetPoint(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return IntPoint(0, 0);
    return mControlPoints[static_cast<size_t>(index)];
}

void NaturalCubicSpline::SetPoint(int index, int x, int y)
{
    if (index < 0 || index >= GetPointCount())
        return;
    const size_t i = static_cast<size_t>(index);
    mControlPoints[i] = IntPoint(x, y);
    mXValues[i] = static_cast<float>(x);
    mYValues[i] = static_cast<float>(y);
    Recalculate();
}

void NaturalCubicSpline::ReplacePoints(const std::vector<std::pair<int, int>>& points, int granularity, bool closed)
{
    mControlPoints.clear();
    mXValues.clear();
    mYValues.clear();
    mGranularity = std::clamp(granularity, 1, kMaxGranularity);
    mClosed = closed;
    for (const auto& p : points) {
        mControlPoints.emplace_back(p.first, p.second);
        mXValues.push_back(static_cast<float>(p.first));
        mYValues.push_back(static_cast<float>(p.second));
    }
    Recalculate();
}

} // namespace Brio
