#pragma once
// The base of every screen of the game and the home of a bakery day: the layered
// scene object list with its deferred add and remove queues, the layout's work spots
// and way-point graph, pause and cursor rules, the day's money and goals, the day
// flow from the intro to the results and the screen's script commands. Built on
// AScene; reaches the customers, the current day and the player through ScreenWorld.

#include "framework/app/Timeline.h"
#include "framework/graphics/Color.h"
#include "game/equipment/EquipmentHost.h"
#include "game/objects/ImageObjectDesc.h"
#include "game/objects/SceneObjectList.h"
#include "game/objects/TimerCounter.h"
#include "game/screen/FloydPaths.h"
#include "game/screen/LevelResult.h"
#include "libCore/scenes/AScene.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class CustomClock;
class CustomEffect;
class GameFader;
class Image;
class ImageObject;
class ImageObjectTextBox;
class ImageSource;
class ScreenWorld;
class GUILabel;
class WidgetManager;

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
    void SetTutorialRunning(bool on) { tutorialRunning = on; }
    bool IsTutorialRunning() const { return tutorialRunning; }
    // The tutorial gate: while a tutorial runs only the event it awaits may happen.
    void SetAwaitedTutorialEvent(const std::wstring& event) { awaitedTutorialEvent = event; }
    bool CheckTutorialEvent(const std::wstring& event) const { return !tutorialRunning || event == awaitedTutorialEvent; }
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
    std::vector<std::wstring> parameters;

protected:
    // Sounds go to the sound manager while an application runs.
    virtual void PlayScreenSound(const std::string& name);
    virtual void StopScreenSound(const std::string& name);
    // The one-shot guard of commands and buttons: true the first time only.
    bool FirstTime(const std::wstring& lowerName);
    bool TutorialRunning() const { return tutorialRunning; }
    ScreenWorld* World() const;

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
    bool tutorialRunning = false;
    std::wstring awaitedTutorialEvent;
    bool ownCursor = false;
    int ownCursorX = 0, ownCursorY = 0;
    Image* ownCursorImage = nullptr; // not owned
    int ownCursorNumber = 0;
    std::array<Image*, kCursorCount> cursorImages{}; // not owned
    std::deque<std::wstring> closingCommands, pendingCommands, deferredCommands;
    int flowDelay = 0;
    bool flowMore = false;
    unsigned outroWait = 0;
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
};

} // namespace Brio
