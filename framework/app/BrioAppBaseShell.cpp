// What the application offers around its window: message boxes, web addresses,
// the crash-report description, the clipboard and the error log.
#include "framework/app/BrioAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/app/crash/CrashHandler.h"

#include "platform/paths/Paths.h"
#include "platform/system/Files.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

#include <sstream>

namespace Brio {

int32_t DwmSetWindowAttributeIfAvailable(platform::WindowId, uint32_t, const void*, uint32_t) { return 0; }
int32_t DwmSetIconicThumbnailIfAvailable(platform::WindowId, const void*, uint32_t) { return 0; }
int32_t DwmSetIconicLivePreviewBitmapIfAvailable(platform::WindowId, const void*, const void*, uint32_t) { return 0; }

int BrioAppBase::MsgBoxW(const std::wstring& text, const std::wstring& caption, uint32_t flags)
{
    std::vector<std::string> buttons;
    std::vector<int> answers;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = {"OK", "Cancel"}; answers = {IDOK, IDCANCEL}; break;
    case MB_YESNOCANCEL: buttons = {"Yes", "No", "Cancel"}; answers = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: buttons = {"Yes", "No"}; answers = {IDYES, IDNO}; break;
    default: buttons = {"OK"}; answers = {IDOK}; break;
    }
    uint32_t icon = flags & 0xF0;
    platform::MessageBoxKind kind = icon == MB_ICONERROR ? platform::MessageBoxKind::Error
        : icon == MB_ICONWARNING                          ? platform::MessageBoxKind::Warning
                                                          : platform::MessageBoxKind::Information;
    BeginPopup();
    int pressed = platform::AskMessageBox(WStringToUtf8(caption), WStringToUtf8(text), kind, buttons, 0, mMainWindow.get());
    EndPopup();
    return answers[static_cast<size_t>(pressed) < answers.size() ? static_cast<size_t>(pressed) : 0];
}

int BrioAppBase::MsgBox(const std::string& text, const std::string& caption, uint32_t flags)
{
    return MsgBoxW(StringToWString(text), StringToWString(caption), flags);
}

void BrioAppBase::PopupFatalErrorW(const std::wstring& text)
{
    BeginPopup();
    if (!mShutdown)
        platform::ShowMessageBox(WStringToUtf8(GetString("FATAL_ERROR", L"FATAL ERROR")), WStringToUtf8(text),
            platform::MessageBoxKind::Error, mMainWindow.get());
    else
        platform::DebugOutput(WStringToUtf8(text) + "\n");
    EndPopup();
}

void BrioAppBase::PopupFatalError(const std::string& text) { PopupFatalErrorW(StringToWString(text)); }

bool BrioAppBase::OpenURL(const std::string& url, bool shutdownAfter)
{
    if (mURLPending && mPendingURL == url)
        return true;
    mShutdownAfterURL = shutdownAfter;
    mURLPending = true;
    mPendingURL = url;
    mURLOpenTime = platform::GetTickCount();
    std::string error;
    if (platform::OpenURLInDesktop(url, &error))
        return true;
    platform::DebugOutput("Cannot open " + error + "\n");
    URLOpenFailed(url);
    return false;
}

void BrioAppBase::URLOpenFailed(const std::string&) { mURLPending = false; }

void BrioAppBase::URLOpenSucceeded(const std::string&)
{
    mURLPending = false;
    if (mShutdownAfterURL)
        RequestShutdown();
}

void BrioAppBase::CheckPendingURL(uint32_t now)
{
    // Only once timer messages have come regularly for five seconds: a stalled
    // program must not count the browser as having failed.
    if (!mURLPending || now - mRegularTickStart <= 5000u)
        return;
    uint32_t elapsed = now - mURLOpenTime;
    if (elapsed >= 8001u && !mActive)
        URLOpenSucceeded(mPendingURL);
    else if (elapsed >= 12001u && mActive)
        URLOpenFailed(mPendingURL);
}

// Version resources do not exist here; the version comes from the configuration.
std::string BrioAppBase::GetProductVersion(const std::string&) { return std::string(); }

std::string BrioAppBase::DescribeForCrashReport()
{
    uint32_t seconds = (platform::GetTickCount() - mTimeLoaded) / 1000u;
    std::ostringstream thread;
    thread << std::hex << std::uppercase << CrashPrimaryThreadId();
    std::string text;
    text += "Product: " + mProductName + "\r\n";
    text += "Version: " + mProductVersion + "\r\n";
    text += StrFormat("Time Loaded: %02d:%02d:%02d\r\n", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
        static_cast<int>(seconds % 60));
    text += std::string("Fullscreen: ") + (mIsWindowed ? "No" : "Yes") + "\r\n";
    text += "Primary ThreadId: " + thread.str() + "\r\n";
    return text;
}

void BrioAppBase::CopyToClipboard(const std::string& text)
{
    // The game's 8-bit text is one byte a character; the desktop wants UTF-8.
    platform::SetClipboardText(WStringToUtf8(StringToWString(text)));
}

std::string BrioAppBase::GetClipboard()
{
    // Characters beyond the 8-bit range do not exist in the game's text model.
    return WStringToString(Utf8ToWString(platform::GetClipboardText()));
}

void BrioAppBase::LogScreenSaverError(const std::string& message)
{
    int h, m, sec;
    platform::LocalTimeOfDay(&h, &m, &sec);
    std::string line = message + StrFormat(" %02d:%02d:%02d %u\n", h, m, sec, platform::GetTickCount());
    // The log goes to the user's data folder once the initialisation has named it
    // (the program's folder need not be writable); the first line of a run starts
    // the file afresh.
    std::string path = "ScrError.txt";
    if (!mAppDataFolder.empty() && platform::CreateFolder(mAppDataFolder))
        path = mAppDataFolder + "/" + path;
    if (platform::WritePrivateFile(path, line, mErrorLogStarted))
        mErrorLogStarted = true;
}

} // namespace Brio
