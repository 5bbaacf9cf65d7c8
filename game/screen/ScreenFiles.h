#pragma once
// Paths of a screen's files and the objects its "Image" elements describe.

#include "framework/app/PathUtils.h" // NormaliseDataPath, for the paths of screen files
#include "game/objects/ImageObjectDesc.h"

#include <memory>
#include <string>

namespace Brio {

class ImageObject;
class ImageSource;

// An object built from one description with its image looked up in `images`; null
// when the image does not exist.
std::shared_ptr<ImageObject> CreateSceneObject(const ImageObjectDesc& desc, ImageSource& images);

} // namespace Brio
