#include "game/screen/TPSGameScreen.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/ImageLib.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/Money.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentInfo.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/EqDoor.h"
#include "game/equipment/parts/Flame.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/FoodManager.h"
#include "game/food/Product.h"
#include "game/food/ProductManager.h"
#include "game/progress/Level.h"
#include "game/progress/LevelManager.h"
#include "game/progress/Player.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/Sublevel.h"
#include "game/screen/BreakTime.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/PlayScreenCustomers.h"
#include "game/screen/RushMeter.h"
#include "game/screen/ScreenFiles.h"
#include "game/screen/ScreenWorld.h"

#include <climits>
#include <cmath>

namespace Brio {

TPSGameScreen::TPSGameScreen(const std::wstring& name)
    : Screen(name), rushMeter(std::make_shared<RushMeter>()), breakTimeMeter(std::make_shared<BreakTime>())
{
    PlayCustomers::MakeWalkingManagerCurrent(false);
}

TPSGameScreen::~TPSGameScreen()
{
    // The catalogues' pictures must not outlive the application: a screen that loaded
    // them and was never shown (or is dropped at shut-down) leaves none behind.
    if (productsLoaded)
        if (ProductManager* products = GetProductManager())
            products->Clear();
}

void TPSGameScreen::AddedToManager(WidgetManager* manager)
{
    Screen::AddedToManager(manager);
    UpdateCounterLabels();
}

void TPSGameScreen::Update()
{
    if (heldPressTicks > 0)
        --heldPressTicks;
    Screen::Update();
    // A refused day stays on show without its flow: nothing of it starts.
    if (!dayRefused)
        UpdateLevelFlow();
}

void TPSGameScreen::Deactivate()
{
    Screen::Deactivate();
    if (ProductManager* products = GetProductManager())
        products->Clear();
}

void TPSGameScreen::RefuseDay(const std::string& why)
{
    dayRefused = true;
    lastError = why;
    OutputDebugStrF(L"Screen \"%s\" refuses the day: %S\n", GetName().c_str(), why.c_str());
}

int TPSGameScreen::CurrentDayId() const
{
    if (sublevel)
        return sublevel->GetId();
    if (ScreenWorld* world = World(); world && world->HasSublevel())
        return world->SublevelId();
    LevelManager* levels = GetLevelManager();
    const std::shared_ptr<Sublevel>& day = levels ? levels->GetCurrentSublevel() : nullptr;
    return day ? day->GetId() : -1;
}

// --- loading ---------------------------------------------------------------------

bool TPSGameScreen::PreLoad(const TiXmlElement*)
{
    PrepareDay();
    return true;
}

void TPSGameScreen::PrepareDay()
{
    SetupReplayMode();
    if (!LoadEquipmentResources(L"")) {
        RefuseDay(lastError);
        return;
    }
    PlayerManager* players = GetPlayerManager();
    if (players && location)
        allowMoveCustomers = players->GetMoveCustomers(location->GetId());
    const int day = CurrentDayId();
    EquipmentManager& equipment = GetEquipmentManager();
    if (!players || day <= 1 || equipment.GetInfos().empty())
        return;
    for (const auto& [spot, name] : players->GetScreenEquipment(day)) {
        const std::shared_ptr<const EquipmentInfo> info = equipment.FindInfo(WStringToLower(name));
        if (!info || info->specialLayout.empty())
            continue;
        layoutFileOverride = WStringToString(info->specialLayout);
        // The screen's own layout was read before the scene: the station's replaces it.
        if (!LoadLayout(NormaliseDataPath(layoutFileOverride)))
            OutputDebugStrF(L"Screen \"%s\": the layout \"%S\" of \"%s\" does not load; the screen's stays\n",
                GetName().c_str(), layoutFileOverride.c_str(), name.c_str());
        break;
    }
}

void TPSGameScreen::InitScreen()
{
    MarkCashDirty();
    PlayCustomers::MakeWalkingManagerCurrent(true);
    KeepCustomerImages();
    Screen::InitScreen();
    if (dayRefused)
        return;
    if (!LoadInterior()) {
        RefuseDay(lastError);
        return;
    }
    if (InteriorHost* host = GetInteriorHost())
        screenInterior = host->GetScreenInterior(CurrentDayId());
    if (screenInterior.empty())
        screenInterior = defaultInterior;
    RebuildInterior(false);

    // A level screen that loads the day's own heroine next needs no word on a place
    // without a heroine of its name.
    const std::wstring place = location ? location->GetName() : locationName;
    const bool loadedNext = LoadsHeroineNext();
    SetQuietHeroineMiss(loadedNext);
    const bool placeHeroine = ApplyShoesUpgrade(place);
    SetQuietHeroineMiss(false);
    if (!placeHeroine && !loadedNext)
        OutputDebugStrF(L"Screen \"%s\": %S\n", GetName().c_str(), lastError.c_str());
    SetupCustomerSlots();

    if (!PlayCustomers::SeatPositions(seats)) {
        for (const WorkSpot& spot : workSpots)
            if (ListContainsIgnoreCase(L"customer", spot.allowedCharacters))
                seats.push_back(spot.position);
    }

    for (int i = 0; i < kSeatSelectorCount; ++i) {
        const std::wstring id = WStrFormat(L"ID_CUSTOMER_SELECTOR_%d", i);
        auto found = sceneImages.find(id);
        if (found == sceneImages.end() || !found->second)
            continue; // a seat without its highlight is simply not highlighted
        int layer = 0;
        for (const ImageObjectDesc& desc : sceneImageDescs)
            if (desc.id == id)
                layer = desc.layer;
        seatSelectors[id] = found->second;
        found->second->SetAlpha(0);
        found->second->Play(false, 0);
        AddObjectToScene(found->second, layer);
    }
    SetupBreakTime();
    LoadCustomers();

    // The scene manager reaches no screen hook after this one; the day's resources
    // follow here so the stations stand before the screen is shown.
    if (!LoadLevelResources()) {
        RefuseDay(lastError);
        return;
    }
    // The customers took the day's arrivals with the seats, before the stations stood:
    // they take them again now, so a day whose phone stands keeps its callers.
    if (ScreenWorld* world = World(); world && world->HasCustomerManager())
        world->BuildCustomerSeats(workSpots, GetName());
}

namespace {

// The level food table as a component filter: a component is offered when a station
// of the level makes it under the product type named after the component's type.
ComponentFilter OfferedComponentFilter(const EquipmentManager& equipment)
{
    ComponentFilter filter;
    for (const auto& [type, foods] : equipment.GetLevelFoods())
        for (const auto& [food, unused] : foods)
            filter[type].insert(food);
    return filter;
}

} // namespace

bool TPSGameScreen::LoadLevelResources()
{
    const std::wstring& name = GetName();
    if (FoodManager* foods = GetFoodManager()) {
        const std::wstring path = WStrFormat(L"Data/Resources/Food/%s/FoodDefinition.xml", name.c_str());
        // Without its foods the day's stations give nothing: a file that is there must load.
        if (!foods->LoadFoodDefinitions(path)) {
            OutputDebugStrF(L"Screen \"%s\": the food definitions \"%s\" do not load\n", name.c_str(), path.c_str());
            if (ImageLib::FileExists(WStringToString(path))) {
                lastError = WStringToString(path) + ": <FoodDefinitions>: the food definitions do not load";
                return false;
            }
        }
    }
    if (!LoadEquipmentXml())
        return false;
    EquipmentManager& equipment = GetEquipmentManager();
    if (!equipmentFolder.empty())
        equipment.LoadLevelEquipment(equipmentFolder + L"Equipment.xml", false);
    if (!dayEquipmentFolder.empty())
        equipment.LoadLevelEquipment(dayEquipmentFolder + L"Equipment.xml", true);
    if (!CheckEquipmentParts())
        return false;

    // The fridge products of the previous day are rebuilt from every component of the
    // location; the day then makes new cakes only of the components its stations make,
    // as the level food table read above lists them.
    const std::wstring products = WStrFormat(L"Data/Resources/Products/%s/", name.c_str());
    if (ProductManager* catalogue = GetProductManager()) {
        productsLoaded = true;
        if (!catalogue->LoadProducts(products, {}, GetImages()))
            OutputDebugStrF(L"Screen \"%s\": the products of \"%s\" do not load\n", name.c_str(), products.c_str());
        RestoreFridgeContents();
        catalogue->LoadProducts(products, OfferedComponentFilter(equipment), GetImages());
    }
    LoadRushConfig();
    CreateGoalLogos();
    return true;
}

namespace {

// Far beyond any station of a 1024 by 768 screen, near enough that the layout's sums
// stay in range.
constexpr int kMaxPartCoordinate = 4096;
constexpr float kMaxPartScale = 64.0f;
constexpr float kMaxFlameSeconds = 3600.0f;

// What is wrong with one tray of a station; empty when nothing is.
std::string TrayFault(const Tray& tray)
{
    const Rect& rect = tray.GetRect();
    const std::pair<const char*, int> places[] = {{"x", rect.mX}, {"y", rect.mY}};
    for (const auto& [name, value] : places)
        if (value < -kMaxPartCoordinate || value > kMaxPartCoordinate)
            return std::string("a \"") + name + "\" of " + std::to_string(value) + ", outside " +
                std::to_string(-kMaxPartCoordinate) + " to " + std::to_string(kMaxPartCoordinate);
    const std::pair<const char*, int> sizes[] = {{"width", rect.mWidth}, {"height", rect.mHeight}};
    for (const auto& [name, value] : sizes)
        if (value < 0 || value > kMaxPartCoordinate)
            return std::string("a \"") + name + "\" of " + std::to_string(value) + ", outside 0 to " +
                std::to_string(kMaxPartCoordinate);
    const std::pair<const char*, float> scales[] = {{"scale", tray.GetScale()}, {"mDefaultScale", tray.GetDefaultScale()}};
    for (const auto& [name, value] : scales)
        if (!std::isfinite(value) || value <= 0 || value > kMaxPartScale)
            return std::string("a \"") + name + "\" that is not a number above 0 and up to " +
                std::to_string(static_cast<int>(kMaxPartScale));
    return std::string();
}

} // namespace

bool TPSGameScreen::CheckEquipmentParts()
{
    // Trays and flames whose numbers no station can be drawn or timed with would start a
    // day that cannot be played: the day is refused, naming the station and the part.
    const std::string file = WStringToString(equipmentFolder + L"Equipment.xml");
    auto refuse = [&](const std::wstring& station, const std::string& part, const std::string& fault) {
        lastError = file + ": " + part + " of \"" + WStringToString(station) + "\" has " + fault;
        OutputDebugStrF(L"%S\n", lastError.c_str());
        return false;
    };
    std::vector<std::pair<std::wstring, std::shared_ptr<Equipment>>> stations;
    for (const auto& [name, station] : GetEquipmentManager().GetTemplates())
        stations.emplace_back(name, station);
    for (const auto* list : {&GetEquipmentManager().GetEquipmentList(), &GetPlacedEquipment()})
        for (const std::shared_ptr<Equipment>& station : *list)
            if (station)
                stations.emplace_back(station->GetName(), station);
    for (const auto& [name, station] : stations) {
        if (!station)
            continue;
        for (const auto& [id, tray] : station->GetFoodTrays())
            if (tray)
                if (const std::string fault = TrayFault(*tray); !fault.empty())
                    return refuse(name, "<FoodTray id=\"" + std::to_string(id) + "\">", fault);
        for (const auto& [id, tray] : station->GetProductTrays())
            if (tray)
                if (const std::string fault = TrayFault(*tray); !fault.empty())
                    return refuse(name, "<ProductTray id=\"" + std::to_string(id) + "\">", fault);
        std::vector<std::shared_ptr<EqDoor>> doors = station->GetDoors();
        if (station->GetMainDoor())
            doors.insert(doors.begin(), station->GetMainDoor());
        int door = 0;
        for (const std::shared_ptr<EqDoor>& part : doors) {
            const std::shared_ptr<Flame> flame = part ? part->GetFlame() : nullptr;
            const float seconds = flame ? flame->GetFlameTime() : 0.0f;
            if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxFlameSeconds)
                return refuse(name, "the <Flame> of <Door> number " + std::to_string(door + 1),
                    "a \"timeToFlame\" that is not a number from 0 to " + std::to_string(static_cast<int>(kMaxFlameSeconds)));
            ++door;
        }
    }
    return true;
}

void TPSGameScreen::ShowDailySpecial()
{
    ScheduleFirstBreakdowns();
    Screen::ShowDailySpecial();
}

void TPSGameScreen::BuildEquipment()
{
    BuildPurchasedEquipment();
    RestoreBrokenMarks();
}

// --- the end of the day ----------------------------------------------------------

void TPSGameScreen::StoreProgress()
{
    // A day is judged when it closes; one left before that (the pause menu's quit, the
    // window's close) is not won, whatever its takings so far, and keeps nothing.
    if (!levelClosed || !IsGoalReached())
        return;
    PlayerManager* players = GetPlayerManager();
    if (!players)
        return;
    const std::wstring& name = GetName();
    const int day = CurrentDayId();
    // Left after the results moved the player on: this day was stored when it ended, and
    // what the player's records now hold as current is the next day, not this one.
    if (const std::shared_ptr<Player>& player = players->GetCurrentPlayer();
        player && !replayMode && sublevel && player->GetCurrentSublevelId() != day)
        return;
    if (!replayMode) {
        const std::wstring folder = sublevel ? sublevel->GetEquipmentFolder() : std::wstring();
        const std::wstring file = folder.empty()
            ? WStrFormat(L"Data/Resources/Equipment/%s/Equipment.XML", name.c_str())
            : WStrFormat(L"Data/Resources/Equipment/%s/%s/Equipment.XML", name.c_str(), folder.c_str());
        if (!equipmentFolder.empty())
            GetEquipmentManager().LoadLevelEquipment(file, false);
        if (ProductManager* catalogue = GetProductManager())
            catalogue->LoadProducts(WStrFormat(L"Data/Resources/Products/%s/", name.c_str()), {}, GetImages());
        // A copy: saving a fridge must not disturb the walk.
        const std::deque<std::shared_ptr<Equipment>> placed = GetEquipmentManager().GetEquipmentList();
        for (const std::shared_ptr<Equipment>& equipment : placed)
            SaveFridgeContents(equipment);
    } else if (const std::shared_ptr<Player>& player = players->GetCurrentPlayer(); player && day >= 0) {
        // A replay keeps the fridge as the day first left it.
        fridgeRecords = player->GetFridgeProducts(day);
        player->ClearFridgeProducts(day);
        for (const FridgeProducts& record : fridgeRecords)
            player->AddFridgeProduct(record, day);
    }
    players->SetBrokenEquipment(brokenEquipment);
    StoreLevelResult();
    if (!replayMode && location)
        players->SetMoveCustomers(location->GetId(), allowMoveCustomers);
}

void TPSGameScreen::CloseLevel()
{
    EquipmentManager& equipment = GetEquipmentManager();
    equipment.SetRushMode(false);
    const std::shared_ptr<Character> heroine = GetCharacterManager().GetHeroine();
    ScheduleEndOfDayBreakdowns();
    Screen::CloseLevel();
    if (!heroine)
        return;
    heroine->SetLoop(false);
    if (IsDayWon(levelResult, replayMode, replayReference, goal)) {
        heroine->SetAnimationWithOffset(Character::kIdlePose);
    } else {
        heroine->SetAnimationWithOffset(11);
        heroine->SetLoop(false);
        equipment.PlayLooseAnimations();
    }
}

bool TPSGameScreen::IsHudEffectShowing() const
{
    return (rushMeter && rushMeter->IsLogoVisible()) || (breakTimeMeter && breakTimeMeter->IsEffectVisible());
}

void TPSGameScreen::ReleaseHudObjects()
{
    if (rushMeter) {
        rushMeter->Reset();
        sceneObjects.RemoveByPointer(rushMeter.get());
        rushMeter.reset();
    }
    if (breakTimeMeter) {
        breakTimeMeter->Reset();
        sceneObjects.RemoveByPointer(breakTimeMeter.get());
        breakTimeMeter.reset();
    }
}

void TPSGameScreen::LoseUnsoldProducts()
{
    CommandListener& commands = GetCommandListener();
    const auto charge = [&](float value, int x, int y) {
        commands.ExecuteCommands(WStrFormat(L"mira_command( -%f,loose_money,%d,%d )", value, x, y));
        closingLosses += value;
    };
    const std::deque<std::shared_ptr<Equipment>> placed = GetEquipmentManager().GetEquipmentList();
    for (const std::shared_ptr<Equipment>& equipment : placed) {
        if (!equipment || IsFridge(equipment))
            continue;
        for (const auto& [id, tray] : equipment->GetProductTrays()) {
            if (!tray)
                continue;
            const std::shared_ptr<Product> product = tray->GetProduct();
            const float value = product ? product->GetPrice() : 0.0f;
            tray->ClearProduct();
            if (value == 0.0f)
                continue;
            const Rect& area = tray->GetRect();
            charge(value, equipment->GetX() + area.mX + area.mWidth / 2, equipment->GetY() + area.mY + area.mHeight / 2);
        }
    }
    if (const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine()) {
        if (const std::shared_ptr<Product>& carried = heroine->GetCarried()) {
            const float value = carried->GetPrice();
            if (value != 0.0f)
                charge(value, carried->GetX() + carried->GetImageWidth() / 2,
                    carried->GetY() + carried->GetImageHeight() / 2);
        }
    }
}

// --- commands --------------------------------------------------------------------

void TPSGameScreen::RegisterCommands()
{
    Screen::RegisterCommands();
    CommandListener& commands = GetCommandListener();
    static const std::pair<const wchar_t*, const wchar_t*> kPlayCommands[] = {
        {L"intro_dialog", L"intro_dialog"},
        {L"success_dialog", L"success_dialog"},
        {L"failed_dialog", L"failed_dialog"},
        {L"progress_screen", L"progress_screen"},
        {L"start_intro_dialog", L"Starting intro dialog"},
        {L"start_outro_dialog", L"Starting outro dialog"},
        {L"init_tutorial_system", L"Tutorial system activate"},
        {L"deactivate_tutorial_system", L"Tutorial system deactivate"},
        {L"tutorial_notify", L"Tutorial notify"},
        {L"served_plus", L"Rush power up counter"},
        {L"start_rush", L"Start Rush power up"},
        {L"cutomer_hearts", L"Accumulate Stop time power up"},
        {L"customer_lost", L"Accumulate unserved customers"},
        {L"break_equipment_by_uniq_id", L"Break some equipment"},
        {L"allow_move_customers", L"Switch move customers option on"},
    };
    for (const auto& [name, usage] : kPlayCommands)
        commands.RegisterCommand(name, this, usage);
}

void TPSGameScreen::HandleCommand(const std::wstring& name, const std::wstring& args)
{
    const std::wstring lower = WStringToLower(name);
    const CommandArgs call(name, args);
    if (lower == L"served_plus") {
        if (!call.GetArg(0).empty() && rushMeter)
            rushMeter->OnActionByName(call.GetArg(0));
    } else if (lower == L"start_rush") {
        if (rushMeter) {
            rushMeter->StartWork();
            GetCommandListener().QueueCommands(L"activate_tutorial(TutorialFirstTimeShugarRush)");
        }
    } else if (lower == L"cutomer_hearts") {
        if (breakTimeMeter)
            breakTimeMeter->AddCharge();
    } else if (lower == L"customer_lost") {
        ++customersLost;
    } else if (lower == L"allow_move_customers") {
        allowMoveCustomers = true;
    } else if (lower == L"break_equipment_by_uniq_id") {
        BreakEquipmentByUniqId(call.GetArg(0));
    } else {
        Screen::OnCommand(name, args);
    }
}

// --- input -----------------------------------------------------------------------

bool TPSGameScreen::AcceptsPress() const
{
    return introStarted && !flowMore && flowDelay == 0 && outroWait == 0;
}

bool TPSGameScreen::IsCustomer(const ImageObject* object)
{
    return dynamic_cast<const Customer*>(object) != nullptr;
}

bool TPSGameScreen::IsClickable(const ImageObject* object)
{
    return IsCustomer(object) || dynamic_cast<const Bubble*>(object) || dynamic_cast<const Equipment*>(object);
}

void TPSGameScreen::MouseMove(int x, int y)
{
    if (highlightedSeat >= 0) {
        MouseDrag(x, y);
        return;
    }
    SetCursor(0);
    Screen::MouseMove(x, y);
    if (IsClickable(lastMoveObject))
        SetCursor(1);
}

void TPSGameScreen::MouseDown(int x, int y, int button, int clickCount)
{
    if (!AcceptsPress())
        return;
    heldPress = {x, y, button, clickCount};
    heldPressTicks = kHeldPressTicks;
    ImageObject* under = sceneObjects.GetObjectAt(x, y);
    if (allowMoveCustomers && IsCustomer(under))
        return; // held: it may become a drag
    heldPressTicks = 0;
    ReplayHeldPress();
}

void TPSGameScreen::ReplayHeldPress() { Screen::MouseDown(heldPress[0], heldPress[1], heldPress[2], heldPress[3]); }

void TPSGameScreen::RaiseCustomer(Customer& customer)
{
    const auto raise = [this](const ObjectPtr& object) {
        if (object && sceneObjects.Contains(object))
            sceneObjects.Add(object, 255);
    };
    raise(customer.GetChildCustomer());
    raise(sceneObjects.FindShared(&customer));
    raise(customer.GetBubble());
}

void TPSGameScreen::MouseDrag(int x, int y)
{
    if (!allowMoveCustomers)
        return;
    auto* customer = dynamic_cast<Customer*>(sceneObjects.GetObjectAt(x, y));
    if (!customer) {
        Screen::MouseDrag(x, y);
        return;
    }
    // A double customer moves as its parent.
    const std::shared_ptr<Customer> parent = customer->GetLinkedCustomer();
    if (parent)
        customer = parent.get();
    const std::wstring event = WStrFormat(L"customer_drag_from_%d", customer->GetSeatIndex());
    const bool accepted = CheckTutorialEvent(event);
    // A press on a customer becomes a drag only once the pointer has left the point
    // pressed: a drag event there is still the click, which the release then replays.
    const bool moved = x != heldPress[0] || y != heldPress[1];
    if (accepted && moved && highlightedSeat < 0 && !customer->mDragging) {
        if (const std::shared_ptr<Customer> held = PlayCustomers::FindHeld(customer)) {
            held->ScheduleServe(); // the countdown a drag starts from
            held->BeginDrag(x, y);
            if (held->mDragging) {
                RaiseCustomer(*held);
                SetCursor(2);
                GetCommandListener().QueueCommands(L"tutorial_notify(" + event + L")");
            }
        }
    }
    if (customer->mDragging && (accepted || highlightedSeat >= 0))
        HighlightNearestSeat(x, y + customer->GetImageHeight() / 2);
    Screen::MouseDrag(x, y);
}

void TPSGameScreen::MouseUp(int x, int y, int button, int clickCount)
{
    const std::wstring event = WStrFormat(L"customer_put_to_%d", highlightedSeat);
    if (highlightedSeat >= 0 && !CheckTutorialEvent(event))
        return;
    if (heldPressTicks > 0 && highlightedSeat < 0) {
        heldPressTicks = 0;
        ReplayHeldPress();
    }
    Screen::MouseUp(x, y, button, clickCount);
    if (auto* released = dynamic_cast<Customer*>(lastUpObject)) {
        if (const std::shared_ptr<Customer> held = PlayCustomers::FindHeld(released)) {
            if (highlightedSeat >= 0)
                PlayCustomers::MoveToSeat(held, highlightedSeat);
            GetCommandListener().QueueCommands(L"tutorial_notify(" + event + L")");
        }
    }
    SetCursor(IsClickable(lastUpObject) ? 1 : 0);
    ClearSeatHighlight();
}

void TPSGameScreen::HighlightNearestSeat(int x, int y)
{
    int best = -1;
    long long bestDistance = LLONG_MAX;
    for (size_t i = 0; i < seats.size(); ++i) {
        const long long dx = static_cast<long long>(seats[i].mX) - x, dy = static_cast<long long>(seats[i].mY) - y;
        if (dx * dx + dy * dy < bestDistance) { // the first of equals stays
            bestDistance = dx * dx + dy * dy;
            best = static_cast<int>(i);
        }
    }
    if (best == highlightedSeat)
        return;
    ClearSeatHighlight();
    if (best < 0)
        return;
    highlightedSeat = best;
    auto selector = seatSelectors.find(WStrFormat(L"ID_CUSTOMER_SELECTOR_%d", best));
    if (selector != seatSelectors.end())
        selector->second->SetAlpha(255);
}

void TPSGameScreen::ClearSeatHighlight()
{
    for (auto& [id, image] : seatSelectors)
        image->SetAlpha(0);
    highlightedSeat = -1;
}

} // namespace Brio
