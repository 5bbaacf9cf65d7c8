#pragma once
// The "Image" element that describes most visible objects (image, position, scale,
// flags, frames, timing, fade, pulse, movement, sounds, mouse commands), read into an
// ImageObjectDesc record, and the readers that gather the "Image" children of
// "Images" groups into lists. Uses TinyXML through the typed readers.

#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Image;
class ImageObject;

struct ImageObjectDesc
{
    std::wstring id;
    std::wstring image;
    int x = 0;
    int y = 0;
    int rotate = 0;
    float scale = 1.0f;
    int layer = 0;
    bool flip = false;
    bool addToScene = false;
    bool excludeFromScene = false;
    bool doFinger = false;
    bool useTransform = false;
    bool useFloat = false;
    bool useSync = false;
    bool allowClick = false;
    bool allowDrag = false;
    bool allowOver = false;
    int fadeStep = 0;
    int fadeTime = 0;
    float scaleStart = 0.0f;
    float scaleStop = 0.0f;
    float scaleDelta = 0.0f;
    int scaleTime = 0;
    std::vector<int> frames;
    int fps = 12;
    int pause = -1;
    bool pauseDraw = true;
    int loopStart = -1;
    int loopEnd = -1;
    std::deque<IntPoint> movePoints;
    int moveTime = 100;
    int moveStep = 1;
    bool spline = false;
    bool splineClosed = false;
    int splineAngle = 0;
    std::wstring soundStart, soundLoop, soundEnd;
    int drawMode = 1;
    Color color{255, 255, 255, 255};
    std::wstring commandDoubleClick, commandClick, commandEnter, commandLeave;
    // Where the record was read, for the messages about it.
    std::wstring file;
    int line = 0;
};

using ImageObjectDescList = std::list<ImageObjectDesc>;

// False for a null element or one without "id" or "image" (the record may be partly
// filled). Missing numbers and flags keep the record's values; a number that does
// not parse is logged with its element and attribute and keeps the value too.
bool ReadImageObjectDesc(const TiXmlElement* element, ImageObjectDesc& out);

// The "Image" children of the parent's first group named groupName ("Images" when
// empty), or of every such group with allGroups; rejected records are left out.
ImageObjectDescList ReadImageObjectDescList(const TiXmlElement* parent, const std::string& groupName,
    bool allGroups);
// The same from a file's root element; a missing or broken file gives an empty list
// (logged).
ImageObjectDescList LoadImageObjectDescFile(const std::string& path, const std::string& groupName, bool allGroups);
// The "Image" children of one group; *layer takes its "layer" attribute when it has one.
ImageObjectDescList ReadImageObjectGroup(const TiXmlElement* group, const std::string& name, int* layer);

// Gives an object what an "Image" record describes, the one way every builder turns a
// record into an object: the record's animation of `image` (its frames at its fps), the
// mouse commands that are not empty and the name, position, scale, rotation (modulo
// 360), layer, transform and mirror flags, click, drag and hover permissions, colour,
// draw flags (bit 8 for a float position, then the draw mode when it is not 0, with a
// grey overlay for its bit 2), the hand cursor, pause, pause-draw, loop range and fps,
// the fade, the scale pulse, the movement path (appended) with its timing, spline and
// angle mode, and the three sounds. Adding the object to a scene is the caller's.
// False (and nothing changed) without an image.
bool ApplyImageObjectDesc(ImageObject& object, const ImageObjectDesc& d, const std::shared_ptr<Image>& image);

} // namespace Brio
