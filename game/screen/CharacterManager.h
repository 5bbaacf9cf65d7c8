#pragma once
// The heroine's task runner: turns "mira_command", "mira_moveto" and "icon_state"
// texts into tasks, applies money requests at once to the active screen's counters,
// keeps the first-in first-out queue of walks with a check marker over each target,
// walks the heroine to the front task's station, customer or point and performs it
// on arrival. Also the tutorial gate the stations, customers and heroine ask before
// a game event. Stations, customers and sounds are reached through HeroineWorld.

#include "framework/app/commands/CommandHandler.h"
#include "framework/graphics/Point.h"
#include "game/screen/SpecialDecorations.h"
#include "game/screen/TMMessage.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class Character;
class Equipment;
class HeroineStation;
class HeroineWorld;
class IconCharacter;
class Product;
class Screen;

class CharacterManager : public CommandHandler
{
public:
    enum class ManagerMode : int32_t { Off = 0, Walking = 1, Icon = 2 };

    CharacterManager();
    ~CharacterManager() override;
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

    void OnCommand(const std::wstring& name, const std::wstring& args) override;
    void OnSplitCommand(const std::wstring& name, const std::wstring_view* args, size_t count) override;

    // Money requests act at once; a task with no target is refused (it would hold up
    // the queue behind it for good).
    void PostTask(const TMMessagePtr& task);
    void Update();
    void SetArrived() { arrived = true; }
    bool LoadMainCharacter(const std::wstring& name, bool quietWhenMissing = false);
    void StopAll();
    void Reset();
    bool CheckTutorialEvent(const std::wstring& event);
    // The same for a given screen (null: no screen on show).
    bool CheckTutorialEventOn(Screen* screen, const std::wstring& event);

    // What the stations ask of the heroine's hands.
    std::shared_ptr<Product> GetHeldItem() const;
    std::shared_ptr<Product> TakeHeldItem();

    const std::shared_ptr<Character>& GetHeroine() const { return heroine; }
    // The special decorations and the day's list of offered ones.
    SpecialDecorations& GetSpecialDecorations() { return specialDecorations; }
    // The day's list from the templates offered on the level manager's current day.
    void CollectDayDecorations();
    const std::shared_ptr<IconCharacter>& GetIcon() const { return icon; }
    ManagerMode GetMode() const { return mode; }
    void SetMode(ManagerMode m) { mode = m; }
    const std::deque<TMMessagePtr>& GetTasks() const { return tasks; }
    bool IsWalking() const { return walking; }
    // The unique id of the first froster used during a tutorial; -1 when none.
    int GetTutorialStation() const { return tutorialStation; }

    // Null restores the game's world.
    void SetWorld(HeroineWorld* world);
    HeroineWorld& World();

private:
    // One of the manager's commands with its arguments split; `text` is the argument
    // text as sent, for messages (null: made from the arguments).
    void RunCommand(const std::wstring& name, const std::wstring_view* args, size_t count, const std::wstring* text);
    void ApplyMoneyTask(const TMMessage& task);
    void WalkToCustomer();
    void WalkToEquipment();
    void WalkToPoint();
    // Walk to the best of the candidates, else the way-point nearest `at`; arrival at
    // once when she stands on one already. False when nothing can start.
    bool WalkToward(const IntPoint& at, const std::vector<int>& candidates);
    void DoEquipmentTask(const TMMessage& task);
    void DoCustomerTask(const TMMessage& task);
    bool TakeFromStation(HeroineStation& station, int tray, const std::wstring& event, bool gate = true);
    bool PutOnStation(HeroineStation& station, int tray, const std::string& sound);
    void StationSound(const std::string& sound);
    bool IsTutorialMode();

    bool arrived = false;
    std::deque<TMMessagePtr> tasks;
    bool walking = false;
    std::shared_ptr<Character> heroine;
    std::shared_ptr<IconCharacter> icon;
    ManagerMode mode = ManagerMode::Off;
    int tutorialStation = -1;
    HeroineWorld* world = nullptr; // not owned
    SpecialDecorations specialDecorations;
};

CharacterManager& GetCharacterManager();

} // namespace Brio
