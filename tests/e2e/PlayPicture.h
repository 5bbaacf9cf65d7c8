#pragma once
// The pictures a play run took, read back for a few sampled pixels.
#include "PlayProcess.h"

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace Brio {

// A picture read back: 0xRRGGBB at a point, or 0 outside it.
struct Picture
{
    explicit Picture(const std::string& path)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (path.empty() || !png_image_begin_read_from_file(&image, path.c_str()))
            return;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            return;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
    }
    uint32_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        return (uint32_t(rgb[at]) << 16) | (uint32_t(rgb[at + 1]) << 8) | rgb[at + 2];
    }
    // Within a few steps of the colour on every channel.
    bool Near(int x, int y, uint32_t want, int slack = 12) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        const uint32_t got = At(x, y);
        for (int shift : {0, 8, 16})
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > slack)
                return false;
        return true;
    }
    // The whole box is of one colour: nothing drawn there.
    bool Plain(int x, int y, int w, int h, uint32_t want, int slack = 12) const
    {
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                if (!Near(px, py, want, slack))
                    return false;
        return true;
    }
    // How many pixels of the box are near the colour (a text's glyphs in its colour).
    int Count(int x, int y, int w, int h, uint32_t want, int slack = 40) const
    {
        int n = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                n += Near(px, py, want, slack) ? 1 : 0;
        return n;
    }
    // The box shows what the other picture shows there (the room behind a screen):
    // nothing else was drawn over it.
    bool Same(const Picture& other, int x, int y, int w, int h, int slack = 12) const
    {
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                if (other.width == 0 || !Near(px, py, other.At(px, py), slack))
                    return false;
        return true;
    }
    // How many pixels of the box are lighter here than in the other picture by more
    // than `by` (summed over the channels): what an additive glow adds.
    int CountLighter(const Picture& other, int x, int y, int w, int h, int by = 60) const
    {
        auto sum = [](uint32_t c) { return int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF) + int(c & 0xFF); };
        int n = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px)
                n += sum(At(px, py)) - sum(other.At(px, py)) > by ? 1 : 0;
        return n;
    }
    // This picture under a sheet of black at `alpha` (0..255), as the game fader's
    // darkening sheet shows it while a screen goes.
    Picture Darkened(int alpha) const
    {
        Picture dark = *this;
        for (uint8_t& channel : dark.rgb)
            channel = static_cast<uint8_t>(channel * (255 - alpha) / 255);
        return dark;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// The game fader's sheet at its darkest (colour 0 of the "GameFader" dialog's
// "fade_rect"): what stands behind the intro and results dialogs.
constexpr int kFaderDark = 100;

// A colour under the fader's sheet at `alpha`.
inline uint32_t Darkened(uint32_t colour, int alpha = kFaderDark)
{
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
        out |= (((colour >> shift) & 0xFF) * (255 - alpha) / 255) << shift;
    return out;
}

// The path of the run's shot of that name; empty when it took none.
inline std::string Shot(const PlayProcess& run, const std::string& name)
{
    const std::string tail = "/" + name + ".png";
    for (const std::string& path : run.shots)
        if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
            return path;
    return std::string();
}

} // namespace Brio
