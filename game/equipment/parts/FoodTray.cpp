#include "game/equipment/parts/FoodTray.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodAnimation.h"
#include "game/food/FoodManager.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

EquipmentHost* Host() { return GetEquipmentHost(); }

bool HasCustomerManager() { return Host() && Host()->HasCustomerManager(); }

// The food's chain from its first food: its length, 0 for none.
int ChainLength(const FoodPtr& food) { return food ? food->GetChainLength() : 0; }

bool HasPizzaShopType(const Food& food)
{
    FoodPtr holder = food.GetHolder();
    return holder ? holder->HasShopType() : food.HasShopType();
}

// The tray's food is the first of its chain; the index of `food` in it, -1 when absent.
int IndexInChain(const FoodPtr& first, const Food* food)
{
    int index = 0;
    for (const Food* f = first.get(); f; f = f->GetNextLink().get(), ++index)
        if (f == food)
            return index;
    return -1;
}

void CutLastFood(FoodPtr& food)
{
    if (!food)
        return;
    if (!food->HasNext()) {
        food.reset();
        return;
    }
    FoodPtr last = GetLastOfChain(food);
    if (FoodPtr before = last->GetPrevLink())
        before->ClearNextLink();
    last->ClearPrevLink();
}

void RemoveNextFood(const FoodPtr& food)
{
    if (!food || !food->HasNext())
        return;
    food->GetNextLink()->ClearPrevLink();
    food->ClearNextLink();
}

} // namespace

FoodTray::FoodTray(Equipment* owner) : Tray(owner) {}

FoodTray::FoodTray(const FoodTray& other) : Tray(0) { AssignFrom(other); }

FoodTray::~FoodTray() = default;

void FoodTray::AssignFrom(const Tray& base)
{
    if (this == &base)
        return;
    Tray::AssignFrom(base);
    const auto* other = dynamic_cast<const FoodTray*>(&base);
    if (!other)
        return;
    if (other->mFood)
        mFood = CloneFood(other->mFood);
    else
        ClearFood();
    mAllowedFoods = other->mAllowedFoods;
    mDeniedFoods = other->mDeniedFoods;
    mLocked = other->mLocked;
    mNoFoodBuildings = other->mNoFoodBuildings;
    mMode = other->mMode;
    mMistakeX = other->mMistakeX;
    mMistakeY = other->mMistakeY;
    mUnderEquipment = other->mUnderEquipment;
    mTrayImage = other->mTrayImage;
    mCollectingMode = other->mCollectingMode;
    mAutoPoints = other->mAutoPoints;
    mPointColors = other->mPointColors;
    mCookingOffset = other->mCookingOffset;
    mRecipeCorrection = other->mRecipeCorrection;
    mExchangeMap = other->mExchangeMap;
    mAdditionalCorrections = other->mAdditionalCorrections;
    // Shared until it is first shown, when the tray makes its own copy to move.
    mMistakeAnimation = other->mMistakeAnimation;
    mOwnsMistakeAnimation = false;
}

// ---- description ----

bool FoodTray::LoadFromXml(const TiXmlNode* node)
{
    if (!Tray::LoadFromXml(node))
        return false;
    const TiXmlElement* element = node->ToElement();
    mUnderEquipment = ReadXmlBool(element, L"itUnderEquipment", false);
    mMode = ReadXmlBool(element, L"itDrink", false) ? MODE_DRINK : MODE_FOOD;
    // Only element children name food types: comments and stray text are no types.
    for (const TiXmlElement* list = element->FirstChildElement("AllowedFood"); list;
         list = list->NextSiblingElement("AllowedFood"))
        for (const TiXmlElement* type = list->FirstChildElement(); type; type = type->NextSiblingElement())
            AddAllowedFood(StringToWString(type->ValueStr()), ReadXmlBool(type, L"cooked", false));
    for (const TiXmlElement* list = element->FirstChildElement("DeniedFood"); list;
         list = list->NextSiblingElement("DeniedFood"))
        for (const TiXmlElement* type = list->FirstChildElement(); type; type = type->NextSiblingElement())
            AddDeniedFood(StringToWString(type->ValueStr()));
    if (const TiXmlElement* offset = element->FirstChildElement("CookingOffset"))
        ReadXmlXY(offset, mCookingOffset);
    if (element->FirstChildElement("NoFoodBuildings"))
        SetNoFoodBuildings(true);
    int collecting = COLLECT_NORMAL;
    if (element->FirstChildElement("OnlyCollecting"))
        collecting = COLLECT_ONLY;
    else if (element->FirstChildElement("NotCollecting"))
        collecting = COLLECT_NOT;
    SetCollectingMode(collecting);
    if (const TiXmlElement* mistake = element->FirstChildElement("MistakePosition")) {
        ReadXmlInt(mistake, L"x", mMistakeX);
        ReadXmlInt(mistake, L"y", mMistakeY);
    }
    AnimationConfig trayImage;
    if (ReadEquipmentAnimation(element->FirstChildElement("TrayImage"), trayImage))
        mTrayImage = trayImage.image;
    else
        mTrayImage.reset();
    LoadRecipeCorrection(element);
    LoadAutoCorrectionPoints(element);
    LoadFoodExchangeMap(element);
    LoadAdditionalCorrections(element);
    return true;
}

bool FoodTray::LoadRecipeCorrection(const TiXmlElement* element)
{
    const TiXmlElement* child = element ? element->FirstChildElement("RecipeCorrection") : nullptr;
    if (!child)
        return false;
    ReadXmlXY(child, mRecipeCorrection);
    return true;
}

bool FoodTray::LoadAutoCorrectionPoints(const TiXmlElement* element)
{
    mAutoPoints.clear();
    const TiXmlElement* points = element ? element->FirstChildElement("AutoCorrectionPoints") : nullptr;
    if (!points)
        return false;
    for (const TiXmlElement* p = points->FirstChildElement("Point"); p; p = p->NextSiblingElement("Point")) {
        AutoPoint point;
        ReadXmlXY(p, point.position);
        std::wstring id;
        ReadXmlWString(p, L"image", id);
        if (!id.empty()) {
            point.image = GetEquipmentImages().GetImageResource(id);
            if (!point.image)
                NoteEquipmentIssue(p, L"unknown image id \"" + id + L"\"");
        }
        mAutoPoints.push_back(point);
    }
    return true;
}

bool FoodTray::LoadFoodExchangeMap(const TiXmlElement* element)
{
    const TiXmlElement* map = element ? element->FirstChildElement("FoodExchangeMap") : nullptr;
    if (!map)
        return false;
    for (const TiXmlElement* e = map->FirstChildElement("ExchangeType"); e; e = e->NextSiblingElement("ExchangeType")) {
        std::wstring from, to;
        if (!ReadXmlWString(e, L"FoodToExchange", from) || !ReadXmlWString(e, L"FoodAfterExchange", to))
            continue;
        Exchange entry;
        entry.target = to;
        ReadXmlXY(e, entry.offset);
        AddExchange(from, entry);
    }
    return true;
}

bool FoodTray::LoadAdditionalCorrections(const TiXmlElement* element)
{
    mAdditionalCorrections.clear();
    const TiXmlElement* list = element ? element->FirstChildElement("AdditionalCorrections") : nullptr;
    if (!list)
        return false;
    for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
        IntPoint point;
        ReadXmlXY(e, point);
        mAdditionalCorrections[StringToWString(e->ValueStr())] = point;
    }
    return true;
}

void FoodTray::AddAllowedFood(const std::wstring& type, bool cooked)
{
    if (type.empty())
        return;
    AllowedFood entry{type, cooked};
    auto at = std::lower_bound(mAllowedFoods.begin(), mAllowedFoods.end(), entry);
    if (at == mAllowedFoods.end() || !(*at == entry))
        mAllowedFoods.insert(at, entry);
}

void FoodTray::AddDeniedFood(const std::wstring& type)
{
    if (type.empty())
        return;
    auto at = std::lower_bound(mDeniedFoods.begin(), mDeniedFoods.end(), type);
    if (at == mDeniedFoods.end() || *at != type)
        mDeniedFoods.insert(at, type);
}

void FoodTray::LoadMistakeAnimation()
{
    if (const auto& prototype = GetEquipmentManager().GetMistakeAnimation()) {
        mMistakeAnimation = prototype;
        mOwnsMistakeAnimation = false;
    }
}

// ---- the owner and its customers ----

const std::vector<int>& FoodTray::CustomerIndexes() const
{
    static const std::vector<int> kNone;
    return mOwner ? mOwner->GetCustomerIndexes() : kNone;
}

std::shared_ptr<EquipmentCustomer> FoodTray::GetTrayCustomer() const
{
    const std::vector<int>& indexes = CustomerIndexes();
    if (indexes.size() != 1 || !HasCustomerManager())
        return nullptr;
    return Host()->GetCustomer(indexes.front());
}

std::wstring FoodTray::OwnerName() const { return mOwner ? mOwner->GetName() : std::wstring(); }

// ---- acceptance ----

bool FoodTray::IsOpenForCustomer()
{
    auto customer = GetTrayCustomer();
    return customer && customer->AcceptsAnyFood();
}

bool FoodTray::IsReservedForCustomer()
{
    auto customer = GetTrayCustomer();
    return customer && customer->AwaitsOrderAtTray();
}

bool FoodTray::CanAcceptFood(const FoodPtr& offered)
{
    if (!offered)
        return false;
    if (IsOpenForCustomer())
        return true;
    if (mMode != MODE_ANY && offered->GetChainMode() != mMode)
        return false;
    if (mNoFoodBuildings)
        return mFood ? false : CanAcceptFoodType(offered);
    if (!mFood)
        return CanAcceptFoodType(offered);
    FoodPtr food = offered;
    // A lower bun put onto a food is judged as the upper bun it becomes.
    if (food->GetType() == L"LowerBun")
        if (FoodPtr upper = CloneFood(GetFoodManager()->FindFood(L"UpperBun")))
            food = upper;
    if (mLocked)
        return false;
    return food->GetChainMode() == mMode;
}

bool FoodTray::CanAcceptFoodType(const FoodPtr& food)
{
    return food && IsFoodTypeAllowed(food->GetType(), food->IsCooked());
}

bool FoodTray::IsFoodTypeAllowed(const std::wstring& type, bool cooked)
{
    if (mFood)
        return true;
    auto [decided, answer] = CheckCustomerOrder(type, cooked);
    if (decided)
        return answer;
    if (!mAllowedFoods.empty())
        for (const auto& entry : mAllowedFoods)
            if (entry.type == type)
                return true;
    if (!mDeniedFoods.empty() && std::binary_search(mDeniedFoods.begin(), mDeniedFoods.end(), type))
        return false;
    if (!mAllowedFoods.empty())
        return !mDeniedFoods.empty();
    return true;
}

std::pair<bool, bool> FoodTray::CheckCustomerOrder(const std::wstring& type, bool cooked)
{
    auto customer = GetTrayCustomer();
    if (!customer || !customer->AwaitsOrderAtTray())
        return {false, false};
    FoodPtr first = customer->GetOrderFood(0);
    if (!first)
        return {false, false};
    return {true, first->GetType() == type && first->IsCooked() == cooked};
}

bool FoodTray::MatchesAllowedMode(const FoodPtr& food)
{
    if (!food)
        return false;
    for (const auto& entry : mAllowedFoods)
        if (FoodPtr definition = GetFoodManager()->FindFood(entry.type))
            if (definition->GetChainMode() == food->GetChainMode())
                return true;
    return false;
}

bool FoodTray::CanServeCustomers()
{
    if (!HasCustomerManager())
        return false;
    const std::vector<int>& indexes = CustomerIndexes();
    if (indexes.empty())
        return true;
    for (int index : indexes)
        if (auto customer = Host()->GetCustomer(index); customer && !customer->IsDoneWithOrder())
            return true;
    return false;
}

// The listed objects belong to a play mode this game has no screen for: none block.
bool FoodTray::IsBlockedByCustomers() { return false; }

// ---- putting ----

bool FoodTray::PutFood(FoodPtr& food, bool& taken)
{
    if (!food || mLocked || !CanServeCustomers() || IsBlockedByCustomers())
        return false;
    if (GiveToWaitingCustomer(food, taken))
        return true;
    const bool blender = mOwner && mOwner->IsBlender();
    if (!blender && food->IsDrinkChain() && !food->IsCooked())
        return false; // raw drinks go only into a blender
    if (blender && IsFoodCooking())
        return false;
    const std::vector<int>& indexes = CustomerIndexes();
    if (!blender && !indexes.empty() && !mRecipe && mOwner)
        mOwner->UpdateCustomerOrders();
    taken = false;
    FoodPtr copy = food;
    copy->SetState(copy->IsCooked() ? Food::STATE_COOKED : Food::STATE_RAW);
    ApplyRecipeItem(copy);
    ExchangeFood(copy);
    if (!blender && !PlaceFood(copy, true))
        return false;
    if (!mFood && mOwner && mOwner->HasPOvenDoor())
        copy->SetState(Food::STATE_OVEN);
    copy->SetFlip(mMirror);
    if (!mFood) {
        mFood = copy;
    } else {
        if (indexes.size() == 1 && mFood->IsDrinkChain())
            return false;
        LinkFoods(GetLastOfChain(mFood), copy);
    }
    copy->SetTray(this);
    if (!blender)
        StartCookingFood(copy);
    PlaceFood(food, false);

    std::vector<bool> answers;
    for (int index : indexes) {
        if (!Host() || !Host()->HasCustomerAt(index))
            continue;
        bool t = false;
        const bool mistake = Host()->OfferFood(food, index, t);
        answers.push_back(mistake);
        taken = taken || t;
        if (t && !mistake) {
            // Only the tag needs a recipe; the customer hears of the food either way.
            if (mRecipe)
                food->SetTagText(mRecipe->GetTagText());
            if (!blender && mOwner)
                mOwner->NotifyCustomer(index, food->GetPoint());
            if (mOwner)
                mOwner->ServeFoodToCustomer(index, mId, 0);
        }
    }
    if (taken) {
        if (food && food->IsDrinkChain())
            PlaceFood(food, true);
        ReportFoodAdded(food);
        return true;
    }
    mLocked = false;
    const bool refused = !answers.empty() && std::all_of(answers.begin(), answers.end(), [](bool a) { return a; });
    if (refused) {
        if (mOwner)
            mOwner->ShowAngryIcon(mId);
        CutLastFood(food);
        ShowWrongFood();
        if (food && food->IsDrinkChain() && (!blender || mId == 1))
            food.reset();
        return false; // what went on the tray stays there
    }
    if (blender && !PlaceFood(copy, true))
        return false;
    ReportFoodAdded(food);
    return true;
}

bool FoodTray::GiveToWaitingCustomer(FoodPtr& food, bool& taken)
{
    if (!HasCustomerManager() || CustomerIndexes().size() != 1)
        return false;
    auto customer = GetTrayCustomer();
    if (!customer || !(customer->AcceptsAnyFood() || customer->AwaitsOrderAtTray()))
        return false;
    taken = true;
    if (mOwner)
        mOwner->ServeFoodToCustomer(CustomerIndexes().front(), mId, 0);
    if (!food->IsDrinkChain())
        food->ShowStateAnimation(food->IsCooked() ? Food::STATE_COOKED : Food::STATE_RAW);
    mRecipe.reset();
    PlaceFood(food, false);
    return customer->GiveOrderItem(food);
}

void FoodTray::OfferFoodToCustomers(bool quiet)
{
    bool mistake = false;
    for (int index : CustomerIndexes()) {
        bool t = false;
        if (Host() && Host()->OfferFoodToCustomers(mFood, index, t))
            mistake = true;
    }
    if (CustomerIndexes().size() == 1) {
        if (auto customer = GetTrayCustomer(); customer && customer->IsTrayCheckPending()) {
            if (mFood && !customer->MatchesOrder(mFood)) {
                ClearFood();
                ShowWrongFood();
            }
            customer->SetTrayCheckPending(false);
            return;
        }
    }
    if (!quiet && mistake && mFood) {
        if (mOwner)
            mOwner->ShowAngryIcon(mId);
        RemoveNextFood(mFood);
        ShowWrongFood();
    }
}

// ---- cooking ----

bool FoodTray::StartCooking() { return mFood && StartCookingFood(mFood); }

bool FoodTray::StartCookingFood(const FoodPtr& food)
{
    if (!mOwner || !food || !mOwner->IsCooker())
        return false;
    if (mFood)
        mFood->SetAnimationOffset(Food::STATE_PREPARING, mCookingOffset);
    if (!food->StartCooking(mOwner->GetWorkTime()))
        return false;
    mOwner->StartOilAnimations(mId);
    const std::wstring name = WStringToUpper(OwnerName());
    mOwner->SetCookingSoundChannel(PlayEquipmentSound(L"SOUND_" + name + L"_WORKING"));
    QueueEquipmentCommand(L"served_plus(ACTION_" + name + L"_STARTED)");
    return true;
}

bool FoodTray::IsFoodCooking() const { return mFood && mFood->IsCooking(); }

void FoodTray::StopWorkingLoop()
{
    const std::wstring name = WStringToUpper(OwnerName());
    if (mOwner->GetCookingSoundChannel() >= 0) {
        StopEquipmentChannel(mOwner->GetCookingSoundChannel());
        mOwner->SetCookingSoundChannel(-1);
    } else {
        StopEquipmentSound(L"SOUND_" + name + L"_WORKING");
    }
}

void FoodTray::Update()
{
    if (!mFood)
        return;
    // The food steps the foods chained behind it too; the chain's newest addition may
    // be the one cooking.
    auto anyCooking = [this] {
        for (const Food* f = mFood.get(); f; f = f->GetNextLink().get())
            if (f->IsCooking())
                return true;
        return false;
    };
    const bool wasCooking = anyCooking();
    FoodPtr keep = mFood;
    keep->Update();
    if (!wasCooking || anyCooking() || !mOwner || mFood != keep)
        return;
    if (!mFood->IsDrinkChain())
        PlaceFood(mFood, true);
    else
        mOwner->FinishBlending();
    mOwner->StopOilAnimations(mId);
    const std::wstring name = OwnerName();
    PlayEquipmentSound(L"SOUND_" + WStringToUpper(name) + L"_DONE");
    StopWorkingLoop();
    QueueEquipmentCommand(L"tutorial_notify(equipment_" + WStringToLower(name) + L"_work_finished)");
}

// ---- giving ----

bool FoodTray::GiveFood()
{
    if (!mFood || mCollectingMode == COLLECT_ONLY || mFood->IsCooking())
        return false;
    const std::wstring event = L"equipment_" + WStringToLower(OwnerName()) + L"_gives_food";
    if (!CheckEquipmentTutorialEvent(event))
        return false;
    if (mOwner && mOwner->IsCooker())
        mFood->SetCooked();
    // The food goes to a customer of the station; with no one to take it, it stays.
    FoodPtr food = mFood;
    bool taken = false;
    for (int index : CustomerIndexes()) {
        FoodPtr offered = food;
        if (Host())
            Host()->OfferFoodToCustomers(offered, index, taken);
        if (taken)
            break;
    }
    if (!taken)
        return false;
    QueueEquipmentCommand(L"tutorial_notify(" + event + L")");
    QueueEquipmentCommand(L"served_plus(ACTION_FOOD_TAKEN)");
    SetEquipmentCursor(12);
    if (food->IsCooked() || food->HasNext())
        food->SetTray(this);
    ClearFood();
    PlayEquipmentSound(L"SOUND_PICKUP");
    return true;
}

FoodPtr FoodTray::TakeFood()
{
    if (mCollectingMode == COLLECT_ONLY)
        return nullptr;
    if (IsFoodCooking())
        return nullptr;
    mLocked = false;
    if (!mFood)
        return nullptr;
    FoodPtr food = mFood;
    ClearFood();
    if (food->IsCooked() || food->HasNext())
        food->SetTray(this);
    return food;
}

void FoodTray::ClearFood()
{
    mFood.reset();
    mLocked = false;
    mPointColors.clear();
}

// ---- feedback ----

void FoodTray::ShowWrongFood()
{
    PlayEquipmentSound(L"SOUND_WRONG");
    if (!mMistakeAnimation || !mOwner)
        return;
    if (!mOwnsMistakeAnimation) {
        mMistakeAnimation = std::make_shared<ImageObject>(*mMistakeAnimation);
        mOwnsMistakeAnimation = true;
    }
    mMistakeAnimation->SetXF(static_cast<float>(mOwner->GetX() + mMistakeX + mRect.mX));
    mMistakeAnimation->SetYF(static_cast<float>(mOwner->GetY() + mMistakeY + mRect.mY));
    mMistakeAnimation->SetAnimation(0);
    mMistakeAnimation->Update();
    PlayFoodAnimation(mMistakeAnimation, 255);
}

void FoodTray::ReportFoodAdded(const FoodPtr& food)
{
    const std::wstring owner = OwnerName();
    if (!food || owner.empty())
        return;
    std::wstring label = food->GetExchangeGroup().empty() ? food->GetType() : food->GetExchangeGroup();
    if (label.empty())
        return;
    const std::wstring upper = WStringToUpper(label);
    const std::wstring lower = WStringToLower(owner);
    static const wchar_t* const kCollectors[] = {L"ordercollector", L"tray0", L"tray1", L"tray2", L"tray3"};
    const bool collector = std::any_of(std::begin(kCollectors), std::end(kCollectors),
        [&lower](const wchar_t* name) { return lower == name; });
    if (collector) {
        // The label becomes part of a command: one that would split it is not reported.
        if (IsCommandSafeText(upper))
            QueueEquipmentCommand(L"served_plus(ACTION_FOOD_ADDED_" + upper + (food->IsCooked() ? L"_COOKED" : L"") + L")");
        else
            OutputDebugStrF(L"%ls: food label \"%ls\" holds one of \",;()\"; not reported\n", owner.c_str(), label.c_str());
    }
    PlayEquipmentSound(L"SOUND_" + upper + (food->IsCooked() ? L"_COOKED" : L""));
}

// ---- recipes ----

void FoodTray::SetRecipe(const FoodPtr& food)
{
    mRecipe = CloneFood(food);
    if (mFood && mRecipe && mFood->Matches(mRecipe))
        mLocked = true;
}

void FoodTray::ClearRecipe()
{
    mRecipe.reset();
    mLocked = false;
}

int FoodTray::GetRecipeState()
{
    if (!mRecipe)
        return 1;
    if (!mFood)
        return 0;
    return mFood->MatchesChainStart(mRecipe.get()) ? 2 : 3;
}

// ---- positions ----

bool FoodTray::PlaceFood(FoodPtr& food, bool withOven)
{
    if (!food)
        return false;
    if (!mAutoPoints.empty())
        return ApplyAutoCorrection(food);
    if (!mOwner)
        return false;
    if (withOven && mOwner->HasPOvenDoor())
        ApplyOvenDrawOffsets(food);
    const int bx = mOwner->GetX() + mRect.mWidth / 2 + mRect.mX;
    const int by = mOwner->GetY() + mRect.mY + mRect.mHeight;
    IntPoint c;
    if (auto it = mAdditionalCorrections.find(food->GetType()); it != mAdditionalCorrections.end())
        c = it->second;
    if (mRecipe && !food->IsDrinkChain()) {
        int n = mFood ? mFood->GetChainLength() + 1 : 1;
        if ((mFood && HasPizzaShopType(*mFood)) || (!mFood && (HasPizzaShopType(*food) || !food->HasNext())))
            --n;
        const FoodPtr& model = n == 0 ? mRecipe : mRecipe->GetNthAddition(n);
        if (!model)
            return false;
        food->CopyOffset(model);
        food->SetPosition(c.mX - mRecipeCorrection.mX + bx, c.mY - mRecipeCorrection.mY + by, true);
        return true;
    }
    const IntPoint& t = food->GetFoodTrayOffset();
    const int w = food->GetImageWidth();
    const int h = food->GetImageHeight();
    food->SetPosition(t.mX - w / 2 + c.mX + bx, t.mY + c.mY + by - h, true);
    return true;
}

bool FoodTray::ApplyAutoCorrection(FoodPtr& food)
{
    if (!mOwner || !food)
        return false;
    // Each food has its own point: a food already on the tray keeps the point of its
    // place in the chain, an arriving one takes the next.
    int k = IndexInChain(mFood, food.get());
    if (k < 0)
        k = ChainLength(mFood);
    if (k >= static_cast<int>(mAutoPoints.size()))
        return false;
    const AutoPoint& p = mAutoPoints[static_cast<size_t>(k)];
    if (static_cast<int>(mPointColors.size()) == k) {
        mPointColors.push_back(food->GetTransformColor());
        food->mDrawFlags = 0;
    }
    food->SetPosition(mOwner->GetX() + p.position.mX, mOwner->GetY() + p.position.mY, false);
    food->Update();
    return true;
}

bool FoodTray::ApplyOvenDrawOffsets(FoodPtr& food)
{
    const std::wstring key = mFood ? mFood->GetShopTypeName() : food->GetShopTypeName();
    if (key.empty() && !IsReservedForCustomer())
        return false;
    const int m = ChainLength(mFood);
    PointList points = GetFoodManager()->GetExceptionOffsets(key, WStringToLower(food->GetType()));
    if (points.empty())
        points = GetFoodManager()->GetLayerOffsets(key, m);
    food->SetDrawOffsets(points);
    return true;
}

bool FoodTray::ExchangeFood(FoodPtr& food)
{
    Exchange entry;
    if (!food || !FindExchange(food->GetType(), entry))
        return false;
    FoodPtr replacement = CloneFood(GetFoodManager()->FindFood(entry.target));
    if (!replacement)
        return false;
    replacement->SetPosition(food->GetX() + entry.offset.mX, food->GetY() + entry.offset.mY, false);
    replacement->CopyIdentity(food);
    food = replacement;
    return true;
}

bool FoodTray::FindExchange(const std::wstring& type, Exchange& out) const
{
    auto it = mExchangeMap.find(type);
    if (it == mExchangeMap.end())
        return false;
    out = it->second;
    return true;
}

void FoodTray::ApplyRecipeItem(FoodPtr& food)
{
    if (!food || !food->HasExchangeGroup() || !mRecipe)
        return;
    const int n = mFood ? mFood->GetChainLength() + 1 : 1;
    const FoodPtr& model = mRecipe->GetNthAddition(n);
    if (!model || !model->HasExchangeGroup() || model->GetExchangeGroup() != food->GetExchangeGroup() ||
        model->IsCooked() != food->IsCooked())
        return;
    const int state = food->GetState();
    food = CopyFood(model);
    food->SetState(state);
}

// ---- drawing and hover ----

void FoodTray::Draw(Graphics* g) { DrawFood(g); }

void FoodTray::DrawFood(Graphics* g)
{
    if (!mFood)
        return;
    if (mPointColors.empty())
        mFood->Draw(g);
    else
        DrawAutoPoints(g);
}

void FoodTray::DrawAutoPoints(Graphics* g)
{
    if (!mOwner || !g)
        return;
    const Color color = g->GetColor();
    const bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);
    for (size_t i = 0; i < mPointColors.size() && i < mAutoPoints.size(); ++i) {
        g->SetColor(mPointColors[i]);
        if (mAutoPoints[i].image)
            g->DrawImageAt(mAutoPoints[i].image.get(), mOwner->GetX() + mAutoPoints[i].position.mX,
                mOwner->GetY() + mAutoPoints[i].position.mY);
    }
    g->SetColor(color);
    g->SetColorizeImages(colorize);
}

bool FoodTray::MouseMove(int x, int y)
{
    if (mFood && mFood->HitTest(x, y, 0, -1))
        SetEquipmentCursor(1);
    return false;
}

} // namespace Brio
