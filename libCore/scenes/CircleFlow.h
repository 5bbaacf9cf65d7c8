#pragma once
// The ring masks of the circle wipe: frame k lists the pixel indices (y * width + x)
// of the k-th ring around the image's centre, ring by ring outwards, each ring
// collected column by column. Depends on framework/graphics.

#include <cstdint>
#include <vector>

namespace Brio {

class Image;

using PixelList = std::vector<uint32_t>;

class CircleFlow
{
public:
    explicit CircleFlow(Image* image) : mImage(image) {}
    virtual ~CircleFlow() = default;

    // Radius of frame 0 is truncate(sqrt(area) / pi) of the initial area (the step
    // when the initial area is below 1), of frame k (k + 1) steps of area.
    virtual void BuildByArea(int areaStep, int initialArea);
    // Radii r0, r0 + step, ... until the radius reaches the image height.
    virtual void BuildByRadius(int initialRadius, int radiusStep);

    const std::vector<PixelList>& GetFrames() const { return mFrames; }
    const std::vector<int32_t>& GetRadii() const { return mRadii; }

private:
    template <class NextRadius> void Build(int r0, NextRadius next);

    Image* mImage; // not owned
    std::vector<PixelList> mFrames;
    std::vector<int32_t> mRadii;
};

// The plain reference of BuildByRadius: every pixel of each ring's bounding box is
// tested. Kept beside the fast walk so that tests and benchmarks compare the two.
void BuildRingsByFullScan(int width, int height, int initialRadius, int radiusStep, std::vector<PixelList>& frames,
    std::vector<int32_t>& radii);

} // namespace Brio
