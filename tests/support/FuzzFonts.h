#pragma once
// Fuzz targets whose controls make system fonts: fontconfig's one-time load of its
// configuration happens first, outside the leak checker's view, so a first input is
// not blamed for what the library keeps for the life of the process.
#include "framework/graphics/fonts/SysFont.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIO_HAVE_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRIO_HAVE_LSAN 1
#endif
#ifdef BRIO_HAVE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace Brio {

inline void LoadFontConfigurationOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
#ifdef BRIO_HAVE_LSAN
    __lsan::ScopedDisabler unchecked;
#endif
    SysFont font(SysFont::SystemFace(), 10);
}

} // namespace Brio
