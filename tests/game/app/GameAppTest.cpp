// The whole program headless: start-up, the real loop for a few frames, a close
// request through the window's message queue, and a clean shut-down.
#include "game/app/GameApp.h"

#include "framework/resources/CSoundManager.h"
#include "framework/resources/ResourceManager.h"
#include "particles/TParticles.h"
#include "particles/zelParticleSystem.h"

#include "platform/settings/SettingsStore.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

class ClosingApp : public GameApp
{
public:
    int closeAfter = 30;
    void UpdateFrames() override
    {
        GameApp::UpdateFrames();
        if (mUpdateCount == closeAfter && mMainWindow)
            platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
    }
};

TEST(GameApp, StartsRunsAFewFramesAndClosesCleanly)
{
    std::string log;
    platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    {
        ClosingApp app;
        // Loose files of the data folder: the same names the packed archive would give.
        app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR);
        app.InitializeApplication();
        ASSERT_TRUE(app.mInitialized);
        EXPECT_EQ(app.mWidth, 1024);
        EXPECT_EQ(app.mHeight, 768);
        ASSERT_NE(app.mMainWindow, nullptr);
        // The game's sounds play on the application's interface.
        ASSERT_NE(CSoundManager::gSoundManager, nullptr);
        EXPECT_EQ(CSoundManager::gSoundManager->GetMusicInterface(), app.mMusicInterface.get());
        // The particle templates the game numbers, and the running effect engine.
        for (int n : {3, 6, 8, 9, 10, 12, 16, 22, 28, 30})
            EXPECT_NE(app.GetParticleTemplate(n), nullptr) << "particle template " << n;
        EXPECT_EQ(app.GetParticleTemplate(32), nullptr);
        EXPECT_EQ(app.CloneParticleTemplate(9)->GetPoolSize(), 500);
        EXPECT_NE(GetGlobalSingleEffect(), nullptr);
        EXPECT_EQ(log.find("Particle"), std::string::npos) << log;
        app.SetParticlesEnabled(false);
        EXPECT_EQ(app.GetParticleTemplate(6), nullptr);
        EXPECT_EQ(app.CloneParticleTemplate(6), nullptr);
        app.SetParticlesEnabled(true);
        EXPECT_NE(app.GetParticleTemplate(6), nullptr);
        app.RunApplication();
        EXPECT_TRUE(app.mShutdown);
        EXPECT_TRUE(app.mCloseRequested);
        EXPECT_GE(app.mUpdateCount, 30);
        EXPECT_TRUE(app.mLoadingThreadDone);
        // The manifest's groups: "Init" at start-up, the rest on the loading thread.
        ASSERT_NE(app.mResourceManager, nullptr);
        EXPECT_FALSE(app.mResourceManager->HadError()) << app.mResourceManager->GetErrorText();
        EXPECT_TRUE(app.mResourceManager->IsGroupLoaded("Init"));
        EXPECT_TRUE(app.mResourceManager->GetImageRef("IMAGE_START_BACKGROUND"));
        EXPECT_FALSE(app.mCursorThreadRunning);

        uint32_t inProgress = 1;
        platform::SettingsStore store(platform::SettingsStore::PathFor("Brio\\Bakery"));
        EXPECT_TRUE(store.ReadNumber("SOFTWARE\\Brio\\Bakery", "InProgress", &inProgress));
        EXPECT_EQ(inProgress, 0u);
    }
    platform::SetDebugSink(previous);
    EXPECT_EQ(CSoundManager::gSoundManager->GetMusicInterface(), nullptr); // let go with the application
    EXPECT_EQ(GetGlobalSingleEffect(), nullptr);
    EXPECT_NE(log.find("Resource Loading Time: "), std::string::npos);
    EXPECT_NE(log.find("Update Count  = "), std::string::npos);
    EXPECT_NE(log.find("Sleep Count   = "), std::string::npos);
}

} // namespace
} // namespace Brio

#include "platform/paths/Paths.h"
#include "platform/thread/InstanceLock.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Brio {
namespace {

TEST(GameApp, ASecondStartWakesTheFirstAndEnds)
{
    // The first copy holds the product's instance lock, as the game does at start-up.
    platform::InstanceLock first("BakeryMutex");
    ASSERT_TRUE(first.Held());
    std::string program = platform::ExecutableFolder() + "/bakery";
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(first.TakeNotification());
}

} // namespace
} // namespace Brio

#include "framework/app/commands/Console.h"
#include "framework/widgets/WidgetManager.h"

namespace Brio {
namespace {

TEST(GameApp, CtrlAndTheKeyLeftOfOneOpenAndCloseTheConsole)
{
    ClosingApp app;
    app.SetCommandLine("bakery --data=" + std::string(BRIO_SOURCE_DIR));
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    platform::WindowId window = app.mMainWindow->Id();
    app.WindowProc(platform::WindowMessage{window, platform::kMsgKeyDown, platform::kVkControl, 0});
    app.WindowProc(platform::WindowMessage{window, platform::kMsgKeyDown, platform::kVkOem3, 0});
    Console* console = Console::Instance();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(app.mWidgetManager->HasWidget(console));
    EXPECT_TRUE(app.mDeferredMessages.empty() || app.mDeferredMessages.back().wParam != platform::kVkOem3);
    app.WindowProc(platform::WindowMessage{window, platform::kMsgKeyDown, platform::kVkOem3, 0});
    EXPECT_FALSE(app.mWidgetManager->HasWidget(console));
}

} // namespace
} // namespace Brio
