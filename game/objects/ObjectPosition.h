#pragma once
// The float position of a game object and how it moves: a queue of straight-line
// steps, each with one of eight facings and its own period, or a natural cubic
// spline path covered a fixed number of pixels per period, turning or mirroring the
// sprite with the path. Stepped once per update (or by elapsed time for objects that
// move in float time). Uses the spline of libCore/scenes.

#include "framework/graphics/Point.h"
#include "game/objects/TimerCounter.h"
#include "libCore/scenes/NaturalCubicSpline.h"

#include <deque>
#include <vector>

namespace Brio {

class ObjectPosition
{
public:
    // 0 east, 1 north-east, 2 north, 3 north-west, 4 west, 5 south-west, 6 south,
    // 7 south-east; y grows downward.
    enum Facing { FACE_E = 0, FACE_NE, FACE_N, FACE_NW, FACE_W, FACE_SW, FACE_S, FACE_SE };
    enum PathAngle { PATH_ANGLE_NONE = 0, PATH_ANGLE_TURN = 1, PATH_ANGLE_FLIP_X = 2, PATH_ANGLE_FLIP_Y = 3, PATH_ANGLE_FLIP_XY = 4 };

    struct MovePoint
    {
        float x = 0.0f;
        float y = 0.0f;
        int facing = 0;
        int periodMs = 0;
    };

    virtual ~ObjectPosition() = default;

    int GetX() const { return TruncateToInt(mX); }
    int GetY() const { return TruncateToInt(mY); }
    float GetXF() const { return mX; }
    float GetYF() const { return mY; }
    IntPoint GetPoint() const { return IntPoint(GetX(), GetY()); }
    int GetFacing() const { return mFacing; }
    bool IsMoving() const { return !mQueue.empty() || mSpline.GetPointCount() > 0; }
    IntPoint GetTargetPoint() const;
    void StopMoving();
    bool TakeStateFlag();
    bool TakeFacingChanged();

    int GetFacingTowards(int x, int y, int w, int h) const;
    // A speed of 0 or less queues only the target.
    void MoveTo(int x, int y, int w, int h, int periodMs, int speed);
    // Walks the description's path points; nothing without points.
    void RestartPath();
    void StartSplinePath(const std::vector<FloatPoint>& points, int periodMs, int stepPixels, bool closed);
    void StepMoving();
    void StepMovingF(float elapsed);

    const std::deque<MovePoint>& GetQueue() const { return mQueue; }
    const NaturalCubicSpline& GetSpline() const { return mSpline; }

    // Copies what an assignment of the owning object takes (queue, move timer,
    // splines, path-angle mode and mirror flags).
    void CopyMovementFrom(const ObjectPosition& other);

    static int TruncateToInt(float v);

    std::deque<MovePoint> mQueue;
    TimerCounter mMoveTimer;
    bool mArrived = false;
    bool mFacingChanged = false;
    NaturalCubicSpline mSpline;
    float mSplineT = 0.0f;
    float mSplineStep = 0.0f;
    int mSplinePeriod = 0;
    NaturalCubicSpline mSpline2;
    float mSpline2T = 0.0f;
    float mSpline2Step = 0.0f;
    int mSpline2Period = 0;
    int mPathAngleMode = PATH_ANGLE_NONE;
    int mPathAngleDeg = 0;
    float mPathAngleRad = 0.0f;
    bool mMirrorX = false;
    bool mMirrorY = false;
    float mPi = 3.1415927f;
    std::vector<FloatPoint> mPathPoints;
    int mMoveTime = 0;
    int mMoveStep = 0;
    bool mUseSpline = false;
    bool mSplineClosed = false;
    float mX = 0.0f;
    float mY = 0.0f;
    int mFacing = FACE_E;

private:
    void Step(float progress, bool turn);
    void EndSplinePath();
    void SetPathAngleFrom(const FloatPoint& tangent);
};

} // namespace Brio
