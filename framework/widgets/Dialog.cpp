#include "framework/widgets/Dialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Brio {

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal,
    const std::wstring& header, const std::wstring& lines, const std::wstring& footer, int buttonMode)
    : mComponentImage(componentImage)
    , mHeader(header)
    , mFooter(footer)
    , mLines(lines)
    , mButtonMode(buttonMode)
    , mId(id)
    , mIsModal(isModal)
{
    mHasAlpha = true;
    mHasTransparencies = true;
    mPriority = 1;
    if (buttonComponentImage)
        mButtonHeight = buttonComponentImage->GetHeight();
    const wchar_t* yes = buttonMode == 1 ? L"YES" : buttonMode == 2 ? L"OK" : nullptr;
    const wchar_t* no = buttonMode == 1 ? L"NO" : buttonMode == 2 ? L"CANCEL" : nullptr;
    if (yes || buttonMode == 3) {
        mYesButton = std::make_unique<DialogButton>(buttonComponentImage, kYesButton, this);
        mYesButton->mLabel = yes ? yes : footer;
    }
    if (no) {
        mNoButton = std::make_unique<DialogButton>(buttonComponentImage, kNoButton, this);
        mNoButton->mLabel = no;
    }
    // A plain button face is white, so its labels are black.
    const int label = buttonComponentImage ? 255 : 0;
    const int colors[][4] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 255},
        {label, label, label, 255}, {label, label, label, 255}, {80, 80, 80, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 7; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
}

// The buttons leave the manager (RemovedFromManager) before they are destroyed.
Dialog::~Dialog()
{
    mWaitRecord->mGone = true;
    mWaitRecord->mResult = mResult;
}

void Dialog::SetButtonFont(Font* font)
{
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            button->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font) { mHeaderFont = font ? font->Duplicate() : nullptr; }

void Dialog::SetLinesFont(Font* font) { mLinesFont = font ? font->Duplicate() : nullptr; }

void Dialog::EnsureFonts()
{
    if (!mHeaderFont)
        mHeaderFont = std::make_unique<SysFont>(SysFont::SystemFace(), 14);
    if (!mLinesFont)
        mLinesFont = std::make_unique<SysFont>(SysFont::SystemFace(), 12);
}

int Dialog::LineSpacing() { return mLinesFont->GetLineSpacing() + mLinesSpacing; }

int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    int h = mSpaceTop + mSpaceBottom + mContentInsets.mY + mContentInsets.mHeight;
    bool content = false;
    if (!mHeader.empty()) {
        h += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        content = true;
    }
    if (!mLines.empty()) {
        if (content)
            h += mSpaceAfterHeader;
        Graphics measure;
        measure.SetFont(mLinesFont.get());
        const int wrapWidth =
            width - mSpaceRight - mSpaceLeft - mContentInsets.mWidth - mContentInsets.mX - 4;
        h += measure.WriteWordWrapped(Rect(0, 0, wrapWidth, 0), mLines, LineSpacing(), -1, nullptr, -1, nullptr,
            false);
        content = true;
    }
    if (!mFooter.empty() && mButtonMode != 3) {
        if (content)
            h += 8;
        h += mHeaderFont->GetLineSpacing();
        content = true;
    }
    if (mYesButton) {
        if (content)
            h += 8;
        h += 8 + mButtonHeight;
    }
    return h;
}

int Dialog::WaitForResult(bool autoKill)
{
    WidgetHost* host = mWidgetManager ? mWidgetManager->mHost : nullptr;
    if (!host)
        return mResult;
    // A step may close and delete this dialog: from then on only the record it left
    // and its id are used, never the dialog itself.
    const std::shared_ptr<WaitRecord> record = mWaitRecord;
    const int id = mId;
    bool updated = false;
    while (!record->mGone && mWidgetManager && mResult == kNoResult && host->StepApplication(&updated)) {
    }
    if (record->mGone)
        return record->mResult;
    const int result = mResult;
    // Closed by id, unless the application already holds another dialog under it.
    Dialog* holder = host->GetDialog(id);
    if (autoKill && (holder == this || holder == nullptr))
        host->KillDialog(id);
    return result;
}

void Dialog::OrderInManagerChanged()
{
    // The buttons are the dialog's siblings and stay drawn over it.
    if (!mWidgetManager || !mYesButton)
        return;
    mWidgetManager->PutInFront(mYesButton.get(), this);
    if (mNoButton)
        mWidgetManager->PutInFront(mNoButton.get(), mYesButton.get());
}

void Dialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button && manager)
            manager->AddWidget(button);
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button && manager)
            manager->RemoveWidget(button);
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const int w = mWidth, h = mHeight;
    const Rect& in = mContentInsets;
    if (!mComponentImage) {
        g->SetColor(GetColor(6));
        g->DrawRect(12, 12, w - 25, h - 25);
        g->SetColor(GetColor(5));
        g->FillRect(13, 13, w - 26, h - 26);
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(w - 12, 24, 12, h - 36);
        g->FillRect(24, h - 12, w - 24, 12);
    } else {
        g->DrawImageBoxWhole(Rect(in.mX, in.mY, w - in.mX - in.mWidth, h - in.mY - in.mHeight), mComponentImage);
    }
    int y = mSpaceTop + in.mY;
    if (!mHeader.empty()) {
        Font* font = mHeaderFont.get();
        const int baseline = y - font->GetAscentPadding() + font->GetAscent();
        g->SetFont(font);
        g->SetColor(GetColor(0));
        g->WriteString(mHeader, (w - font->StringWidth(mHeader)) / 2, baseline);
        y = baseline - font->GetAscent() + font->GetHeight() + mSpaceAfterHeader;
    }
    g->SetFont(mLinesFont.get());
    g->SetColor(GetColor(1));
    const Rect linesRect(in.mX + mSpaceLeft + 2, y, w - mSpaceRight - in.mX - mSpaceLeft - in.mWidth - 4, 0);
    const int linesHeight = g->WriteWordWrapped(linesRect, mLines, LineSpacing(), mLinesJustification);
    if (!mFooter.empty() && mButtonMode != 3) {
        Font* font = mHeaderFont.get();
        g->SetFont(font);
        g->SetColor(GetColor(2));
        g->WriteString(mFooter, (w - font->StringWidth(mFooter)) / 2, y + linesHeight + 8 + font->GetLineSpacing());
    }
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    if (index != 3 && index != 4)
        return;
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button)
            button->SetColor(index - 3, color);
}

void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    if (!mYesButton)
        return;
    const Rect& in = mContentInsets;
    const int buttonY = y + height - mSpaceBottom - in.mHeight - mButtonHeight;
    if (mNoButton) {
        const int available = width - in.mX - in.mWidth - mSpaceLeft - mSpaceRight - 2 * mButtonSidePadding -
            mButtonHorzSpacing;
        const int buttonWidth = available / 2;
        const int yesX = x + in.mX + mSpaceLeft + mButtonSidePadding;
        mYesButton->Resize(yesX, buttonY, buttonWidth, mButtonHeight);
        mNoButton->Resize(yesX + buttonWidth + mButtonHorzSpacing, buttonY, buttonWidth, mButtonHeight);
    } else {
        mYesButton->Resize(x + in.mX + mSpaceLeft, buttonY, width - mSpaceRight - in.mWidth - in.mX - mSpaceLeft,
            mButtonHeight);
    }
}

void Dialog::MouseDown(int x, int y, int /*button*/, int clickCount)
{
    // Any button grabs the box; a double press does not.
    if (clickCount != 1)
        return;
    if (mWidgetManager && mWidgetManager->mHost)
        mWidgetManager->mHost->SetCursor(2);
    mDragging = true;
    mDragMouseX = x;
    mDragMouseY = y;
}

void Dialog::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    if (mDragging && mWidgetManager && mWidgetManager->mHost)
        mWidgetManager->mHost->SetCursor(0);
    mDragging = false;
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging || !mWidgetManager)
        return;
    const int limitW = mWidgetManager->mWidth - mWidth + 8;
    const int limitH = mWidgetManager->mHeight - mHeight + 8;
    const int newX = std::max(-8, std::min(mX - mDragMouseX + x, limitW));
    const int newY = std::max(-8, std::min(mY - mDragMouseY + y, limitH));
    mDragMouseX = std::max(8, std::min(mX - newX + x, mWidth - 9));
    mDragMouseY = std::max(8, std::min(mY - newY + y, mHeight - 9));
    Resize(newX, newY, mWidth, mHeight);
}

void Dialog::ButtonPress(int id)
{
    if ((id == kYesButton || id == kNoButton) && mDialogListener)
        mDialogListener->DialogButtonPress(mId, id);
}

void Dialog::ButtonDepress(int id)
{
    if (id != kYesButton && id != kNoButton)
        return;
    mResult = id;
    if (mDialogListener)
        mDialogListener->DialogButtonDepress(mId, id);
}

} // namespace Brio
