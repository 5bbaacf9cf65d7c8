#pragma once
// A place on a station where food lies: at most one food with the foods added on top
// of it. It decides which foods it takes (kind, allowed and refused types, a waiting
// customer's order, a recipe), lays them on its rectangle or at fixed points, cooks
// them over the station's work time with the working and done sounds, reports goal
// actions and tutorial events, and hands its food to the customers or back.
// Depends on Tray, game/food, the station and the customers through EquipmentHost.h.

#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Point.h"
#include "game/equipment/parts/Tray.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace Brio {

class Food;
class ImageObject;
class EquipmentCustomer;
using FoodPtr = std::shared_ptr<Food>;

class FoodTray : public Tray
{
public:
    enum Mode { MODE_FOOD = 0, MODE_DRINK = 1, MODE_ANY = 2 };
    enum Collecting { COLLECT_NORMAL = 0, COLLECT_ONLY = 1, COLLECT_NOT = 2 };

    struct AllowedFood
    {
        std::wstring type;
        bool cooked = false;
        bool operator<(const AllowedFood& o) const { return type != o.type ? type < o.type : cooked < o.cooked; }
        bool operator==(const AllowedFood& o) const { return type == o.type && cooked == o.cooked; }
    };
    struct AutoPoint
    {
        IntPoint position;
        std::shared_ptr<Image> image;
    };
    struct Exchange
    {
        std::wstring target;
        IntPoint offset;
    };

    explicit FoodTray(Equipment* owner);
    FoodTray(const FoodTray& other);
    ~FoodTray() override;

    void AssignFrom(const Tray& other) override;
    bool LoadFromXml(const TiXmlNode* node) override;
    void Update() override;
    void Draw(Graphics* g) override;

    // Description.
    bool LoadRecipeCorrection(const TiXmlElement* element);
    bool LoadAutoCorrectionPoints(const TiXmlElement* element);
    bool LoadAdditionalCorrections(const TiXmlElement* element);
    bool LoadFoodExchangeMap(const TiXmlElement* element);
    void AddAllowedFood(const std::wstring& type, bool cooked);
    void AddDeniedFood(const std::wstring& type);
    void ClearAllowedFoods() { mAllowedFoods.clear(); }
    void ClearDeniedFoods() { mDeniedFoods.clear(); }
    // The manager's mistake animation, when it has one; the tray copies it the first
    // time it shows it.
    void LoadMistakeAnimation();

    // Acceptance.
    bool CanAcceptFood(const FoodPtr& food);
    bool CanAcceptFoodType(const FoodPtr& food);
    bool IsFoodAllowed(const FoodPtr& food) { return CanAcceptFoodType(food); }
    bool IsFoodTypeAllowed(const std::wstring& type, bool cooked);
    std::pair<bool, bool> CheckCustomerOrder(const std::wstring& type, bool cooked);
    bool MatchesAllowedMode(const FoodPtr& food);
    bool IsOpenForCustomer();
    bool IsReservedForCustomer();
    bool CanServeCustomers();
    bool IsBlockedByCustomers();

    // Putting, cooking, giving.
    bool PutFood(FoodPtr& food, bool& taken);
    bool GiveToWaitingCustomer(FoodPtr& food, bool& taken);
    void OfferFoodToCustomers(bool quiet);
    bool StartCooking();
    bool StartCookingFood(const FoodPtr& food);
    // Hands the food to a customer of the station; without one that takes it the
    // food stays and the answer is false.
    bool GiveFood();
    bool GiveFoodAt(int, int, int) { return GiveFood(); }
    FoodPtr TakeFood();
    void ClearFood();
    void ShowWrongFood();
    void ReportFoodAdded(const FoodPtr& food);
    void Refresh() {}

    // Recipes.
    void SetRecipe(const FoodPtr& food);
    void ClearRecipe();
    const FoodPtr& GetRecipe() const { return mRecipe; }
    int GetRecipeState();

    // Positions and exchange.
    bool PlaceFood(FoodPtr& food, bool withOven);
    bool ApplyAutoCorrection(FoodPtr& food);
    bool ApplyOvenDrawOffsets(FoodPtr& food);
    bool ExchangeFood(FoodPtr& food);
    bool FindExchange(const std::wstring& type, Exchange& out) const;
    void AddExchange(const std::wstring& type, const Exchange& entry) { mExchangeMap[type] = entry; }
    void ClearExchangeMap() { mExchangeMap.clear(); }
    void ApplyRecipeItem(FoodPtr& food);
    void DrawFood(Graphics* g);
    void DrawAutoPoints(Graphics* g);
    bool MouseMove(int x, int y);

    // Accessors.
    bool HasFood() const { return mFood != nullptr; }
    FoodPtr GetFood() const { return mFood; }
    FoodPtr& GetFoodRef() { return mFood; }
    Equipment* GetOwner() const { return mOwner; }
    Equipment* GetEquipment() const { return mOwner; }
    bool IsLocked() const { return mLocked; }
    void SetNoFoodBuildings(bool on) { mNoFoodBuildings = on; }
    bool IsNoFoodBuildings() const { return mNoFoodBuildings; }
    void SetMode(int mode) { mMode = mode; }
    int GetMode() const { return mMode; }
    bool IsFoodCooking() const;
    bool IsUnderEquipment() const { return mUnderEquipment; }
    const std::weak_ptr<Image>& GetTrayImage() const { return mTrayImage; }
    void SetCollectingMode(int mode) { mCollectingMode = mode; }
    int GetCollectingMode() const { return mCollectingMode; }
    const std::vector<AutoPoint>& GetAutoPoints() const { return mAutoPoints; }
    const std::vector<Color>& GetPointColors() const { return mPointColors; }
    void ClearPointColors() { mPointColors.clear(); }
    const IntPoint& GetCookingOffset() const { return mCookingOffset; }
    const std::map<std::wstring, Exchange>& GetExchangeMap() const { return mExchangeMap; }
    const std::vector<AllowedFood>& GetAllowedFoods() const { return mAllowedFoods; }
    const std::vector<std::wstring>& GetDeniedFoods() const { return mDeniedFoods; }
    const std::shared_ptr<ImageObject>& GetMistakeAnimation() const { return mMistakeAnimation; }
    IntPoint GetMistakePosition() const { return IntPoint(mMistakeX, mMistakeY); }
    const IntPoint& GetRecipeCorrection() const { return mRecipeCorrection; }
    const std::map<std::wstring, IntPoint>& GetAdditionalCorrections() const { return mAdditionalCorrections; }

private:
    // The customer when the owner serves exactly one place; null otherwise.
    std::shared_ptr<EquipmentCustomer> GetTrayCustomer() const;
    const std::vector<int>& CustomerIndexes() const;
    std::wstring OwnerName() const;
    void StopWorkingLoop();

    FoodPtr mFood;
    FoodPtr mRecipe;
    std::vector<AllowedFood> mAllowedFoods;
    std::vector<std::wstring> mDeniedFoods;
    bool mNoFoodBuildings = false;
    bool mLocked = false;
    int mMode = MODE_ANY;
    std::shared_ptr<ImageObject> mMistakeAnimation;
    bool mOwnsMistakeAnimation = false;
    int mMistakeX = 0;
    int mMistakeY = 0;
    bool mUnderEquipment = false;
    std::weak_ptr<Image> mTrayImage;
    int mCollectingMode = COLLECT_NORMAL;
    std::vector<AutoPoint> mAutoPoints;
    std::vector<Color> mPointColors;
    IntPoint mCookingOffset;
    IntPoint mRecipeCorrection;
    std::map<std::wstring, Exchange> mExchangeMap;
    std::map<std::wstring, IntPoint> mAdditionalCorrections;
};

} // namespace Brio
