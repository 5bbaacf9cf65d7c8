#include "libCore/controls/GUIRect.h"

#include "framework/graphics/Graphics.h"

namespace Brio {

GUIRect::GUIRect(int id)
    : GUIBase(id)
{
    static const int kColors[][3] = {{128, 128, 128}, {255, 255, 255}};
    SetColorsRgb(kColors, 2);
}

void GUIRect::Update()
{
    GUIBase::Update();
    MarkDirty();
}

void GUIRect::Draw(Graphics* g)
{
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Brio
