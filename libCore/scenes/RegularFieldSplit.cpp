// Field grids from splines, outlines warped through them, and opaque-area scans.
#include "libCore/scenes/RegularFieldSplit.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/MemoryImage.h"
#include "libCore/scenes/NaturalCubicSpline.h"

#include <algorithm>
#include <cmath>

namespace Brio {

void RegularFieldSplit::CopyFrom(const RegularFieldSplit& other)
{
    if (&other == this)
        return;
    mGrid = other.mGrid;
    mOutline = other.mOutline;
}

namespace {

// A curve through its points: the spline where it has one (three points or more),
// else the straight line between its two points, or its one point.
class Guide
{
public:
    void Add(const IntPoint& p)
    {
        mPoints.push_back(p);
        mSpline.AddPoint(p.mX, p.mY);
    }
    IntPoint At(int step, int steps) const
    {
        if (mSpline.GetSegmentCount() > 0)
            return mSpline.GetPointAt(mSpline.GetLength() * static_cast<float>(step) / static_cast<float>(steps));
        if (mPoints.size() < 2)
            return mPoints.empty() ? IntPoint(0, 0) : mPoints.front();
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        const IntPoint& a = mPoints.front();
        const IntPoint& b = mPoints.back();
        return IntPoint(static_cast<int>(a.mX + t * static_cast<float>(b.mX - a.mX)),
            static_cast<int>(a.mY + t * static_cast<float>(b.mY - a.mY)));
    }

private:
    std::vector<IntPoint> mPoints;
    NaturalCubicSpline mSpline;
};

} // namespace

FieldGrid BuildFieldGrid(const std::vector<Polyline>& curves, int columns, int rows)
{
    FieldGrid grid(static_cast<size_t>(std::max(rows, 0)));
    if (columns <= 0 || rows <= 0)
        return grid;
    if (columns == 1 || rows == 1) {
        OutputDebugStrF(L"BuildFieldGrid: %d columns x %d rows refused; a grid needs 2 of each\n", columns, rows);
        return grid;
    }
    std::vector<Guide> guides(curves.size());
    for (size_t g = 0; g < curves.size(); ++g)
        for (const IntPoint& p : curves[g])
            guides[g].Add(p);
    std::vector<Guide> cross(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
        for (const Guide& g : guides)
            cross[static_cast<size_t>(i)].Add(g.At(i, columns - 1));
    for (int j = 0; j < rows; ++j) {
        std::vector<IntPoint>& row = grid[static_cast<size_t>(j)];
        for (const Guide& k : cross)
            row.push_back(k.At(j, rows - 1));
    }
    return grid;
}

namespace {

void SampleEdge(Polyline& out, float x0, float y0, float x1, float y1, int steps)
{
    const float dt = 1.0f / static_cast<float>(steps);
    for (float t = 0.0f; t < 1.0f; t += dt)
        out.emplace_back(static_cast<int>(x0 + t * (x1 - x0)), static_cast<int>(y0 + t * (y1 - y0)));
}

int TruncateToInt(float v)
{
    if (!(v > -2147483520.0f))
        return v != v ? 0 : INT32_MIN;
    if (v > 2147483520.0f)
        return INT32_MAX;
    return static_cast<int>(v);
}

} // namespace

Polyline WarpRectOutline(const Rect& piece, const Rect& field, const FieldGrid& grid, int stepsAcross, int stepsDown)
{
    Polyline out;
    if (stepsAcross <= 0 || stepsDown <= 0 || grid.empty() || grid.front().empty())
        return out;
    const Rect overlap = piece.Intersection(field);
    if (overlap.mWidth <= 0 || overlap.mHeight <= 0)
        return out;
    const size_t columns = grid.front().size(), rows = grid.size();
    const bool ragged = std::any_of(grid.begin(), grid.end(), [&](const auto& row) { return row.size() < columns; });
    if (columns < 3 || rows < 3 || ragged) {
        OutputDebugStrF(L"WarpRectOutline: a grid of %d rows x %d points cannot map an outline\n",
            static_cast<int>(rows), static_cast<int>(columns));
        return out;
    }

    Polyline samples;
    const float x = static_cast<float>(piece.mX), y = static_cast<float>(piece.mY);
    const float r = x + static_cast<float>(piece.mWidth), b = y + static_cast<float>(piece.mHeight);
    SampleEdge(samples, x, y, r, y, stepsAcross);
    SampleEdge(samples, r, y, r, b, stepsDown);
    SampleEdge(samples, r, b, x, b, stepsAcross);
    SampleEdge(samples, x, b, x, y, stepsDown);

    const int cellWidth = field.mWidth / static_cast<int>(columns - 2);
    const int cellHeight = field.mHeight / static_cast<int>(rows - 2);
    for (IntPoint p : samples) {
        if (cellWidth == 0 || cellHeight == 0) {
            out.emplace_back(0, 0);
            continue;
        }
        p.mX = static_cast<int>(std::min<int64_t>(p.mX, int64_t(field.mX) + field.mWidth));
        p.mY = static_cast<int>(std::min<int64_t>(p.mY, int64_t(field.mY) + field.mHeight));
        // Cells outside the grid (samples left of or above the field, or past its
        // last cell) are clamped to the edge cells, which extrapolate.
        const int c = std::clamp(p.mX / cellWidth, 0, static_cast<int>(columns) - 2);
        const int rr = std::clamp(p.mY / cellHeight, 0, static_cast<int>(rows) - 2);
        const IntPoint& q0 = grid[static_cast<size_t>(rr)][static_cast<size_t>(c)];
        const IntPoint& q1 = grid[static_cast<size_t>(rr)][static_cast<size_t>(c + 1)];
        const IntPoint& q2 = grid[static_cast<size_t>(rr + 1)][static_cast<size_t>(c + 1)];
        const IntPoint& q3 = grid[static_cast<size_t>(rr + 1)][static_cast<size_t>(c)];
        const float cellX = static_cast<float>(field.mX) + static_cast<float>(c) * static_cast<float>(cellWidth);
        const float cellY = static_cast<float>(field.mY) + static_cast<float>(rr) * static_cast<float>(cellHeight);
        const float u = (static_cast<float>(p.mX) - cellX) / static_cast<float>(cellWidth);
        const float v = (static_cast<float>(p.mY) - cellY) / static_cast<float>(cellHeight);
        const float ax = q0.mX + v * (q3.mX - q0.mX), ay = q0.mY + v * (q3.mY - q0.mY);
        const float bx = q1.mX + v * (q2.mX - q1.mX), by = q1.mY + v * (q2.mY - q1.mY);
        out.emplace_back(TruncateToInt(ax + u * (bx - ax)), TruncateToInt(ay + u * (by - ay)));
    }
    return out;
}

Rect PolylinesBounds(const std::vector<Polyline>& curves)
{
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Polyline& curve : curves)
        for (const IntPoint& p : curve) {
            minX = std::min<int64_t>(minX, p.mX);
            maxX = std::max<int64_t>(maxX, p.mX);
            minY = std::min<int64_t>(minY, p.mY);
            maxY = std::max<int64_t>(maxY, p.mY);
        }
    auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    return Rect(static_cast<int32_t>(minX), static_cast<int32_t>(minY), clamp32(maxX - minX), clamp32(maxY - minY));
}

bool IsOpaqueAt(MemoryImage* image, int x, int y, int threshold)
{
    if (!image || x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight())
        return false;
    const uint32_t* bits = image->GetBits();
    if (!bits)
        return false;
    const uint32_t pixel = bits[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(image->GetWidth())];
    return static_cast<int>(pixel >> 24) > threshold;
}

Rect OpaqueBounds(MemoryImage* image, int threshold)
{
    if (!image)
        return Rect();
    const int w = image->GetWidth(), h = image->GetHeight();
    auto rowHit = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (IsOpaqueAt(image, x, y, threshold))
                return true;
        return false;
    };
    auto columnHit = [&](int x) {
        for (int y = 0; y < h; ++y)
            if (IsOpaqueAt(image, x, y, threshold))
                return true;
        return false;
    };
    int top = 0;
    while (top < h && !rowHit(top))
        ++top;
    if (top == h)
        return Rect();
    int bottom = h - 1;
    while (bottom > top && !rowHit(bottom))
        --bottom;
    int left = 0;
    while (left < w && !columnHit(left))
        ++left;
    int right = w - 1;
    while (right > left && !columnHit(right))
        --right;
    return Rect(left, top, right - left, bottom - top);
}

} // namespace Brio
