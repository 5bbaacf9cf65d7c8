#pragma once
// Where game objects get images by resource id. The game's one source is the
// application's resource manager (loading on demand); tests hand in their own.

#include "framework/graphics/SharedImageMap.h"

#include <string>

namespace Brio {

class ImageSource
{
public:
    virtual ~ImageSource() = default;
    // Null when no image of that id exists.
    virtual SharedImageRef GetImageResource(const std::wstring& id) = 0;
};

// The application's resource manager; it finds nothing while no application runs.
ImageSource& GetResourceImages();

} // namespace Brio
