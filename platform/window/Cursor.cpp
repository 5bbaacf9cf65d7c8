#include "platform/window/Cursor.h"

#include <SDL.h>

#include <vector>

namespace platform {

std::unique_ptr<Cursor> Cursor::FromSystem(SystemCursor shape)
{
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (shape) {
    case SystemCursor::Arrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
    case SystemCursor::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case SystemCursor::No: id = SDL_SYSTEM_CURSOR_NO; break;
    case SystemCursor::SizeAll: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case SystemCursor::SizeNESW: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
    case SystemCursor::SizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
    case SystemCursor::SizeNWSE: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case SystemCursor::SizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case SystemCursor::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
    case SystemCursor::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
    }
    SDL_Cursor* native = SDL_CreateSystemCursor(id);
    if (!native)
        return nullptr;
    std::unique_ptr<Cursor> cursor(new Cursor());
    cursor->mNative = native;
    return cursor;
}

std::unique_ptr<Cursor> Cursor::FromMasks(const uint8_t* andMask, const uint8_t* xorMask, int width, int height,
    int hotX, int hotY)
{
    if (width <= 0 || height <= 0 || width % 8 != 0)
        return nullptr;
    // The windowing library's pair is (data, mask): 1/1 black, 0/1 white, 0/0
    // transparent, 1/0 inverted.
    size_t bytes = static_cast<size_t>(width / 8) * height;
    std::vector<Uint8> data(bytes), mask(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        uint8_t a = andMask[i], x = xorMask[i];
        mask[i] = static_cast<Uint8>(~a);
        data[i] = static_cast<Uint8>((~a & ~x) | (a & x));
    }
    SDL_Cursor* native = SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
    if (!native)
        return nullptr;
    std::unique_ptr<Cursor> cursor(new Cursor());
    cursor->mNative = native;
    return cursor;
}

Cursor::~Cursor()
{
    if (mNative)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(mNative));
}

void UseCursor(Cursor* cursor)
{
    if (cursor)
        SDL_SetCursor(static_cast<SDL_Cursor*>(cursor->mNative));
    else
        SDL_SetCursor(SDL_GetDefaultCursor());
}

} // namespace platform
