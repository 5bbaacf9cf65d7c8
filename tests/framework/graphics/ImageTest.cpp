#include "framework/graphics/Image.h"
#include "framework/graphics/Math2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Brio {
namespace {

struct AnimCase
{
    int type, cels, delay, begin, end, time, expectedCel, expectedTotal;
};

TEST(AnimInfo, CelAtTime)
{
    const AnimCase cases[] = {
        {AnimInfo::AnimType_PingPong, 4, 100, 0, 0, 450, 2, 600},
        {AnimInfo::AnimType_PingPong, 4, 100, 0, 0, 650, 0, 600},
        {AnimInfo::AnimType_Once, 3, 50, 0, 0, 150, 2, 150},
        {AnimInfo::AnimType_Once, 3, 50, 0, 0, 100000, 2, 150},
        {AnimInfo::AnimType_Loop, 4, 100, 500, 0, 499, 0, 800},
        {AnimInfo::AnimType_Loop, 4, 100, 500, 0, 500, 1, 800},
        {AnimInfo::AnimType_Loop, 4, 100, 0, 300, 350, 3, 600},
        {AnimInfo::AnimType_Loop, 4, 100, 0, 0, 410, 0, 400},
        {AnimInfo::AnimType_None, 4, 100, 0, 0, 250, 2, 400},
        {AnimInfo::AnimType_Loop, 4, 100, 0, 0, -50, 0, 400},  // negative time counts as 0
        {AnimInfo::AnimType_Loop, 0, 0, 0, 0, 7, 0, 1},        // degenerate description stays usable
    };
    for (const AnimCase& c : cases) {
        AnimInfo anim;
        anim.mAnimType = c.type;
        anim.mFrameDelay = c.delay;
        anim.Compute(c.cels, c.begin, c.end);
        EXPECT_EQ(anim.mTotalAnimTime, c.expectedTotal) << "type " << c.type << " time " << c.time;
        EXPECT_EQ(anim.GetCel(c.time), c.expectedCel) << "type " << c.type << " time " << c.time;
    }
}

TEST(AnimInfo, PingPongMirrorsFrameMapAndUncomputedStaysOnFirstFrame)
{
    AnimInfo anim;
    anim.mAnimType = AnimInfo::AnimType_PingPong;
    anim.Compute(4);
    EXPECT_EQ(anim.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(anim.mNumCels, 6);

    AnimInfo raw; // never computed: no length
    EXPECT_EQ(raw.GetCel(12345), 0);

    AnimInfo perFrame;
    perFrame.SetPerFrameDelay(2, 40);
    EXPECT_EQ(perFrame.mPerFrameDelay, (std::vector<int>{0, 0, 40}));
}

// Records the fills the base class makes of its other operations.
class RecordingImage : public Image
{
public:
    void FillRect(const Rect& rect, const Color&, int) override { fills.push_back(rect); }
    std::vector<Rect> fills;
};

TEST(Image, BaseOperationsDrawNothingButOutlineAndSpansFill)
{
    RecordingImage image;
    EXPECT_FALSE(image.PolyFill(nullptr, 0, Rect(), Color::White, 0, 0, 0, 0));
    image.DrawRect(Rect(0, 0, 0, 0), Color::White, 0);
    EXPECT_EQ(image.fills,
        (std::vector<Rect>{Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), Rect(0, 1, 1, -1), Rect(0, 1, 1, -1)}));

    image.fills.clear();
    Span spans[] = {{3, 1, 4}, {4, 2, 5}};
    image.FillScanLines(spans, 2, Color::White, 0);
    EXPECT_EQ(image.fills, (std::vector<Rect>{Rect(1, 3, 4, 1), Rect(2, 4, 5, 1)}));

    Image plain;
    plain.Blt(&image, 0, 0, Rect(0, 0, 1, 1), Color::White, 0); // no pixels anywhere, nothing happens
    EXPECT_EQ(plain.GetBits(), nullptr);
}

TEST(Image, CelGridTreatsZeroRowsAndColumnsAsOne)
{
    Image image;
    image.mWidth = 64;
    image.mHeight = 32;
    image.mNumCols = 4;
    image.mNumRows = 2;
    EXPECT_EQ(image.GetCelRect(5), Rect(16, 16, 16, 16));
    EXPECT_EQ(image.GetCelRectRowCol(3, 1), Rect(48, 16, 16, 16));

    image.mNumCols = 0;
    image.mNumRows = -3;
    EXPECT_EQ(image.GetCelWidth(), 64);
    EXPECT_EQ(image.GetCelHeight(), 32);
    EXPECT_EQ(image.GetCelRect(0), Rect(0, 0, 64, 32));

    Image other;
    other.mNumCols = 3;
    other.mAnimInfo = std::make_unique<AnimInfo>();
    other.mAnimInfo->mFrameDelay = 10;
    other.mAnimInfo->Compute(3);
    image.CopyAttributes(other);
    EXPECT_EQ(image.mNumCols, 3);
    ASSERT_NE(image.mAnimInfo, nullptr);
    EXPECT_NE(image.mAnimInfo.get(), other.mAnimInfo.get());
    EXPECT_EQ(image.GetAnimCel(25), 2);
}

void ExpectMaps(const Matrix3& m, float x, float y, float ex, float ey)
{
    Vector2F out;
    m.TransformPoint(out, Vector2F(x, y));
    EXPECT_NEAR(out.x, ex, 1e-4f);
    EXPECT_NEAR(out.y, ey, 1e-4f);
}

TEST(Math2D, MatrixOperationsApplyNewestLast)
{
    Matrix3 a;
    a.Scale(2, 2);
    a.Translate(10, 0);
    ExpectMaps(a, 1, 1, 12, 2);
    Matrix3 b;
    b.Translate(10, 0);
    b.Scale(2, 2);
    ExpectMaps(b, 1, 1, 22, 2);
    Matrix3 r;
    r.RotateRad(static_cast<float>(M_PI / 2));
    ExpectMaps(r, 1, 0, 0, -1);
}

TEST(Math2D, TransformKeepsSimpleFormUntilItCannot)
{
    Transform2D t;
    t.Translate(-16, -16);
    t.RotateDeg(90);
    t.Translate(100, 50);
    EXPECT_FALSE(t.mIsComplex);
    EXPECT_TRUE(t.mHasRotation);
    EXPECT_EQ(t.mTransX1, -16);
    EXPECT_EQ(t.mTransX2, 100);
    ExpectMaps(t.GetMatrix(), 16, 16, 100, 50);

    Transform2D mirror;
    mirror.Scale(-1, 1);
    EXPECT_FALSE(mirror.mIsComplex);
    EXPECT_EQ(mirror.mScaleX, -1);
    mirror.Scale(-1, 1);
    EXPECT_TRUE(mirror.mIsComplex);
    ExpectMaps(mirror.GetMatrix(), 3, 4, 3, 4);

    Transform2D flip;
    flip.Scale(1, -1);
    EXPECT_TRUE(flip.mIsComplex);

    Transform2D pre;
    pre.Translate(5, 5);
    pre.Scale(2, 2);
    EXPECT_TRUE(pre.mIsComplex);
    ExpectMaps(pre.GetMatrix(), 0, 0, 10, 10);

    Transform2D scaled;
    scaled.Scale(2, 2);
    scaled.RotateDeg(30);
    EXPECT_TRUE(scaled.mIsComplex);
    scaled.Translate(7, 0);
    Vector2F origin;
    scaled.GetMatrix().TransformPoint(origin, Vector2F(0, 0));
    EXPECT_NEAR(origin.x, 7, 1e-4f);
}

TEST(Math2D, HelpersAndRatios)
{
    EXPECT_EQ(Ratio(1024, 768), Ratio(4, 3));
    EXPECT_EQ(Ratio(1280, 800).mNumerator, 8);
    Ratio r;
    r.Set(5, 0);
    EXPECT_EQ(r.mNumerator, 1);
    EXPECT_EQ(r.mDenominator, 0);
    r.Set(0, 7);
    EXPECT_EQ(r.mNumerator, 0);
    EXPECT_EQ(r.mDenominator, 1);
    EXPECT_TRUE(CopyRectOut(1, 2, 3, 4, nullptr));
    Rect out;
    CopyRectOut(1, 2, 3, 4, &out);
    EXPECT_EQ(out, Rect(1, 2, 3, 4));
    EXPECT_EQ(PointFromFloats(-1.7f, 2.9f), IntPoint(-1, 2));
    EXPECT_EQ(SubtractPoints(IntPoint(5, 5), IntPoint(1, 2)), IntPoint(4, 3));
    EXPECT_FLOAT_EQ(Vector2F(3, 4).Vector2Length(), 5.0f);
}

} // namespace
} // namespace Brio
