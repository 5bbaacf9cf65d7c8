#pragma once
// The trophy room ("TrophyRoom"): every trophy of the catalogue on its shelf, earned
// ones with their picture, unearned ones with their dimmed picture, each with its name
// and what it is awarded for; trophies earned since the last visit are marked new and
// count as seen once the room is shown. Its button leads back to the main menu.
//
// The display reads the catalogue file itself for the room's attributes ("image",
// "image_off", the "TextHint" child); the trophy manager holds the catalogue's ids and
// the player manager what the player owns.

#include "game/app/ScreenFactory.h"
#include "game/screen/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class TrophyRoomScreen : public Screen, public ScreenDummy<TrophyRoomScreen>
{
public:
    static constexpr int kShelfCount = 6;
    enum class State { Unearned, Earned, New };

    struct Shelf
    {
        int32_t id = 0;
        State state = State::Unearned;
        std::wstring name, description;
        std::shared_ptr<ImageObject> picture;
    };

    TrophyRoomScreen();

    void InitScreen() override;
    void Activate(WidgetManager* manager) override;
    // The screen's fade steps here, as on every screen the factory makes.
    void Update() override;

    const std::vector<Shelf>& GetShelves() const { return shelves; }
    const std::vector<std::wstring>& GetMessages() const { return messages; }
    static const wchar_t* StateText(State state);

private:
    void ShowShelves();
    void Note(const std::wstring& text);

    std::vector<Shelf> shelves;
    std::vector<std::wstring> messages;
    std::vector<int32_t> seenNow; // the new trophies, seen once the room is shown
};

} // namespace Brio
