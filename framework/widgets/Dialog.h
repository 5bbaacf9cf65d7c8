#pragma once
// The framework's message box: a centred header, a word-wrapped body, an optional
// footer and up to two buttons, draggable and optionally modal. Its buttons are
// siblings of it in the manager, kept in front of it, and it reports them to the
// application's dialog listener.

#include "framework/widgets/ButtonWidget.h"

#include <climits>
#include <memory>
#include <string>

namespace Brio {

class Dialog : public Widget, public ButtonListener
{
public:
    static constexpr int kNoResult = INT_MAX;
    static constexpr int kYesButton = 1000;
    static constexpr int kNoButton = 1001;

    // Button mode: 1 yes and no, 2 OK and cancel, 3 one button captioned with the
    // footer, anything else none.
    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, const std::wstring& header,
        const std::wstring& lines, const std::wstring& footer, int buttonMode);
    ~Dialog() override;

    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal() const { return mIsModal; }
    // Runs the application until a button is released, the dialog leaves its manager
    // or the application stops; with autoKill the application then closes it.
    virtual int WaitForResult(bool autoKill);

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void OrderInManagerChanged() override;
    void Draw(Graphics* g) override;
    void SetColor(int index, const Color& color) override;
    void Resize(int x, int y, int width, int height) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    DialogListener* mDialogListener = nullptr; // not owned
    Image* mComponentImage; // not owned; null draws the plain box
    std::unique_ptr<DialogButton> mYesButton;
    std::unique_ptr<DialogButton> mNoButton;
    std::wstring mHeader;
    std::wstring mFooter;
    std::wstring mLines;
    int mButtonMode;
    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mLinesFont;
    int mLinesJustification = 0;
    int mLinesSpacing = 0;
    int mButtonHeight = 24;
    Rect mContentInsets; // left, top, right, bottom in x, y, width, height
    int mSpaceLeft = 24;
    int mSpaceTop = 24;
    int mSpaceRight = 24;
    int mSpaceBottom = 24;
    int mSpaceAfterHeader = 10;
    bool mDragging = false;
    int mDragMouseX = 0;
    int mDragMouseY = 0;
    int mId;
    bool mIsModal;
    int mResult = kNoResult;
    int mButtonHorzSpacing = 8;
    int mButtonSidePadding = 0;

private:
    // What a waiting caller still reads once the dialog is gone.
    struct WaitRecord
    {
        bool mGone = false;
        int mResult = kNoResult;
    };

    void EnsureFonts();
    int LineSpacing();

    std::shared_ptr<WaitRecord> mWaitRecord = std::make_shared<WaitRecord>();
};

} // namespace Brio
