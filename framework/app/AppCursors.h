#pragma once
// The application's two own cursors, 32 by 32 monochrome: a pointing hand (hot spot
// 11, 4) and an open hand for dragging (hot spot 15, 10), as AND and XOR masks of
// 128 bytes each.

#include <cstdint>

namespace Brio {

struct CursorMasks
{
    uint8_t andMask[128];
    uint8_t xorMask[128];
    int hotX;
    int hotY;
};

const CursorMasks& PointingHandCursor();
const CursorMasks& DraggingHandCursor();

} // namespace Brio
