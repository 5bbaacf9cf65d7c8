// The screen base: life cycle, frame order, input, pause, cursor, the scene queues,
// the layout, money and goals, the day flow, results and the screen's commands.
#include "game/screen/Screen.h"

#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/resources/CSoundManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/objects/CustomEffect.h"
#include "game/objects/GameFader.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"
#include "game/objects/ScreenFader.h"
#include "game/objects/SimpleEffect.h"
#include "game/objects/ZelEffectParticles.h"
#include "game/progress/LevelManager.h"
#include "game/progress/MoneyText.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/Sublevel.h"
#include "game/progress/Tutorial.h"
#include "game/screen/CustomClock.h"
#include "game/screen/ScreenLayout.h"
#include "game/screen/ScreenWorld.h"
#include "game/screen/SafeFormat.h"
#include "libCore/DialogsManager.h"
#include "libCore/TextManager.h"
#include "libCore/controls/Control.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIImage.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"
#include "particles/TParticles.h"
#include "particles/zelParticleManager.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Brio {

namespace {

ScreenWorld* gScreenWorld = nullptr;

// The 26 commands every screen serves, with their usage texts, in registration order.
const std::pair<const wchar_t*, const wchar_t*> kCommands[] = {
    {L"load_game_screen", L"Play current game"},
    {L"fadein_command", L"Fadein plus command"},
    {L"fadeout_command", L"Fadeout plus command"},
    {L"show_game_options", L"Shows global options dialog"},
    {L"screen_particles", L""},
    {L"show_hint", L""},
    {L"hide_hint", L""},
    {L"hide_all_hints", L""},
    {L"finger_on", L""},
    {L"finger_off", L""},
    {L"finger_on_press", L""},
    {L"show_dragging", L""},
    {L"show_pointer", L""},
    {L"menu_dialog", L"menu_dialog"},
    {L"check_trophies_earned", L"Check if trophies earned"},
    {L"close_place", L"Finish current level"},
    {L"relaxed_mode_on", L"Switch On Realxed Mode"},
    {L"relaxed_mode_off", L"Switch Off Realxed Mode"},
    {L"play_efx_on", L"Switch On play effects on screen"},
    {L"play_efx_half_sin", L"Switch On play effects on screen"},
    {L"start_efx_half_sin", L"Switch On play effects on screen"},
    {L"animate_image", L"animate_image"},
    {L"show_image", L"show_image"},
    {L"hide_image", L"hide_image"},
    {L"add_image_to_scene", L"add_image_to_scene"},
    {L"remove_image_from_scene", L"remove_image_from_scene"},
};

// The first top-level argument of an argument text ("" when there is none).
std::wstring FirstArgument(const std::wstring& args)
{
    int depth = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == L'(')
            ++depth;
        else if (args[i] == L')')
            --depth;
        else if (args[i] == L',' && depth == 0)
            return args.substr(0, i);
    }
    return args;
}

void Queue(const std::wstring& text)
{
    GetCommandListener().QueueCommands(text, nullptr);
}

} // namespace

ScreenWorld* GetScreenWorld() { return gScreenWorld; }
void SetScreenWorld(ScreenWorld* world) { gScreenWorld = world; }

Screen::Screen(const std::wstring& name)
    : AScene(name)
    , pointsSet(std::make_unique<PointsSet>())
    , closingTimer(std::make_unique<TimerCounter>())
    , particleManager(std::make_unique<Zel::zelParticleManager>(20.0f))
{
    closingTimer->SetPeriod(60000);
    cashLabelTimer.SetDuration(2.5f);
    cashLabelTimer.mCallback = [this] { HideCashAnimations(); };
    if (ScreenWorld* world = World())
        relaxedMode = world->GetRelaxedOption();
    SimpleEffect::RunningCount() = 0;
    ClearScreenContent();
}

Screen::~Screen()
{
    // The content goes first: objects and equipment may still reach the timers, the
    // path store or the particles while they are released.
    if (DialogsManager* dialogs = GetDialogsManager())
        dialogs->HideAllDialogs();
    modalDialogUp = false;
    // The fader is a sibling of the screen in the widget manager: it must not stay listed there.
    if (fader && fader->mWidgetManager)
        fader->mWidgetManager->RemoveWidget(fader.get());
    ClearScreenContent();
    GetCommandListener().UnregisterHandler(this);
    tutorial.reset();
    closingTimer.reset();
    particleManager.reset();
    pointsSet.reset();
}

void Screen::ClearScreenContent()
{
    ReleasePlacedEquipment();
    sceneObjects.ResetTransformRects();
    sceneObjects.Clear();
    workSpots.clear();
    secondPositions.clear();
    pathNodes.clear();
    pathLinks.clear();
    if (pointsSet)
        pointsSet->Reset();
    RemoveSceneAnimations();
    backImageDescs.clear();
    sceneImageDescs.clear();
    sceneImages.clear();
    backImages.clear();
    closedSign.reset();
    addQueue.clear();
    removeQueue.clear();
}

ScreenWorld* Screen::World() const { return GetScreenWorld(); }

bool Screen::LoadFromXml(const TiXmlElement* element)
{
    const bool before = PreLoad(element);
    const bool scene = AScene::LoadFromXml(element);
    return before && scene;
}

void Screen::DetachHeroine()
{
    sceneObjects.ResetTransformRects();
    CharacterManager& characters = GetCharacterManager();
    if (const std::shared_ptr<Character>& heroine = characters.GetHeroine()) {
        heroine->ShowShoesEffect(false);
        heroine->SetFrame(0);
        sceneObjects.RemoveByPointer(heroine.get());
    }
    characters.StopAll();
}

bool Screen::QuerySeatCustomer(int seat, int value, bool& answered)
{
    ScreenWorld* world = World();
    return world && world->HasCustomerManager() && world->QuerySeatCustomer(seat, value, answered);
}

bool Screen::CheckSeatCustomer(int seat)
{
    ScreenWorld* world = World();
    return world && world->HasCustomerManager() && world->CheckSeatCustomer(seat);
}

void Screen::KeepCustomerImages()
{
    ScreenWorld* world = World();
    if (!world || !world->HasCustomerManager())
        return;
    const std::vector<std::wstring> names = world->CustomerResourceNames();
    ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr;
    for (const std::wstring& name : names) {
        const std::string path = resources ? resources->GetResourcePath(WStringToString(name)) : std::string();
        if (path.empty())
            continue;
        auto it = std::find(sharedImagesToRelease.begin(), sharedImagesToRelease.end(), path);
        if (it != sharedImagesToRelease.end())
            sharedImagesToRelease.erase(it);
    }
    world->LoadCustomerImages(names);
}

bool Screen::IsGameFaderActive() const { return gameFader && gameFader->IsRunning(); }

// --- life cycle -----------------------------------------------------------------

void Screen::AddedToManager(WidgetManager* manager)
{
    if (Layer* first = GetLayer(L"")) {
        if (GUIButton* skip = ControlContainer::FindGUIButton(first, L"skip_tutorial"))
            skip->SetVisible(false);
        if (GUIButton* menu = ControlContainer::FindGUIButton(first, L"Menu"))
            menu->SetVisible(true);
        HideCashAnimations();
    }
    fader = std::make_shared<ScreenFader>(this);
    gameFader = std::make_shared<GameFader>(L"GameFader");
    if (manager)
        manager->AddWidget(fader.get());
    AScene::AddedToManager(manager);
    // The hover is right at once, without waiting for the player to move the mouse.
    if (manager)
        manager->MouseMove(manager->mLastMouseX, manager->mLastMouseY);
    sceneObjects.Update();
}

void Screen::RemovedFromManager(WidgetManager* manager)
{
    if (manager && fader)
        manager->RemoveWidget(fader.get());
    AScene::RemovedFromManager(manager);
    StopCustomerFlow();
    fader.reset();
    gameFader.reset();
}

void Screen::Activate(WidgetManager* manager)
{
    RegisterCommands();
    AScene::Activate(manager);
    StartScreenMusic();
}

void Screen::StartScreenMusic()
{
    CSoundManager* sound = CSoundManager::gSoundManager;
    if (!sound)
        return;
    const std::string upper = WStringToString(WStringToUpper(GetName()));
    std::string music = "MUSIC_" + upper;
    if (sublevel && sublevel->GetId() == 1 && sound->HasSound(music + "_FIRST"))
        music += "_FIRST";
    if (sound->IsSoundPlaying(music))
        sound->StopSound(music, false);
    sound->StopAllSounds();
    sound->StopAndReleaseAll();
    sound->FadeOutAllSounds(false);
    sound->PlaySound(music, false);
    sound->SetSoundLoop(music, true);
}

void Screen::Deactivate()
{
    AScene::Deactivate();
    if (DialogsManager* dialogs = GetDialogsManager())
        dialogs->HideAllDialogs();
    StopCustomerFlow();
    ClearScreenContent();
    UnregisterCommands();
}

bool Screen::StepFadeAndPause()
{
    SyncSoundPause();
    if (gameFader)
        gameFader->Update();
    UpdatePauseState();
    if (!paused)
        return true;
    ReleaseClosedDialogs(false);
    MarkDirty();
    return false;
}

void Screen::Update()
{
    if (plainScreen && !StepFadeAndPause())
        return;
    // The notices of the events let through last update have run by now.
    tutorialEventsLetThrough.clear();
    if (tutorial) {
        tutorialStepTimer.Step();
        if (tutorial) // a timer's end may have ended the tutorial
            tutorialStartTimer.Step();
    }
    AScene::Update();
    FlushObjectQueues();
    sceneObjects.Update();
    if (particleManager)
        particleManager->Update(0.01f);
    if (TParticles::Scene* particles = TParticles::GetGlobalScene())
        particles->Update(0.01f);
    // The heroine's task runner steps after the scene objects she walks among.
    GetCharacterManager().Update();
    if (dailySpecialLogo)
        dailySpecialLogo->Update();
    for (auto* logo : {&goalLogo, &superGoalLogo}) {
        if (!*logo)
            continue;
        const bool wasVisible = (*logo)->IsVisible();
        (*logo)->Update();
        if (wasVisible && !(*logo)->IsVisible())
            logo->reset();
    }
    updatedOnce = true;
}

void Screen::UpdateF(float delta)
{
    if (!paused)
        sceneObjects.UpdateF(delta);
}

void Screen::Draw(Graphics* g)
{
    // The manager takes a screen for opaque: what its pictures leave uncovered would
    // otherwise keep the previous screen's pixels and the trails of whatever moved.
    // Under an opaque picture of the whole screen (the bakery's room) nothing is left.
    if (!sceneObjects.CoversOpaquely(Rect(0, 0, mWidth, mHeight))) {
        g->SetColor(Color(0, 0, 0, 255));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    sceneObjects.Draw(g);
    if (particleManager)
        particleManager->Render(g);
    for (const auto& logo : {dailySpecialLogo, goalLogo, superGoalLogo})
        if (logo)
            logo->Draw(g);
}

void Screen::MouseMove(int x, int y)
{
    AScene::MouseMove(x, y);
    sceneObjects.MouseMove(x, y);
    lastMoveObject = sceneObjects.TakeLastTarget();
}

void Screen::MouseDown(int x, int y, int button, int clickCount)
{
    sceneObjects.MouseDown(x, y, button, clickCount);
    lastDownObject = sceneObjects.TakeLastTarget();
}

void Screen::MouseUp(int x, int y, int button, int clickCount)
{
    sceneObjects.MouseUp(x, y, button, clickCount);
    lastUpObject = sceneObjects.TakeLastTarget();
}

void Screen::MouseDrag(int x, int y)
{
    sceneObjects.MouseDrag(x, y);
}

// --- scene objects ----------------------------------------------------------------

void Screen::AddObjectToScene(const ObjectPtr& object, int layer)
{
    if (object)
        sceneObjects.Add(object, layer);
}

void Screen::AddObjectsToScene(const std::vector<SceneObjectList::Placement>& placements)
{
    sceneObjects.AddInOrder(placements);
}

bool Screen::RemoveObjectFromScene(ImageObject* object)
{
    return object && sceneObjects.RemoveByPointer(object);
}

bool Screen::RemoveSharedObjectFromScene(const ObjectPtr& object)
{
    return object && sceneObjects.Remove(object);
}

void Screen::QueueAddObject(const ObjectPtr& object, int layer)
{
    addQueue.emplace_back(object, layer);
}

void Screen::QueueRemoveObject(ImageObject* object)
{
    removeQueue.push_back(object);
}

void Screen::FlushObjectQueues()
{
    // Adds before removes, so an object queued both ways in one frame ends up gone.
    if (!addQueue.empty()) {
        auto adds = std::move(addQueue);
        addQueue.clear();
        for (const auto& [object, layer] : adds)
            AddObjectToScene(object, layer);
    }
    if (!removeQueue.empty()) {
        auto removes = std::move(removeQueue);
        removeQueue.clear();
        for (ImageObject* object : removes)
            RemoveObjectFromScene(object);
    }
}

// --- pause and cursor ------------------------------------------------------------

void Screen::SetPaused(bool on)
{
    paused = on;
    ScreenWorld* world = World();
    if (world && world->HasCustomerManager() && dayStarted)
        world->SetCustomersStopped(on);
    SetLayersWidgetFlag(on);
}

bool Screen::CanRun()
{
    DialogsManager* dialogs = GetDialogsManager();
    // A tutorial step pointing at something with its arrow keeps play running.
    if (tutorial && dialogs && !tutorial->IsFinished() && dialogs->IsDialogShown(tutorial->GetStepName() + L"_Arrow"))
        return true;
    modalDialogUp = dialogs && dialogs->IsModalDialogShown();
    return !modalDialogUp;
}

void Screen::UpdatePauseState()
{
    const bool active = !gBrioAppBase || gBrioAppBase->mActive || gBrioAppBase->mHasFocus;
    if (active && !leaving && CanRun()) {
        if (paused)
            SetPaused(false);
    } else if (!paused && updatedOnce) {
        SetPaused(true);
    }
}

void Screen::SyncSoundPause()
{
    CSoundManager* sound = CSoundManager::gSoundManager;
    if (modalDialogUp && !soundsPaused) {
        if (sound)
            sound->PauseAllSounds(true);
        soundsPaused = true;
    } else if (!modalDialogUp && soundsPaused) {
        if (sound)
            sound->PauseAllSounds(false);
        soundsPaused = false;
    }
}

void Screen::SetCursor(int number)
{
    if (ownCursor) {
        // Only 0..12 have images; anything else keeps the current cursor.
        if (number < 0 || number >= kCursorCount)
            return;
        // The screen's own image of that number, else the application's.
        Image* image = cursorImages[static_cast<size_t>(number)];
        if (!image && gBrioAppBase)
            image = gBrioAppBase->mCursorImages[number];
        ownCursorImage = image;
        ownCursorNumber = number;
        return;
    }
    if (gBrioAppBase)
        gBrioAppBase->SetCursor(number);
}

int Screen::GetCursor() const
{
    if (ownCursor)
        return ownCursorNumber;
    return gBrioAppBase ? gBrioAppBase->GetCursor() : 0;
}

void Screen::DrawCursor(Graphics* g)
{
    if (tutorial && ownCursorImage && g)
        g->DrawImage(ownCursorImage, ownCursorX, ownCursorY);
}

void Screen::SetOwnCursor(bool on, int x, int y)
{
    ownCursor = on;
    ownCursorX = x;
    ownCursorY = y;
}

void Screen::SetCursorImage(int number, Image* image)
{
    if (number >= 0 && number < kCursorCount)
        cursorImages[static_cast<size_t>(number)] = image;
}

// --- layout ------------------------------------------------------------------------

bool Screen::LoadLayout(const std::string& path)
{
    ScreenLayout layout;
    layout.workSpots.reserve(workSpots.size());
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document)) {
        lastError = path + ": document: cannot be read or parsed";
        return false;
    }
    // A layout that does not read whole changes nothing: it is read once on its own first,
    // so a station's layout that fails leaves the screen's as it was, layers and paths too.
    {
        ScreenLayout trial;
        SceneObjectList trialObjects;
        PointsSet trialPoints;
        if (!ReadLayout(document.RootElement(), path, trial, trialObjects, trialPoints, &lastError))
            return false;
    }
    const bool ok = ReadLayout(document.RootElement(), path, layout, sceneObjects, *pointsSet, &lastError);
    defaultCharacterSpot = layout.defaultCharacterSpot;
    pathNodes = layout.pathNodes;
    pathLinks = layout.pathLinks;
    workSpots.clear();
    secondPositions.clear();
    for (const auto& spot : layout.workSpots) {
        workSpots.push_back(spot.spot);
        secondPositions.push_back(spot.secondPosition);
    }
    spotDefaults = layout.spotDefaults;
    return ok;
}

// --- money and goals -------------------------------------------------------------

void Screen::EarnMoneyAndTips(float money, float tips)
{
    if (levelClosed)
        return;
    const float before = GetDayCash();
    const float after = before + money + tips;
    bool crossed = false;
    if (superGoalLogo && superGoal > before && after >= superGoal) {
        crossed = true;
        superGoalLogo->Start(0, 0);
        goalLogo.reset(); // the goal is not announced any more this day
        PlayScreenSound("SOUND_SUPER_GOAL");
        Queue(L"screen_particles(10,10, 100,200, 0.01, 0.05, 9 )");
        PlayScreenSound("SOUND_SUPERSTAR_FIREWORKS");
    } else if (goalLogo && goal > before && after >= goal) {
        crossed = true;
        goalLogo->Start(0, 0);
        PlayScreenSound("SOUND_GOAL");
    }
    moneyEarned += money;
    tipsEarned += tips;
    cashDirty = true;
    if (relaxedMode && crossed) {
        levelClosed = true;
        Queue(L"close_place");
    }
}

void Screen::LoseMoney(float amount)
{
    if (levelClosed || relaxedMode || tutorialActive)
        return;
    cashDirty = true;
    moneyLost += amount;
}

std::shared_ptr<CustomEffect> Screen::MakeGoalLogo(const wchar_t* imageId, std::unique_ptr<EffectParticles>& particles)
{
    auto logo = std::make_shared<CustomEffect>();
    if (SharedImageRef image = GetImages().GetImageResource(imageId))
        logo->AddAnimationImage(image, nullptr, 12);
    else
        OutputDebugStrF(L"Screen \"%s\": no logo image \"%s\"\n", GetName().c_str(), imageId);
    if (const Zel::zelParticleSystem* templ = GetParticleTemplate(10))
        particles = ZelEffectParticles::Wrap(std::make_unique<Zel::zelParticleSystem>(*templ));
    logo->mParticles = particles.get();
    return logo;
}

bool Screen::CreateGoalLogos()
{
    // The logos go before the particles they hold.
    dailySpecialLogo.reset();
    goalLogo.reset();
    superGoalLogo.reset();
    ScreenWorld* world = World();
    if (world && world->HasDailySpecial()) {
        dailySpecialLogo = MakeGoalLogo(L"ID_IMAGE_DAILY_SPECIAL_LOGO", logoParticles[0]);
        if (levelClock)
            levelClock->SetDailySpecial(true);
    }
    goalLogo = MakeGoalLogo(L"ID_IMAGE_GOAL_LOGO", logoParticles[1]);
    superGoalLogo = MakeGoalLogo(L"ID_IMAGE_SUPER_GOAL_LOGO", logoParticles[2]);
    return LoadCashColors();
}

bool Screen::LoadCashColors(const std::string& path)
{
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document)) {
        lastError = path + ": document: cannot be read or parsed";
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "CashColors") {
        lastError = path + ": root: not <CashColors>";
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }
    const TiXmlElement* labels[2] = {root->FirstChildElement("Label0"), root->FirstChildElement("Label1")};
    if (!labels[0] || !labels[1]) {
        lastError = path + ": <CashColors>: needs both <Label0> and <Label1>";
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    }
    // A label without one of its colours keeps the colour it had.
    std::array<Color, 4> colors = cashColors;
    const Color white(255, 255, 255, 255);
    for (int i = 0; i < 2; ++i) {
        const TiXmlElement* positive = labels[i]->FirstChildElement("Positive");
        const TiXmlElement* negative = labels[i]->FirstChildElement("Negative");
        // A channel is 0 to 255; one outside (or not a number) is named and stays white's.
        const std::wstring file = StringToWString(path);
        for (const auto& [element, slot] : {std::pair{positive, i * 2}, std::pair{negative, i * 2 + 1}}) {
            if (!element)
                continue;
            Color& color = colors[static_cast<size_t>(slot)];
            color = white;
            ReadBoundedXmlNumber(element, "red", color.mRed, 0, 255, file);
            ReadBoundedXmlNumber(element, "green", color.mGreen, 0, 255, file);
            ReadBoundedXmlNumber(element, "blue", color.mBlue, 0, 255, file);
            ReadBoundedXmlNumber(element, "alpha", color.mAlpha, 0, 255, file);
        }
        if (!positive || !negative)
            OutputDebugStrF(L"%S: <Label%d>: a colour is missing; the old one stays\n", path.c_str(), i);
    }
    cashColors = colors;
    return true;
}

void Screen::SetPoints(float points)
{
    dayPoints = points;
    pointsDirty = true;
}

void Screen::SetGoals(float dayGoal, float daySuperGoal)
{
    goal = dayGoal;
    superGoal = daySuperGoal;
}

void Screen::SetDayTime(int seconds)
{
    dayTimeSeconds = seconds > 0 ? seconds : 0;
    // TimerCounter counts 32-bit milliseconds; a day over 49 days is taken as the maximum.
    const uint64_t ms = static_cast<uint64_t>(dayTimeSeconds) * 1000u;
    closingTimer->SetPeriod(ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms));
}

// --- the day ---------------------------------------------------------------------

void Screen::InitScreen()
{
    if (ScreenWorld* world = World()) {
        startMoney = world->PlayerMoney();
        startPoints = world->PlayerPoints();
    }
    customersLost = 0;
    moneyEarned = tipsEarned = moneyLost = closingLosses = cash = dayPoints = 0.0f;
    sceneObjects.ResetTransformRects();
    sceneObjects.Update();
}

void Screen::SetupCustomerSlots()
{
    auto slots = improvementValues.find(L"customerslot");
    if (slots != improvementValues.end()) {
        for (const std::wstring& text : slots->second) {
            const std::vector<int> numbers = ParseIntegersW(text);
            if (numbers.empty())
                continue;
            const int i = numbers.front();
            if (i < 0 || static_cast<size_t>(i) >= workSpots.size())
                continue;
            WorkSpot& spot = workSpots[static_cast<size_t>(i)];
            if (IsAllowed(spot, L"customer_reserved"))
                spot.allowedCharacters = {L"customer"};
            if (IsAllowed(spot, L"doubleCustomer_reserved"))
                spot.allowedCharacters = {L"doubleCustomer"};
        }
    }
    ScreenWorld* world = World();
    if (world && world->HasCustomerManager())
        world->BuildCustomerSeats(workSpots, GetName());
}

void Screen::LoadCustomers()
{
    ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr;
    if (resources)
        resources->LoadResources("Customers");
    ScreenWorld* world = World();
    if (!world)
        return;
    startMoney = world->PlayerMoney();
    startPoints = world->PlayerPoints();
    if (world->HasSublevel()) {
        if (world->DayGoal() > 0.0f)
            goal = world->DayGoal();
        if (world->DaySuperGoal() > 0.0f)
            superGoal = world->DaySuperGoal();
        if (world->DayTimeSeconds() > 0)
            SetDayTime(world->DayTimeSeconds());
        // The intro and the HUD name the daily special's goals in served customers.
        if (LevelManager* levels = GetLevelManager(); levels && world->HasDailySpecial())
            SetDailySpecialGoals(levels->GetDailySpecialGoal(), levels->GetDailySpecialSuperGoal());
        if (world->SublevelId() > 1) {
            screenEquipment = world->SavedScreenEquipment();
            brokenEquipment = world->SavedBrokenEquipment();
        }
        // What the day buys by itself stands even on a first day, which has no saved
        // equipment, and on a day opened straight from a command.
        LoadPurchasedItems();
        CreateLevelClock();
    }
    if (!replayMode && world->HasLocation() && world->HasSublevel())
        world->RecordEmptyResult();
}

bool Screen::CreateLevelClock()
{
    auto back = sceneImages.find(L"ID_LEVEL_CLOCK_BACK");
    auto hand = sceneImages.find(L"ID_LEVEL_CLOCK_HAND");
    if (back == sceneImages.end() || hand == sceneImages.end() || !back->second || !hand->second
        || back->second->GetAnimations().empty() || hand->second->GetAnimations().empty())
        return false;
    const int backX = static_cast<int>(back->second->GetXF()), backY = static_cast<int>(back->second->GetYF());
    const int handX = static_cast<int>(hand->second->GetXF()), handY = static_cast<int>(hand->second->GetYF());
    auto clock = std::make_shared<CustomClock>(GetParticleTemplate(16));
    clock->AddAnimationById(back->second->GetAnimations().front()->mImage, 0, 0, 1.0f, true);
    clock->AddAnimationById(hand->second->GetAnimations().front()->mImage, handX - backX, handY - backY, 1.0f, true);
    for (int i = 1; i <= 8; ++i)
        if (SharedImageRef sector = GetImages().GetImageResource(StringToWString(StrFormat("ID_IMAGE_CLOCK_SECTOR_%d", i))))
            clock->AddAnimationById(sector, 0, 0, 1.0f, true);
    clock->SetPosition(backX, backY, true);
    SetLevelClock(clock);
    return true;
}

void Screen::SetLevelClock(const std::shared_ptr<CustomClock>& clock)
{
    if (levelClock)
        sceneObjects.Remove(levelClock);
    levelClock = clock;
    if (levelClock)
        AddObjectToScene(levelClock, 255);
}

void Screen::StopCustomerFlow()
{
    if (ScreenWorld* world = World())
        world->StopAndClearCustomers();
    dayStarted = false;
}

void Screen::ShowDailySpecial()
{
    if (dayStarted)
        return;
    if (fader)
        fader->mKeepDark = false;
    dayStarted = true;
    ScreenWorld* world = World();
    if (!world)
        return;
    if (world->HasCustomerManager())
        world->StartCustomerDay(relaxedMode);
    if (world->HasDailySpecial()) {
        if (dailySpecialLogo)
            dailySpecialLogo->Start(0, 0);
        PlayScreenSound("SOUND_DAILY_SPECIAL");
        if (levelClock)
            levelClock->SetDailySpecial(true);
    }
}

void Screen::ShowIntroDialog()
{
    ScreenWorld* world = World();
    const bool special = world && world->HasDailySpecial();
    const std::wstring name = special ? L"IntroDialog1" : L"IntroDialog";
    DialogsManager* dialogs = GetDialogsManager();
    if (!dialogs || !dialogs->GetDialog(name)) {
        // The flow then waits for "intro_dialog": said, so a day that never starts is
        // not a mystery.
        OutputDebugStrF(L"Screen \"%s\": no intro dialog \"%s\"; the day waits for \"intro_dialog\"\n",
            GetName().c_str(), name.c_str());
        return;
    }
    dialogs->ShowDialog(name, true);
    auto* dialog = dynamic_cast<ControlContainer*>(dialogs->GetDialog(name));
    if (!dialog)
        return;
    if (GUILabel* content = ControlContainer::FindGUILabel(dialog, L"intro_content"))
        if (world)
            content->SetTextById(world->IntroTextId());
    SlideInDialog(name);
    // The header's text holds the day number: one integer, anything else shown as written.
    for (Control* control : dialog->GetControlsByName(L"header"))
        if (auto* header = dynamic_cast<GUILabel*>(control->mWidget.get()))
            header->SetTextById(
                FormatDataInt(TextManager::Get().GetText(header->GetText()), world ? world->SublevelId() : 0));
    if (GUIButton* relaxed = ControlContainer::FindGUIButton(dialog, L"button_start_relaxed"))
        relaxed->SetVisible(!relaxedMode);
    if (GUIButton* normal = ControlContainer::FindGUIButton(dialog, L"button_start_normal"))
        normal->SetVisible(relaxedMode);
    // The mode kept from an earlier day is named beside the button that changes it, so
    // the start button never plays a mode the player cannot see.
    if (GUILabel* mode = ControlContainer::FindGUILabel(dialog, L"intro_mode"))
        mode->SetTextById(relaxedMode ? L"Relaxed: no clock today; the day ends at its goal."
                                      : L"Timed: the bakery closes when the clock runs out.");
    if (GUILabel* served = ControlContainer::FindGUILabel(dialog, L"customers_supergoal")) {
        if (special)
            served->SetTextById(FormatDataNumber(L"%g", dailySpecialGoal));
        else
            served->SetVisible(false);
    }
    if (GUILabel* label = ControlContainer::FindGUILabel(dialog, L"game_goal"))
        label->SetTextById(FormatMoney(goal));
    if (GUILabel* label = ControlContainer::FindGUILabel(dialog, L"game_supergoal"))
        label->SetTextById(FormatMoney(superGoal));
}

void Screen::UpdateLevelFlow()
{
    if (flowDelay > 0) {
        --flowDelay;
        return;
    }
    if (!pendingCommands.empty()) {
        Queue(pendingCommands.front());
        pendingCommands.pop_front();
        if (!flowMore)
            flowDelay = 100;
        flowMore = !pendingCommands.empty();
        return;
    }
    bool clockStep = true;
    if (!introStarted) {
        if (mWidgetManager)
            mWidgetManager->SetFocus(this);
        Queue(L"fadein_command(start_intro_dialog)");
        introStarted = true;
    } else if (!outroStarted) {
        if (!deferredCommands.empty()) {
            if (!flowMore)
                flowDelay = 100;
            Queue(deferredCommands.front());
            deferredCommands.pop_front();
            flowMore = !deferredCommands.empty();
            return;
        }
        if (placeClosing) {
            if (!placeClosed) {
                ScreenWorld* world = World();
                const bool waiting = !relaxedMode && world
                    && (world->CustomersInBakery() > 0 || world->HasPendingPhoneOrder());
                if (!waiting) {
                    placeClosed = true;
                    CloseLevel();
                    flowDelay = 150;
                }
            } else {
                StartOutro();
            }
        } else if (dayStarted && !tutorialActive) {
            if (relaxedMode)
                clockStep = false;
            else if (closingTimer->Tick())
                ClosePlace();
        }
    }
    if (clockStep && !relaxedMode) {
        ScreenWorld* world = World();
        if (dayStarted && !tutorialActive && !placeClosing && levelClock && !levelClock->IsStarted() && world
            && world->HasSublevel()) {
            const int t = world->DayTimeSeconds();
            levelClock->Start(t);
            if (t > 10) {
                cuckooTimer.mCallback = [this] { PlayCuckoo(); };
                cuckooTimer.SetDuration(static_cast<float>(t) - 10.0f);
                cuckooTimer.mValue = 0.0f;
                cuckooTimer.Start(Timeline::Up);
            }
        }
        cuckooTimer.Step();
    }
    RefreshGoalLabels();
}

void Screen::PlayCuckoo()
{
    if (!dayStarted || tutorialActive || !levelClock || !levelClock->IsStarted())
        return;
    PlayScreenSound("SOUND_CUCKOO");
    levelClock->PlayCuckooEffect();
    levelClock->SetPulse(true, 500, 1.2f, 0);
}

void Screen::ClosePlace()
{
    ScreenWorld* world = World();
    if (!world || !world->HasCustomerManager() || placeClosing)
        return;
    world->StopCustomerArrivals();
    if (levelClock)
        levelClock->Stop();
    ShowLevelClosed();
    placeClosing = true;
    StopTutorialSystem();
    for (const char* sound : {"SOUND_COOKIEOVENRUN", "SOUND_PHONE", "SOUND_DECORATOR", "SOUND_DECORATORA",
             "SOUND_DECORATORB", "SOUND_FROSTER", "SOUND_OVEN"})
        StopScreenSound(sound);
}

void Screen::ShowLevelClosed()
{
    auto found = sceneImages.find(L"ID_LEVEL_CLOSE");
    closedSign = found != sceneImages.end() ? found->second : nullptr;
    if (!closedSign)
        return;
    // The sign comes down along its path from the path's first point.
    if (!closedSign->mPathPoints.empty()) {
        closedSign->StopMoving();
        const FloatPoint first = closedSign->mPathPoints.front();
        closedSign->SetPositionF(first.mX, first.mY);
        if (closedSign->mUseSpline)
            closedSign->StartSplinePath(closedSign->mPathPoints, closedSign->mMoveTime, closedSign->mMoveStep,
                closedSign->mSplineClosed);
        else
            closedSign->RestartPath();
    }
    AddObjectToScene(closedSign, 255);
    PlayScreenSound("SOUND_CLOSED");
}

void Screen::CloseLevel()
{
    closingLosses = 0.0f;
    levelClosed = true;
    LoseUnsoldProducts();
    if (relaxedMode)
        closingLosses = 0.0f;
    levelResult.Compute(moneyEarned, tipsEarned, moneyLost, closingLosses);
    levelResult.lostCustomers = customersLost;
    outroWait = 0;
}

void Screen::StartOutro()
{
    if (flowDelay > 0)
        return;
    if (IsHudEffectShowing() || (goalLogo && goalLogo->IsVisible()) || (superGoalLogo && superGoalLogo->IsVisible()))
        return;
    ReleaseHudObjects();
    for (auto* logo : {&goalLogo, &superGoalLogo})
        if (*logo) {
            sceneObjects.RemoveByPointer(logo->get());
            logo->reset();
        }
    if (!closingCommands.empty()) {
        if (!flowMore)
            flowDelay = 100;
        GetCommandListener().ExecuteCommands(closingCommands.front(), nullptr);
        closingCommands.pop_front();
        flowMore = !closingCommands.empty();
        return;
    }
    if (outroWait < 1000) {
        const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine();
        const bool busy = (heroine && heroine->IsPlaying()) || IsCashAnimationVisible()
            || (closedSign && closedSign->IsMoving()) || (levelClock && levelClock->IsMoving())
            || SimpleEffect::RunningCount() > 0;
        if (busy) {
            ++outroWait;
            return;
        }
    }
    Queue(L"fadein_command(start_outro_dialog)");
    outroStarted = true;
    flowDelay = 150;
}

void Screen::SetReplay(bool on, const LevelResult& reference)
{
    replayMode = on;
    replayReference = reference;
}

// --- results ---------------------------------------------------------------------

bool Screen::IsGoalReached()
{
    if (!levelResult.computed) {
        levelResult.Compute(moneyEarned, tipsEarned, moneyLost, closingLosses);
        levelResult.lostCustomers = customersLost;
    }
    return IsDayWon(levelResult, replayMode, replayReference, goal);
}

void Screen::ShowResultsDialog()
{
    if (CSoundManager* sound = CSoundManager::gSoundManager)
        sound->FadeOutUnkeptSounds(true);
    SetCursor(0);
    const bool won = IsGoalReached();
    ScreenWorld* world = World();
    const bool special = world && world->HasDailySpecial();
    const std::wstring name = won ? (special ? L"SuccessDialog1" : L"SuccessDialog") : L"FailedDialog";
    if (won)
        dayPoints = levelResult.earned;
    DialogsManager* dialogs = GetDialogsManager();
    // Without the dialog there is nothing to fill, slide in or sound.
    if (!dialogs || !dialogs->GetDialog(name))
        return;
    dialogs->ShowDialog(name, true);
    auto* dialog = dynamic_cast<ControlContainer*>(dialogs->GetDialog(name));
    if (dialog) {
        if (GUILabel* content = ControlContainer::FindGUILabel(dialog, L"outro_content")) {
            if (replayMode) {
                if (sublevel || (world && world->HasSublevel()))
                    content->SetTextById(
                        won ? L"ID_TEXT__REPLAY_SUCCSESS_DIALOG_TEXT" : L"ID_TEXT__REPLAY_FAILED_DIALOG_TEXT");
            } else if (world) {
                content->SetTextById(world->OutroTextId(won));
            }
        }
    }
    SlideInDialog(name);
    PlayScreenSound(won ? "SOUND_WINLEVEL" : "SOUND_LOSELEVEL");
    if (!dialog)
        return;
    if (GUIImage* star = ControlContainer::FindGUIImage(dialog, L"star_image"))
        star->SetVisible(levelResult.ReachesGoal(superGoal));
    const std::pair<const wchar_t*, float> numbers[] = {{L"game_cash_earned", levelResult.earned},
        {L"game_cash_lost", levelResult.closingLosses + levelResult.lost}, {L"game_tips_earned", levelResult.tips},
        {L"game_cash_total", levelResult.total}, {L"game_cash_to_town", levelResult.toTown},
        {L"game_current_income", levelResult.income}};
    for (const auto& [labelName, value] : numbers)
        if (GUILabel* label = ControlContainer::FindGUILabel(dialog, labelName))
            label->SetTextById(FormatMoney(value));
    if (GUILabel* served = ControlContainer::FindGUILabel(dialog, L"game_customers_served")) {
        if (special && world->HasCustomerManager())
            served->SetTextById(FormatDataInt(L"%d", world->ServedCustomers()));
        else
            served->SetVisible(false);
    }
}

bool Screen::HandleDialogButton(const std::wstring& button)
{
    if (button.empty())
        return false;
    const std::wstring lower = WStringToLower(button);
    static const std::wstring guarded[] = {L"mainmenu", L"townscreen", L"progress_screen", L"restart", L"continue",
        L"post_continue"};
    if (std::find(std::begin(guarded), std::end(guarded), lower) == std::end(guarded))
        return false;
    if (!FirstTime(lower))
        return false;
    const std::wstring screenName = GetName();
    ScreenWorld* world = World();
    const int day = world ? world->SublevelId() : 1;
    const std::wstring shop = world ? world->LocationShop() : std::wstring();
    if (lower == L"continue") {
        if (CSoundManager* sound = CSoundManager::gSoundManager)
            sound->FadeOutUnkeptSounds(true);
        CheckTrophiesEarned();
        return true;
    }
    if (CSoundManager* sound = CSoundManager::gSoundManager)
        sound->FadeOutUnkeptSounds(true);
    leaving = true;
    if (fader)
        fader->mKeepDark = true; // dark until the next screen is on show
    if (lower == L"mainmenu" || lower == L"townscreen" || lower == L"progress_screen") {
        if (replayMode && lower == L"mainmenu") {
            // The player goes on from the last day recorded at the location, not from
            // the day replayed.
            if (PlayerManager* players = GetPlayerManager(); players && players->GetCurrentPlayer()) {
                const int32_t last = players->GetLastSublevelId(players->GetCurrentLocationId());
                if (last >= 1)
                    players->SetCurrentSublevelId(last);
            }
        }
        if (replayMode && world)
            world->ReselectPlayerDay();
        if (lower == L"mainmenu")
            Queue(L"fadein_command(load_screen(mainmenu))");
        else if (lower == L"townscreen")
            Queue(L"fadein_command(load_screen(ProgressMap))");
        else if (day <= 1)
            Queue(L"fadein_command(load_screen(ProgressMap," + screenName + L"))");
        else
            Queue(L"fadein_command(load_screen(ProgressMap," + screenName + L",Continue," + shop + L"))");
    } else if (lower == L"restart") {
        if (replayMode) {
            Queue(L"fadein_command(reload_screen(" + screenName + L",ReplayMode))");
            return true;
        }
        if (day <= 1) {
            Queue(L"fadein_command(reload_screen(" + screenName + L"))");
        } else {
            const std::wstring target = shop.empty() ? screenName : shop;
            if (target.empty())
                Queue(L"fadein_command(load_screen(MainMenu))");
            else if (WStringToLower(target) == WStringToLower(screenName))
                Queue(L"fadein_command(reload_screen(" + screenName + L"))");
            else
                Queue(L"fadein_command(load_screen(" + target + L"))");
        }
        if (world)
            world->ResetDayForRestart();
    } else if (lower == L"post_continue") {
        if (replayMode) {
            Queue(L"fadein_command(load_screen(ProgressMap," + screenName + L",Continue," + shop + L"))");
            if (world)
                world->ReselectPlayerDay();
            return true;
        }
        std::wstring next;
        const auto movie = world ? world->Movie(ScreenWorld::DayMovie::Outro) : std::pair<std::wstring, std::wstring>();
        if (!movie.first.empty())
            next = L"CutScene," + movie.first + L"," + movie.second + L",";
        if (world && day >= world->LocationDayCount()) {
            if (world->OtherLocationsFinished())
                next += L"CutScene,Main,Outro,ProgressMap";
            // A last day with nothing to show still lands on the town map.
            Queue(L"load_screen(" + (next.empty() ? std::wstring(L"ProgressMap") : next) + L")");
        } else if (world && world->SelectDay(day + 1)) {
            Queue(L"fadein_command(load_screen(" + next + L"ProgressMap," + screenName + L",Continue," + shop + L"))");
        } else {
            Queue(L"fadein_command(load_screen(MainMenu))");
        }
        if (world)
            world->StoreCurrentDay();
    }
    return true;
}

void Screen::SlideInDialog(const std::wstring& name)
{
    DialogsManager* dialogs = GetDialogsManager();
    ExtendedWidget* dialog = dialogs ? dialogs->GetDialog(name) : nullptr;
    if (!dialog)
        return;
    const std::wstring text = name + StringToWString(StrFormat(",mover, label_efx, %i, %i, %i, %i, 8.0", dialog->mX,
        dialog->mY - dialog->mHeight, dialog->mX, dialog->mY));
    dialogs->RunDialogEffect(CommandArgs(L"dlg_efx", text));
}

// --- commands --------------------------------------------------------------------

bool Screen::FirstTime(const std::wstring& lowerName)
{
    return onceGuards.emplace(lowerName, 0).second;
}

bool Screen::QueueScreenSwitch(const std::wstring& screen, ScreenWorld::DayMovie movie)
{
    // The names go into a command: one that could break out of it is refused.
    const auto plain = [](const std::wstring& text) { return text.find_first_of(L"(),;") == std::wstring::npos; };
    if (screen.empty() || !plain(screen)) {
        OutputDebugStrF(L"no screen to go on to: \"%s\" is no screen name\n", screen.c_str());
        return false;
    }
    ScreenWorld* world = World();
    const auto [folder, film] = world ? world->Movie(movie) : std::pair<std::wstring, std::wstring>();
    if (!folder.empty() && plain(folder) && plain(film))
        Queue(L"load_screen(CutScene," + folder + L"," + film + L"," + screen + L")");
    else
        Queue(L"load_screen(" + screen + L")");
    return true;
}

void Screen::RegisterCommands()
{
    for (const auto& [name, usage] : kCommands)
        GetCommandListener().RegisterCommand(name, this, usage);
    // Served by the base handler though not in the table of every screen.
    for (const wchar_t* name : {L"intro_dialog", L"success_dialog", L"failed_dialog", L"start_intro_dialog",
             L"start_outro_dialog", L"fadein_command_fast", L"fadeout_command_fast", L"tutorial_notify",
             L"init_tutorial_system", L"deactivate_tutorial_system"})
        GetCommandListener().RegisterCommand(name, this, L"");
}

void Screen::UnregisterCommands()
{
    GetCommandListener().UnregisterHandler(this);
}

void Screen::OnCommand(const std::wstring& name, const std::wstring& args)
{
    if (HandleScreenCommand(name, args))
        return;
    const std::wstring arg = FirstArgument(args);
    if (name == L"load_game_screen") {
        if (!FirstTime(name))
            return;
        // The day's screen is named after its location, behind the day's intro cut scene
        // when it has one; the day's automatic purchases join this screen's equipment
        // before it hands its state to the player's progress.
        if (QueueScreenSwitch(locationName, ScreenWorld::DayMovie::Intro)) {
            LoadPurchasedItems();
            StoreProgress();
        }
    } else if (name == L"load_shop_screen") {
        if (!FirstTime(name) || arg.empty())
            return;
        if (QueueScreenSwitch(arg, ScreenWorld::DayMovie::Shop))
            StoreProgress();
    } else if (name == L"tutorial_notify") {
        OnTutorialNotify(arg);
    } else if (name == L"init_tutorial_system") {
        const std::wstring configuration = arg.empty() ? DayTutorialConfig() : arg;
        if (sublevel && !configuration.empty())
            StartTutorialSystem(configuration);
    } else if (name == L"deactivate_tutorial_system") {
        StopTutorialSystem();
    } else if (name == L"check_trophies_earned") {
        CheckTrophiesEarned();
    } else if (name == L"relaxed_mode_on" || name == L"relaxed_mode_off") {
        relaxedMode = name == L"relaxed_mode_on";
        if (ScreenWorld* world = World())
            world->SetRelaxedOption(relaxedMode);
    } else if (name == L"intro_dialog") {
        if (!FirstTime(name))
            return;
        const std::wstring configuration = sublevel ? sublevel->GetTutorialConfig() : std::wstring();
        if (!arg.empty()) {
            Queue(L"hide_dlg(IntroDialog);hide_dlg(IntroDialog1)");
            if (HandleDialogButton(arg))
                return;
            if (!configuration.empty())
                StartTutorialSystem(configuration);
        } else {
            Queue(L"fadeout_command(hide_dlg(IntroDialog);hide_dlg(IntroDialog1))");
            if (!configuration.empty())
                StartTutorialSystem(configuration);
        }
        // A start button that leaves nothing behind starts the day too, unless the
        // tutorial holds play back until one of its steps lets it go.
        if (!tutorial || !tutorial->PausesGamePlay())
            ShowDailySpecial();
        if (arg.empty())
            HandleDialogButton(L"icon_char_show");
    } else if (name == L"success_dialog") {
        Queue(L"hide_dlg(SuccessDialog);hide_dlg(SuccessDialog1)");
        if (!arg.empty())
            HandleDialogButton(arg);
    } else if (name == L"failed_dialog") {
        if (!FirstTime(name))
            return;
        Queue(L"hide_dlg(FailedDialog)");
        if (!arg.empty())
            HandleDialogButton(arg);
    } else if (name == L"menu_dialog") {
        Queue(L"hide_dlg(MenuDialog)");
        if (!arg.empty())
            HandleDialogButton(arg);
    } else if (name == L"start_intro_dialog") {
        if (FirstTime(name))
            ShowIntroDialog();
    } else if (name == L"start_outro_dialog") {
        if (FirstTime(name))
            ShowResultsDialog();
    } else if (name == L"close_place") {
        ClosePlace();
    } else if (name == L"fadein_command" || name == L"fadein_command_fast") {
        if (gameFader)
            gameFader->FadeIn(args, name == L"fadein_command_fast");
        else
            Queue(args); // no fader on screen: the command runs without the fade
    } else if (name == L"fadeout_command" || name == L"fadeout_command_fast") {
        if (gameFader)
            gameFader->FadeOut(args, false);
        else
            Queue(args);
    } else if (name == L"show_game_options") {
        Queue(L"prepare_options_dlg;dlg_efx(MenuOption, show, _, alpha, 8 )");
    } else {
        AScene::OnCommand(name, args);
    }
}

void Screen::PlayScreenSound(const std::string& name)
{
    if (CSoundManager* sound = CSoundManager::gSoundManager)
        sound->PlaySound(name, false, -1, -1);
}

void Screen::StopScreenSound(const std::string& name)
{
    if (CSoundManager* sound = CSoundManager::gSoundManager)
        sound->StopSound(name, false);
}

} // namespace Brio
