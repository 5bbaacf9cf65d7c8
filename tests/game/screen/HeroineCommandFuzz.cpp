// Fuzz target: any text as commands to the heroine, sent through the command registry as
// stations, customers and screens send theirs ("mira_command(...)", "mira_moveto(...)",
// "icon_state(...)"), then carried out for a few hundred frames in a small bakery of one
// station and one customer. No task may outlive a stop, and no marker goes above the top
// layer.
#include "HeroineDoubles.h"

#include "framework/app/commands/CommandListener.h"
#include "game/equipment/EquipmentManager.h"
#include "platform/system/DebugOutput.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Brio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (platform::SetDebugSink([](const std::string&) {}), true);
    (void)quiet;
    static CharacterManager& manager = GetCharacterManager();
    static FakeWorld world;
    static MoneyScreen screen;
    static bool ready = [] {
        GetEquipmentManager(); // holds the check-marker template
        world.screen = &screen;
        return true;
    }();
    (void)ready;

    manager.StopAll();
    manager.SetWorld(&world);
    world.stations.clear();
    world.customers.clear();
    auto station = std::make_shared<FakeStation>();
    station->freeTray = size % 2 == 0;
    station->generates = size % 3 == 0;
    world.stations[7] = station;
    world.customers[3] = std::make_shared<FakeCustomer>();
    world.dailySpecial = size % 5 == 0;
    world.sounds.clear();
    world.commands.clear();
    world.killed.clear();
    screen.added.clear();
    screen.moneyUps.clear();
    screen.SetRelaxedMode(size % 7 == 0);
    Character& heroine = *manager.GetHeroine();
    heroine.locked = false;
    heroine.TakeFromHands();
    LoadLShape(heroine);
    if (size % 4 == 1)
        heroine.PutInHands(std::make_shared<Product>());
    manager.SetMode(size % 11 == 0 ? CharacterManager::ManagerMode::Icon : CharacterManager::ManagerMode::Off);

    std::wstring text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<wchar_t>(data[i]));
    GetCommandListener().ExecuteCommands(text);
    for (int frame = 0; frame < 400 && !manager.GetTasks().empty(); ++frame) {
        heroine.Update();
        manager.Update();
    }
    for (const auto& [object, layer] : screen.added)
        if (!object || layer > 256)
            std::abort();
    manager.StopAll();
    if (!manager.GetTasks().empty())
        std::abort();
    manager.SetWorld(nullptr);
    return 0;
}
