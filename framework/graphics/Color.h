#pragma once
// Colours as four signed integers (red, green, blue, alpha), meant to lie in 0..255
// but never clamped; alpha 255 is opaque.

#include <cstdint>

namespace Brio {

class Color
{
public:
    int32_t mRed = 0;
    int32_t mGreen = 0;
    int32_t mBlue = 0;
    int32_t mAlpha = 255;

    static const Color Black;
    static const Color White;

    Color() = default;
    Color(int32_t red, int32_t green, int32_t blue, int32_t alpha) : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
    static Color ColorRGB(int32_t red, int32_t green, int32_t blue) { return Color(red, green, blue, 255); }
    // 0xAARRGGBB; an alpha byte of 0 reads as opaque, so 0xRRGGBB literals work.
    static Color ColorFromPacked(uint32_t packed)
    {
        int32_t alpha = static_cast<int32_t>((packed >> 24) & 0xFF);
        return Color(static_cast<int32_t>((packed >> 16) & 0xFF), static_cast<int32_t>((packed >> 8) & 0xFF),
            static_cast<int32_t>(packed & 0xFF), alpha == 0 ? 255 : alpha);
    }
    static Color ColorOpaque(const Color& other) { return Color(other.mRed, other.mGreen, other.mBlue, 255); }

    // Shifted and OR-ed without masking: a component outside 0..255 spills into its
    // neighbour, which stored colours rely on reading back the same way.
    uint32_t ToInt() const
    {
        uint32_t v = static_cast<uint32_t>(mAlpha);
        v = (v << 8) | static_cast<uint32_t>(mRed);
        v = (v << 8) | static_cast<uint32_t>(mGreen);
        v = (v << 8) | static_cast<uint32_t>(mBlue);
        return v;
    }

    int32_t GetRed() const { return mRed; }
    int32_t GetGreen() const { return mGreen; }
    int32_t GetBlue() const { return mBlue; }
    int32_t GetAlpha() const { return mAlpha; }

    bool operator==(const Color& o) const
    {
        return mRed == o.mRed && mGreen == o.mGreen && mBlue == o.mBlue && mAlpha == o.mAlpha;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

inline const Color Color::Black{0, 0, 0, 255};
inline const Color Color::White{255, 255, 255, 255};

// Float colour of the cut-scene colour actions; opaque black by default.
struct FloatColor
{
    float mRed = 0.0f;
    float mGreen = 0.0f;
    float mBlue = 0.0f;
    float mAlpha = 1.0f;

    FloatColor() = default;
    FloatColor(float red, float green, float blue, float alpha) : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
};

} // namespace Brio
