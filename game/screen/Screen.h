#pragma once
// The base of every screen of the game and the home of a bakery day: the layered
// scene object list with its deferred add and remove queues, the layout's work spots
// and way-point graph, pause and cursor rules, the day's money and goals, the day
// flow from the intro to the results and the screen's script commands. Built on
// AScene; reaches the customers, the current day and the player through ScreenWorld.

#include "framework/app/Timeline.h"
#include "framework/graphics/Color.h"
#include "game/equipment/EquipmentHost.h"
#include "game/objects/EffectParticles.h"
#include "game/objects/ImageObjectDesc.h"
#include "game/objects/SceneObjectList.h"
#include "game/objects/TimerCounter.h"
#include "game/screen/FloydPaths.h"
#include "game/screen/ScreenInterior.h"
#include "game/screen/ScreenWorld.h"
#include "game/screen/LevelResult.h"
#include "libCore/scenes/AScene.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class CustomClock;
class Level;
class ScreenFader;
class Sublevel;
class Tutorial;
namespace Zel {
class zelParticleManager;
class zelParticleSystem;
}
class CustomEffect;
class GameFader;
class Image;
class ImageObject;
class ImageObjectTextBox;
class ImageSource;
class GUILabel;
class WidgetManager;

// True when the lower-cased name equals one of the lower-cased entries.
bool ListContainsIgnoreCase(const std::wstring& name, const std::vector<std::wstring>& list);

class Screen : public AScene
{
public:
    using ObjectPtr = std::shared_ptr<ImageObject>;
    static constexpr int kCursorCount = 13;

    explicit Screen(const std::wstring& name);
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Restores the objects' transforms and empties the scene, the layout and the images.
    void ClearScreenContent();

    // Widget and scene life cycle.
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Activate(WidgetManager* manager) override;
    void Deactivate() override;
    void Update() override;
    void UpdateF(float delta) override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // Scene objects.
    virtual void AddObjectToScene(const ObjectPtr& object, int layer);
    // Each added in turn, leaving alone the layers already in that order.
    void AddObjectsToScene(const std::vector<SceneObjectList::Placement>& placements);
    virtual bool RemoveObjectFromScene(ImageObject* object);
    virtual bool RemoveSharedObjectFromScene(const ObjectPtr& object);
    virtual void QueueAddObject(const ObjectPtr& object, int layer);
    virtual void QueueRemoveObject(ImageObject* object);
    virtual void FlushObjectQueues();
    SceneObjectList& GetSceneObjects() { return sceneObjects; }

    // Pause, sound pause and whether play may run.
    virtual void SetPaused(bool paused);
    virtual bool IsPaused() const { return paused; }
    virtual void UpdatePauseState();
    virtual bool CanRun();
    virtual void SyncSoundPause();
    // One update of the screen's fade ("fadein_command") and pause, for screens that run
    // them before their own update; false while paused: closed dialogs are released and
    // the screen only marks itself dirty.
    bool StepFadeAndPause();
    void SetLeaving(bool on) { leaving = on; }
    void SetPlainScreen(bool on) { plainScreen = on; }
    bool IsPlainScreen() const { return plainScreen; }

    // Cursor numbers 0..12; own-cursor mode draws the tutorial's scripted cursor.
    virtual void SetCursor(int number);
    virtual int GetCursor() const;
    virtual void DrawCursor(Graphics* g);
    void SetOwnCursor(bool on, int x = 0, int y = 0);
    void SetCursorImage(int number, Image* image);

    // Layout: bands, way-points, work spots and the heroine's start spot.
    virtual bool LoadLayout(const std::string& path);
    const std::vector<WorkSpot>& GetWorkSpots() const { return workSpots; }
    const std::vector<IntPoint>& GetSecondPositions() const { return secondPositions; }
    const std::map<int, std::wstring>& GetSpotDefaults() const { return spotDefaults; }
    int GetDefaultCharacterSpot() const { return defaultCharacterSpot; }
    PointsSet& GetPointsSet() { return *pointsSet; }
    const std::string& GetLastError() const { return lastError; }

    // The screen's files: manifest, layout, scene images and animations. False when the
    // manifest is not this screen's or its group does not load.
    virtual bool LoadScreenResources(const std::string& folder);
    virtual void LoadBackImages(const std::string& path, bool extra);
    virtual void LoadSceneImages(const std::string& path);
    virtual void RemoveSceneAnimations();
    // Where the screen's images come from (the resource manager unless a test sets one).
    void SetImageSource(ImageSource* images) { imageSource = images; }
    ImageSource& GetImages();
    void SetReplayFolder(const std::string& folder) { replayFolder = folder; }
    const std::map<std::wstring, ObjectPtr>& GetSceneImages() const { return sceneImages; }
    const std::map<std::wstring, ObjectPtr>& GetBackImages() const { return backImages; }
    const std::map<std::wstring, ObjectPtr>& GetSceneAnimations() const { return sceneAnimations; }
    const std::map<std::wstring, std::shared_ptr<ImageObjectTextBox>>& GetTextHints() const { return textHints; }

    // HUD labels and the money texts.
    virtual void UpdateGoalLabels();
    virtual void UpdateCashLabel();
    virtual void UpdatePointsLabel();
    virtual void UpdateCounterLabels();
    virtual bool UpdateServedCustomersLabel();
    virtual bool UpdateServedGoalLabel();
    virtual bool UpdateServedSuperGoalLabel();
    virtual void ApplyCashColors(float value, GUILabel* label0, GUILabel* label1);
    virtual void SetLabelTextColor(GUILabel* label, const Color& color);
    virtual void RefreshGoalLabels() { UpdateGoalLabels(); }
    virtual void ShowMoneyUp(float x, float y, const std::wstring& text, int layer, bool markLoss);
    virtual void ShowCashAnimation(bool positive);
    virtual void HideCashAnimations();
    virtual bool IsCashAnimationVisible();

    // Money, points and goals.
    float GetDayCash() const { return tipsEarned + moneyEarned - moneyLost - closingLosses; }
    virtual void EarnMoneyAndTips(float money, float tips);
    virtual void EarnMoney(float money) { EarnMoneyAndTips(money, 0.0f); }
    virtual void EarnTips(float tips) { EarnMoneyAndTips(0.0f, tips); }
    virtual void LoseMoney(float amount);
    virtual void MarkCashDirty() { cashDirty = true; }
    virtual bool CreateGoalLogos();
    // One logo: its picture when the resources know it, a trail from particle template 10.
    std::shared_ptr<CustomEffect> MakeGoalLogo(const wchar_t* imageId, std::unique_ptr<EffectParticles>& particles);
    virtual bool LoadCashColors(const std::string& path = "Data/Resources/Screens/CashColors.xml");
    virtual void SetPoints(float points);
    void SetGoals(float dayGoal, float daySuperGoal);
    void SetDailySpecialGoals(float served, float superServed)
    {
        dailySpecialGoal = served;
        dailySpecialSuperGoal = superServed;
    }
    void SetDayTime(int seconds);
    float GetGoal() const { return goal; }
    float GetSuperGoal() const { return superGoal; }
    float GetMoneyEarned() const { return moneyEarned; }
    float GetTipsEarned() const { return tipsEarned; }
    float GetMoneyLost() const { return moneyLost; }
    bool IsCashDirty() const { return cashDirty; }
    const std::array<Color, 4>& GetCashColors() const { return cashColors; }
    const std::shared_ptr<CustomEffect>& GetGoalLogo() const { return goalLogo; }
    const std::shared_ptr<CustomEffect>& GetSuperGoalLogo() const { return superGoalLogo; }

    // The day.
    virtual void InitScreen();
    // The work spots the interior's improvements give to customers become seats; the
    // customer manager builds its seats from them.
    virtual void SetupCustomerSlots();
    // The day's start money, goals, working time, saved equipment and clock.
    virtual void LoadCustomers();
    void SetImprovementValues(const std::wstring& group, const std::vector<std::wstring>& values)
    {
        improvementValues[group] = values;
    }
    const std::map<int, std::wstring>& GetScreenEquipment() const { return screenEquipment; }
    const std::map<int, std::wstring>& GetBrokenEquipment() const { return brokenEquipment; }
    uint32_t GetClosingPeriodTicks() const { return closingTimer->mPeriod; }
    virtual void ShowDailySpecial();
    virtual void ShowIntroDialog();
    virtual void UpdateLevelFlow();
    virtual void StartOutro();
    // The play screen's HUD objects (its meters): whether one shows its effect, which
    // the outro waits out, and their reset and release when the outro goes on.
    virtual bool IsHudEffectShowing() const { return false; }
    virtual void ReleaseHudObjects() {}
    virtual void CloseLevel();
    virtual void LoseUnsoldProducts() {}
    virtual void PlayCuckoo();
    virtual void ClosePlace();
    virtual void ShowLevelClosed();
    virtual void StopCustomerFlow();
    // From the scene images "ID_LEVEL_CLOCK_BACK" and "ID_LEVEL_CLOCK_HAND"; false (the
    // clock unchanged) when either is missing.
    virtual bool CreateLevelClock();
    void SetLevelClock(const std::shared_ptr<CustomClock>& clock);
    void QueuePendingCommand(const std::wstring& text) { pendingCommands.push_back(text); }
    void QueueDeferredCommand(const std::wstring& text) { deferredCommands.push_back(text); }
    void QueueClosingCommand(const std::wstring& text) { closingCommands.push_back(text); }
    bool IsDayStarted() const { return dayStarted; }
    bool IsIntroStarted() const { return introStarted; }
    bool IsOutroStarted() const { return outroStarted; }
    virtual bool IsLevelClosed() const { return levelClosed; }
    virtual bool IsPlaceClosed() const { return placeClosing; }
    bool IsPlaceFullyClosed() const { return placeClosed; }
    bool IsRelaxedMode() const { return relaxedMode; }
    void SetRelaxedMode(bool on) { relaxedMode = on; }
    void SetReplay(bool on, const LevelResult& reference);
    // The tutorial gate: while the tutorial mode is on only the event it awaits may happen.
    // One action may bring several awaited events at once (a put that starts the oven);
    // an event let through counts as happened for the gate until its notice arrives.
    virtual bool CheckTutorialEvent(const std::wstring& event) const;
    const std::shared_ptr<CustomClock>& GetLevelClock() const { return levelClock; }
    const Timeline& GetCuckooTimer() const { return cuckooTimer; }

    // Results.
    virtual bool IsGoalReached();
    virtual void ShowResultsDialog();
    virtual bool HandleDialogButton(const std::wstring& button);
    const LevelResult& GetLevelResult() const { return levelResult; }
    bool IsLeaving() const { return leaving; }

    // Commands.
    virtual void RegisterCommands();
    virtual void UnregisterCommands();
    virtual void StoreProgress() {}
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    virtual bool IsDone() const { return done; }
    // The scene description: PreLoad first, then the scene's own reading; both run, and
    // the load holds only when both did.
    bool LoadFromXml(const TiXmlElement* element) override;
    virtual bool PreLoad(const TiXmlElement*) { return true; }
    bool IsGameFaderActive() const;
    // No screen of this game has the extra mode.
    virtual bool IsExtraMode() const { return false; }
    std::vector<std::wstring> parameters;

    // Interior and equipment of the location (ScreenInterior.cpp). False, with
    // GetLastError naming file and element, when the interior's manifest or group does
    // not load or one of its files is malformed: the day does not start then.
    virtual bool LoadInterior();
    void RebuildInterior(bool decorating);
    virtual void AddEquipmentToScene(const std::shared_ptr<Equipment>& equipment);
    // Fresh copies of the player's placed equipment of the day, in spot order.
    virtual std::deque<std::shared_ptr<Equipment>> CloneScreenEquipment();
    // False, with GetLastError naming the file, when the descriptions of the location's
    // equipment folder are missing or malformed.
    virtual bool LoadEquipmentResources(const std::wstring& name);
    virtual bool LoadEquipmentXml();
    virtual void LoadPurchasedItems();
    // The shop screen's day: the equipment folders, the day's stored result taken back,
    // the player's money, and from day 3 on the lists of that day (or the day before
    // when that day has none). False as LoadEquipmentResources.
    virtual bool PrepareShopDay(const std::wstring& name);
    const std::map<int, std::wstring>& GetPossibleEquipment() const { return possibleEquipment; }
    float GetCash() const { return cash; }
    virtual std::map<int, int> ApplyShopUpgrade();
    // The bought shoes level, 1 to 5, from the keys 1001 to 1005 named "shoes".
    int GetShoesLevel() const;
    // The heroine loaded under the character name (the screen's name when that is empty
    // or does not load), on the layout's paths, with her bought shoes and the interior's
    // speed bonus, added to the scene. False, with GetLastError naming her, when neither
    // name loads.
    virtual bool ApplyShoesUpgrade(const std::wstring& characterName);
    void ApplyShoesToHeroine();
    // While set, a heroine whose files are missing is tried without a debug line: the
    // caller loads her again under another name next.
    void SetQuietHeroineMiss(bool quiet) { quietHeroineMiss = quiet; }
    const std::map<std::wstring, std::shared_ptr<InteriorUpgradeInfo>>& GetInteriorItems() const { return interiorItems; }
    const std::map<std::wstring, std::shared_ptr<InteriorImprovement>>& GetInteriorImprovements() const
    {
        return interiorImprovements;
    }
    const std::map<std::wstring, std::vector<ImageObjectDescList>>& GetInteriorImages() const { return interiorImages; }
    const std::map<std::wstring, std::wstring>& GetInteriorIcons() const { return interiorIcons; }
    const InteriorLevels& GetScreenInterior() const { return screenInterior; }
    const InteriorLevels& GetDefaultInterior() const { return defaultInterior; }
    void SetScreenInterior(const InteriorLevels& levels) { screenInterior = levels; }
    const std::map<std::wstring, ObjectPtr>& GetEquipmentObjects() const { return equipmentObjects; }
    const std::map<std::wstring, ObjectPtr>& GetInteriorObjects() const { return interiorObjects; }
    const std::map<std::wstring, std::vector<std::wstring>>& GetImprovementValues() const { return improvementValues; }
    const std::wstring& GetEquipmentFolder() const { return equipmentFolder; }
    const std::wstring& GetDayEquipmentFolder() const { return dayEquipmentFolder; }
    void SetScreenEquipment(const std::map<int, std::wstring>& equipment) { screenEquipment = equipment; }
    void SetBrokenEquipment(const std::map<int, std::wstring>& equipment) { brokenEquipment = equipment; }
    void SetLocationName(const std::wstring& name) { locationName = name; }
    void SetShopScreen(bool on) { shopScreen = on; }

    // Placing the day's stations at the work spots (ScreenPlacement.cpp).
    virtual void PlaceCompulsoryGenerators();
    virtual void BuildPurchasedEquipment();
    // The equipment-building hook at the end of LoadEquipmentXml; the base places the
    // purchased equipment as BuildPurchasedEquipment does.
    virtual void BuildEquipment();
    const std::deque<std::shared_ptr<Equipment>>& GetPlacedEquipment() const { return placedEquipment; }
    // Takes this screen's stations off the equipment manager (ClearScreenContent).
    void ReleasePlacedEquipment();
    const std::deque<std::wstring>& GetDeferredCommands() const { return deferredCommands; }
    // --- tutorials, trophies, high score and presentation commands ------------------
    // The day's scripted tutorial: created, scheduled and started here, fed the game's
    // events by "tutorial_notify", stopped and deleted at its end.
    virtual bool StartTutorialSystem(const std::wstring& configuration);
    virtual void StartTutorial();
    virtual void StopTutorialSystem();
    void ArmTutorialStep();
    bool OnTutorialStepTimeout();
    void RunTutorialStepCommand(const std::wstring& text);
    bool IsEventAllowed(const std::wstring& event) const;
    bool IsTutorialActive() const { return tutorialActive; }
    virtual bool HasTutorial() const { return tutorial != nullptr; }
    Tutorial* GetTutorial() const { return tutorial.get(); }
    const std::wstring& GetLastTutorialEvent() const { return lastTutorialEvent; }
    const Timeline& GetTutorialStartTimer() const { return tutorialStartTimer; }
    const Timeline& GetTutorialStepTimer() const { return tutorialStepTimer; }
    bool HasOwnCursor() const { return ownCursor; }
    IntPoint GetOwnCursorPosition() const { return IntPoint(ownCursorX, ownCursorY); }

    // After a won day: trophy notifications, the day's town-map unlock and, once the
    // story is complete, the high score (entered at most once per screen).
    virtual bool CheckTrophiesEarned();
    // Every location's days played: its last recorded day (one less when that day earned
    // nothing) reaches its number of days.
    virtual bool AreAllLocationsFinished();
    // The customer at a seat, through the current customer manager (false without one).
    bool QuerySeatCustomer(int seat, int value, bool& answered);
    bool CheckSeatCustomer(int seat);
    // The customers' pictures stay loaded across the next resource load.
    virtual void KeepCustomerImages();
    std::vector<std::string>& GetSharedImagesToRelease() { return sharedImagesToRelease; }
    // Takes the heroine off the scene (the bakery and shop screens on deactivation): the
    // scene objects' transforms go back, her shoes effect stops, her animation rewinds,
    // and the character manager stops all her work.
    void DetachHeroine();
    virtual std::map<int32_t, int32_t> EvaluateLevelTrophies();
    virtual void AddHighscore();
    virtual void StoreLevelResult();
    virtual void SetupReplayMode();
    virtual void SelectCurrentLocation();
    bool IsReplayMode() const { return replayMode; }
    bool IsHighscoreDue() const { return highscoreDue; }
    const std::shared_ptr<Sublevel>& GetSublevel() const { return sublevel; }

    // Cursor shapes, hints, images and particle effects: true when the name is one of
    // them and was served.
    virtual bool HandleScreenCommand(const std::wstring& lowerName, const std::wstring& argText);
    void SpawnScreenParticles(const std::wstring& group, int effect, int x, int y, float delay);
    void SpawnScreenParticlesOnPath(const std::wstring& group, int effect, const std::vector<IntPoint>& points,
        float speed);
    Zel::zelParticleManager* GetParticleManager() const { return particleManager.get(); }
    const std::map<std::wstring, std::vector<std::weak_ptr<Zel::zelParticleSystem>>>& GetParticleEffects() const
    {
        return particleEffects;
    }
    // The application's preloaded particle templates by number (null: none).
    static Zel::zelParticleSystem* GetParticleTemplate(int number);
    // The fonts and images the play screens name in code rather than in their data
    // (the floating money's font, the goal logos): the start-up checks them against
    // what its resources loaded.
    static const std::vector<std::string>& NamedFonts();
    static const std::vector<std::string>& NamedImages();
    // The sounds the code of the game plays by name from its start-up sound lists: the
    // day's events, the stations, the heroine, the customers' cues, the meters and the
    // pop-ups (the customers' own sounds come with their group). Checked the same way.
    static const std::vector<std::string>& NamedSounds();
    // The four wave paths along the screen's edges; built once by the loading thread.
    static void BuildEdgeEffectPaths();
    static const std::vector<std::vector<IntPoint>>& GetEdgeEffectPaths();
    const std::shared_ptr<ScreenFader>& GetFader() const { return fader; }

protected:
    // Sounds go to the sound manager while an application runs.
    virtual void PlayScreenSound(const std::string& name);
    virtual void StopScreenSound(const std::string& name);
    // The one-shot guard of commands and buttons: true the first time only.
    bool FirstTime(const std::wstring& lowerName);
    // Queues the switch to `screen` ("load_screen(%s)"), through the cut scene of the
    // current day's `movie` when the day names one; false when `screen` is no name a
    // command can carry.
    bool QueueScreenSwitch(const std::wstring& screen, ScreenWorld::DayMovie movie);
    ScreenWorld* World() const;
    // "tutorial_notify": the event reaches the tutorial, which may move on a step.
    void OnTutorialNotify(const std::wstring& event);
    // The day's tutorial description (the shop's on a shop screen); empty without a day.
    std::wstring DayTutorialConfig() const;
    // Runs after the trophies of a won day; the play screen stores the day there.
    virtual void OnDayEnded() {}
    // The music of the screen ("MUSIC_<NAME>", on a location's first day
    // "MUSIC_<NAME>_FIRST" when it exists), started when the screen is activated.
    void StartScreenMusic();
    // Slides a dialog in from one of its heights above its place.
    void SlideInDialog(const std::wstring& name);

    bool done = false;
    bool dayStarted = false;
    std::unique_ptr<PointsSet> pointsSet;
    std::deque<IntPoint> pathNodes;
    FloydPaths::Matrix pathLinks;
    std::vector<WorkSpot> workSpots;
    std::vector<IntPoint> secondPositions;
    std::map<int, std::wstring> spotDefaults;
    int defaultCharacterSpot = -1;
    std::map<std::wstring, ObjectPtr> sceneImages, backImages, sceneAnimations;
    std::map<std::wstring, std::shared_ptr<ImageObjectTextBox>> textHints;
    ImageObjectDescList backImageDescs, sceneImageDescs;
    std::string replayFolder, layoutFileOverride;
    ImageSource* imageSource = nullptr; // not owned
    // HUD labels, found on first use in the first layer; owned by the scene.
    GUILabel *cashLabel = nullptr, *cashLabel1 = nullptr, *goalLabel = nullptr, *goalLabel1 = nullptr;
    GUILabel *superGoalLabel = nullptr, *superGoalLabel1 = nullptr, *pointsLabel = nullptr, *pointsLabel1 = nullptr;
    GUILabel *servedLabel = nullptr, *servedGoalLabel = nullptr, *servedSuperGoalLabel = nullptr;
    std::wstring cashFormat, goalFormat, superGoalFormat, pointsFormat, servedFormat, servedGoalFormat,
        servedSuperGoalFormat;
    Timeline cashLabelTimer;
    float dailySpecialGoal = 0, dailySpecialSuperGoal = 0;
    SceneObjectList sceneObjects;
    std::shared_ptr<GameFader> gameFader;
    std::unique_ptr<TimerCounter> closingTimer;
    int dayTimeSeconds = 0;
    float startMoney = 0, startPoints = 0;
    float moneyEarned = 0, tipsEarned = 0, moneyLost = 0, closingLosses = 0, cash = 0, dayPoints = 0;
    int customersLost = 0;
    float goal = 0, superGoal = 0;
    LevelResult levelResult, replayReference;
    bool introStarted = false, outroStarted = false, levelClosed = false;
    bool paused = false, updatedOnce = false, leaving = false;
    bool cashDirty = false, pointsDirty = false;
    std::deque<std::pair<ObjectPtr, int>> addQueue;
    std::deque<ImageObject*> removeQueue;
    std::shared_ptr<CustomClock> levelClock;
    bool ownCursor = false;
    int ownCursorX = 0, ownCursorY = 0;
    Image* ownCursorImage = nullptr; // not owned
    int ownCursorNumber = 0;
    std::array<Image*, kCursorCount> cursorImages{}; // not owned
    std::deque<std::wstring> closingCommands, pendingCommands, deferredCommands;
    int flowDelay = 0;
    bool flowMore = false;
    unsigned outroWait = 0;
    // The logos' trails: declared before the logos, which stop them when they go.
    std::array<std::unique_ptr<EffectParticles>, 3> logoParticles;
    std::shared_ptr<CustomEffect> dailySpecialLogo, goalLogo, superGoalLogo;
    bool modalDialogUp = false;
    std::array<Color, 4> cashColors{Color(255, 255, 255, 255), Color(255, 255, 255, 255),
        Color(255, 255, 255, 255), Color(255, 255, 255, 255)};
    bool replayMode = false;
    bool plainScreen = false;
    bool relaxedMode = false;
    ImageObject* lastMoveObject = nullptr; // not owned
    ImageObject* lastDownObject = nullptr;
    ImageObject* lastUpObject = nullptr;
    bool soundsPaused = false;
    Timeline cuckooTimer;
    bool placeClosing = false, placeClosed = false;
    ObjectPtr closedSign;
    std::wstring locationName;
    std::map<std::wstring, int> onceGuards;
    std::map<std::wstring, std::vector<std::wstring>> improvementValues;
    std::map<int, std::wstring> screenEquipment, brokenEquipment;
    std::string lastError;
    // Paths of shared images the next resource load drops from the application's cache.
    std::vector<std::string> sharedImagesToRelease;
    // Interior and equipment of the location.
    std::map<std::wstring, std::shared_ptr<InteriorUpgradeInfo>> interiorItems;
    std::map<std::wstring, std::shared_ptr<InteriorImprovement>> interiorImprovements;
    std::map<std::wstring, std::vector<ImageObjectDescList>> interiorImages;
    std::map<std::wstring, std::wstring> interiorIcons;
    InteriorLevels screenInterior, defaultInterior;
    std::map<std::wstring, ObjectPtr> equipmentObjects, interiorObjects;
    std::wstring equipmentFolder, dayEquipmentFolder;
    std::map<int, std::wstring> possibleEquipment;
    std::deque<std::shared_ptr<Equipment>> placedEquipment;
    bool shopScreen = false;
    bool quietHeroineMiss = false;

    // Tutorials, trophies and presentation.
    std::unique_ptr<Tutorial> tutorial;
    bool tutorialActive = false;
    std::wstring lastTutorialEvent;
    // Events the gate let through whose "tutorial_notify" is still queued, in order;
    // forgotten at the next update.
    mutable std::vector<std::wstring> tutorialEventsLetThrough;
    Timeline tutorialStepTimer, tutorialStartTimer;
    bool highscoreDue = false, highscoreAdded = false;
    std::shared_ptr<Level> location;
    std::shared_ptr<Sublevel> sublevel;
    std::shared_ptr<ScreenFader> fader;
    std::unique_ptr<Zel::zelParticleManager> particleManager;
    std::map<std::wstring, std::vector<std::weak_ptr<Zel::zelParticleSystem>>> particleEffects;
};

} // namespace Brio
