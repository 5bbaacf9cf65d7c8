#include "framework/app/commands/Console.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/system/DebugOutput.h"
#include <cwctype>

namespace Brio {

namespace {

constexpr int kListHeight = 300;
constexpr int kBarWidth = 25;
constexpr int kMargin = 1;
constexpr int kInputHeight = 24;
constexpr int kMaxInput = 128;
constexpr int kWidgetId = 1;
const char* const kFontId = "FONT_SYSTEM10";

const int kColors[6][4] = { { 200, 200, 200, 128 }, { 0, 0, 0, 255 }, { 0, 0, 0, 255 }, { 0, 0, 255, 255 },
    { 128, 128, 128, 255 }, { 190, 0, 80, 255 } };

std::wstring LogUsage()
{
    const std::wstring tabs(16, L'\t');
    return L"Write Log\n"
           L"- log(info, #message#) - information "
        + tabs + L"\n- log(sysinfo, #message#) - system information " + tabs
        + L"\n- log(error, #message#) - error information " + tabs
        + L"\n- log(warning, #message#) - warrting information";
}

} // namespace

Console* Console::sInstance = nullptr;

Console::Console()
{
    sInstance = this;
    mVisible = false;
    mWidth = gAppBase ? gAppBase->mWidth : 1024;
    mHeight = kListHeight + kInputHeight;
    mZOrder = 6;
    CommandListener& commands = GetCommandListener();
    commands.RegisterCommand(L"console_show_hide", this, L"console_show_hide(no args)");
    commands.RegisterCommand(L"echo", this, L"echo(log message)");
    commands.RegisterCommand(L"clear", this, L"clear console");
    commands.RegisterCommand(L"clr", this, L"clear console");
    commands.RegisterCommand(L"?", this, L"Show all console commands");
    commands.RegisterCommand(L"log", this, LogUsage());
}

Console::~Console()
{
    ReleaseWidgets();
    if (sInstance == this)
        sInstance = nullptr;
}

void Console::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    for (Widget* child : { static_cast<Widget*>(mInput.get()), static_cast<Widget*>(mList.get()),
             static_cast<Widget*>(mScrollbar.get()) })
        if (child)
            AddWidget(child);
}

void Console::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    for (Widget* child : { static_cast<Widget*>(mInput.get()), static_cast<Widget*>(mList.get()),
             static_cast<Widget*>(mScrollbar.get()) })
        if (child)
            RemoveWidget(child);
}

void Console::CreateWidgets()
{
    if (mBuilt)
        return;
    const int width = mWidth;
    Font* font = gAppBase ? gAppBase->GetFont(kFontId) : nullptr;
    if (!font) {
        mFallbackFont = std::make_unique<SysFont>("DejaVu Sans Mono", 10);
        font = mFallbackFont.get();
    }

    mInput = std::make_unique<EditWidget>(kWidgetId, this);
    mInput->Resize(kMargin, kListHeight, width - 2 * kMargin, kInputHeight);
    mInput->SetFont(font);
    mInput->mMaxChars = kMaxInput;
    mInput->SetColorsRgba(kColors, 6);

    mList = std::make_unique<ListWidget>(kWidgetId, font, this);
    mList->SetColorsRgba(kColors, 6);
    mScrollbar = std::make_unique<ScrollbarWidget>(kWidgetId, mList.get());
    mList->mScrollbar = mScrollbar.get();
    mList->Resize(kMargin, kMargin, width - 2 * kMargin - kBarWidth, kListHeight - 2 * kMargin);
    mScrollbar->ResizeScrollbar(mList->mX + mList->mWidth, mList->mY, kBarWidth, mList->mHeight);
    mScrollbar->SetInvisIfNoScroll(false);
    mBuilt = true;
    if (mWidgetManager)
        AddedToManager(mWidgetManager);
}

void Console::ReleaseWidgets()
{
    if (mParent)
        mParent->RemoveWidget(this);
    RemoveAllWidgets();
    mVisible = false;
    mHasFocus = false;
    mScrollbar.reset();
    mList.reset();
    mInput.reset();
    mFallbackFont.reset();
    mBuilt = false;
}

void Console::Show()
{
    CreateWidgets();
    if (gAppBase && gAppBase->mWidgetManager)
        gAppBase->mWidgetManager->AddWidget(this);
    SetVisible(true);
    if (mWidgetManager)
        mWidgetManager->SetFocus(mInput.get());
}

void Console::Hide()
{
    WidgetManager* manager = gAppBase ? gAppBase->mWidgetManager.get() : nullptr;
    if (manager)
        manager->RemoveWidget(this);
    SetVisible(false);
    mHasFocus = false;
    // Stored directly: the screen takes the keys again without a focus call.
    if (manager && !manager->mFocusWidget && mActiveScreen)
        manager->mFocusWidget = mActiveScreen();
}

void Console::AppendLine(const std::wstring& text)
{
    mList->AddLine(text, false);
}

void Console::Print(const std::wstring& text)
{
    platform::DebugOutput(WStringToString(text) + "\n");
    if (mList) {
        AppendLine(text);
        if (mScrollbar)
            mScrollbar->GoToBottom();
    }
}

void Console::AppendCommandListing()
{
    AppendLine(L"============Commands============");
    for (const CommandInfo& info : GetCommandListener().GetCommandList())
        AppendLine(
            L"Command: " + info.mName + L"; Description: " + info.mDescription + L"; Owner: " + info.mOwner + L".");
    AppendLine(L"================================");
}

void Console::OnCommand(const std::wstring& name, const std::wstring& args)
{
    if (!mList)
        return;
    if (name == L"console_show_hide") {
        if (mVisible)
            Hide();
        else
            Show();
        return;
    }
    CommandArgs command(name, args);
    if (command.IsCommand(L"echo")) {
        if (command.ArgCountAtLeast(1))
            AppendLine(command.GetArg(0));
    } else if (command.IsCommand(L"clear") || command.IsCommand(L"clr")) {
        while (mList->GetLineCount() > 0)
            mList->RemoveLine(0);
    } else if (command.IsCommand(L"?")) {
        AppendCommandListing();
    }
    // "log" has no log behind it: it is accepted and shows nothing.
}

void Console::EditWidgetText(int /*id*/, const std::wstring& text)
{
    if (text.empty())
        return;
    std::wstring upper = text;
    for (wchar_t& ch : upper)
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    if (upper == L"CLS") {
        mList->RemoveAll();
    } else {
        AppendLine(text);
        if (!mMayRun || mMayRun(text))
            GetCommandListener().ExecuteCommands(text);
        mScrollbar->GoToBottom();
    }
    mInput->SetText(L"", true);
}

void Console::ListClicked(int id, int index, int /*clickCount*/)
{
    if (id != mList->mId)
        return;
    mList->SetSelect(index);
    mInput->SetText(mList->GetStringAt(index), true);
    // The click took the keys to the list; Enter should run the line at once.
    if (mWidgetManager)
        mWidgetManager->SetFocus(mInput.get());
}

} // namespace Brio
