#pragma once
// Paths of a screen's files and the objects its "Image" elements describe.

#include "game/objects/ImageObjectDesc.h"

#include <memory>
#include <string>

namespace Brio {

class ImageObject;
class ImageSource;

// A path from data made safe: "\" becomes "/", runs of "/" fold into one, and a path
// that is absolute or climbs out with ".." gives "" (logged), so data stays inside
// the data folder.
std::string NormaliseDataPath(const std::string& path);

// An object built from one description with its image looked up in `images`; null
// when the image does not exist.
std::shared_ptr<ImageObject> CreateSceneObject(const ImageObjectDesc& desc, ImageSource& images);

} // namespace Brio
