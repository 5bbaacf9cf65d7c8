#include "game/objects/ObjectPosition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Brio {
namespace {

int StepsUntilArrived(ObjectPosition& position, int limit = 10000)
{
    for (int i = 1; i <= limit; ++i) {
        position.StepMoving();
        if (position.TakeStateFlag())
            return i;
    }
    return -1;
}

TEST(ObjectPositionTest, FacingsOfMoves)
{
    const struct {
        float dx, dy;
        int towards, move;
    } cases[] = {
        {100, -100, 1, 1},                      // 45 degrees up-right
        {-100, -100 * std::tan(8 * 3.14159265f / 180), 4, 4}, // 8 degrees left
        {100, 100 * std::tan(61 * 3.14159265f / 180), 6, 6},  // 61 degrees down
        {0, 1.5f, 5, 6},                        // a short drop is measured against a 1-px run
        {-0.5f, 300, 6, 6},
        {0.5f, -300, 2, 2},
    };
    for (const auto& c : cases) {
        ObjectPosition position; // moving to (200, 200) from (200 - dx, 200 - dy)
        position.mX = 200 - c.dx;
        position.mY = 200 - c.dy;
        EXPECT_EQ(position.GetFacingTowards(200, 200, 0, 0), c.towards) << c.dx << "," << c.dy;
        position.MoveTo(200, 200, 0, 0, 50, 10);
        ASSERT_FALSE(position.GetQueue().empty());
        EXPECT_EQ(position.GetQueue().back().facing, c.move) << c.dx << "," << c.dy;
    }
}

TEST(ObjectPositionTest, MoveToQueuesStepsThenTheTarget)
{
    ObjectPosition position;
    position.mFacing = 3;
    position.MoveTo(0, 0, 0, 0, 40, 10); // less than a pixel away
    EXPECT_TRUE(position.GetQueue().empty());
    EXPECT_EQ(position.GetFacingTowards(0, 0, 0, 0), 3);

    position.MoveTo(45, 20, 20, 40, 40, 10); // target (35, 0)
    const auto& queue = position.GetQueue();
    ASSERT_EQ(queue.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(queue[i].x, 10.0f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(queue[i].y, 0.0f);
        EXPECT_EQ(queue[i].periodMs, 40);
        EXPECT_EQ(queue[i].facing, 0);
    }
    EXPECT_FLOAT_EQ(queue[3].x, 35.0f);
    EXPECT_EQ(queue[3].periodMs, 40);
    EXPECT_EQ(position.GetTargetPoint(), IntPoint(35, 0));

    // The first step comes at the first tick (period 1 before any point), then
    // every 4 ticks.
    EXPECT_EQ(StepsUntilArrived(position), 1 + 3 * 4);
    EXPECT_EQ(position.GetPoint(), IntPoint(35, 0));

    ObjectPosition still;
    still.MoveTo(50, 0, 0, 0, 40, 0); // no speed: straight to the target
    ASSERT_EQ(still.GetQueue().size(), 1u);
    EXPECT_EQ(still.GetQueue()[0].periodMs, 0);
    still.MoveTo(90, 0, 0, 0, 40, -5);
    EXPECT_EQ(still.GetQueue().size(), 2u);
}

TEST(ObjectPositionTest, PathRestartsFromItsFirstPoint)
{
    ObjectPosition position;
    position.mX = 7;
    position.RestartPath(); // no points: nothing
    EXPECT_FLOAT_EQ(position.GetXF(), 7.0f);
    EXPECT_FALSE(position.IsMoving());

    position.mPathPoints = {FloatPoint(10, 10), FloatPoint(30, 10), FloatPoint(30, 50)};
    position.mMoveTime = 20;
    position.mMoveStep = 10;
    position.RestartPath();
    EXPECT_EQ(position.GetPoint(), IntPoint(10, 10));
    EXPECT_EQ(position.GetTargetPoint(), IntPoint(30, 50));
    EXPECT_GT(StepsUntilArrived(position), 0);
    EXPECT_EQ(position.GetPoint(), IntPoint(30, 50));
    EXPECT_EQ(position.GetFacing(), ObjectPosition::FACE_S);
}

TEST(ObjectPositionTest, SplinePathEndsOnItsLastStep)
{
    ObjectPosition position;
    position.StartSplinePath({FloatPoint(0, 0), FloatPoint(50, 0), FloatPoint(100, 0)}, 10, 25, false);
    ASSERT_NEAR(position.GetSpline().GetLength(), 100.0f, 1e-3);
    position.MoveTo(500, 500, 0, 0, 10, 5); // ignored while the path runs
    EXPECT_TRUE(position.GetQueue().empty());
    EXPECT_EQ(StepsUntilArrived(position), 4);
    EXPECT_EQ(position.GetPoint(), IntPoint(100, 0));
    EXPECT_FALSE(position.IsMoving());
    EXPECT_EQ(position.GetSpline().GetPointCount(), 0);

    ObjectPosition two;
    two.StartSplinePath({FloatPoint(0, 0), FloatPoint(60, 80)}, 10, 10, false);
    ASSERT_EQ(two.GetSpline().GetPointCount(), 3);
    EXPECT_EQ(two.GetSpline().GetPoint(1), two.GetSpline().GetPoint(2));

    ObjectPosition nowhere;
    nowhere.StartSplinePath({FloatPoint(40, 40), FloatPoint(40, 40), FloatPoint(40, 40)}, 10, 10, false);
    EXPECT_FALSE(nowhere.IsMoving());
    EXPECT_TRUE(nowhere.TakeStateFlag());
    EXPECT_EQ(nowhere.GetPoint(), IntPoint(40, 40));

    ObjectPosition one;
    one.StartSplinePath({FloatPoint(1, 1)}, 10, 10, false);
    EXPECT_FALSE(one.IsMoving());
}

TEST(ObjectPositionTest, FlipModeMirrorsWhenHeadingBack)
{
    ObjectPosition position;
    position.mPathAngleMode = ObjectPosition::PATH_ANGLE_FLIP_X;
    // Out to the right, then back to the left.
    position.StartSplinePath({FloatPoint(0, 100), FloatPoint(200, 50), FloatPoint(0, 0)}, 10, 10, false);
    bool mirroredOnTheWayOut = false, mirroredOnTheWayBack = false;
    float lastX = 0;
    for (int i = 0; i < 1000 && position.IsMoving(); ++i) {
        position.StepMoving();
        if (position.GetXF() > lastX)
            mirroredOnTheWayOut = mirroredOnTheWayOut || position.mMirrorX;
        else if (position.GetXF() < lastX)
            mirroredOnTheWayBack = mirroredOnTheWayBack || position.mMirrorX;
        lastX = position.GetXF();
    }
    EXPECT_FALSE(mirroredOnTheWayOut);
    EXPECT_TRUE(mirroredOnTheWayBack);
}

TEST(ObjectPositionTest, FloatTimeScalesTheProgress)
{
    ObjectPosition position;
    position.mPathAngleMode = ObjectPosition::PATH_ANGLE_TURN;
    position.StartSplinePath({FloatPoint(0, 0), FloatPoint(50, 0), FloatPoint(100, 0)}, 10, 25, false);
    const int startAngle = position.mPathAngleDeg;
    position.StepMovingF(2.0f);
    EXPECT_EQ(position.GetPoint(), IntPoint(50, 0));
    EXPECT_EQ(position.mPathAngleDeg, startAngle);
    position.StepMovingF(2.0f);
    EXPECT_TRUE(position.TakeStateFlag());
}

} // namespace
} // namespace Brio
