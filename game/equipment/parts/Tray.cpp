#include "game/equipment/parts/Tray.h"

#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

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
    ReadXmlInt(element, L"x", mRect.mX);
    ReadXmlInt(element, L"y", mRect.mY);
    ReadXmlInt(element, L"width", mRect.mWidth);
    ReadXmlInt(element, L"height", mRect.mHeight);
    ReadXmlFloat(element, L"scale", mScale);
    ReadXmlFloat(element, L"mDefaultScale", mDefaultScale);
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
