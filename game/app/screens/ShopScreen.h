#pragma once
// The shop between two days ("Shop"): the bakery of the location dressed with the
// interior the player owns, and a panel of what the coming day may buy: the next
// upgrade of each placed station, the stations the day allows on a free work spot, the
// next level of each interior item and of the heroine's shoes, each with its picture
// and price. A purchase is booked in the player's record of the day at once (money,
// lists, shop expenses), so the day's play screen places what was bought and nothing
// bought is lost however the shop is left; "shop_continue" books once more and goes on
// to the day.
//
// Depends on the screen base (interior, equipment folders, the shop's day), the
// equipment, level, player and trophy managers and the heroine.

#include "game/app/ScreenFactory.h"
#include "game/screen/Screen.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

// The screen's backdrop pictures put on the scene: a front-end screen has no day that
// would place them. (Scene pictures marked for the scene are put there by the loader.)
void ShowBackImages(Screen& screen, const ImageObjectDescList& backDescs,
    const std::map<std::wstring, Screen::ObjectPtr>& back);

class ShopScreen : public Screen, public ScreenDummy<ShopScreen>
{
public:
    static constexpr int kRowCount = 5;
    static constexpr int kShoesKey = 1000; // + level: the bought shoes

    struct Offer
    {
        enum class Kind { Station, Interior, Shoes };
        Kind kind = Kind::Station;
        std::wstring name;     // what is bought: an equipment, interior item or shoes description
        std::wstring replaces; // the station or interior item it takes the place of; empty for a new one
        int key = -1;          // the work spot, or the shoes key of the level bought
        int price = 0;
        std::wstring caption;
        std::shared_ptr<ImageObject> picture;
    };

    ShopScreen();

    // The location and day of the level manager, the shop's day taken back, the lists,
    // the interior, the heroine and the offers.
    void InitScreen() override;
    void Activate(WidgetManager* manager) override;
    // The screen's fade steps here, as on every screen the factory makes.
    void Update() override;
    void Deactivate() override;
    void RegisterCommands() override;
    void OnCommand(const std::wstring& name, const std::wstring& args) override;
    // The shop shows pictures of the stations, not the stations themselves.
    void BuildEquipment() override {}

    // False, with a message, for an offer that is not there or costs more than the cash.
    bool Buy(size_t index);
    // The offer that upgrades the interior item (from a click on the item in the room).
    bool BuyInteriorUpgrade(const std::wstring& item);
    // Money, lists and shop expenses into the player's record of the day; after each
    // purchase and when the shop is left.
    void StoreProgress() override;

    const std::vector<Offer>& GetOffers() const { return offers; }
    float GetSpent() const { return spent; }
    const std::vector<std::wstring>& GetMessages() const { return messages; }
    const std::wstring& GetPlayScreen() const { return playScreen; }
    bool AreShoesBroken() const;

private:
    void BuildOffers();
    void ShowOffers();
    void ShowMoney();
    void ShowShoesState();
    // The first-time popup of the first kind of offer on show that this player has not
    // been told about yet: one a visit, so that two never cover each other.
    void AskFirstTimePopup();
    void EnableInteriorClicks();
    void LoadHeroine();
    void ApplyStationTrophies();
    // Kept in the messages and shown on the screen's message line.
    void Note(const std::wstring& text);
    void ShowMessage(const std::wstring& text);
    std::shared_ptr<ImageObject> MakePicture(const std::wstring& imageId, const std::wstring& file);

    std::vector<Offer> offers;
    std::vector<std::wstring> messages;
    float spent = 0, received = 0;
    int day = 0;
    std::wstring playScreen;
};

} // namespace Brio
