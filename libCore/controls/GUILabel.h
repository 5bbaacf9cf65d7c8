#pragma once
// The text control: a localised text with inline markup laid out by a rich-text
// document, shown page by page (with optional previous and next buttons) or revealed
// one symbol per frame, moved by timed actions and optionally animated in by a label
// effect. Depends on libCore/scenes (Document, ActionContext).

#include "framework/graphics/Point.h"
#include "framework/widgets/ButtonListener.h"
#include "libCore/scenes/ActionContext.h"

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class ButtonWidget;
class Document;
class Font;
class LabelGraphEffect;

class GUILabel : public ActionContext, public ButtonListener
{
public:
    explicit GUILabel(int id);
    ~GUILabel() override;
    GUILabel(const GUILabel&) = delete;
    GUILabel& operator=(const GUILabel&) = delete;

    // An id the text table does not hold shows the id itself.
    void SetTextById(const std::wstring& id);
    void SetTextRect(const Rect& rect);
    // Keeps a duplicate; null drops the label's font.
    void SetFont(Font* font);
    Font* GetFont() const { return mFont.get(); }
    const std::wstring& GetText() const { return mText; }
    const Rect& GetTextRect() const { return mTextRect; }

    // Rebuilds the document when the text, rectangle or font changed; back to page 0.
    void PrepareDocument();
    void PrevPage();
    void NextPage();
    void SetPage(int page);
    int GetPage() const { return mCurrentPage; }
    // (line count x line height) / label height; 0 for a zero height.
    int GetLastPage() const;
    Document* GetDocument() const { return mDocument.get(); }

    void SetEffectPending(bool pending) { mEffectPending = pending; }
    bool IsEffectPending() const { return mEffectPending; }
    void AddEffectSize(const FloatPoint& size) { mEffectSizes.push_back(size); }
    // (0, 0) for an index outside the list.
    FloatPoint GetEffectSize(int index) const;
    int GetEffectSizeCount() const { return static_cast<int>(mEffectSizes.size()); }
    float GetEffectSpeed() const { return mEffectSpeed; }
    void SetEffectSpeed(float speed) { mEffectSpeed = speed; }
    float GetEffectShift() const { return mEffectShift; }
    void SetEffectShift(float shift) { mEffectShift = shift; }
    bool IsEffectDirect() const { return mEffectDirect; }
    void SetEffectDirect(bool direct) { mEffectDirect = direct; }

    void Update() override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int id) override;

    std::shared_ptr<LabelGraphEffect> mEffect;
    ButtonWidget* mPrevButton = nullptr; // not owned: the label's control record holds them
    ButtonWidget* mNextButton = nullptr;
    bool mDrawOutline = false;
    bool mSymbolBySymbol = false;
    int mLineHeight = -1;
    int mLineCount = 0;
    int mCurrentPage = 0;
    int mControlId;
    IntPoint mScroll; // y is page x label height

private:
    bool EffectRunning() const;
    void SetButtonDisabled(ButtonWidget* button, bool disabled);

    std::unique_ptr<Font> mFont;
    std::wstring mText;
    Rect mTextRect;
    std::unique_ptr<Document> mDocument;
    bool mTextChanged = true;
    bool mEffectPending = false;
    std::vector<FloatPoint> mEffectSizes;
    float mEffectSpeed = 1.0f;
    float mEffectShift = 0.0f;
    bool mEffectDirect = false;
};

} // namespace Brio
