#include "libCore/controls/CPButton.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/controls/ControlReaders.h"

#include <tinyxml.h>

namespace Brio {

namespace {

// Two integers separated by a blank; a missing attribute keeps the point.
void ReadShift(const TiXmlElement* element, const wchar_t* name, IntPoint& out)
{
    std::wstring text;
    std::vector<int> values;
    if (ReadXmlWString(element, name, text) && SplitIntTokens(values, text, L" ") >= 2)
        out = IntPoint(values[0], values[1]);
}

} // namespace

bool CPButton::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    mName = StringToWString(element->ValueStr());
    ReadXmlInt(element, L"x", mPos.mX);
    ReadXmlInt(element, L"y", mPos.mY);
    ReadXmlWString(element, L"imageID", mImageId);
    mDisabled = ReadXmlBool(element, L"disabled", mDisabled);
    ReadShift(element, L"cursorShift", mCursorShift);
    ReadShift(element, L"imageShift", mImageShift);
    return true;
}

bool CPButton::Contains(int x, int y) const
{
    if (mDisabled || !mImage)
        return false;
    return x >= mPos.mX && x <= mPos.mX + mImage->GetWidth() && y >= mPos.mY && y <= mPos.mY + mImage->GetHeight();
}

void CPButton::Draw(Graphics* g)
{
    if (!mDisabled && mImage)
        g->DrawImageAt(mImage, mPos.mX, mPos.mY);
}

void CPButton::LoadImage()
{
    if (gAppBase && gAppBase->mResourceManager)
        mImage = FindControlImage(mImageId);
}

void CPButton::UpdateAvailability(const std::deque<std::wstring>& names)
{
    const std::wstring mine = WStringToLower(mName);
    for (const std::wstring& name : names)
        if (WStringToLower(name) == mine) {
            SetDisabled(false);
            return;
        }
    SetDisabled(true);
}

} // namespace Brio
