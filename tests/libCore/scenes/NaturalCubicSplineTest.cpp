#include "libCore/scenes/NaturalCubicSpline.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/XMLParser.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace Brio {
namespace {

NaturalCubicSpline Corner(bool closed)
{
    NaturalCubicSpline spline;
    spline.SetClosed(closed);
    spline.AddPoint(0, 0);
    spline.AddPoint(100, 0);
    spline.AddPoint(100, 100);
    return spline;
}

// The derivatives at the control points by plain Gaussian elimination of the full
// system, the reference the spline's tridiagonal sweeps must agree with.
std::vector<double> DenseDerivatives(const std::vector<float>& x, bool closed)
{
    const size_t m = x.size(), n = m - 1;
    std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0.0));
    for (size_t i = 0; i < m; ++i) {
        if (closed) {
            const size_t prev = (i + n) % m, next = (i + 1) % m;
            a[i][prev] += 1;
            a[i][i] += 4;
            a[i][next] += 1;
            a[i][m] = 3.0 * (static_cast<double>(x[next]) - x[prev]);
        } else if (i == 0) {
            a[0][0] = 2;
            a[0][1] = 1;
            a[0][m] = 3.0 * (static_cast<double>(x[1]) - x[0]);
        } else if (i == n) {
            a[n][n - 1] = 1;
            a[n][n] = 2;
            a[n][m] = 3.0 * (static_cast<double>(x[n]) - x[n - 1]);
        } else {
            a[i][i - 1] = 1;
            a[i][i] = 4;
            a[i][i + 1] = 1;
            a[i][m] = 3.0 * (static_cast<double>(x[i + 1]) - x[i - 1]);
        }
    }
    for (size_t c = 0; c < m; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < m; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        std::swap(a[c], a[pivot]);
        for (size_t r = 0; r < m; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c] / a[c][c];
            for (size_t k = c; k <= m; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    std::vector<double> d(m);
    for (size_t i = 0; i < m; ++i)
        d[i] = a[i][m] / a[i][i];
    return d;
}

TEST(NaturalCubicSplineTest, OpenCornerSamplesAndEnds)
{
    NaturalCubicSpline spline = Corner(false);
    EXPECT_EQ(spline.GetSegmentCount(), 2);
    EXPECT_EQ(spline.GetSamples().size(), 129u);
    EXPECT_EQ(spline.GetSegmentLengths().size(), 2u);
    EXPECT_GT(spline.GetLength(), 200.0f);
    EXPECT_EQ(spline.GetPointAt(0), IntPoint(0, 0));
    EXPECT_EQ(spline.GetPointAt(spline.GetLength() + 1), IntPoint(100, 100));
    EXPECT_EQ(spline.GetPointAt(-5), IntPoint(0, 0));
    EXPECT_EQ(spline.GetDirectionAt(-5), FloatPoint());
    const FloatPoint start = spline.GetDirectionAt(0);
    EXPECT_NEAR(std::hypot(start.mX, start.mY), 1.0, 1e-5);
    EXPECT_GT(start.mX, 0.9f);
}

TEST(NaturalCubicSplineTest, ClosedCornerReturnsToItsStart)
{
    NaturalCubicSpline spline = Corner(true);
    EXPECT_EQ(spline.GetSegmentCount(), 3);
    ASSERT_EQ(spline.GetSamples().size(), 193u);
    EXPECT_NEAR(spline.GetSamples().back().mX, 0.0f, 1e-3);
    EXPECT_NEAR(spline.GetSamples().back().mY, 0.0f, 1e-3);
}

TEST(NaturalCubicSplineTest, FewerThanThreePointsMakeNoCurve)
{
    NaturalCubicSpline spline;
    EXPECT_EQ(spline.GetPointAt(10), IntPoint(0, 0));
    spline.AddPoint(5, 6);
    spline.AddPoint(50, 60);
    EXPECT_EQ(spline.GetSegmentCount(), 0);
    EXPECT_TRUE(spline.GetSamples().empty());
    EXPECT_EQ(spline.GetLength(), 0.0f);
    EXPECT_EQ(spline.GetPointAt(10), IntPoint(50, 60));
    EXPECT_EQ(spline.GetDirectionAt(10), FloatPoint());
    EXPECT_EQ(spline.GetDistanceAtPoint(5, 6), 0.0f);
    EXPECT_EQ(spline.FindSegment(5, 6), -1);
}

TEST(NaturalCubicSplineTest, SweepsAgreeWithADenseSolveAndJoinSmoothly)
{
    std::mt19937 random(20);
    std::uniform_int_distribution<int> coordinate(-500, 500);
    for (bool closed : {false, true}) {
        for (int points : {3, 4, 7, 12}) {
            NaturalCubicSpline spline;
            spline.SetClosed(closed);
            std::vector<float> xs;
            for (int i = 0; i < points; ++i) {
                const int x = coordinate(random), y = coordinate(random);
                xs.push_back(static_cast<float>(x));
                spline.AddPoint(x, y);
            }
            const std::vector<double> d = DenseDerivatives(xs, closed);
            const auto& cubics = spline.GetXCubics();
            ASSERT_EQ(cubics.size(), static_cast<size_t>(closed ? points : points - 1));
            for (size_t i = 0; i < cubics.size(); ++i) {
                const size_t next = (i + 1) % xs.size();
                SCOPED_TRACE(testing::Message() << "closed " << closed << " points " << points << " segment " << i);
                EXPECT_NEAR(cubics[i][1], d[i], 1e-2);
                EXPECT_FLOAT_EQ(EvalCubic(cubics[i], 0), xs[i]);
                EXPECT_NEAR(EvalCubic(cubics[i], 1), xs[next], 1e-2);
                if (i + 1 < cubics.size()) { // second derivatives meet at the joint
                    EXPECT_NEAR(2 * cubics[i][2] + 6 * cubics[i][3], 2 * cubics[i + 1][2], 1e-1);
                }
            }
            if (!closed) { // natural ends
                EXPECT_NEAR(cubics.front()[2], 0.0, 1e-2);
                EXPECT_NEAR(2 * cubics.back()[2] + 6 * cubics.back()[3], 0.0, 1e-1);
            }
        }
    }
}

TEST(NaturalCubicSplineTest, FloatPointsSolveThroughTheirFractions)
{
    NaturalCubicSpline spline;
    spline.AddPointF(10.7f, -3.9f);
    spline.AddPoint(50, 0);
    spline.AddPoint(90, 40);
    EXPECT_EQ(spline.GetPoint(0), IntPoint(10, -3));
    EXPECT_FLOAT_EQ(spline.GetXCubics()[0][0], 10.7f);
    EXPECT_FLOAT_EQ(spline.GetYCubics()[0][0], -3.9f);
    EXPECT_EQ(spline.GetPoint(3), IntPoint(0, 0));
    EXPECT_EQ(spline.GetPoint(-1), IntPoint(0, 0));
}

TEST(NaturalCubicSplineTest, InsertThenRemoveGivesBackThePoints)
{
    NaturalCubicSpline spline = Corner(false);
    const IntPoint middle(static_cast<int>(EvalCubic(spline.GetXCubics()[0], 0.5)),
        static_cast<int>(EvalCubic(spline.GetYCubics()[0], 0.5)));
    spline.InsertPointInSegment(0);
    ASSERT_EQ(spline.GetPointCount(), 4);
    EXPECT_EQ(spline.GetPoint(1), middle);
    EXPECT_EQ(spline.GetPoint(2), IntPoint(100, 0));
    EXPECT_EQ(spline.GetPoint(3), IntPoint(100, 100));
    spline.InsertPointInSegment(7); // no such segment
    spline.RemovePoint(9);
    EXPECT_EQ(spline.GetPointCount(), 4);
    spline.RemovePoint(1);
    ASSERT_EQ(spline.GetPointCount(), 3);
    EXPECT_EQ(spline.GetPoint(1), IntPoint(100, 0));
    EXPECT_EQ(spline.GetSamples().size(), 129u);
}

TEST(NaturalCubicSplineTest, DistanceAtPointAndPicking)
{
    NaturalCubicSpline spline = Corner(false);
    const auto& lengths = spline.GetSegmentLengths();
    EXPECT_NEAR(spline.GetDistanceAtPoint(0, 0), 0.0f, 0.5f);
    EXPECT_NEAR(spline.GetDistanceAtPoint(100, 0), lengths[0], 0.5f);
    EXPECT_NEAR(spline.GetDistanceAtPoint(100, 100), lengths[0] + lengths[1], 0.5f);
    EXPECT_EQ(spline.GetDistanceAtPoint(400, 400), 0.0f);

    EXPECT_EQ(spline.FindControlPoint(14, 14), 0);  // 19.8 px away
    EXPECT_EQ(spline.FindControlPoint(12, 16), -1); // exactly 20 px
    EXPECT_EQ(spline.FindControlPoint(101, 99), 2);
    EXPECT_EQ(spline.FindSegment(100, 0), 1); // a segment's last sample starts the next
    EXPECT_EQ(spline.FindSegment(50, -2), 0);
    EXPECT_EQ(spline.FindSegment(300, 300), -1);
    EXPECT_GT(spline.GetParameterAtPoint(100, 100, 5.0f), 0.9f);
    EXPECT_EQ(spline.GetParameterAtPoint(300, 300, 5.0f), -1.0f);
}

TEST(NaturalCubicSplineTest, GranularityIsClampedAndProjectionGuarded)
{
    NaturalCubicSpline spline = Corner(false);
    const struct {
        int asked, kept;
    } cases[] = {{0, 1}, {-3, 1}, {5000, 4096}, {4096, 4096}, {16, 16}};
    for (const auto& c : cases) {
        spline.SetGranularity(c.asked);
        EXPECT_EQ(spline.GetGranularity(), c.kept);
        EXPECT_EQ(spline.GetSamples().size(), static_cast<size_t>(2 * c.kept + 1));
    }
    spline.SetGranularity(1);
    EXPECT_EQ(spline.FindSegment(100, 100), 2 / 1); // one sample per segment still divides
    EXPECT_EQ(spline.ProjectOnSegment(FloatPoint(3, 3), FloatPoint(3, 3), IntPoint(9, 9)), 0.0f);
    EXPECT_FLOAT_EQ(spline.DistanceToLine(FloatPoint(0, 0), FloatPoint(10, 0), IntPoint(20, 5)), 5.0f);
}

TEST(NaturalCubicSplineTest, DebugDrawingShowsPointsAndCurve)
{
    MemoryImage image;
    image.Create(160, 160);
    Graphics g(&image);
    g.Translate(10, 10);
    NaturalCubicSpline spline = Corner(false);
    spline.DrawDebug(&g);
    const uint32_t* bits = image.GetBits();
    int square = 0, curve = 0;
    for (int i = 0; i < 160 * 160; ++i) {
        square += bits[i] == 0xFFAAFFAAu;
        curve += (bits[i] & 0xFFu) > ((bits[i] >> 16) & 0xFFu);
    }
    EXPECT_GE(square, 3 * 8); // three 4 x 4 squares, partly drawn over by the curve
    EXPECT_GT(curve, 200);    // more than the straight run of 200 pixels
    EXPECT_EQ(bits[(10 + 80) * 160 + 10 + 20] >> 24, 0u); // inside the corner, off the curve
}

class SplineXmlTest : public testing::Test
{
protected:
    std::filesystem::path Write(const std::string& text)
    {
        const auto path = std::filesystem::temp_directory_path() /
                          ("spline_" + std::to_string(getpid()) + "_" + std::to_string(mFiles++) + ".xml");
        std::ofstream(path) << text;
        mPaths.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const auto& p : mPaths)
            std::filesystem::remove(p);
    }
    int mFiles = 0;
    std::vector<std::filesystem::path> mPaths;
};

TEST_F(SplineXmlTest, BothReadersTakePointsAndAttributes)
{
    const std::string text = "<Doc><NaturalCubicSpline granularity=\"0x10\" isClosed=\"True\">"
                             "<Point x=\"0\" y=\"0\"/><Point x=\"5\"/><Point x=\"100\" y=\"0\"/>"
                             "<Point x=\"100\" y=\"100\"/></NaturalCubicSpline></Doc>";
    TiXmlDocument document;
    document.Parse(text.c_str());
    NaturalCubicSpline fromElement;
    ASSERT_TRUE(fromElement.LoadXml(document.RootElement()->FirstChildElement()));
    EXPECT_EQ(fromElement.GetPointCount(), 3);
    EXPECT_EQ(fromElement.GetGranularity(), 16);
    EXPECT_TRUE(fromElement.IsClosed());

    NaturalCubicSpline fromFile;
    ASSERT_TRUE(fromFile.LoadXmlFile(Write(text.substr(5, text.size() - 11)).wstring(), L""));
    EXPECT_EQ(fromFile.GetSamples().size(), 3u * 16 + 1);

    // The streaming reader wants the exact "true" and decimal numbers.
    NaturalCubicSpline fromStream;
    ASSERT_TRUE(fromStream.LoadXmlStream(Write(text).string()));
    EXPECT_EQ(fromStream.GetPointCount(), 3);
    EXPECT_FALSE(fromStream.IsClosed());
    NaturalCubicSpline exact;
    ASSERT_TRUE(exact.LoadXmlStream(
        Write("<NaturalCubicSpline isClosed=\"true\"><Point x=\"1\" y=\"2\"/></NaturalCubicSpline>").string()));
    EXPECT_TRUE(exact.IsClosed());
    EXPECT_EQ(exact.GetPoint(0), IntPoint(1, 2));
}

TEST_F(SplineXmlTest, BadInputLeavesTheSplineAsItWas)
{
    NaturalCubicSpline spline = Corner(false);
    const auto unchanged = [&spline] {
        EXPECT_EQ(spline.GetPointCount(), 3);
        EXPECT_EQ(spline.GetSamples().size(), 129u);
    };
    EXPECT_FALSE(spline.LoadXmlFile(L"/nonexistent/spline.xml", L""));
    unchanged();
    EXPECT_FALSE(spline.LoadXmlFile(Write("<NaturalCubicSpline><Point x=\"1\"").wstring(), L""));
    unchanged();
    EXPECT_FALSE(spline.LoadXmlFile(Write("<Other/>").wstring(), L""));
    unchanged();
    EXPECT_FALSE(spline.LoadXmlStream(Write("<NaturalCubicSpline><Point x=\"1\" y=\"2\"/><Point <<").string()));
    unchanged();
    EXPECT_FALSE(spline.LoadXmlStream("/nonexistent/spline.xml"));
    unchanged();

    // 300 points at 4096 samples each is far beyond the sample limit.
    std::string big = "<NaturalCubicSpline granularity=\"4096\">";
    for (int i = 0; i < 300; ++i)
        big += "<Point x=\"" + std::to_string(i) + "\" y=\"" + std::to_string(i % 7) + "\"/>";
    big += "</NaturalCubicSpline>";
    EXPECT_FALSE(spline.LoadXmlFile(Write(big).wstring(), L""));
    unchanged();
    EXPECT_FALSE(spline.LoadXmlStream(Write(big).string()));
    unchanged();

    // A bad granularity keeps the current one; a bad coordinate skips its point.
    spline.SetGranularity(8);
    TiXmlDocument document;
    document.Parse("<S granularity='many'><Point x='0' y='0'/><Point x='a' y='1'/><Point x='9' y='9'/>"
                   "<Point x='20' y='0'/></S>");
    ASSERT_TRUE(spline.LoadXml(document.RootElement()));
    EXPECT_EQ(spline.GetGranularity(), 8);
    EXPECT_EQ(spline.GetPointCount(), 3);
    EXPECT_FALSE(spline.LoadXml(nullptr));
    EXPECT_EQ(spline.GetPointCount(), 3);
}

} // namespace
} // namespace Brio
