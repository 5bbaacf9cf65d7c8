#pragma once
// The capability test's own small 32-bit picture: its test images and the copy of
// its render target read back after each scene.

#include <cstdint>
#include <memory>

namespace Brio {

class D3DTestImage
{
public:
    // Frees the pixels and, for a positive size, makes w x h new ones (zero).
    void Resize(int width, int height);
    void Fill(uint32_t color);

    uint32_t* Bits() { return mBits.get(); }
    const uint32_t* Bits() const { return mBits.get(); }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    uint32_t Pixel(int x, int y) const { return mBits[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + x]; }
    void SetPixel(int x, int y, uint32_t c) { mBits[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + x] = c; }

private:
    std::unique_ptr<uint32_t[]> mBits;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Brio
