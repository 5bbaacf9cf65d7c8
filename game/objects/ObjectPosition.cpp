// Queued straight walks with eight facings and spline paths with turning and
// mirroring.
#include "game/objects/ObjectPosition.h"

#include "framework/app/StringUtils.h"

#include <cmath>
#include <cstdint>

namespace Brio {

namespace {

int FacingFromAngle(float angleDeg, float fromX, float fromY, float toX, float toY)
{
    if (angleDeg < 10.0f)
        return toX > fromX ? ObjectPosition::FACE_E : ObjectPosition::FACE_W;
    if (angleDeg < 60.0f) {
        if (toX > fromX)
            return toY > fromY ? ObjectPosition::FACE_SE : ObjectPosition::FACE_NE;
        return toY > fromY ? ObjectPosition::FACE_SW : ObjectPosition::FACE_NW;
    }
    return toY > fromY ? ObjectPosition::FACE_S : ObjectPosition::FACE_N;
}

// Reaching the end is judged with a little slack: a step of 25 px on a 100 px path
// must end at the fourth step even when the float sum lands just short of 1.
constexpr float kPathEnd = 1.0f - 1e-5f;

} // namespace

int ObjectPosition::TruncateToInt(float v)
{
    if (!(v > -2147483648.0f))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0f)
        return INT32_MAX;
    return static_cast<int>(v);
}

IntPoint ObjectPosition::GetTargetPoint() const
{
    if (mQueue.empty())
        return GetPoint();
    return IntPoint(TruncateToInt(mQueue.back().x), TruncateToInt(mQueue.back().y));
}

void ObjectPosition::StopMoving()
{
    mQueue.clear();
    mArrived = false;
}

bool ObjectPosition::TakeStateFlag()
{
    const bool flag = mArrived;
    mArrived = false;
    return flag;
}

bool ObjectPosition::TakeFacingChanged()
{
    const bool flag = mFacingChanged;
    mFacingChanged = false;
    return flag;
}

int ObjectPosition::GetFacingTowards(int x, int y, int w, int h) const
{
    const float fromX = mQueue.empty() ? mX : mQueue.back().x;
    const float fromY = mQueue.empty() ? mY : mQueue.back().y;
    const float toX = static_cast<float>(x - w / 2), toY = static_cast<float>(y - h / 2);
    float dx = toX - fromX;
    const float dy = toY - fromY;
    if (std::fabs(dx) < 1.0f && std::fabs(dy) < 1.0f)
        return mFacing;
    // A nearly vertical move is measured against a run of one pixel, so short drops
    // come out diagonal; walkers have always turned so.
    if (std::fabs(dx) < 1.0f)
        dx = 1.0f;
    const float angle = std::fabs(std::atan(dy / dx)) * (180.0f / mPi);
    return FacingFromAngle(angle, fromX, fromY, toX, toY);
}

void ObjectPosition::MoveTo(int x, int y, int w, int h, int periodMs, int speed)
{
    if (mSpline.GetPointCount() > 0)
        return;
    mArrived = false;
    const float fromX = mQueue.empty() ? mX : mQueue.back().x;
    const float fromY = mQueue.empty() ? mY : mQueue.back().y;
    const float toX = static_cast<float>(x - w / 2), toY = static_cast<float>(y - h / 2);
    const float dx = toX - fromX, dy = toY - fromY;
    const bool flatX = std::fabs(dx) < 1.0f, flatY = std::fabs(dy) < 1.0f;
    if (flatX && flatY)
        return;
    float angle = std::fabs(std::atan(dy / dx));
    if (flatX)
        angle = mPi * 0.5f;
    else if (flatY)
        angle = 0.0f;
    const int facing = FacingFromAngle(angle * (180.0f / mPi), fromX, fromY, toX, toY);

    const float sx = fromX > toX ? -1.0f : 1.0f;
    const float sy = fromY > toY ? -1.0f : 1.0f;
    int count = 0;
    float stepX = 0.0f, stepY = 0.0f;
    if (speed > 0) {
        stepX = flatX ? 0.0f : std::cos(angle) * static_cast<float>(speed);
        stepY = flatY ? 0.0f : std::sin(angle) * static_cast<float>(speed);
        const float steps = std::sqrt(dx * dx + dy * dy + 1.0f) / static_cast<float>(speed);
        count = steps < 2147483647.0f ? static_cast<int>(steps) : 0;
    }
    // A target far off the screen (a broken path in a data file) would queue billions
    // of steps; such a move goes straight to its end instead.
    constexpr int kMaxSteps = 1 << 16;
    if (count > kMaxSteps) {
        OutputDebugStrF(L"ObjectPosition: a move of %d steps to (%d, %d) goes there at once\n", count, x, y);
        count = 0;
    }
    float px = fromX, py = fromY;
    for (int i = 1; i <= count; ++i) {
        px += sx * stepX;
        py += sy * stepY;
        mQueue.push_back(MovePoint{px, py, facing, periodMs});
    }
    mQueue.push_back(MovePoint{toX, toY, facing, count == 0 ? 0 : periodMs});
}

void ObjectPosition::RestartPath()
{
    if (mPathPoints.empty())
        return;
    mQueue.clear();
    mArrived = false;
    mX = mPathPoints.front().mX;
    mY = mPathPoints.front().mY;
    for (size_t i = 1; i < mPathPoints.size(); ++i)
        MoveTo(TruncateToInt(mPathPoints[i].mX), TruncateToInt(mPathPoints[i].mY), 0, 0, mMoveTime, mMoveStep);
}

void ObjectPosition::SetPathAngleFrom(const FloatPoint& tangent)
{
    mPathAngleRad = std::atan2(tangent.mX, tangent.mY);
    mPathAngleDeg = TruncateToInt(static_cast<float>(mPathAngleRad * 180.0 / mPi));
}

void ObjectPosition::StartSplinePath(const std::vector<FloatPoint>& points, int periodMs, int stepPixels, bool closed)
{
    if (!mQueue.empty() || points.size() < 2)
        return;
    mSpline.Clear();
    for (const FloatPoint& p : points)
        mSpline.AddPointF(p.mX, p.mY);
    if (points.size() == 2)
        mSpline.AddPointF(points[1].mX, points[1].mY);
    mSpline.SetClosed(closed);
    if (!(mSpline.GetLength() > 0.0f)) {
        // Nowhere to go: stand on the path and arrive at once.
        mX = points.front().mX;
        mY = points.front().mY;
        EndSplinePath();
        mArrived = true;
        return;
    }
    mSplineT = 0.0f;
    mSplinePeriod = periodMs;
    mSplineStep = static_cast<float>(stepPixels) / mSpline.GetLength();
    SetPathAngleFrom(mSpline.GetDirectionAt(0.0f));
    mMoveTimer.SetPeriod(periodMs < 0 ? 0u : static_cast<uint32_t>(periodMs));
}

void ObjectPosition::EndSplinePath()
{
    mSpline.Clear();
    mSplineT = 0.0f;
    mSplineStep = 0.0f;
    mSplinePeriod = 0;
    mPathAngleRad = 0.0f;
    mPathAngleDeg = 0;
}

void ObjectPosition::Step(float progress, bool turn)
{
    if (mQueue.empty() && mSpline.GetPointCount() == 0)
        return;
    if (!mMoveTimer.Tick())
        return;
    if (mSpline.GetPointCount() > 0) {
        mSplineT += progress;
        if (mSplineT >= kPathEnd)
            mSplineT = 1.0f;
        const float distance = mSpline.GetLength() * mSplineT;
        const IntPoint p = mSpline.GetPointAt(distance);
        if (turn && mPathAngleMode != PATH_ANGLE_NONE)
            SetPathAngleFrom(mSpline.GetDirectionAt(distance));
        const bool flipX = mPathAngleMode == PATH_ANGLE_FLIP_X || mPathAngleMode == PATH_ANGLE_FLIP_XY;
        const bool flipY = mPathAngleMode == PATH_ANGLE_FLIP_Y || mPathAngleMode == PATH_ANGLE_FLIP_XY;
        if ((flipX || flipY) && mSplineT - 2.0f * progress >= 0.0f) {
            // The earlier point is looked up at the bare fraction, not scaled by the
            // length, so it lies within the path's first pixel: the sprite mirrors by
            // whether it is heading back towards where the path began.
            const IntPoint p0 = mSpline.GetPointAt(mSplineT - 2.0f * progress);
            const auto mirror = [](float before, float current, float next, bool& flag) {
                if ((before < current && current < next) || (before > current && current > next))
                    flag = false;
                else if (current != before && current != next)
                    flag = true;
            };
            if (flipX)
                mirror(static_cast<float>(p0.mX), mX, static_cast<float>(p.mX), mMirrorX);
            if (flipY)
                mirror(static_cast<float>(p0.mY), mY, static_cast<float>(p.mY), mMirrorY);
        }
        mX = static_cast<float>(p.mX);
        mY = static_cast<float>(p.mY);
        if (mSplineT >= 1.0f)
            EndSplinePath();
        else
            mMoveTimer.SetPeriod(mSplinePeriod < 0 ? 0u : static_cast<uint32_t>(mSplinePeriod));
    } else {
        const MovePoint point = mQueue.front();
        mQueue.pop_front();
        if (point.facing != mFacing)
            mFacingChanged = true;
        mX = point.x;
        mY = point.y;
        mFacing = point.facing;
        mMoveTimer.SetPeriod(point.periodMs < 0 ? 0u : static_cast<uint32_t>(point.periodMs));
    }
    if (mQueue.empty() && mSpline.GetPointCount() == 0)
        mArrived = true;
}

void ObjectPosition::StepMoving() { Step(mSplineStep, true); }

void ObjectPosition::StepMovingF(float elapsed) { Step(mSplineStep * elapsed, false); }

void ObjectPosition::CopyMovementFrom(const ObjectPosition& other)
{
    mQueue = other.mQueue;
    mMoveTimer.mCounter = other.mMoveTimer.mCounter;
    mMoveTimer.mPeriod = other.mMoveTimer.mPeriod;
    mSpline = other.mSpline;
    mSplineT = other.mSplineT;
    mSplineStep = other.mSplineStep;
    mSplinePeriod = other.mSplinePeriod;
    mSpline2 = other.mSpline2;
    mSpline2T = other.mSpline2T;
    mSpline2Step = other.mSpline2Step;
    mSpline2Period = other.mSpline2Period;
    mPathAngleMode = other.mPathAngleMode;
    mMirrorX = other.mMirrorX;
    mMirrorY = other.mMirrorY;
}

} // namespace Brio
