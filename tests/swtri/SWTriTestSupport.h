// Small helpers shared by the rasterizer's tests: a destination of any format with its
// own pitch, read back pixel by pixel, and vertex builders.
#pragma once

#include "swtri/SWTri.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Brio::swtri_test {

inline int BytesPerPixel(int32_t format)
{
    return (format == SWTriFormat565 || format == SWTriFormat555) ? 2 : 4;
}

struct Canvas {
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t pitch;
    std::vector<uint8_t> bytes;

    Canvas(int32_t w, int32_t h, int32_t fmt, uint32_t fill = 0, int32_t extraPitch = 0)
        : width(w), height(h), format(fmt), pitch(w * BytesPerPixel(fmt) + extraPitch),
          bytes(static_cast<size_t>(pitch) * h)
    {
        Fill(fill);
    }

    void Fill(uint32_t value)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                Set(x, y, value);
    }

    uint32_t Get(int32_t x, int32_t y) const
    {
        const uint8_t* p = bytes.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * BytesPerPixel(format);
        if (BytesPerPixel(format) == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    void Set(int32_t x, int32_t y, uint32_t value)
    {
        uint8_t* p = bytes.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * BytesPerPixel(format);
        if (BytesPerPixel(format) == 2) {
            const uint16_t v = static_cast<uint16_t>(value);
            std::memcpy(p, &v, 2);
        } else {
            std::memcpy(p, &value, 4);
        }
    }

    void Draw(const std::vector<SWTriInputVertex>& v, const SWTriTexture* texture, SWTriColor colour = {255, 255, 255, 255},
              bool linear = false, bool vertexColours = false)
    {
        Draw(v, texture, colour, SWTriRect{0, 0, width, height}, linear, vertexColours);
    }

    void Draw(const std::vector<SWTriInputVertex>& v, const SWTriTexture* texture, SWTriColor colour,
              SWTriRect clip, bool linear, bool vertexColours)
    {
        SWTriDrawTriangles(v.data(), static_cast<int32_t>(v.size()), texture, colour, 0, clip, bytes.data(), pitch,
                           width, height, format, linear, vertexColours);
    }

    int Count(uint32_t value) const
    {
        int n = 0;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                n += Get(x, y) == value;
        return n;
    }
};

// A texture that owns its texels.
struct Texture {
    std::vector<uint32_t> texels;
    SWTriTexture view;

    Texture(int32_t w, int32_t h, uint32_t fill = 0xFFFFFFFF) : texels(static_cast<size_t>(w) * h, fill)
    {
        view.width = w;
        view.height = h;
        Commit();
    }

    uint32_t& At(int32_t x, int32_t y) { return texels[static_cast<size_t>(y) * view.width + x]; }

    // The alpha analysis the image layer keeps for its textures.
    void Commit()
    {
        view.bits = texels.data();
        view.hasTransparentPixels = false;
        view.hasPartialAlpha = false;
        for (uint32_t t : texels) {
            const uint32_t a = t >> 24;
            view.hasTransparentPixels |= a == 0;
            view.hasPartialAlpha |= a > 0 && a < 255;
        }
    }
};

// A quad covering x0..x1, y0..y1 with the texture spread over it, as a 4-vertex strip.
inline std::vector<SWTriInputVertex> Quad(float x0, float y0, float x1, float y1, uint32_t colour = 0xFFFFFFFF,
                                          float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
{
    return {{x0, y0, u0, v0, colour}, {x1, y0, u1, v0, colour}, {x0, y1, u0, v1, colour}, {x1, y1, u1, v1, colour}};
}

} // namespace Brio::swtri_test
