// The whole program headless: start-up, the real loop for a few frames, a close
// request through the window's message queue, and a clean shut-down.
#include "game/app/GameApp.h"

#include "game/app/GameHosts.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/TPSCustomerManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/food/FoodTemplate.h"
#include "game/progress/LevelManager.h"
#include "game/progress/Player.h"
#include "game/progress/PlayerManager.h"
#include <tinyxml.h>
#include "game/objects/SceneHost.h"
#include "particles/ParticleTemplateSource.h"

#include "framework/resources/AppDataFolder.h"
#include "framework/resources/CSoundManager.h"
#include "framework/resources/ResourceManager.h"
#include "game/objects/TextHost.h"
#include "game/progress/TrophyManager.h"
#include "game/progress/TutorialManager.h"
#include "libCore/controls/SparkleSource.h"
#include "particles/TParticles.h"
#include "particles/zelParticleSystem.h"

#include "platform/paths/Paths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

#include "game/screen/RushMeter.h"
#include "game/screen/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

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
        // The error log goes to the product's own folder of the user's data.
        EXPECT_EQ(app.mAppDataFolder, platform::DataFolder() + "/Brio/Bakery");
        EXPECT_EQ(GetAppDataFolder(), app.mAppDataFolder + "/"); // handed to the resource layer
        app.LogScreenSaverError("screen saver test line");
        EXPECT_TRUE(std::ifstream(app.mAppDataFolder + "/ScrError.txt").good());
        // The particle templates the game numbers, and the running effect engine.
        for (int n : {3, 6, 8, 9, 10, 12, 16, 22, 28, 30})
            EXPECT_NE(app.GetParticleTemplate(n), nullptr) << "particle template " << n;
        EXPECT_EQ(app.GetParticleTemplate(32), nullptr);
        // The game objects' text boxes read the toolkit's localised texts.
        ASSERT_NE(GetTextHost(), nullptr);
        EXPECT_EQ(GetTextHost()->GetText(L"ID_DEMO_BAKE"), L"Bake!");
        EXPECT_EQ(app.CloneParticleTemplate(9)->GetPoolSize(), 500);
        EXPECT_NE(GetGlobalSingleEffect(), nullptr);
        EXPECT_EQ(log.find("Particle"), std::string::npos) << log;
        // The fonts and pictures the play screens name in code came with the start-up.
        for (const std::string& id : Screen::NamedFonts())
            EXPECT_NE(app.GetFont(id), nullptr) << id;
        for (const std::string& id : Screen::NamedImages())
            EXPECT_NE(app.mResourceManager->GetImageRef(id), nullptr) << id;
        // Each of the sounds the game plays by name is known and plays from its file.
        for (const std::string& id : Screen::NamedSounds()) {
            EXPECT_TRUE(CSoundManager::gSoundManager->HasSound(id)) << id;
            if (id.rfind("MUSIC_", 0) != 0) {
                EXPECT_GE(CSoundManager::gSoundManager->PlaySound(id, false), 0) << id;
            }
        }
        CSoundManager::gSoundManager->StopAllSounds();
        EXPECT_EQ(log.find("the play screens use"), std::string::npos) << log;
        EXPECT_EQ(log.find("the game plays"), std::string::npos) << log;
        // Button sparkles come from the real systems.
        SparkleSource* sparkles = SparkleSource::Installed();
        ASSERT_NE(sparkles, nullptr);
        Zel::zelParticleSystem* sparkleTemplate = sparkles->GetParticleTemplate(22);
        ASSERT_EQ(sparkleTemplate, app.GetParticleTemplate(22));
        auto burst = sparkles->CopyConstruct(sparkleTemplate);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->GetPoolSize(), 500);
        sparkles->SetFPS(*burst, 30.0f);
        sparkles->FireAt(*burst, 100.0f, 100.0f);
        for (int i = 0; i < 20; ++i)
            sparkles->UpdateFixed(*burst, 0.01f);
        EXPECT_GT(sparkles->GetLiveCount(*burst), 0);
        // A dialog's border sparkle travels along its edge once started.
        auto border = sparkles->CopyConstruct(app.GetParticleTemplate(6));
        ASSERT_NE(border, nullptr);
        sparkles->SetMotionPath(*border, {IntPoint(100, 50), IntPoint(300, 50)}, 0.9f);
        sparkles->Start(*border, 0);
        for (int i = 0; i < 30; ++i)
            sparkles->UpdateFixed(*border, 0.01f);
        EXPECT_GT(border->GetPosition().mX, 100.0f);
        EXPECT_FLOAT_EQ(border->GetPosition().mY, 50.0f);
        app.SetParticlesEnabled(false);
        EXPECT_EQ(app.GetParticleTemplate(6), nullptr);
        EXPECT_EQ(app.CloneParticleTemplate(6), nullptr);
        app.SetParticlesEnabled(true);
        EXPECT_NE(app.GetParticleTemplate(6), nullptr);
        app.RunApplication();
        EXPECT_TRUE(app.mShutdown);
        EXPECT_TRUE(app.mCloseRequested);
        EXPECT_GE(app.mUpdateCount, 30);
        EXPECT_GT(app.mDrawCount.load(), 1);
        // The first present, and only it, says how long the start took.
        const std::regex firstPresent("First frame presented \\d+ ms after the start\n");
        EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), firstPresent), std::sregex_iterator()), 1)
            << log;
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
    EXPECT_EQ(SparkleSource::Installed(), nullptr);
    EXPECT_NE(log.find("Resource Loading Time: "), std::string::npos);
    EXPECT_NE(log.find("Update Count  = "), std::string::npos);
    EXPECT_NE(log.find("Sleep Count   = "), std::string::npos);
}

// The sound names written in the code: every quoted "SOUND_..." or "MUSIC_..." text of
// the sources outside comments; a name ending in "_" is a prefix the data completes.
std::set<std::string> SoundNamesInCode()
{
    static const std::regex quoted("\"((SOUND|MUSIC)_[A-Z0-9_]*[A-Z0-9])\"");
    std::set<std::string> names;
    for (const char* part : {"game", "framework", "libCore", "particles", "platform"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(BRIO_SOURCE_DIR) + "/" + part)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                // The code of the line ends where a comment begins outside a text.
                bool inText = false;
                for (size_t i = 0; i + 1 < line.size(); ++i) {
                    if (line[i] == '\\' && inText)
                        ++i;
                    else if (line[i] == '"')
                        inText = !inText;
                    else if (!inText && line[i] == '/' && line[i + 1] == '/') {
                        line.resize(i);
                        break;
                    }
                }
                for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it)
                    names.insert((*it)[1].str());
            }
        }
    }
    return names;
}

TEST(GameApp, EverySoundTheCodeNamesHasItsFileInTheDemoData)
{
    const std::set<std::string> named = SoundNamesInCode();
    ASSERT_GT(named.size(), 40u);
    // Every alias of the demo's sound lists, with the list that holds it and whether
    // its first file is there.
    struct Alias
    {
        std::set<std::string> lists;
        bool filesFound = true;
    };
    std::map<std::string, Alias> aliases;
    const std::string data = std::string(BRIO_SOURCE_DIR) + "/data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data + "/Sounds")) {
        if (entry.path().extension() != ".xml")
            continue;
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(entry.path().string().c_str())) << entry.path();
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char* alias = e->Attribute("alias");
            const TiXmlElement* file = e->FirstChildElement("file");
            if (!alias || !file || !file->GetText())
                continue;
            std::string path = file->GetText();
            std::replace(path.begin(), path.end(), '\\', '/');
            ASSERT_EQ(path.rfind("Data/", 0), 0u) << path;
            path = data + path.substr(4);
            const bool found = std::filesystem::exists(path + ".wav") || std::filesystem::exists(path + ".ogg");
            Alias& held = aliases[alias];
            held.lists.insert(entry.path().filename().string());
            held.filesFound = held.filesFound && found;
        }
    }
    const std::vector<std::string>& startup = Screen::NamedSounds();
    for (const std::string& name : named) {
        auto alias = aliases.find(name);
        ASSERT_NE(alias, aliases.end()) << name << " is in no sound list of the demo";
        EXPECT_TRUE(alias->second.filesFound) << name;
        // What the start-up lists hold, the start-up checks.
        const bool fromStartup = alias->second.lists.count("Sounds.xml") + alias->second.lists.count("GameSounds.xml") > 0;
        EXPECT_EQ(fromStartup, std::find(startup.begin(), startup.end(), name) != startup.end()) << name;
    }
    for (const std::string& name : startup)
        EXPECT_EQ(named.count(name), 1u) << name << " is checked but named nowhere in the code";
}

// The customer and tutorial managers live from one application to the next: each
// application's frames run them, and nothing of the day before stays with them.
TEST(GameApp, AnApplicationAfterAnotherRunsTheManagersItKeepsInItsOwnFrames)
{
    for (int run = 0; run < 2; ++run) {
        GameApp app;
        app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR);
        app.InitializeApplication();
        ASSERT_TRUE(app.mInitialized);
        TPSCustomerManager& customers = GetTPSCustomerManager();
        EXPECT_EQ(customers.GetJoinedWidgetManager(), app.mWidgetManager.get()) << "run " << run;
        EXPECT_TRUE(app.mWidgetManager->HasWidget(&customers)) << "run " << run;
        EXPECT_FALSE(customers.IsActive()) << "run " << run;
        EXPECT_NE(customers.GetBoxTemplate(), nullptr) << "run " << run;
        EXPECT_EQ(GetTutorialManager()->GetJoinedWidgetManager(), app.mWidgetManager.get()) << "run " << run;
        EXPECT_TRUE(app.mWidgetManager->HasWidget(GetTutorialManager())) << "run " << run;
        customers.Activate();
        customers.Start();
    }
    TPSCustomerManager& customers = GetTPSCustomerManager();
    EXPECT_EQ(customers.GetJoinedWidgetManager(), nullptr);
    EXPECT_FALSE(customers.IsStarted());
    EXPECT_EQ(customers.GetBoxTemplate(), nullptr);
    EXPECT_EQ(GetTutorialManager()->GetJoinedWidgetManager(), nullptr);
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

#include "framework/app/crash/ReportUpload.h"
#include "platform/system/Files.h"

#include <fcntl.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Brio {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program in a process of its own, its log (standard error) kept in a file, with
// the environment given plus overrides.
struct Child
{
    pid_t pid = 0;
    fs::path log;
};

Child Start(const std::string& program, std::vector<std::string> args, const fs::path& log,
    const std::vector<std::string>& overrides = {})
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& o : overrides)
            replaced = replaced || entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    args.insert(args.begin(), program);
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Child child;
    child.log = log;
    EXPECT_EQ(posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

TEST(GameApp, AStartWithoutItsResourcesFailsWithAnErrorStatus)
{
    fs::path root = fs::path(std::getenv("BRIO_TEST_ROOT")) / "no_resources";
    fs::create_directories(root / "empty");
    Child child = Start(platform::ExecutableFolder() + "/bakery", {"--data=" + (root / "empty").string()},
        root / "log.txt");
    int status = -1;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    std::string log = ReadWhole(child.log);
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(log.find("FATAL ERROR: Resource file not found"), std::string::npos) << log;
}

// Closes as soon as the loading thread's work is seen complete.
class LoadThenCloseApp : public GameApp
{
public:
    std::vector<std::wstring> boxes; // the message boxes shown
    bool trophiesRead = false;       // the catalogue's trophy when the loading's end is seen
    void LoadingThreadCompleted() override
    {
        GameApp::LoadingThreadCompleted();
        trophiesRead = GetTrophyManager() && GetTrophyManager()->GetTrophy(1);
        if (mMainWindow)
            platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
    }
    int MsgBoxW(const std::wstring& text, const std::wstring& caption, uint32_t flags) override
    {
        boxes.push_back(text);
        return GameApp::MsgBoxW(text, caption, flags);
    }
};

// One picture of the first group is missing: it is named once, and everything after it
// (its group's other pictures, the later groups, the trophy catalogue) loads all the same.
TEST(GameApp, APictureTheLoadingThreadCannotLoadCostsOnlyItself)
{
    std::string log;
    platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    {
        LoadThenCloseApp app;
        app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR + "/tests/game/app/fixtures/broken_loading");
        app.InitializeApplication();
        ASSERT_TRUE(app.mInitialized) << log;
        app.RunApplication();
        EXPECT_TRUE(app.mLoaded);
        EXPECT_TRUE(app.mCloseRequested); // the normal end, after the report
        EXPECT_EQ(app.ExitCode(), 0);
        // Told in the game's notice, not in a box of the system; the close came first here.
        EXPECT_TRUE(app.boxes.empty()) << log;
        const size_t notice = log.find("Not shown, the game has closed (ERROR): ");
        ASSERT_NE(notice, std::string::npos) << log;
        EXPECT_NE(log.substr(notice, log.find('\n', notice) - notice).find("not_there.png"), std::string::npos) << log;
        for (const char* id : {"IMAGE_GAME_AFTER", "IMAGE_MENU", "IMAGE_OBJECT", "IMAGE_LOADING"})
            EXPECT_TRUE(app.mResourceManager->GetImageRef(id)) << id;
        EXPECT_TRUE(app.trophiesRead) << log;
    }
    platform::SetDebugSink(previous);
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
}

TEST(GameApp, ACrashReportAndItsUploadFormCarryTheConfiguredVersion)
{
    fs::path root = fs::path(std::getenv("BRIO_TEST_ROOT")) / "crash_version";
    fs::create_directories(root / "bin");
    // With the libraries it opens but without the report program beside it: the
    // upload form stays where the handler wrote it.
    for (const char* name : {"bakery", "libbrio_audio.so", "libj2k-codec.so"})
        fs::copy_file(fs::path(platform::ExecutableFolder()) / name, root / "bin" / name,
            fs::copy_options::overwrite_existing);
    Child child = Start((root / "bin" / "bakery").string(), {std::string("--data=") + BRIO_SOURCE_DIR},
        root / "log.txt",
        {"XDG_DATA_HOME=" + (root / "data").string(), "XDG_CONFIG_HOME=" + (root / "config").string(),
            // Under the thread checker: the stack walk of the fault path is not what
            // this test looks at.
            "TSAN_OPTIONS=report_signal_unsafe=0"});
    // The display starts after the configuration has been read and the handler armed.
    // A loaded machine (or a sanitizer build) can take long to get there.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool armed = false;
    while (!(armed = ReadWhole(child.log).find("Draw buffer is") != std::string::npos) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(child.pid, SIGSEGV);
    EXPECT_TRUE(armed) << "the game's display did not start before the fault: " << ReadWhole(child.log);
    int status = -1;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    std::string log = ReadWhole(child.log);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log; // the fault ended it

    fs::path report, form;
    for (const auto& entry : fs::recursive_directory_iterator(root / "data")) {
        if (entry.path().extension() == ".txt" && entry.path().filename().string().rfind("crash-", 0) == 0)
            report = entry.path();
        if (entry.path().extension() == ".form")
            form = entry.path();
    }
    ASSERT_FALSE(report.empty()) << log;
    std::string text = ReadWhole(report);
    EXPECT_NE(text.find("\r\nProduct: Bakery\r\nVersion: 1.0.0\r\n"), std::string::npos) << text;
    ASSERT_FALSE(form.empty()) << log;
    CrashReportForm fields;
    std::string error;
    ASSERT_TRUE(ReadCrashReportForm(form.string(), &fields, &error)) << error;
    EXPECT_EQ(fields.product, "Bakery");
    EXPECT_EQ(fields.version, "1.0.0");
}

} // namespace
} // namespace Brio

#include "game/objects/MouseMoveEffect.h"

namespace Brio {
namespace {

// Moves the mouse through the window's queue at given updates and notes where the
// global particle effect's emitters stand a few updates later.
class MouseMovingApp : public GameApp
{
public:
    struct Move
    {
        int update, x, y;
    };
    std::vector<Move> moves;
    std::vector<FloatPoint> seen;
    int closeAfter = 60;

    void UpdateFrames() override
    {
        GameApp::UpdateFrames();
        if (!mMainWindow)
            return;
        for (const Move& m : moves) {
            if (mUpdateCount == m.update)
                platform::PostWindowMessage(
                    platform::WindowMessage{mMainWindow->Id(), platform::kMsgMouseMove, 0, platform::PackPoint(m.x, m.y)});
            if (mUpdateCount == m.update + 5) {
                TParticles::SingleEffect* effect = GetGlobalSingleEffect();
                seen.push_back(effect && effect->GetEmitterCount() > 0 ? effect->GetEmitter(0)->GetPosition()
                                                                       : FloatPoint(-1, -1));
            }
        }
        if (mUpdateCount == closeAfter)
            platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
    }
};

TEST(GameApp, TheMouseMoveEffectCarriesTheGlobalParticlesWithTheMouse)
{
    MouseMovingApp app;
    app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR);
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    EXPECT_EQ(GetMouseEffectHost(), &app);
    MouseMoveEffect* first = app.GetMouseMoveEffect();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(app.mWidgetManager->HasWidget(first));
    EXPECT_EQ(first->mWidth, 1024);

    // Off takes the widget out; on again brings a new one.
    app.SetParticlesEnabled(false);
    EXPECT_EQ(app.GetMouseMoveEffect(), nullptr);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(first));
    app.SetParticlesEnabled(true);
    ASSERT_NE(app.GetMouseMoveEffect(), nullptr);
    EXPECT_TRUE(app.mWidgetManager->HasWidget(app.GetMouseMoveEffect()));

    app.moves = {{10, 200, 150}, {25, 600, 400}};
    app.RunApplication();
    ASSERT_EQ(app.seen.size(), 2u);
    // The effect trails the pointer by 40 pixels down and right.
    EXPECT_EQ(app.seen[0], FloatPoint(240, 190));
    EXPECT_EQ(app.seen[1], FloatPoint(640, 440));
}

} // namespace
} // namespace Brio

#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "game/app/StartView.h"
#include "game/objects/CustomEffect.h"
#include "game/objects/FlyingMoneyX.h"

#include <algorithm>
#include <cmath>

namespace Brio {
namespace {

// Clicks the start view at given updates after loading and notes where the walker
// stands at every update.
class ClickingApp : public GameApp
{
public:
    struct Click
    {
        int after, x, y;
    };
    std::vector<Click> clicks;
    std::vector<IntPoint> feet; // one per update from the loading's end
    int loadedAt = -1;
    size_t labelsSeen = 0;
    int runFor = 200;
    // Pixels of the frame on the walker's way, read from the display just before the
    // end, that still show the start picture (the walker has long passed them).
    int clean = -1;

    void LoadingThreadCompleted() override
    {
        GameApp::LoadingThreadCompleted();
        ShowStartView(); // the game starts on the demo menu
        loadedAt = mUpdateCount;
    }
    void UpdateFrames() override
    {
        GameApp::UpdateFrames();
        if (loadedAt < 0 || !mMainWindow)
            return;
        const int since = mUpdateCount - loadedAt;
        if (StartView* view = GetStartView()) {
            feet.push_back(view->WalkerFeet());
            size_t labels = 0;
            for (ImageObject* object : view->Scene().GetObjects())
                labels += dynamic_cast<FlyingMoneyX*>(object) != nullptr;
            labelsSeen = std::max(labelsSeen, labels);
        }
        for (const Click& c : clicks)
            if (since == c.after) {
                const platform::WindowId id = mMainWindow->Id();
                platform::PostWindowMessage(
                    platform::WindowMessage{id, platform::kMsgMouseMove, 0, platform::PackPoint(c.x, c.y)});
                platform::PostWindowMessage(platform::WindowMessage{
                    id, platform::kMsgLButtonDown, platform::kMkLButton, platform::PackPoint(c.x, c.y)});
                platform::PostWindowMessage(
                    platform::WindowMessage{id, platform::kMsgLButtonUp, 0, platform::PackPoint(c.x, c.y)});
            }
        if (since == runFor - 1 && mDDInterface && mDDInterface->GetScreenImage()) {
            // The first place of the walk clear of the demo's panel.
            auto passed = std::find_if(feet.begin(), feet.end(), [](IntPoint p) { return p.mX >= 760; });
            SharedImageRef picture = mResourceManager->GetImageRef("IMAGE_START_BACKGROUND");
            if (passed != feet.end() && picture) {
                clean = 0;
                const uint32_t* frame = mDDInterface->GetScreenImage()->GetBits();
                for (int dy : {-20, -15, -10})
                    for (int dx : {-4, 0, 4}) {
                        const int x = passed->mX + dx, y = passed->mY + dy;
                        clean += (frame[y * 1024 + x] | 0xFF000000u) ==
                                 (picture->GetBits()[y * picture->GetWidth() + x] | 0xFF000000u);
                    }
            }
        }
        if (since == runFor)
            platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
    }
};

double Distance(IntPoint a, IntPoint b) { return std::hypot(double(a.mX - b.mX), double(a.mY - b.mY)); }

TEST(GameApp, TheStartViewsWalkerGoesWhereThePlayerClicks)
{
    ClickingApp app;
    app.SetCommandLine(std::string("bakery --start=DemoMenu --data=") + BRIO_SOURCE_DIR);
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    EXPECT_EQ(app.GetStartView(), nullptr); // its objects come with the loading thread
    const IntPoint target(900, 150);
    app.clicks = {{20, target.mX, target.mY}};
    app.runFor = 360; // past the label's two seconds and the walk
    app.RunApplication();
    ASSERT_NE(app.GetStartView(), nullptr);
    ASSERT_GT(app.feet.size(), 150u);
    const IntPoint start = app.feet[0];
    ASSERT_NE(start, IntPoint(-1, -1));
    // Still until the click, then closer at every step of the walk, and there at the end.
    EXPECT_EQ(app.feet[15], start);
    double last = Distance(start, target);
    int steps = 0;
    for (size_t i = 20; i < app.feet.size(); ++i) {
        const double d = Distance(app.feet[i], target);
        EXPECT_LE(d, last) << "update " << i;
        steps += d < last;
        last = d;
    }
    EXPECT_GT(steps, 20);
    EXPECT_LE(Distance(app.feet.back(), target), 2.0);
    EXPECT_EQ(app.labelsSeen, 1u); // the click's money label ...
    for (ImageObject* object : app.GetStartView()->Scene().GetObjects())
        EXPECT_EQ(dynamic_cast<FlyingMoneyX*>(object), nullptr); // ... has flown and left the scene
    ASSERT_NE(app.GetStartView()->Announcement(), nullptr);
    // The frame is painted whole again under the moving scene: no trail where it passed
    // (a gliding decoration may cross a pixel or two).
    EXPECT_GE(app.clean, 7);

    // Drawn, the walker's body stands above its feet.
    MemoryImage frame;
    const std::vector<uint32_t> black(1024 * 768, 0xFF000000);
    frame.SetBits(black.data(), 1024, 768);
    Graphics g(&frame);
    app.GetStartView()->Draw(&g);
    const IntPoint feet = app.feet.back();
    EXPECT_NE(frame.GetBits()[(feet.mY - 15) * 1024 + feet.mX], 0xFF000000u);
    EXPECT_EQ(app.GetStartView()->Scene().GetObjectAt(feet.mX, feet.mY - 15), app.GetStartView()->Walker());
}


// Every hook between the libraries holds the shipped implementation once the game has
// started: a null or any other object (a test's double) is named as a fault; asking an
// unset hook is logged once; the application gives every hook back when it goes.
TEST(GameApp, StartUpSetsEveryHookToTheShippedImplementation)
{
    std::string log;
    platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    {
        GameApp app;
        app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR);
        app.InitializeApplication();
        ASSERT_TRUE(app.mInitialized);
        std::vector<GameHosts::HostState> states = app.Hosts().Check();
        EXPECT_GE(states.size(), 23u);
        for (const GameHosts::HostState& state : states)
            EXPECT_TRUE(state.shipped) << state.name << " is not the shipped implementation";
        // The one particle source is the application's templates.
        EXPECT_EQ(FindParticleTemplate(8), app.GetParticleTemplate(8));
        EXPECT_NE(FindParticleTemplate(12), nullptr);

        auto faultsOf = [&app] {
            std::vector<std::string> faults;
            for (const GameHosts::HostState& state : app.Hosts().Check())
                if (!state.shipped)
                    faults.push_back(state.name);
            return faults;
        };
        struct DoubleScene : SceneHost
        {
            void QueueRemoveFromActiveScene(ImageObject*) override {}
            bool HasActiveScreen() override { return false; }
            void InvalidateGoalLabels() override {}
            void RefreshGoalLabels() override {}
        } stand;
        SceneHost* scene = GetSceneHost();
        SetSceneHost(&stand);
        EXPECT_EQ(faultsOf(), std::vector<std::string>{"scene host"});
        SetSceneHost(scene);
        ParticleTemplateSource* particles = GetParticleTemplateSource();
        SetParticleTemplateSource(nullptr);
        EXPECT_EQ(faultsOf(), std::vector<std::string>{"particle template source"});
        EXPECT_EQ(FindParticleTemplate(8), nullptr);
        EXPECT_EQ(FindParticleTemplate(9), nullptr);
#ifndef NDEBUG
        const std::string line = "Asked for the particle template source while none is set";
        ASSERT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once";
#endif
        SetParticleTemplateSource(particles);
        EXPECT_TRUE(faultsOf().empty());
        // The customers' hosts are the root's too, over the one screen manager.
        CustomerSublevelHost* sublevel = GetCustomerSublevelHost();
        SetCustomerSublevelHost(nullptr);
        EXPECT_EQ(faultsOf(), std::vector<std::string>{"customer sublevel host"});
        SetCustomerSublevelHost(sublevel);
        CustomerOrderHost* orders = GetCustomerOrderHost();
        SetCustomerOrderHost(nullptr);
        EXPECT_EQ(faultsOf(), std::vector<std::string>{"customer order host"});
        SetCustomerOrderHost(orders);
        EXPECT_TRUE(faultsOf().empty());

        // A template built from what the player bought sees the current player's
        // components through the food module's progress host.
        ASSERT_EQ(GetPlayerManager()->CreatePlayer(L"Hostcheck"), PlayerManager::kOk);
        ASSERT_EQ(GetPlayerManager()->SelectPlayerByName(L"Hostcheck"), PlayerManager::kOk);
        GetPlayerManager()->SetCurrentLocationId(1);
        GetPlayerManager()->SetCurrentSublevelId(1);
        ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, 1));
        GetPlayerManager()->GetCurrentPlayer()->SetBuyedComponents({L"Lemon"}, 1, 1);
        TiXmlDocument doc;
        doc.Parse("<Tart><Layer id='1'><Plum/><Lemon/></Layer><Layer id='2'><Fig/></Layer></Tart>");
        FoodTemplate tart;
        ASSERT_TRUE(tart.ReadXml(doc.RootElement()));
        const FoodLayer built = tart.BuildFromBoughtComponents();
        ASSERT_EQ(built.size(), 2u);
        EXPECT_EQ(built[0].name, L"Lemon");
        EXPECT_EQ(built[1].name, L"") << "nothing of the second layer was bought";
        GetPlayerManager()->DeletePlayer(L"Hostcheck");
    }
    platform::SetDebugSink(previous);
    // The close ends the command registry: no name is served after the application.
    EXPECT_EQ(GetCommandListener().GetCommandCount(), 0u);
    EXPECT_EQ(GetSceneHost(), nullptr);
    EXPECT_EQ(GetParticleTemplateSource(), nullptr);
    EXPECT_EQ(GetTextHost(), nullptr);
    EXPECT_EQ(SparkleSource::Installed(), nullptr);
    EXPECT_EQ(GetCustomerSceneHost(), nullptr);
    EXPECT_EQ(GetCustomerSublevelHost(), nullptr);
    EXPECT_EQ(GetCustomerLevelHost(), nullptr);
    EXPECT_EQ(GetCustomerEquipmentHost(), nullptr);
    EXPECT_EQ(GetCustomerOrderHost(), nullptr);
    EXPECT_EQ(GetRushMeterHost(), nullptr);
}

} // namespace
} // namespace Brio
