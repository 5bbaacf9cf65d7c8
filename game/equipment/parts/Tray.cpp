#include "game/equipment/parts/Tray.h"

#include "framework/app/StringUtils.h"

#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

// An int attribute as the plain reader reads it, noted with the file and element and
// replaced by the nearer bound when it lies outside [low, high].
void ReadBoundedInt(const TiXmlElement* element, const char* name, int& out, int low, int high)
{
    int value = out;
    if (!ReadXmlIntNarrow(element, name, value))
        return;
    out = std::clamp(value, low, high);
    if (out != value)
        NoteEquipmentIssue(element, L"\"" + StringToWString(name) + L"\" " + std::to_wstring(value) +
            L" is out of range (" + std::to_wstring(low) + L" to " + std::to_wstring(high) + L"); " +
            std::to_wstring(out) + L" used");
}

} // namespace

bool Tray::Contains(int x, int y) const
{
    if (!mOwner)
        return false;
    const int left = mOwner->GetX() + mRect.mX;
    const int top = mOwner->GetY() + mRect.mY;
    return left <= x && x <= left + mRect.mWidth && top <= y && y <= top + mRect.mHeight;
}

void Tray::AssignFrom(const Tray& other)
{
    if (this == &other)
        return;
    mOwner = other.mOwner;
    mId = other.mId;
    mRect = other.mRect;
    mLeftClickCommand = other.mLeftClickCommand;
    mRightClickCommand = other.mRightClickCommand;
    mScale = other.mScale;
    mDefaultScale = other.mDefaultScale;
    mMirror = other.mMirror;
}

void Tray::SetScale(float scale)
{
    if (!(scale < 0.0f))
        mScale = scale;
}

bool Tray::LoadFromXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
        return false;
    // The tray's place is added to its station's and compared with the mouse: each
    // number is kept within a range whose sums fit an int.
    ReadBoundedInt(element, "x", mRect.mX, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    ReadBoundedInt(element, "y", mRect.mY, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    ReadBoundedInt(element, "width", mRect.mWidth, -kMaxLayoutSize, kMaxLayoutSize);
    ReadBoundedInt(element, "height", mRect.mHeight, -kMaxLayoutSize, kMaxLayoutSize);
    ReadBoundedXmlNumber(element, "scale", mScale, -1000.0f, 1000.0f);
    ReadBoundedXmlNumber(element, "mDefaultScale", mDefaultScale, -1000.0f, 1000.0f);
    mMirror = ReadXmlBool(element, L"mirror", false);
    mId = 0;
    ReadXmlInt(element, L"id", mId);
    return LoadClickCommands(node);
}

bool Tray::LoadClickCommands(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    mLeftClickCommand.clear();
    mRightClickCommand.clear();
    if (!element)
        return true;
    ReadXmlWStringText(element->FirstChildElement("LeftClickCommand"), mLeftClickCommand);
    ReadXmlWStringText(element->FirstChildElement("RightClickCommand"), mRightClickCommand);
    // The actions go into the heroine's command text, where these would split it.
    for (std::wstring* command : {&mLeftClickCommand, &mRightClickCommand})
        if (!IsCommandSafeText(*command)) {
            NoteEquipmentIssue(element, L"click action \"" + *command + L"\" holds one of \",;()\"; dropped");
            command->clear();
        }
    return true;
}

} // namespace Brio
