#include "particles/ParticlePath.h"

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {
constexpr int kSamplesPerSegment = 8;

FloatPoint CatmullRom(const FloatPoint& p0, const FloatPoint& p1, const FloatPoint& p2, const FloatPoint& p3, float t)
{
    float t2 = t * t, t3 = t2 * t;
    auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 + (3.0f * b - a - 3.0f * c + d) * t3);
    };
    return FloatPoint(axis(p0.mX, p1.mX, p2.mX, p3.mX), axis(p0.mY, p1.mY, p2.mY, p3.mY));
}

float Distance(const FloatPoint& a, const FloatPoint& b) { return std::hypot(b.mX - a.mX, b.mY - a.mY); }

FloatPoint Lerp(const FloatPoint& a, const FloatPoint& b, float t)
{
    return FloatPoint(a.mX + (b.mX - a.mX) * t, a.mY + (b.mY - a.mY) * t);
}
} // namespace

void ParticlePath::Clear()
{
    mPoints.clear();
    mSamples.clear();
    mLength.clear();
    mClosed = false;
}

void ParticlePath::Build(const std::vector<FloatPoint>& points, bool closed)
{
    Clear();
    mPoints = points;
    mClosed = closed;
    const size_t n = mPoints.size();
    if (n < 2)
        return;
    auto at = [&](long i) -> const FloatPoint& {
        if (mClosed)
            return mPoints[static_cast<size_t>((i % long(n) + long(n)) % long(n))];
        return mPoints[static_cast<size_t>(std::clamp(i, 0L, long(n) - 1))];
    };
    const long segments = mClosed ? long(n) : long(n) - 1;
    mSamples.reserve(static_cast<size_t>(segments) * kSamplesPerSegment + 1);
    for (long s = 0; s < segments; ++s)
        for (int k = 0; k < kSamplesPerSegment; ++k)
            mSamples.push_back(CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), float(k) / kSamplesPerSegment));
    mSamples.push_back(mClosed ? mPoints.front() : mPoints.back());
    mLength.resize(mSamples.size());
    mLength[0] = 0.0f;
    for (size_t i = 1; i < mSamples.size(); ++i)
        mLength[i] = mLength[i - 1] + Distance(mSamples[i - 1], mSamples[i]);
}

FloatPoint ParticlePath::PointAt(float distance) const
{
    if (mSamples.empty())
        return mPoints.empty() ? FloatPoint() : mPoints.front();
    float total = Length();
    if (total <= 0.0f || !std::isfinite(distance))
        return mSamples.front();
    if (mClosed)
        distance = std::fmod(std::fmod(distance, total) + total, total);
    distance = std::clamp(distance, 0.0f, total);
    size_t i = static_cast<size_t>(std::upper_bound(mLength.begin(), mLength.end(), distance) - mLength.begin());
    if (i >= mSamples.size())
        return mSamples.back();
    if (i == 0)
        return mSamples.front();
    float span = mLength[i] - mLength[i - 1];
    return Lerp(mSamples[i - 1], mSamples[i], span > 0.0f ? (distance - mLength[i - 1]) / span : 0.0f);
}

float ParticlePath::DistanceOfPoint(int i) const
{
    if (mLength.empty() || i <= 0)
        return 0.0f;
    size_t at = std::min(static_cast<size_t>(i) * kSamplesPerSegment, mLength.size() - 1);
    return mLength[at];
}

FloatPoint ParticlePath::PointOnOutline(float share) const
{
    const size_t n = mPoints.size();
    if (n == 0)
        return FloatPoint();
    if (n == 1 || !std::isfinite(share))
        return mPoints.front();
    share = std::clamp(share, 0.0f, 1.0f);
    float position = share * float(n);
    size_t i = std::min(static_cast<size_t>(position), n - 1);
    return Lerp(mPoints[i], mPoints[(i + 1) % n], position - float(i));
}

} // namespace Brio
