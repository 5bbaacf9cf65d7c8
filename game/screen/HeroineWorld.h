#pragma once
// The stations, customers, sounds and command queue as the heroine's task runner sees
// them. The game's implementation (GetGameHeroineWorld) forwards to the equipment
// manager, the walking-mode customer manager, the sound manager, the command registry
// and the active screen; tests hand the character manager their own.

#include "framework/graphics/Point.h"

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class Product;
class Screen;

class HeroineStation
{
public:
    virtual ~HeroineStation() = default;
    // The station's group, lower-cased ("oven", "froster", "trash", "phone", ...).
    virtual std::wstring GetName() = 0;
    virtual IntPoint GetCenter() = 0;
    // The way-points next to the station (its work spot's "nearest" list).
    virtual std::vector<int> GetNearestPoints() = 0;
    virtual bool HasFreeProductTray() = 0;
    virtual bool HasProduct() = 0;
    virtual bool TrayHasProduct(int tray) = 0;
    virtual bool CanGiveProduct(int tray) = 0;
    virtual std::shared_ptr<Product> TakeProduct(int tray) = 0;
    virtual bool AcceptProduct(const std::shared_ptr<Product>& product, int tray) = 0;
    // Starts the station's work; true when it began.
    virtual bool MakeProduct(const std::wstring& name) = 0;
    // A ringing phone is answered; false when it does not ring.
    virtual bool AnswerPhone() = 0;
    // A food generator's fresh copy of its food; null for every other station.
    virtual std::shared_ptr<Product> GenerateFood() { return nullptr; }
};

class HeroineCustomer
{
public:
    virtual ~HeroineCustomer() = default;
    virtual IntPoint GetCenter() = 0;
    // The way-points next to the customer's seat.
    virtual std::vector<int> GetNearestPoints() = 0;
    // The customer takes the product; false when refused.
    virtual bool Treat(const std::shared_ptr<Product>& product) = 0;
    virtual bool GiveMenu() = 0;
    // Money and tips the customer pays (the customer leaves with it).
    virtual void GetPayment(float& money, float& tips) = 0;
};

class HeroineWorld
{
public:
    virtual ~HeroineWorld() = default;
    // Null when no placed station has the unique id.
    virtual std::shared_ptr<HeroineStation> FindStation(int uniqueId) = 0;
    virtual bool HasCustomerManager() = 0;
    // Null when the walking-mode customer manager has no customer of that id.
    virtual std::shared_ptr<HeroineCustomer> FindCustomer(int id) = 0;
    virtual void KillCustomer(int id) = 0;
    // noPause: keeps playing while the game's sounds are paused; flag as the sound
    // manager takes it.
    virtual void PlaySound(const std::string& name, bool noPause, bool flag) = 0;
    // Runs in the command registry's next per-frame update.
    virtual void QueueCommand(const std::wstring& text) = 0;
    // Null while no screen is on show.
    virtual Screen* GetActiveScreen() = 0;
    virtual bool HasDailySpecial() = 0;
    virtual float GetDailySpecialOrderPrice() = 0;
};

// The game's world; lives for the program.
HeroineWorld& GetGameHeroineWorld();

// The halves of the game's world on the customers' side, kept in a file of their own
// because the customers' and the layout's work-spot records share a name.
bool HasGameCustomerManager();
std::shared_ptr<HeroineCustomer> FindGameCustomer(int id);
void KillGameCustomer(int id);
// The "nearest" way-points of the active screen's work spot with that index.
std::vector<int> ActiveScreenSpotNearest(int spotIndex);

} // namespace Brio
