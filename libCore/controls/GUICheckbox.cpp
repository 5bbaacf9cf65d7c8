#include "libCore/controls/GUICheckbox.h"

#include "framework/graphics/Graphics.h"
#include "libCore/controls/ControlReaders.h"

namespace Brio {

GUICheckbox::GUICheckbox(int id, CheckboxListener* listener)
    : Checkbox(nullptr, nullptr, id, listener)
{
}

void GUICheckbox::SetImage(int index, const std::wstring& resourceId)
{
    Image* image = FindControlImage(resourceId);
    switch (index) {
    case 0: mUncheckedImage = image; break;
    case 1: mCheckedImage = image; break;
    case 2: mOverImage = image; break;
    case 3: mOverCheckedImage = image; break;
    default: return;
    }
    MarkDirty();
}

void GUICheckbox::Draw(Graphics* g)
{
    Image* over = mChecked ? mOverCheckedImage : mOverImage;
    if (mIsOver && over) {
        const Rect& rect = mChecked ? mOverCheckedRect : mOverRect;
        if (rect.mWidth != 0)
            g->DrawImageRect(over, Rect(0, 0, mWidth, mHeight), rect);
        else
            g->DrawImageAt(over, 0, 0);
        return;
    }
    Checkbox::Draw(g);
}

// The manager repaints nothing on hover changes; a hover look has to ask for it.
void GUICheckbox::MouseEnter()
{
    Checkbox::MouseEnter();
    if (mOverImage || mOverCheckedImage)
        MarkDirty();
}

void GUICheckbox::MouseLeave()
{
    Checkbox::MouseLeave();
    if (mOverImage || mOverCheckedImage)
        MarkDirty();
}

} // namespace Brio
