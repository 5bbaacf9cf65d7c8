#pragma once
// The tooltip panel: a background colour and optional box image, a word-wrapped text
// and an optional outline. Starts hidden; its container shows it while the mouse is
// over a control that names it. Timed actions may move or tint it while shown.

#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonListener.h"
#include "libCore/scenes/ActionContext.h"

#include <memory>
#include <string>

namespace Brio {

class Font;
class Image;

class GUIHint : public ActionContext, public ButtonListener
{
public:
    explicit GUIHint(int id);
    ~GUIHint() override;
    GUIHint(const GUIHint&) = delete;
    GUIHint& operator=(const GUIHint&) = delete;

    void SetTextById(const std::wstring& id);
    void SetBackgroundRect(const Rect& rect);
    // Keeps a duplicate; null keeps the current font.
    void SetFont(Font* font);
    Font* GetFont() const { return mFont.get(); }
    const std::wstring& GetText() const { return mText; }

    void Update() override;
    void Draw(Graphics* g) override;

    Image* mBackground = nullptr; // not owned
    bool mDrawOutline = false;
    bool mSymbolBySymbol = false;
    int mId;
    int mTextX = 0;
    int mTextY = 0; // baseline of the first line

private:
    void Layout();

    std::unique_ptr<Font> mFont;
    std::wstring mText;
    Rect mBackgroundRect;
    bool mLayoutDirty = true;
};

} // namespace Brio
