// Ring masks: per column the ring's rows are found from the two circles' square roots
// instead of testing every pixel of the ring's bounding box.
#include "libCore/scenes/CircleFlow.h"

#include "framework/graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

const float kInnerFactor = static_cast<float>(std::sqrt(2.0) * 0.5);

// The largest d >= 0 with d * d <= n (n >= 0).
int64_t FloorSqrt(int64_t n)
{
    int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (d > 0 && d * d > n)
        --d;
    while ((d + 1) * (d + 1) <= n)
        ++d;
    return d;
}

// The smallest d >= 0 with d * d >= n.
// Radii beyond this reach past every pixel of an image with int sizes; capping them
// keeps the squares inside 64 bits without changing any ring.
constexpr int64_t kRadiusCap = int64_t(1) << 31;

int64_t Capped(int64_t r) { return std::min(r, kRadiusCap); }

int64_t CeilSqrt(int64_t n)
{
    if (n <= 0)
        return 0;
    int64_t d = FloorSqrt(n);
    return d * d == n ? d : d + 1;
}

struct Ring
{
    int w, h, cx, cy;
    int64_t r;        // outer radius
    int64_t prev;     // inner radius; -1 for the centre disc
    int64_t inner;    // half side of the excluded central square; 0 for none
};

// Appends the ring's pixels, column by column, each column top to bottom.
void CollectRing(const Ring& ring, PixelList& out)
{
    const int64_t r = Capped(ring.r);
    const int64_t x0 = std::max<int64_t>(ring.cx - r, 0);
    const int64_t x1 = std::min<int64_t>(ring.cx + r, ring.w);
    const int64_t y0 = std::max<int64_t>(ring.cy - r, 0);
    const int64_t y1 = std::min<int64_t>(ring.cy + r, ring.h);
    const int64_t r2 = r * r;
    const int64_t p2 = ring.prev < 0 ? -1 : Capped(ring.prev) * Capped(ring.prev);
    for (int64_t x = x0; x < x1; ++x) {
        const int64_t dx = x - ring.cx;
        const int64_t dx2 = dx * dx;
        if (dx2 > r2)
            continue;
        const int64_t hi = FloorSqrt(r2 - dx2);
        const int64_t lo = p2 < 0 ? 0 : CeilSqrt(p2 - dx2);
        if (lo > hi)
            continue;
        const bool inSquareColumn = ring.inner > 0 && x >= ring.cx - ring.inner && x < ring.cx + ring.inner;
        auto add = [&](int64_t y) {
            if (y < y0 || y >= y1)
                return;
            if (inSquareColumn && y >= ring.cy - ring.inner && y < ring.cy + ring.inner)
                return;
            out.push_back(static_cast<uint32_t>(y * ring.w + x));
        };
        // Upper arc, then the lower one; the centre row once.
        const int64_t top = std::max(ring.cy - hi, y0);
        for (int64_t y = top; y <= ring.cy - lo; ++y)
            add(y);
        for (int64_t y = std::max(ring.cy + std::max<int64_t>(lo, 1), y0); y <= ring.cy + hi && y < y1; ++y)
            add(y);
    }
}

} // namespace

template <class NextRadius> void CircleFlow::Build(int r0, NextRadius next)
{
    mFrames.clear();
    mRadii.clear();
    const int w = mImage ? mImage->GetWidth() : 0;
    const int h = mImage ? mImage->GetHeight() : 0;
    Ring ring{w, h, w / 2, h / 2, r0, -1, 0};
    mRadii.push_back(r0);
    mFrames.emplace_back();
    CollectRing(ring, mFrames.back());
    if (r0 >= h)
        return;
    int64_t prev = r0;
    int64_t r = next(r0, 1);
    for (int frame = 2;; ++frame) {
        mRadii.push_back(static_cast<int32_t>(std::min<int64_t>(r, INT32_MAX)));
        ring.r = r;
        ring.prev = prev;
        ring.inner = static_cast<int64_t>(static_cast<float>(prev) * kInnerFactor);
        mFrames.emplace_back();
        CollectRing(ring, mFrames.back());
        if (r >= h)
            break;
        prev = r;
        r = next(r, frame);
    }
}

void CircleFlow::BuildByRadius(int initialRadius, int radiusStep)
{
    // A step below 1 would never reach the height.
    const int64_t step = std::max(radiusStep, 1);
    Build(initialRadius, [step](int64_t r, int) { return r + step; });
}

void CircleFlow::BuildByArea(int areaStep, int initialArea)
{
    const double pi = 3.14159265358979323846;
    auto radiusOf = [pi](double area) {
        return static_cast<int64_t>(static_cast<float>(std::sqrt(std::max(area, 0.0))) / pi);
    };
    const int64_t step = std::max(areaStep, 1);
    const int64_t r0 = radiusOf(initialArea < 1 ? static_cast<double>(step) : static_cast<double>(initialArea));
    // Radii that stop growing (small steps) are pushed on by one so the walk ends.
    Build(static_cast<int>(r0), [&](int64_t r, int frame) {
        return std::max(radiusOf(static_cast<double>(frame + 1) * static_cast<double>(step)), r + 1);
    });
}

void BuildRingsByFullScan(int width, int height, int initialRadius, int radiusStep, std::vector<PixelList>& frames,
    std::vector<int32_t>& radii)
{
    frames.clear();
    radii.clear();
    const int cx = width / 2, cy = height / 2;
    auto scan = [&](int64_t r, int64_t prev, int64_t inner) {
        r = Capped(r);
        prev = Capped(prev);
        PixelList out;
        for (int64_t x = std::max<int64_t>(cx - r, 0); x < std::min<int64_t>(cx + r, width); ++x)
            for (int64_t y = std::max<int64_t>(cy - r, 0); y < std::min<int64_t>(cy + r, height); ++y) {
                const int64_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 > r * r || (prev >= 0 && d2 < prev * prev))
                    continue;
                if (x >= cx - inner && x < cx + inner && y >= cy - inner && y < cy + inner)
                    continue;
                out.push_back(static_cast<uint32_t>(y * width + x));
            }
        return out;
    };
    radii.push_back(initialRadius);
    frames.push_back(scan(initialRadius, -1, 0));
    if (initialRadius >= height)
        return;
    const int64_t step = std::max(radiusStep, 1);
    int64_t prev = initialRadius;
    for (int64_t r = prev + step;; r += step) {
        radii.push_back(static_cast<int32_t>(r));
        frames.push_back(scan(r, prev, static_cast<int64_t>(static_cast<float>(prev) * kInnerFactor)));
        if (r >= height)
            break;
        prev = r;
    }
}

} // namespace Brio
