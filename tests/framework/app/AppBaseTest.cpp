#include "framework/app/BrioAppBase.h"

#include "platform/paths/Paths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/thread/InstanceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Brio {
namespace {

class TestApp : public BrioAppBase
{
public:
    TestApp()
    {
        mRegKey = "TestStudio\\TestGame";
        mMainThreadId = std::this_thread::get_id();
    }
    std::vector<std::pair<std::string, std::string>> params;
    int shutdowns = 0;
    void ShutdownHook() override { ++shutdowns; }
    void HandleCmdLineParamPair(const std::string& name, const std::string& value) override
    {
        params.emplace_back(name, value);
    }
};

TEST(AppSettings, SavedValuesLoadBackAsStored)
{
    {
        TestApp app;
        app.mMusicVolume = 0.855;
        app.mSfxVolume = 0.3;
        app.mIsWindowed = true;
        app.mPreferredX = 12;
        app.Mute(true); // only automatic mutes: saved as not muted
        app.SaveSettingsToRegistry();
    }
    TestApp app;
    app.LoadSettingsFromRegistry();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.3);
    EXPECT_TRUE(app.mIsWindowed);
    EXPECT_EQ(app.mPreferredX, 12);
    EXPECT_EQ(app.mPreferredY, -1);
    EXPECT_EQ(app.mMuteCount, 0);
    int inProgress = 0;
    EXPECT_TRUE(app.RegistryReadInteger("InProgress", &inProgress));
    EXPECT_EQ(inProgress, 1); // until the next normal save
}

TEST(AppSettings, DamagedValuesAreBroughtIntoRange)
{
    TestApp app;
    app.RegistryWriteInteger("Muted", 7);
    app.RegistryWriteInteger("MusicVolume", 500);
    app.RegistryWriteInteger("SfxVolume", -3);
    app.RegistryWriteString("ScreenMode", "0"); // wrong type: ignored
    app.LoadSettingsFromRegistry();
    EXPECT_EQ(app.mMuteCount, 1);
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 1.0);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.0);
    EXPECT_FALSE(app.mIsWindowed);
}

TEST(AppSettings, ABackslashInTheNameAddressesASubkey)
{
    TestApp app;
    app.RegistryWriteString("Test3D\\RuntimeError", "boom");
    uint32_t type = 0;
    uint8_t data[16];
    uint32_t length = sizeof data;
    ASSERT_TRUE(app.RegistryRead("Test3D\\RuntimeError", &type, data, &length));
    EXPECT_EQ(type, static_cast<uint32_t>(REG_SZ));
    EXPECT_EQ(length, 5u);
    std::string value;
    EXPECT_TRUE(app.Settings()->ReadString("SOFTWARE\\TestStudio\\TestGame\\Test3D", "RuntimeError", &value));
    EXPECT_EQ(value, "boom");
    length = 2; // too small a buffer fails rather than cuts
    EXPECT_FALSE(app.RegistryRead("Test3D\\RuntimeError", &type, data, &length));
    app.RegistryEraseValue(L"Test3D\\RuntimeError");
    length = sizeof data;
    EXPECT_FALSE(app.RegistryRead("Test3D\\RuntimeError", &type, data, &length));
}

TEST(AppSettings, WithoutARegistryKeyNothingIsStored)
{
    TestApp app;
    app.mRegKey.clear();
    app.RegistryWriteInteger("Muted", 1);
    int value = 0;
    EXPECT_FALSE(app.RegistryReadInteger("Muted", &value));
    EXPECT_EQ(app.Settings(), nullptr);
}

TEST(AppBase, MuteCountsAndVolumes)
{
    TestApp app;
    app.Unmute(false);
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(app.mAutoMuteCount, 0);
    app.Mute(true);
    app.Mute(false);
    EXPECT_TRUE(app.IsMuted());
    app.Unmute(true);
    app.Unmute(false);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_EQ(app.mAutoMuteCount, 0);
}

TEST(AppBase, LoadingProgress)
{
    TestApp app;
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    app.mLoadingThreadStarted = true;
    app.mNumLoadingThreadTasks = 4;
    app.mCompletedLoadingThreadTasks = 5;
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);
    app.mCompletedLoadingThreadTasks = 1;
    EXPECT_EQ(app.GetLoadingProgress(), 0.25);
    app.mLoadingThreadStarted = false;
}

TEST(AppBase, CommandLineParameters)
{
    struct Case
    {
        std::string line;
        std::vector<std::pair<std::string, std::string>> params;
    };
    const Case cases[] = {
        {"\"/opt/game/bakery\" --data=/x y", {{"--data", "/x"}, {"y", ""}}},
        {"bakery a=1 \"b=two words\" c", {{"a", "1"}, {"b", "two words"}, {"c", ""}}},
        {"\"unterminated a=1", {}},
        {"bakery", {}},
        {"bakery =v", {}}, // no name: dropped
    };
    for (const Case& c : cases) {
        TestApp app;
        app.SetCommandLine(c.line);
        app.ParseCommandLine();
        EXPECT_TRUE(app.mCmdLineParsed);
        EXPECT_EQ(app.params, c.params) << c.line;
    }
    char a0[] = "/opt/my game/bakery", a1[] = "--data=/d";
    char* argv[] = {a0, a1};
    EXPECT_EQ(BrioAppBase::JoinCommandLine(2, argv), "\"/opt/my game/bakery\" --data=/d");
}

TEST(AppBase, CursorImagesBeyondTheTableAreIgnored)
{
    TestApp app;
    Image* fake = reinterpret_cast<Image*>(&app);
    app.SetCursorImage(13, fake);
    app.SetCursorImage(-1, fake);
    for (Image* image : app.mCursorImages)
        EXPECT_EQ(image, nullptr);
    app.SetCursorImage(12, fake);
    EXPECT_EQ(app.mCursorImages[12], fake);
}

TEST(AppBase, RequestShutdownFromAnotherThreadIsDeferredToTheMainThread)
{
    TestApp app;
    std::thread other([&] { app.RequestShutdown(); });
    other.join();
    EXPECT_FALSE(app.mShutdown);
    EXPECT_TRUE(app.mDeferredShutdownRequest);
    EXPECT_EQ(app.shutdowns, 0);
    app.mUpdateAppState = 3;
    app.ProcessFrame(true);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_EQ(app.shutdowns, 1);
    app.RequestShutdown(); // twice does the work once
    EXPECT_EQ(app.shutdowns, 1);
}

TEST(InstanceLock, ASecondStartFindsTheFirstAndWakesIt)
{
    platform::InstanceLock first("LockTestMutex");
    ASSERT_TRUE(first.Held());
    EXPECT_FALSE(first.AlreadyRunning());
    EXPECT_FALSE(first.TakeNotification());
    {
        platform::InstanceLock second("LockTestMutex");
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.AlreadyRunning());
        EXPECT_TRUE(second.NotifyRunning());
    }
    EXPECT_TRUE(first.TakeNotification());
    EXPECT_FALSE(first.TakeNotification());
    platform::InstanceLock other("OtherMutex");
    EXPECT_TRUE(other.Held());
}

TEST(InstanceLock, ACallerThatSaysNothingIsNotCountedAndHoldsNoOneUp)
{
    platform::InstanceLock first("SilentTestMutex");
    ASSERT_TRUE(first.Held());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = platform::RuntimeFolder() + "/" + platform::SafeName("SilentTestMutex") + ".sock";
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The listener gives the silent caller a quarter of a second and then serves the next one.
    platform::InstanceLock second("SilentTestMutex");
    EXPECT_TRUE(second.NotifyRunning());
    close(silent);
    EXPECT_TRUE(first.TakeNotification());
    EXPECT_FALSE(first.TakeNotification());
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

TEST(AppShell, WebAddressesOnlyAndOnceWhilePending)
{
    struct Case
    {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {{"http://example.invalid/a", true}, {"HTTPS://example.invalid", true},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"http://a b", false}, {"http://", false},
        {"-n http://x", false}, {"ftp://x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsWebAddress(c.url), c.accepted) << c.url;

    TestApp app;
    EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(app.mURLPending);
}

TEST(AppShell, PendingAddressesSettleByActivationAndTime)
{
    TestApp app;
    app.mURLPending = true;
    app.mPendingURL = "https://example.invalid";
    app.mURLOpenTime = 100000;
    app.mRegularTickStart = 90000;
    app.mActive = true;
    app.CheckPendingURL(100000 + 9000); // the browser has not taken over yet
    EXPECT_TRUE(app.mURLPending);
    app.CheckPendingURL(100000 + 12001);
    EXPECT_FALSE(app.mURLPending); // failed: the program stayed in front

    app.mURLPending = true;
    app.mShutdownAfterURL = true;
    app.mActive = false;
    app.CheckPendingURL(100000 + 8001);
    EXPECT_FALSE(app.mURLPending);
    EXPECT_TRUE(app.mShutdown); // asked to shut down after a successful open
}

TEST(AppShell, CrashDescriptionAndErrorLog)
{
    TestApp app;
    app.mProductName = "Bakery";
    app.mProductVersion = "1.0";
    app.mTimeLoaded = platform::GetTickCount() - 3725000;
    app.mIsWindowed = true;
    std::string text = app.DescribeForCrashReport();
    EXPECT_NE(text.find("Product: Bakery\r\n"), std::string::npos);
    EXPECT_NE(text.find("Version: 1.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("Time Loaded: 01:02:05\r\n"), std::string::npos);
    EXPECT_NE(text.find("Fullscreen: No\r\n"), std::string::npos);

    std::string folder = std::string(std::getenv("BRIO_TEST_ROOT")) + "/log";
    platform::CreateFolder(folder);
    ASSERT_TRUE(platform::ChangeCurrentFolder(folder));
    for (int run = 0; run < 2; ++run) {
        TestApp logger;
        logger.LogScreenSaverError("first");
        logger.LogScreenSaverError("second");
        std::ifstream in("ScrError.txt");
        std::string line;
        int lines = 0;
        while (std::getline(in, line))
            ++lines;
        EXPECT_EQ(lines, 2) << run; // a new run starts the file afresh
    }
}

TEST(AppShell, StringTableDefaultsAndReplacement)
{
    TestApp app;
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", L"x"), L"OK");
    EXPECT_EQ(app.GetString("NO_SUCH_ID", L"fallback"), L"fallback");
    app.SetString("DIALOG_BUTTON_OK", L"Fine");
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK"), L"Fine");
    EXPECT_EQ(app.MsgBox("headless boxes answer with their default", "caption", MB_YESNO), IDYES);
}

} // namespace
} // namespace Brio
