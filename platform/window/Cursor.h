#pragma once
// Mouse cursors: the desktop's own shapes and monochrome cursors made from an AND
// mask and an XOR mask (one bit a pixel, rows of whole bytes, most significant bit
// first): AND 0 / XOR 0 black, AND 0 / XOR 1 white, AND 1 / XOR 0 transparent,
// AND 1 / XOR 1 inverted.

#include <cstdint>
#include <memory>

namespace platform {

enum class SystemCursor { Arrow, IBeam, No, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE, Wait, Hand };

class Cursor
{
public:
    static std::unique_ptr<Cursor> FromSystem(SystemCursor shape);
    static std::unique_ptr<Cursor> FromMasks(const uint8_t* andMask, const uint8_t* xorMask, int width, int height,
        int hotX, int hotY);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

private:
    Cursor() = default;
    void* mNative = nullptr;
    friend void UseCursor(Cursor* cursor);
};

// Shows the cursor over the window (the arrow for null); main thread only.
void UseCursor(Cursor* cursor);

} // namespace platform
