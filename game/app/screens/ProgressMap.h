#pragma once
// The town map "ProgressMap": the level manager's locations, locked or open as the
// current player's progress says, and the days of the chosen location: the days won,
// the next day (a click loads that day's screen, named after the location) and the
// days still locked. Its load arguments "ProgressMap,<screen>[,Continue,<shop>]" choose
// the location of <screen> and, after a won day, offer the way on through the shop
// ("load_shop_screen"). A location or day the data lacks is shown locked, with a debug
// line. Built on Screen; its pictures and controls are data
// (Screens/ProgressMap/ProgressMap.xml).

#include "game/app/ScreenFactory.h"
#include "game/screen/Screen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brio {

class GUIButton;
class GUIImage;
class GUILabel;

class ProgressMap : public Screen, public ScreenDummy<ProgressMap>
{
public:
    static constexpr int kDaySlots = 5; // "day_1" to "day_5" where the scene has them

    enum class DayState { Hidden, Won, Next, Locked };

    struct LocationView
    {
        int32_t id = -1;
        std::wstring name;
        int32_t dayCount = 0;
        bool open = false;
        bool finished = false;
        int32_t nextDay = -1; // -1: no day to play
    };

    ProgressMap();

    void Activate(WidgetManager* manager) override;
    void Update() override;
    void RegisterCommands() override;
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // The locations in id order as the current player's progress shows them.
    static std::vector<LocationView> BuildLocations();

    const std::vector<LocationView>& GetLocations() const { return locations; }
    // The location whose days are shown; null when none is open.
    const LocationView* GetChosen() const;
    DayState GetDayState(int day) const;
    bool IsContinuing() const { return continuing; }

private:
    void ChooseFromArguments();
    void ChooseLocation(const std::wstring& name);
    void PlayDay(int day);
    void Continue();
    void AnnounceTrophies();
    void Refresh();
    GUIButton* Button(const std::wstring& name) const;
    GUILabel* Label(const std::wstring& name) const;
    GUIImage* Picture(const std::wstring& name) const;

    std::vector<LocationView> locations;
    int chosen = -1; // index into locations
    bool continuing = false;
};

} // namespace Brio
