#pragma once
// Stations, customers and a screen for the heroine's tests: they hold products by tray,
// answer from their fields and record sounds, commands, money texts and markers.
#include "game/food/Product.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/Character.h"
#include "game/screen/HeroineWorld.h"
#include "game/screen/Screen.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

struct FakeStation : HeroineStation
{
    std::wstring name = L"oven";
    IntPoint center{200, 200};
    std::vector<int> nearest{2};
    bool freeTray = true;
    bool accepts = true;
    bool makes = true;
    std::map<int, std::shared_ptr<Product>> trays;
    std::vector<std::wstring> made;
    int phoneAnswers = 0;

    std::wstring GetName() override { return name; }
    IntPoint GetCenter() override { return center; }
    std::vector<int> GetNearestPoints() override { return nearest; }
    bool HasFreeProductTray() override { return freeTray; }
    bool HasProduct() override
    {
        for (auto& [id, p] : trays)
            if (p)
                return true;
        return false;
    }
    bool TrayHasProduct(int tray) override { return trays.count(tray) && trays[tray]; }
    bool CanGiveProduct(int tray) override { return TrayHasProduct(tray); }
    std::shared_ptr<Product> TakeProduct(int tray) override
    {
        auto p = trays[tray];
        trays[tray].reset();
        return p;
    }
    bool AcceptProduct(const std::shared_ptr<Product>& product, int tray) override
    {
        if (!accepts || TrayHasProduct(tray))
            return false;
        trays[tray] = product;
        return true;
    }
    // A generator when set: each call hands out a fresh product.
    bool generates = false;
    std::shared_ptr<Product> GenerateFood() override { return generates ? std::make_shared<Product>() : nullptr; }
    bool MakeProduct(const std::wstring& what) override
    {
        made.push_back(what);
        return makes;
    }
    bool AnswerPhone() override { return ++phoneAnswers > 0; }
};

struct FakeCustomer : HeroineCustomer
{
    IntPoint center{100, 300};
    std::vector<int> nearest{0};
    bool treats = true, menus = true;
    float money = 0, tips = 0;
    std::vector<std::shared_ptr<Product>> got;
    IntPoint GetCenter() override { return center; }
    std::vector<int> GetNearestPoints() override { return nearest; }
    bool Treat(const std::shared_ptr<Product>& product) override
    {
        if (treats)
            got.push_back(product);
        return treats;
    }
    bool GiveMenu() override { return menus; }
    void GetPayment(float& m, float& t) override
    {
        m = money;
        t = tips;
    }
};

struct MoneyScreen : Screen
{
    MoneyScreen() : Screen(L"HeroineTest") {}
    void ShowMoneyUp(float x, float y, const std::wstring& text, int layer, bool) override
    {
        moneyUps.push_back({x, y, text, layer});
    }
    void QueueAddObject(const ObjectPtr& object, int layer) override { added.push_back({object, layer}); }
    // The tutorial gate without a tutorial script: on, only the awaited event passes.
    void SetTutorialRunning(bool on) { tutorialActive = on; }
    void SetAwaitedTutorialEvent(const std::wstring& event) { awaited = event; }
    bool CheckTutorialEvent(const std::wstring& event) const override { return !tutorialActive || event == awaited; }
    std::wstring awaited;
    struct MoneyUp
    {
        float x, y;
        std::wstring text;
        int layer;
    };
    std::vector<MoneyUp> moneyUps;
    std::vector<std::pair<ObjectPtr, int>> added;
    void SetClosedForTest(bool level, bool place)
    {
        levelClosed = level;
        placeClosing = place;
    }
};

struct FakeWorld : HeroineWorld
{
    std::map<int, std::shared_ptr<FakeStation>> stations;
    std::map<int, std::shared_ptr<FakeCustomer>> customers;
    std::vector<std::string> sounds;
    std::vector<std::wstring> commands;
    std::vector<int> killed;
    Screen* screen = nullptr;
    bool dailySpecial = false;
    float dailyPrice = 0;

    std::shared_ptr<HeroineStation> FindStation(int id) override
    {
        auto it = stations.find(id);
        return it == stations.end() ? nullptr : it->second;
    }
    bool HasCustomerManager() override { return true; }
    std::shared_ptr<HeroineCustomer> FindCustomer(int id) override
    {
        auto it = customers.find(id);
        return it == customers.end() ? nullptr : it->second;
    }
    void KillCustomer(int id) override { killed.push_back(id); }
    void PlaySound(const std::string& name, bool, bool) override { sounds.push_back(name); }
    void QueueCommand(const std::wstring& text) override { commands.push_back(text); }
    Screen* GetActiveScreen() override { return screen; }
    bool HasDailySpecial() override { return dailySpecial; }
    float GetDailySpecialOrderPrice() override { return dailyPrice; }
};

// Three way-points in an L: 0 (100,100) - 1 (200,100) - 2 (200,200).
inline void LoadLShape(Character& heroine)
{
    std::deque<IntPoint> points{IntPoint(100, 100), IntPoint(200, 100), IntPoint(200, 200)};
    FloydPaths::Matrix links{{0, 1, 0}, {1, 0, 1}, {0, 1, 0}};
    heroine.defaultPoint = 0;
    heroine.Load(points, links);
}

} // namespace Brio
