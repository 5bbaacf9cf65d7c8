// Reading "Image" elements and their lists.
#include "game/objects/ImageObjectDesc.h"

#include "framework/app/StringUtils.h"
#include "game/objects/ImageObject.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <climits>
#include <cwctype>

namespace Brio {

namespace {

// Where a fault was found, for the log: the element, its line and the record's id.
std::wstring Where(const TiXmlElement* element, const std::wstring& id)
{
    std::wstring where = StringToWString(element->ValueStr());
    if (const TiXmlDocument* document = element->GetDocument())
        if (document->Value() && *document->Value())
            where = StringToWString(document->ValueStr()) + L": " + where;
    return where + L" (line " + std::to_wstring(element->Row()) + L", id \"" + id + L"\")";
}

constexpr int kMaxFps = 1000;

std::wstring DocumentName(const TiXmlElement* element)
{
    const TiXmlDocument* document = element->GetDocument();
    return document && document->Value() ? StringToWString(document->ValueStr()) : std::wstring();
}

// No place, time or count of a picture comes near a million; past it, sums of them
// would overflow.
constexpr int kMaxMagnitude = 1000000;

// Decimal, or hexadecimal with "0x"; a present attribute that is no number, or one past
// a million either way, is logged and leaves the value.
void ReadInt(const TiXmlElement* element, const char* name, int& out, const std::wstring& id)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return;
    int value = 0;
    if (!StringToInt(std::string(text), &value)) {
        OutputDebugStrF(L"%s: attribute \"%S\" is not a number (\"%S\"); default kept\n", Where(element, id).c_str(),
            name, text);
        return;
    }
    if (value < -kMaxMagnitude || value > kMaxMagnitude) {
        OutputDebugStrF(L"%s: attribute \"%S\" is outside -%d to %d (\"%S\"); default kept\n",
            Where(element, id).c_str(), name, kMaxMagnitude, kMaxMagnitude, text);
        return;
    }
    out = value;
}

bool ReadIntIfPresent(const TiXmlElement* element, const char* name, int& out, const std::wstring& id)
{
    if (!element || !element->Attribute(name))
        return false;
    ReadInt(element, name, out, id);
    return true;
}

// A scale or step: a finite number within a million either way, else logged and kept.
void ReadFloat(const TiXmlElement* element, const char* name, float& out)
{
    if (element)
        ReadBoundedXmlNumber(element, name, out, -static_cast<float>(kMaxMagnitude),
            static_cast<float>(kMaxMagnitude), DocumentName(element));
}

// A false or missing flag leaves the field as it was.
void ReadFlag(const TiXmlElement* element, const char* name, bool& out)
{
    if (ReadXmlBoolNarrow(element, name, false))
        out = true;
}

std::wstring Text(const TiXmlElement* element, const char* name)
{
    std::wstring out;
    ReadXmlWStringNarrow(element, name, out);
    return out;
}

int SplineAngleMode(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (text == L"true")
        return 1;
    if (text == L"flip_x")
        return 2;
    if (text == L"flip_y")
        return 3;
    if (text == L"flip_xy")
        return 4;
    return 0;
}

// "(1,2)(3)(4,5)": every piece between parentheses with two integers is a point.
void ReadPoints(const std::wstring& text, std::deque<IntPoint>& out)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of(L"()", start);
        const std::wstring piece = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        const std::vector<int> numbers = ParseIntegersW(piece);
        if (numbers.size() >= 2)
            out.emplace_back(numbers[0], numbers[1]);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
}

void ReadImages(const TiXmlElement* group, ImageObjectDescList& list)
{
    for (const TiXmlElement* image = group->FirstChildElement("Image"); image;
         image = image->NextSiblingElement("Image")) {
        ImageObjectDesc record;
        if (ReadImageObjectDesc(image, record))
            list.push_back(std::move(record));
        else
            OutputDebugStrF(L"%s: Image without \"id\" or \"image\"; skipped\n", Where(image, record.id).c_str());
    }
}

} // namespace

bool ReadImageObjectDesc(const TiXmlElement* element, ImageObjectDesc& out)
{
    if (!element)
        return false;
    if (!element->Attribute("id") || !element->Attribute("image"))
        return false;
    out.id = Text(element, "id");
    out.image = Text(element, "image");
    out.file.clear();
    if (const TiXmlDocument* document = element->GetDocument())
        out.file = StringToWString(document->ValueStr());
    out.line = element->Row();
    const std::wstring& id = out.id;

    if (!ReadIntIfPresent(element, "xdec", out.x, id))
        ReadInt(element, "x", out.x, id);
    if (!ReadIntIfPresent(element, "ydec", out.y, id))
        ReadInt(element, "y", out.y, id);
    ReadFloat(element, "scale", out.scale);
    ReadInt(element, "rotate", out.rotate, id);
    ReadInt(element, "layer", out.layer, id);
    ReadFlag(element, "add_to_scene", out.addToScene);
    ReadFlag(element, "exclude_from_scene", out.excludeFromScene);
    ReadFlag(element, "do_finger", out.doFinger);
    ReadFlag(element, "use_transform", out.useTransform);
    ReadFlag(element, "use_float", out.useFloat);
    ReadFlag(element, "use_sync", out.useSync);
    ReadFlag(element, "flip", out.flip);
    ReadFlag(element, "allow_click", out.allowClick);
    ReadFlag(element, "allow_drag", out.allowDrag);
    ReadFlag(element, "allow_over", out.allowOver);
    ReadInt(element, "draw_mode", out.drawMode, id);
    ReadXmlColorListNarrow(element, "color", out.color);

    if (const TiXmlElement* sequence = element->FirstChildElement("Sequence")) {
        if (const char* frames = sequence->Attribute("frames"))
            out.frames = ParseIntegersCStr(frames);
        ReadInt(sequence, "loop_start", out.loopStart, id);
        ReadInt(sequence, "loop_end", out.loopEnd, id);
    }
    if (const TiXmlElement* timing = element->FirstChildElement("Timing")) {
        // An animation runs at 1 to 1000 frames a second; 0 or less would stand still.
        ReadBoundedXmlNumber(timing, "fps", out.fps, 1, kMaxFps, DocumentName(timing));
        ReadInt(timing, "pause", out.pause, id);
        out.pauseDraw = ReadXmlBoolNarrow(timing, "pause_draw", true);
    }
    if (const TiXmlElement* fade = element->FirstChildElement("Fade")) {
        ReadInt(fade, "step", out.fadeStep, id);
        ReadInt(fade, "time", out.fadeTime, id);
    }
    if (const TiXmlElement* scale = element->FirstChildElement("Scale")) {
        ReadFloat(scale, "start", out.scaleStart);
        ReadFloat(scale, "stop", out.scaleStop);
        ReadFloat(scale, "delta", out.scaleDelta);
        ReadInt(scale, "time", out.scaleTime, id);
    }
    const TiXmlElement* moving = element->FirstChildElement("Moving");
    if (moving && moving->Attribute("points")) {
        ReadPoints(Text(moving, "points"), out.movePoints);
        ReadInt(moving, "time", out.moveTime, id);
        ReadInt(moving, "step", out.moveStep, id);
        ReadFlag(moving, "spline", out.spline);
        ReadFlag(moving, "spline_closed", out.splineClosed);
        if (moving->Attribute("spline_angle"))
            out.splineAngle = SplineAngleMode(Text(moving, "spline_angle"));
    }
    const TiXmlElement* sound = element->FirstChildElement("Sound");
    out.soundStart = Text(sound, "start");
    out.soundLoop = Text(sound, "loop");
    out.soundEnd = Text(sound, "end");
    const TiXmlElement* command = element->FirstChildElement("Command");
    out.commandDoubleClick = Text(command, "MouseDoubleClick");
    out.commandClick = Text(command, "MouseClick");
    out.commandEnter = Text(command, "MouseEnter");
    out.commandLeave = Text(command, "MouseLeave");
    return true;
}

ImageObjectDescList ReadImageObjectDescList(const TiXmlElement* parent, const std::string& groupName, bool allGroups)
{
    ImageObjectDescList list;
    if (!parent)
        return list;
    const std::string name = groupName.empty() ? std::string("Images") : groupName;
    for (const TiXmlElement* group = parent->FirstChildElement(name.c_str()); group;
         group = group->NextSiblingElement(name.c_str())) {
        ReadImages(group, list);
        if (!allGroups)
            break;
    }
    return list;
}

ImageObjectDescList LoadImageObjectDescFile(const std::string& path, const std::string& groupName, bool allGroups)
{
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document)) {
        OutputDebugStrF(L"%S: image list cannot be read\n", path.c_str());
        return ImageObjectDescList();
    }
    document.SetValue(path.c_str());
    return ReadImageObjectDescList(document.RootElement(), groupName, allGroups);
}

ImageObjectDescList ReadImageObjectGroup(const TiXmlElement* group, const std::string&, int* layer)
{
    ImageObjectDescList list;
    if (!group)
        return list;
    if (layer && group->Attribute("layer")) {
        int value = *layer;
        ReadInt(group, "layer", value, std::wstring());
        *layer = value;
    }
    ReadImages(group, list);
    return list;
}

bool ApplyImageObjectDesc(ImageObject& object, const ImageObjectDesc& d, const std::shared_ptr<Image>& image)
{
    if (!image)
        return false;
    const int16_t fps = static_cast<int16_t>(d.fps < INT16_MIN ? INT16_MIN : d.fps > INT16_MAX ? INT16_MAX : d.fps);
    object.AddAnimationFrameList(image, d.frames, fps);
    if (!d.commandDoubleClick.empty())
        object.mDoubleClickCommand = d.commandDoubleClick;
    if (!d.commandClick.empty())
        object.mClickCommand = d.commandClick;
    if (!d.commandEnter.empty())
        object.mMouseEnterCommand = d.commandEnter;
    if (!d.commandLeave.empty())
        object.mMouseLeaveCommand = d.commandLeave;
    object.mId = d.id;
    object.SetName(d.id); // scripts and look-ups find the object by its id
    object.SetPosition(d.x, d.y, true);
    object.SetScale(d.scale);
    object.SetRotation(d.rotate);
    object.mSceneLayer = d.layer;
    object.mUseTransform = d.useTransform;
    object.mMirror = d.flip;
    object.SetAllowClick(d.allowClick);
    object.mAllowDrag = d.allowDrag;
    object.SetAllowOver(d.allowOver);
    object.SetColor(d.color);
    if (d.useFloat)
        object.mDrawFlags |= ImageObject::DRAW_FLOAT_POSITION;
    if (d.drawMode != 0) {
        if (d.drawMode & 2)
            object.CreateGrayOverlay(Color(128, 128, 128, 255), d.x, d.y);
        object.mDrawFlags = d.drawMode;
    }
    object.mFingerHint = d.doFinger;
    object.mPause = d.pause;
    object.mPauseDraw = d.pauseDraw;
    object.SetLoopRange(d.loopStart, d.loopEnd);
    object.SetFps(d.fps);
    if (d.fadeStep > 0 && d.fadeTime > 0) {
        object.mAlphaStep = static_cast<uint8_t>(d.fadeStep & 0xFF);
        object.SetFadeSpeed(true, static_cast<unsigned>(d.fadeTime));
    }
    if (d.scaleTime > 0 && d.scaleDelta != 0.0f && d.scaleStart != d.scaleStop) {
        object.SetScaleAnimation(d.scaleStart, d.scaleStop, d.scaleDelta, d.scaleTime);
        object.StartScaleAnimation();
    }
    for (const IntPoint& p : d.movePoints)
        object.mPathPoints.emplace_back(static_cast<float>(p.mX), static_cast<float>(p.mY));
    object.mMoveTime = d.moveTime;
    object.mMoveStep = d.moveStep;
    object.mUseSpline = d.spline;
    object.mSplineClosed = d.splineClosed;
    object.mPathAngleMode = d.splineAngle;
    object.mStartSound = WStringToString(d.soundStart);
    object.mLoopSound = WStringToString(d.soundLoop);
    object.mEndSound = WStringToString(d.soundEnd);
    return true;
}

} // namespace Brio
