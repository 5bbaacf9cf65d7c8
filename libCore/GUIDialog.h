#pragma once
// A dialog: a control container built from one element of a dialog file, with a
// panel (image or drawn box), script events, key bindings (the file's, then Up, Down,
// Space and Enter), a Tab order through its keyed controls, dragging inside the
// screen, a modal flag and four sparkle systems that run around its border when it
// is shown. The scene adds it to and removes it from the tree; the dialogs manager
// owns it. Depends on libCore/controls.

#include "libCore/Keyboard.h"
#include "libCore/ScriptDepot.h"
#include "libCore/controls/ControlContainer.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Font;
class Image;
namespace Zel {
class zelParticleSystem;
}

class GUIDialog : public ControlContainer, public ScriptDepot, public Keyboard
{
public:
    static constexpr int kNoResult = INT_MAX;
    static constexpr int kSparkleTemplate = 6;
    // Colour table indices.
    enum { COLOR_HEADER = 0, COLOR_LINES, COLOR_FOOTER, COLOR_BKG, COLOR_OUTLINE };

    GUIDialog();
    // Builds the dialog from its element; a null element leaves an empty dialog.
    explicit GUIDialog(const TiXmlElement* element);
    GUIDialog(const GUIDialog&) = delete;
    GUIDialog& operator=(const GUIDialog&) = delete;
    ~GUIDialog() override;

    virtual bool KeyCharBound(char ch);
    virtual void DrawParticles(Graphics* g);
    virtual void UpdateParticles();
    virtual void SetPrimaryFont(Font* font);
    virtual void SetSecondaryFont(Font* font);
    virtual int GetPanelExtent() const;
    virtual bool IsModal() const { return mModal; }
    virtual int WaitForResult(bool close);
    virtual void StartShowEffect();

    void Update() override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override { }
    void KeyUp(int key) override;
    void KeyChar(wchar_t ch) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void EditWidgetText(int id, const std::wstring& text) override;
    void ButtonDownTick(int /*id*/) override { }
    void RemoveAllControls() override;

    Widget* GetNextTarget(IntPoint& origin) override;
    Widget* GetPrevTarget(IntPoint& origin) override;
    Widget* GetPressTarget(int& x, int& y, int& kind) override;
    Widget* FindBoundControl(const std::wstring& name) override;

    // Live sparkle systems (entries empty once their system died).
    int LiveParticleSystems() const;

    bool mNoParticle = false;
    bool mNoDrag = false;
    bool mDrawPanel = true;
    Image* mPanelImage = nullptr; // the resource manager's
    std::wstring mHeaderText;
    std::wstring mFooterText;
    std::wstring mLinesText;
    std::unique_ptr<Font> mPrimaryFont;
    std::unique_ptr<Font> mSecondaryFont;
    int mPanelLeft = 0, mPanelTop = 0, mPanelRight = 0, mPanelBottom = 0;
    int mFrameLeft = 24, mFrameTop = 24, mFrameRight = 24, mFrameBottom = 24;
    bool mDragging = false;
    IntPoint mGrab;
    int mDialogId = 0;
    bool mModal = false;
    int mResult = kNoResult;
    int mRenderMode = 2; // 0 image at the origin, 1 stretched, 2 box
    std::wstring mLayer = L"dialog";
    std::vector<std::shared_ptr<Zel::zelParticleSystem>> mParticleSystems;

private:
    size_t FocusedControlIndex() const;
    void Construct();
    void ReadPanel(const TiXmlElement* panel, Rect& defaultRect);
    bool IsFocusable(const Control& control) const;
    static bool TakesKeyboard(const Control& control);
    void LinkTabOrder();
};

} // namespace Brio
