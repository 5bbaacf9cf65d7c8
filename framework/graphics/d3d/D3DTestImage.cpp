#include "framework/graphics/d3d/D3DTestImage.h"

#include <algorithm>

namespace Brio {

void D3DTestImage::Resize(int width, int height)
{
    mBits.reset();
    mWidth = mHeight = 0;
    if (width <= 0 || height <= 0)
        return;
    mBits.reset(new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]());
    mWidth = width;
    mHeight = height;
}

void D3DTestImage::Fill(uint32_t color)
{
    if (mBits)
        std::fill(mBits.get(), mBits.get() + static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), color);
}

} // namespace Brio
