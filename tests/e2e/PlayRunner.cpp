// Runs play scripts on the real game; see PlayRunner.h.
#include "PlayRunner.h"
#include "PlayPace.h"

#include "framework/app/MersenneTwister.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"
#include "game/app/screens/ShopScreen.h"
#include "game/customers/Money.h"
#include "game/customers/TPSCustomer.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/stations/Phone.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/Product.h"
#include "game/objects/ImageObject.h"
#include "game/progress/LevelManager.h"
#include "game/progress/Player.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/Screen.h"
#include "game/screen/ScreenWorld.h"
#include "libCore/DialogsManager.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/AScene.h"
#include "libCore/scenes/Transitions.h"

#include "particles/TParticles.h"
#include "platform/system/DebugOutput.h"
#include "platform/time/Time.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>

namespace Brio {
namespace {

// Time that passes only when the loop sleeps: every update then stands for exactly
// 10 ms, however fast the machine runs.
class LoopClock : public platform::TimeSource
{
public:
    uint32_t Now() override { return mNow; }
    void Sleep(uint32_t milliseconds) override { mNow += milliseconds; }

private:
    uint32_t mNow = 1;
};

bool WritePng(const std::string& path, DDImage& frame)
{
    const int width = frame.GetWidth(), height = frame.GetHeight();
    const uint32_t* bits = frame.GetBits();
    if (!bits || width <= 0 || height <= 0)
        return false;
    // The frame's alpha is not meant to be seen: the picture is opaque.
    std::vector<uint32_t> opaque(bits, bits + static_cast<size_t>(width) * static_cast<size_t>(height));
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000u;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words, little end first
    // Written aside and renamed: a test reading the picture of another run of the same
    // name never reads half a file.
    const std::string aside = path + "." + std::to_string(std::random_device{}()) + ".part";
    if (png_image_write_to_file(&image, aside.c_str(), 0, opaque.data(), 0, nullptr) == 0)
        return false;
    return std::rename(aside.c_str(), path.c_str()) == 0;
}

// The frame point of a widget's middle.
bool WidgetCenter(Widget* widget, int& x, int& y)
{
    if (!widget || !widget->mVisible)
        return false;
    x = widget->mX + widget->mWidth / 2;
    y = widget->mY + widget->mHeight / 2;
    for (WidgetContainer* parent = widget->mParent; parent; parent = parent->mParent)
        x += parent->mX, y += parent->mY;
    return true;
}

bool FindControl(WidgetContainer& container, const std::wstring& name, int& x, int& y)
{
    for (Widget* widget : container.mWidgets) {
        if (!widget->mVisible)
            continue;
        if (auto* controls = dynamic_cast<ControlContainer*>(widget))
            for (Control* control : controls->GetControlsByName(name))
                if (WidgetCenter(control->mWidget.get(), x, y))
                    return true;
        if (FindControl(*widget, name, x, y))
            return true;
    }
    return false;
}

Screen* ActiveScreen()
{
    CSceneManager* screens = FindCSceneManager();
    return screens && !screens->IsLoading() ? screens->GetActiveScreen() : nullptr;
}

// The play screen's seated customers by seat, and the money lying on the counter.
std::vector<std::shared_ptr<TPSCustomer>> SeatedCustomers()
{
    std::vector<std::shared_ptr<TPSCustomer>> seated;
    TPSCustomerManager* customers = ActiveScreen() ? FindTPSCustomerManager() : nullptr;
    if (!customers)
        return seated;
    for (const CustomerPtr& customer : customers->GetCustomers())
        if (auto tps = std::dynamic_pointer_cast<TPSCustomer>(customer);
            tps && tps->GetSeatIndex() >= 0 && !tps->IsMoving() && !tps->GetMoneyPile())
            seated.push_back(tps);
    std::sort(seated.begin(), seated.end(),
        [](const auto& a, const auto& b) { return a->GetSeatIndex() < b->GetSeatIndex(); });
    return seated;
}

std::vector<Money*> MoneyPiles()
{
    std::vector<Money*> piles;
    if (Screen* screen = ActiveScreen())
        for (ImageObject* object : screen->GetSceneObjects().GetObjects())
            if (auto* money = dynamic_cast<Money*>(object); money)
                piles.push_back(money);
    std::sort(piles.begin(), piles.end(), [](Money* a, Money* b) { return a->GetX() < b->GetX(); });
    return piles;
}

std::shared_ptr<Equipment> FindStation(const std::wstring& name)
{
    if (!ActiveScreen())
        return nullptr;
    // A template's own name ("oven2") before its group's ("oven", the first of them).
    const auto& stations = GetEquipmentManager().GetEquipmentList();
    for (const std::shared_ptr<Equipment>& station : stations)
        if (WStringToLower(station->GetTemplateName()) == name)
            return station;
    for (const std::shared_ptr<Equipment>& station : stations)
        if (WStringToLower(station->GetName()) == name)
            return station;
    return nullptr;
}

bool ObjectCenter(ImageObject* object, int& x, int& y)
{
    if (!object)
        return false;
    const Rect r = object->GetVisibleScreenRect();
    if (r.mWidth <= 0 || r.mHeight <= 0)
        return false;
    const IntPoint c = object->GetCenter();
    x = c.mX;
    y = c.mY;
    if (Screen* screen = ActiveScreen())
        x += screen->mX, y += screen->mY;
    return true;
}

// The elements a script names that are game state rather than named objects.
bool FindStateElement(const std::string& name, int& x, int& y)
{
    if (name == "customer" || name.rfind("customer_", 0) == 0) {
        const bool any = name == "customer";
        const int seat = any ? -1 : std::atoi(name.c_str() + 9);
        const auto seated = SeatedCustomers();
        if (any) {
            // With something in her hands the heroine goes, as a player would, to one
            // who has ordered what she carries; else to one who will order it (and
            // gets the menu first); else to one who has ordered; else (or when nobody
            // has) to the first still waiting.
            const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine();
            if (heroine && heroine->HasItem()) {
                const auto carried = TPSCustomer::AsBakeryProduct(heroine->GetCarried());
                for (const bool menu : {true, false})
                    for (const auto& customer : seated)
                        if (carried && customer->HasMenu() == menu && !customer->IsOrderComplete()
                            && customer->WouldTake(carried))
                            return ObjectCenter(customer.get(), x, y);
                for (const auto& customer : seated)
                    if (customer->HasMenu() && !customer->IsOrderComplete())
                        return ObjectCenter(customer.get(), x, y);
            }
        }
        for (const auto& customer : seated)
            if (any ? !customer->IsOrderComplete() : customer->GetSeatIndex() == seat)
                return ObjectCenter(customer.get(), x, y);
        return false;
    }
    if (name == "money") {
        const std::vector<Money*> piles = MoneyPiles();
        return !piles.empty() && ObjectCenter(piles.front(), x, y);
    }
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return false;
    const std::shared_ptr<Equipment> station = FindStation(StringToWString(name.substr(0, dot)));
    const std::string part = name.substr(dot + 1);
    if (!station)
        return false;
    if (part == "button") {
        for (const auto& button : station->GetButtons())
            if (button->IsSelected())
                return ObjectCenter(button.get(), x, y);
        return false;
    }
    if (part == "product") {
        // A product on a tray is drawn by the tray at its own position.
        const std::shared_ptr<ProductTray>& tray = station->GetProductTray(0);
        const std::shared_ptr<Product> product = tray ? tray->GetProduct() : nullptr;
        if (!product)
            return false;
        x = product->GetX() + product->GetImageWidth() / 2;
        y = product->GetY() + product->GetImageHeight() / 2;
        if (Screen* screen = ActiveScreen())
            x += screen->mX, y += screen->mY;
        return true;
    }
    return false;
}

// The profile writer of a coverage build's runtime; absent (null) in every other build.
extern "C" int __llvm_profile_write_file(void) __attribute__((weak));

class ScriptedApp : public GameApp
{
public:
    ScriptedApp(const PlayScript& script, const PlayOptions& options, PlayResult& result)
        : mScript(script), mOptions(options), mResult(result), mPace(options.seed)
    {
        if (options.fast)
            SetTimeSource(&mClock);
    }

    // A failed start ends the process at once, past the exit handlers, and a coverage
    // build writes its profile in one of those: written here first, so what the game
    // ran on its way to the end counts.
    void Shutdown(int exitCode) override
    {
        if (__llvm_profile_write_file)
            __llvm_profile_write_file();
        GameApp::Shutdown(exitCode);
    }

    // The run's seed from the start, not only once loading is done: what start-up
    // builds at random (the seeds of the mouse's sparkles among it) is then the same in
    // every run of the seed.
    void PreDisplayHook() override
    {
        GameApp::PreDisplayHook();
        SeedGlobalRandom(mOptions.seed);
        std::srand(mOptions.seed);
        SeedRandom(mOptions.seed);
        mRandSeed = mOptions.seed;
    }

    void UpdateFrames() override
    {
        // What is on show while the loading thread works (the front end's first
        // screens, the demo menu's marquee, dialog and sparkles) moves on with every
        // update, and there are as many of those as the loading's pace allows. Held
        // until it is done, it starts from the same update in every run.
        if (!mReady && !mLoaded) {
            Tick();
            return;
        }
        GameApp::UpdateFrames();
        Tick();
    }
    bool DrawDirtyStuff() override
    {
        // Drawing changes nothing a script checks; a run that asks for it draws only
        // every tenth frame and the frames its shots take.
        if (mOptions.sparseDraws && mPendingShots.empty() && ++mDrawsSkipped % 10 != 0) {
            mHasPendingDraw = false; // as a draw would: the loop goes on to sleep
            return false;
        }
        const bool drawn = GameApp::DrawDirtyStuff();
        if (!mPendingShots.empty() && mDDInterface && mDDInterface->GetScreenImage()) {
            // A copy of the draw surface, as a transition takes it: the screen image's
            // own bits are a copy of the surface from their first read, which later
            // drawing on the surface leaves as it was.
            const std::unique_ptr<DDImage> frame = CaptureDisplay(this);
            for (const auto& shot : mPendingShots) {
                const std::string path = mOptions.shotFolder + "/" + shot.second + ".png";
                if (!frame)
                    Fail(shot.first, "the frame for \"" + path + "\" cannot be read from the display");
                else if (WritePng(path, *frame))
                    mResult.shots.push_back(path);
                else
                    Fail(shot.first, "cannot write \"" + path + "\"");
            }
            mPendingShots.clear();
            if (mClosePending)
                PostClose();
        }
        return drawn;
    }

private:
    void Fail(int line, const std::string& why)
    {
        if (!mResult.error.empty())
            return;
        mResult.error = "line " + std::to_string(line) + ": " + why;
        Finish();
    }
    void Finish()
    {
        if (mFinished)
            return;
        mFinished = true;
        mResult.state = ReadPlayState(*this);
        // Shots asked for just before the end are taken by the next draw first.
        if (mPendingShots.empty())
            PostClose();
        else
            mClosePending = true;
    }
    void PostClose()
    {
        mClosePending = false;
        if (mMainWindow)
            platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
        else
            mShutdown = true;
    }
    int CurrentLine() const
    {
        return mNext < mScript.actions.size() ? mScript.actions[mNext].line
                                               : (mScript.actions.empty() ? 0 : mScript.actions.back().line);
    }
    // Holds the script while the game waits for a thread; false when it waited too long.
    static void RestartSparkles()
    {
        if (TParticles::Scene* particles = TParticles::GetGlobalScene())
            particles->RestartGlobalEffect();
    }

    bool Hold(bool holding, const char* what)
    {
        if (!holding) {
            mHoldSince = 0;
            return false;
        }
        const uint32_t now = platform::GetTickCount();
        if (mHoldSince == 0)
            mHoldSince = now;
        else if (now - mHoldSince > mOptions.loadTimeoutMs)
            Fail(CurrentLine(), std::string(what) + " did not finish within " +
                                    std::to_string(mOptions.loadTimeoutMs / 1000) + " s");
        platform::SleepMs(1); // the thread needs the time, not the loop
        return true;
    }

    void Tick()
    {
        if (mFinished) {
            // The game may answer the first close with its exit dialog: a second close
            // quits. A close the game does not act on must not hang the run.
            ++mUpdatesAfterFinish;
            if (mUpdatesAfterFinish == 50 && !mClosePending && !mSignalled)
                PostClose();
            if (mUpdatesAfterFinish > 6000) {
                if (mResult.error.empty())
                    mResult.error = mSignalled ? "the game did not end on the signal"
                                               : "the game did not close after the script";
                mShutdown = true;
            }
            return;
        }
        if (!mReady) {
            if (Hold(!mLoaded, "the start-up loading"))
                return;
            mReady = true;
            // One seed for every generator the game draws from.
            SeedGlobalRandom(mOptions.seed);
            std::srand(mOptions.seed);
            SeedRandom(mOptions.seed);
            mRandSeed = mOptions.seed;
            // The mouse's sparkles ran through the loading for as long as it took:
            // they start again from the seed.
            RestartSparkles();
        }
        CSceneManager* screens = FindCSceneManager();
        if (Hold(screens && screens->IsLoading(), "a screen load")) {
            mSparklesHeld = true;
            return;
        }
        if (mSparklesHeld) {
            // The game went on updating for as long as the load took, the mouse's
            // sparkles with it: they start again, as after the start-up loading.
            mSparklesHeld = false;
            RestartSparkles();
        }
        ++mResult.updates;
        if (mOptions.onUpdate)
            mOptions.onUpdate(*this, mResult.updates);
        if (mWaiting > 0 && --mWaiting > 0)
            return;
        if (mUntil) {
            if (!Holds(*mUntil)) {
                if (--mUntilLeft > 0)
                    return;
                const PlayAction& until = *mUntil;
                mUntil = nullptr;
                return Fail(until.line, "until " + Describe(until) + " did not hold within " +
                                            std::to_string(until.count) + " updates: " + Actual(until));
            }
            mUntil = nullptr;
        }
        if (mGesture.action && !StepGesture())
            return;
        while (!mFinished && mNext < mScript.actions.size()) {
            const PlayAction& action = mScript.actions[mNext++];
            if (mPerson && StartGesture(action)) {
                if (!StepGesture())
                    return;
                continue;
            }
            if (action.kind == PlayAction::Kind::Wait) {
                mWaiting = action.count;
                return;
            }
            if (action.kind == PlayAction::Kind::Until) {
                if (Holds(action))
                    continue;
                mUntil = &action;
                mUntilLeft = action.count;
                return;
            }
            Run(action);
            if (action.kind == PlayAction::Kind::Shot) {
                // The picture is of this update: the loop draws before the next one, and
                // the script's next action waits for it. Under load the loop may owe
                // several updates, and a click after the shot would reach the frame first.
                mNonDrawCount = 10;
                return;
            }
        }
        if (!mFinished) {
            mResult.ok = mResult.error.empty();
            Finish();
        }
    }

    void Post(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        if (mRealWidth > 0 && PostAsDesktop(message, wParam, lParam))
            return;
        platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), message, wParam, lParam});
    }
    // After a "window" action: a mouse message as the desktop's event at the window's
    // pixel that shows the frame point, the frame fitted into the window and centred,
    // worked out here as a person sees it.
    bool PostAsDesktop(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        const bool move = message == platform::kMsgMouseMove;
        const bool press = message == platform::kMsgLButtonDown, release = message == platform::kMsgLButtonUp;
        if (!move && !press && !release)
            return false;
        int64_t fw = mRealWidth, fh = int64_t(mRealWidth) * 768 / 1024;
        if (fh > mRealHeight) {
            fh = mRealHeight;
            fw = int64_t(mRealHeight) * 1024 / 768;
        }
        const int64_t ox = (mRealWidth - fw) / 2, oy = (mRealHeight - fh) / 2;
        const int x = static_cast<int>(ox + (2 * int64_t(platform::PointX(lParam)) + 1) * fw / 2048);
        const int y = static_cast<int>(oy + (2 * int64_t(platform::PointY(lParam)) + 1) * fh / 1536);
        SDL_Event e{};
        const uint32_t id = static_cast<uint32_t>(mMainWindow->Id());
        if (move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.state = (wParam & platform::kMkLButton) ? SDL_BUTTON_LMASK : 0;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = press ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        return SDL_PushEvent(&e) == 1;
    }
    void Click(int x, int y)
    {
        const intptr_t at = platform::PackPoint(x, y);
        Post(platform::kMsgMouseMove, 0, at);
        Post(platform::kMsgLButtonDown, platform::kMkLButton, at);
        Post(platform::kMsgLButtonUp, 0, at);
        mMouseX = x;
        mMouseY = y;
    }
    // Pressed at the one point, carried to the other in a few moves with the button
    // held, released there.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        constexpr int kSteps = 8;
        Post(platform::kMsgMouseMove, 0, platform::PackPoint(fromX, fromY));
        Post(platform::kMsgLButtonDown, platform::kMkLButton, platform::PackPoint(fromX, fromY));
        for (int i = 1; i <= kSteps; ++i)
            Post(platform::kMsgMouseMove, platform::kMkLButton,
                platform::PackPoint(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps));
        Post(platform::kMsgLButtonUp, 0, platform::PackPoint(toX, toY));
        mMouseX = toX;
        mMouseY = toY;
    }
    static constexpr intptr_t kAltContext = 1 | (intptr_t(1) << 29), kReleased = 1 | (intptr_t(1) << 30);

    void PressKey(const PlayAction& action)
    {
        if (action.alt) {
            // With Alt held every key (and Alt itself) comes as the system's key message,
            // its context bit set, as the platform's window sends it.
            Post(platform::kMsgSysKeyDown, platform::kVkMenu, kAltContext);
            Post(platform::kMsgSysKeyDown, action.key, kAltContext);
            return;
        }
        if (action.ctrl)
            Post(platform::kMsgKeyDown, platform::kVkControl, 1);
        Post(platform::kMsgKeyDown, action.key, 1);
        if (action.ch)
            Post(platform::kMsgChar, static_cast<uintptr_t>(action.ch), 1);
    }

    void ReleaseKey(const PlayAction& action)
    {
        if (action.alt) {
            Post(platform::kMsgSysKeyUp, action.key, kAltContext | kReleased);
            Post(platform::kMsgSysKeyUp, platform::kVkMenu, kReleased);
            return;
        }
        Post(platform::kMsgKeyUp, action.key, 1);
        if (action.ctrl)
            Post(platform::kMsgKeyUp, platform::kVkControl, 1);
    }

    // A click, tap or key at a person's pace: the reaction time, the mouse's way to the
    // target, the press and the release, over as many updates as they take. False for
    // actions that are no gesture, and for a click on what is not shown (Run() reports
    // it). A tap looks once its reaction time is over, as a person glancing for money on
    // the counter does, and is left out when nothing is there.
    bool StartGesture(const PlayAction& action)
    {
        if (!mMainWindow)
            return false;
        Gesture gesture;
        gesture.action = &action;
        if (action.kind == PlayAction::Kind::Key) {
            gesture.delay = mPace.KeyDelay();
        } else if (action.kind == PlayAction::Kind::ClickAt || action.kind == PlayAction::Kind::ClickName) {
            if (!action.optional && !Target(action, gesture.x, gesture.y))
                return false;
            gesture.delay = mPace.Reaction();
        } else {
            return false;
        }
        mGesture = gesture;
        return true;
    }
    bool Target(const PlayAction& action, int& x, int& y)
    {
        if (action.kind == PlayAction::Kind::ClickAt) {
            x = action.x;
            y = action.y;
            return true;
        }
        return FindPlayElement(*this, action.name, x, y);
    }
    // One update of the gesture under way; true when it is over (or the run stopped).
    bool StepGesture()
    {
        Gesture& g = mGesture;
        const PlayAction& action = *g.action;
        if (g.delay > 0 && --g.delay > 0)
            return false;
        if (action.kind == PlayAction::Kind::Key) {
            if (g.phase == Gesture::Phase::Before) {
                PressKey(action);
                g.phase = Gesture::Phase::Held;
                g.left = PersonPace::kHold;
                return false;
            }
            if (--g.left > 0)
                return false;
            ReleaseKey(action);
            g = Gesture{};
            return true;
        }
        if (g.phase != Gesture::Phase::Held) {
            // The target as it is now: a customer walks, a dialog slides in.
            if (!Target(action, g.x, g.y)) {
                const bool tap = action.optional;
                g = Gesture{};
                if (!tap)
                    Fail(action.line, "the element \"" + action.name + "\" went away before the click");
                return true; // a tap on nothing: the person goes on
            }
            if (g.phase == Gesture::Phase::Before) {
                g.phase = Gesture::Phase::Moving;
                g.left = PersonPace::MoveUpdates(mMouseX, mMouseY, g.x, g.y);
            }
            const int fromX = mMouseX, fromY = mMouseY;
            PersonPace::StepToward(mMouseX, mMouseY, g.x, g.y, g.left);
            if (mMouseX != fromX || mMouseY != fromY)
                Post(platform::kMsgMouseMove, 0, platform::PackPoint(mMouseX, mMouseY));
            if (--g.left > 0)
                return false;
            Post(platform::kMsgLButtonDown, platform::kMkLButton, platform::PackPoint(mMouseX, mMouseY));
            g.phase = Gesture::Phase::Held;
            g.left = PersonPace::kHold;
            return false;
        }
        if (--g.left > 0)
            return false;
        Post(platform::kMsgLButtonUp, 0, platform::PackPoint(mMouseX, mMouseY));
        g = Gesture{};
        return true;
    }

    // A check's or an until's condition on the game as it is now.
    bool Holds(const PlayAction& action)
    {
        if (action.name == "dialog") {
            DialogsManager* dialogs = GetDialogsManager();
            const bool shown = dialogs && dialogs->IsDialogShown(StringToWString(action.text));
            return shown == (action.op == PlayAction::Op::Eq);
        }
        const PlayState state = ReadPlayState(*this);
        if (action.name == "screen")
            return (state.screen == action.text) == (action.op == PlayAction::Op::Eq);
        return PlayCompare(state.Quantity(action.name), action.op, action.value);
    }
    static std::string Describe(const PlayAction& action)
    {
        std::ostringstream text;
        text << action.name << " " << PlayOpText(action.op) << " ";
        if (action.name == "screen" || action.name == "dialog")
            text << action.text;
        else
            text << action.value;
        return text.str();
    }
    // What the condition found, for a failed check or until.
    std::string Actual(const PlayAction& action)
    {
        if (action.name == "dialog") {
            const bool shown = Holds(action) == (action.op == PlayAction::Op::Eq);
            return "the dialog \"" + action.text + "\" is " + (shown ? "" : "not ") + "on show";
        }
        const PlayState state = ReadPlayState(*this);
        std::ostringstream text;
        if (action.name == "screen")
            text << "the screen is \"" << state.screen << "\"";
        else
            text << action.name << " is " << state.Quantity(action.name);
        return text.str();
    }

    void Run(const PlayAction& action)
    {
        switch (action.kind) {
        case PlayAction::Kind::Wait:
        case PlayAction::Kind::Until:
            break;
        case PlayAction::Kind::ClickAt:
            if (mMainWindow)
                Click(action.x, action.y);
            break;
        case PlayAction::Kind::ClickName: {
            int x = 0, y = 0;
            if (!FindPlayElement(*this, action.name, x, y)) {
                if (action.optional)
                    break;
                return Fail(action.line, "no element named \"" + action.name + "\" is shown");
            }
            if (mMainWindow)
                Click(x, y);
            break;
        }
        case PlayAction::Kind::Move: {
            int x = action.x, y = action.y;
            if (!action.name.empty() && !FindPlayElement(*this, action.name, x, y))
                return Fail(action.line, "no element named \"" + action.name + "\" is shown");
            if (mMainWindow) {
                Post(platform::kMsgMouseMove, 0, platform::PackPoint(x, y));
                mMouseX = x;
                mMouseY = y;
            }
            break;
        }
        case PlayAction::Kind::Key:
            if (!mMainWindow)
                break;
            PressKey(action);
            ReleaseKey(action);
            break;
        case PlayAction::Kind::Drag: {
            int fromX = action.x, fromY = action.y, toX = action.toX, toY = action.toY;
            if (!action.name.empty() && !FindPlayElement(*this, action.name, fromX, fromY))
                return Fail(action.line, "no element named \"" + action.name + "\" is shown");
            if (!action.text.empty() && !FindPlayElement(*this, action.text, toX, toY))
                return Fail(action.line, "no element named \"" + action.text + "\" is shown");
            if (mMainWindow)
                Drag(fromX, fromY, toX, toY);
            break;
        }
        case PlayAction::Kind::Pace:
            mPerson = action.person;
            break;
        case PlayAction::Kind::Window:
            // Straight to the desktop: the game did not ask for this size. A window that
            // covers the screen (the headless desktop is 1024x768) leaves it first, as
            // the full screen the issue saw was left.
            if (mMainWindow && mMainWindow->Native()) {
                SDL_Window* native = static_cast<SDL_Window*>(mMainWindow->Native());
                SDL_SetWindowFullscreen(native, 0);
                SDL_SetWindowSize(native, action.x, action.y);
                mRealWidth = action.x;
                mRealHeight = action.y;
            }
            break;
        case PlayAction::Kind::Shot:
            mPendingShots.emplace_back(action.line, action.name);
            break;
        case PlayAction::Kind::Command:
            GetCommandListener().QueueCommands(StringToWString(action.text));
            break;
        case PlayAction::Kind::Player: {
            PlayerManager* players = GetPlayerManager();
            LevelManager* levels = GetLevelManager();
            const std::wstring name = StringToWString(action.name);
            if (!players || !levels)
                return Fail(action.line, "the game has no players yet");
            if (players->CreatePlayer(name) != PlayerManager::kOk || players->SelectPlayerByName(name) < 0)
                return Fail(action.line, "the player \"" + action.name + "\" cannot be made");
            if (!levels->SetCurrentLevelAndSublevel(action.x, action.y))
                return Fail(action.line, action.x == 1 && action.y == 1
                        ? std::string("the game has no first day")
                        : "the game has no day " + std::to_string(action.y) + " at place " + std::to_string(action.x));
            // Money saved at the place: the day before is booked as played with it, as
            // its results leave it.
            if (action.value >= 0) {
                if (!levels->SetCurrentLevelAndSublevel(action.x, action.y - 1) || !levels->StoreCurrentInPlayer())
                    return Fail(action.line, "the player cannot be put on the day before");
                players->SetSublevelResult(action.x, action.y - 1, static_cast<float>(action.value), 0, false, 0);
                levels->SetCurrentLevelAndSublevel(action.x, action.y);
            }
            // A later day is entered as the town map enters it: the player is put there
            // and the day's automatic purchases are booked.
            if ((action.x != 1 || action.y != 1) && !levels->StoreCurrentInPlayer())
                return Fail(action.line, "the player cannot be put on that day");
            break;
        }
        case PlayAction::Kind::Check:
            if (!Holds(action))
                return Fail(action.line, "check " + Describe(action) + " failed: " + Actual(action));
            break;
        case PlayAction::Kind::Quit:
            mResult.ok = mResult.error.empty();
            Finish();
            break;
        case PlayAction::Kind::Signal:
            // The state as the signal finds it; the game alone must end the run now.
            mResult.ok = mResult.error.empty();
            mFinished = true;
            mSignalled = true;
            mResult.state = ReadPlayState(*this);
            std::raise(action.count);
            break;
        }
    }

    const PlayScript& mScript;
    const PlayOptions& mOptions;
    PlayResult& mResult;
    LoopClock mClock;
    bool mReady = false;
    bool mSparklesHeld = false; // a screen load held the script
    bool mFinished = false;
    bool mClosePending = false;
    bool mSignalled = false; // a signal action was the script's end
    int mUpdatesAfterFinish = 0;
    uint32_t mHoldSince = 0;
    size_t mNext = 0;
    int mWaiting = 0;
    unsigned mDrawsSkipped = 0;
    const PlayAction* mUntil = nullptr; // the until being waited on
    int mUntilLeft = 0;
    // A person's pace: its draws, the gesture under way and where the mouse is.
    struct Gesture
    {
        enum class Phase { Before, Moving, Held };
        const PlayAction* action = nullptr;
        Phase phase = Phase::Before;
        int delay = 0; // updates still to react
        int left = 0;  // Moving: steps of the way still to go; Held: updates still down
        int x = 0, y = 0;
    };
    PersonPace mPace;
    bool mPerson = false;
    Gesture mGesture;
    int mMouseX = 512, mMouseY = 384;
    int mRealWidth = 0, mRealHeight = 0; // the window's real size after a "window" action
    std::vector<std::pair<int, std::string>> mPendingShots;
};

} // namespace

bool FindPlayElement(GameApp& app, const std::string& name, int& x, int& y)
{
    const std::wstring wide = StringToWString(name);
    if (app.mWidgetManager && FindControl(*app.mWidgetManager, wide, x, y))
        return true;
    if (FindStateElement(name, x, y))
        return true;
    if (Screen* screen = ActiveScreen())
        for (ImageObject* object : screen->GetSceneObjects().GetObjects())
            if (object->GetName() == wide) {
                const Rect r = object->GetVisibleScreenRect();
                if (r.mWidth <= 0 || r.mHeight <= 0)
                    continue;
                x = screen->mX + r.mX + r.mWidth / 2;
                y = screen->mY + r.mY + r.mHeight / 2;
                return true;
            }
    return false;
}

namespace {

// A figure of the results dialog on show, read from its label as the player reads it
// ("$12.50"); -1 when no results dialog is up or the label says no amount.
double ResultFigure(const wchar_t* label)
{
    DialogsManager* dialogs = GetDialogsManager();
    for (const wchar_t* name : {L"SuccessDialog", L"SuccessDialog1", L"FailedDialog"}) {
        if (!dialogs || !dialogs->IsDialogShown(name))
            continue;
        auto* dialog = dynamic_cast<ControlContainer*>(dialogs->GetDialog(name));
        GUILabel* figure = dialog ? ControlContainer::FindGUILabel(dialog, label) : nullptr;
        const std::string text = figure ? WStringToString(figure->GetText()) : std::string();
        if (text.size() < 2 || text[0] != '$')
            return -1;
        return std::strtod(text.c_str() + 1, nullptr);
    }
    return -1;
}

} // namespace

PlayState ReadPlayState(GameApp& app)
{
    PlayState state;
    CSceneManager* screens = FindCSceneManager();
    // The start and title screens are shown outside the screen manager, over it.
    if (Screen* front = app.GetFrontScreen())
        state.screen = WStringToString(front->parameters.empty() ? front->mName : front->parameters.front());
    else if (screens && !screens->IsLoading())
        state.screen = WStringToString(screens->GetActiveScreenName());
    // The demo menu stands in for the first screen while the front end has none.
    if (state.screen.empty() && app.GetDemoScene() && app.GetActiveScreen() == app.GetDemoScene())
        state.screen = "DemoMenu";
    if (Screen* screen = ActiveScreen())
        state.money = screen->GetDayCash();
    state.earned = ResultFigure(L"game_cash_earned");
    state.tips = ResultFigure(L"game_tips_earned");
    state.lost = ResultFigure(L"game_cash_lost");
    state.total = ResultFigure(L"game_cash_total");
    if (ScreenWorld* world = GetScreenWorld()) {
        state.points = world->PlayerPoints();
        state.served = world->ServedCustomers();
    }
    if (PlayerManager* players = GetPlayerManager()) {
        state.players = players->GetPlayerCount();
        if (const std::shared_ptr<Player> player = players->GetCurrentPlayer()) {
            state.day = player->GetCurrentSublevelId();
            const int place = player->GetCurrentLocationId();
            state.cash = players->GetLocationMoney(place);
            for (int day = 1; day <= player->GetLastSublevelId(place); ++day)
                if (player->IsSublevelPlayed(place, day))
                    ++state.won;
        }
    }
    if (Screen* screen = ActiveScreen()) {
        if (const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine())
            state.carrying = heroine->HasItem() ? 1 : 0;
        for (const auto& customer : SeatedCustomers()) {
            ++state.seated;
            if (customer->HasMenu() && !customer->IsOrderComplete())
                ++state.ordered;
            const int seat = customer->GetSeatIndex();
            if (seat >= static_cast<int>(state.hearts.size()))
                state.hearts.resize(seat + 1, -1);
            state.hearts[seat] = customer->GetHearts();
        }
        for (ImageObject* object : screen->GetSceneObjects().GetObjects())
            if (dynamic_cast<Character*>(object))
                ++state.heroines;
        if (auto* shop = dynamic_cast<ShopScreen*>(screen))
            state.offers = static_cast<int>(std::min(shop->GetOffers().size(), static_cast<size_t>(ShopScreen::kRowCount)));
        state.piles = static_cast<int>(MoneyPiles().size());
        for (const std::shared_ptr<Equipment>& station : GetEquipmentManager().GetEquipmentList()) {
            if (station->HasProduct() && !station->IsWorking(-1))
                ++state.ready;
            if (station->IsBroken())
                ++state.broken;
            if (auto* phone = dynamic_cast<Phone*>(station.get()); phone && phone->IsBusy())
                state.phone = phone->IsRinging() ? 1 : phone->IsWaiting() ? 3 : 2;
        }
    }
    return state;
}

double PlayState::Quantity(const std::string& name) const
{
    if (name == "money")
        return money;
    if (name == "points")
        return points;
    if (name == "served")
        return served;
    if (name == "day")
        return day;
    if (name == "players")
        return players;
    if (name == "won")
        return won;
    if (name == "cash")
        return cash;
    if (name == "carrying")
        return carrying;
    if (name == "seated")
        return seated;
    if (name == "ordered")
        return ordered;
    if (name == "piles")
        return piles;
    if (name == "ready")
        return ready;
    if (name == "phone")
        return phone;
    if (name == "heroines")
        return heroines;
    if (name == "earned")
        return earned;
    if (name == "tips")
        return tips;
    if (name == "lost")
        return lost;
    if (name == "total")
        return total;
    if (name == "offers")
        return offers;
    if (const int seat = PlayHeartsSeat(name); seat >= 0)
        return seat < static_cast<int>(hearts.size()) ? hearts[seat] : -1;
    return broken;
}

PlayResult RunPlayScript(const PlayScript& script, const PlayOptions& options)
{
    PlayResult result;
    std::error_code ignored;
    std::filesystem::create_directories(options.shotFolder, ignored);
    platform::DebugSink previous;
    previous = platform::SetDebugSink([&](const std::string& line) {
        result.log.push_back(line);
        if (previous)
            previous(line);
        else
            std::fputs(line.c_str(), stderr);
    });
    {
        auto app = std::make_unique<ScriptedApp>(script, options, result);
        // Joined as the program's own entry joins its arguments, so folders with spaces survive.
        std::vector<std::string> words{"bakery"};
        if (!options.dataFolder.empty())
            words.push_back("--data=" + options.dataFolder);
        words.insert(words.end(), options.args.begin(), options.args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        app->SetCommandLine(BrioAppBase::JoinCommandLine(static_cast<int>(argv.size()), argv.data()));
        app->InitializeApplication();
        // On the loop's own clock a frame paced to the display's refresh could pass
        // without time moving; one update and one draw per 10 ms step cannot.
        if (options.fast)
            app->mVSyncUpdates = false;
        result.started = app->mInitialized;
        // A player's window has the focus; the dummy driver never gives it, and an
        // inactive game darkens its screen and takes no clicks.
        if (result.started && app->mMainWindow)
            platform::PostWindowMessage(
                platform::WindowMessage{app->mMainWindow->Id(), platform::kMsgActivateApp, 1, 0});
        if (result.started)
            app->RunApplication();
        else if (result.error.empty())
            result.error = "the game did not start";
        result.exitCode = app->ExitCode();
    }
    platform::SetDebugSink(previous);
    if (!result.error.empty())
        result.ok = false;
    return result;
}

} // namespace Brio
