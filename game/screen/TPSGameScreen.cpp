#include "game/screen/TPSGameScreen.h"

#include "game/progress/Level.h"
#include "game/progress/PlayerManager.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/Money.h"
#include "game/equipment/Equipment.h"
#include "game/progress/Sublevel.h"
#include "game/screen/BreakTime.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/ScreenWorld.h"

#include <climits>

namespace Brio {

TPSGameScreen::TPSGameScreen(const std::wstring& name) : Screen(name) {}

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

void TPSGameScreen::RefuseDay(const std::string& why)
{
    dayRefused = true;
    lastError = why;
    OutputDebugStrF(L"Screen \"%s\" refuses the day: %S\n", GetName().c_str(), why.c_str());
}

bool TPSGameScreen::PreLoad(const TiXmlElement*)
{
    PrepareDay();
    return true;
}

void TPSGameScreen::PrepareDay()
{
    SetupReplayMode();
    if (PlayerManager* players = GetPlayerManager(); players && location)
        allowMoveCustomers = players->GetMoveCustomers(location->GetId());
}

void TPSGameScreen::InitScreen()
{
    MarkCashDirty();
    Screen::InitScreen();
    if (!LoadInterior()) {
        RefuseDay(lastError);
        return;
    }
    if (InteriorHost* host = GetInteriorHost()) {
        const int day = sublevel ? sublevel->GetId() : (World() && World()->HasSublevel() ? World()->SublevelId() : 0);
        screenInterior = host->GetScreenInterior(day);
    }
    if (screenInterior.empty())
        screenInterior = defaultInterior;
    RebuildInterior(false);

    const std::wstring character = sublevel ? sublevel->GetMainCharacter() : std::wstring();
    if (!LoadHeroine(character))
        return;
    SetupCustomerSlots();
    if (seats.empty())
        for (const WorkSpot& spot : workSpots)
            if (ListContainsIgnoreCase(L"customer", spot.allowedCharacters)
                || ListContainsIgnoreCase(L"doubleCustomer", spot.allowedCharacters))
                seats.push_back(spot.position);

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
    LoadCustomers();

    // The day's stations at their work spots.
    if (!LoadEquipmentResources(L"") || !LoadEquipmentXml())
        RefuseDay(lastError);
}

void TPSGameScreen::RegisterCommands()
{
    Screen::RegisterCommands();
    CommandListener& commands = GetCommandListener();
    commands.RegisterCommand(L"customer_lost", this, L"Accumulate unserved customers");
    commands.RegisterCommand(L"allow_move_customers", this, L"Switch move customers option on");
}

void TPSGameScreen::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const std::wstring lower = WStringToLower(name);
    if (lower == L"customer_lost")
        ++customersLost;
    else if (lower == L"allow_move_customers")
        allowMoveCustomers = true;
    else
        Screen::OnCommand(name, args);
}

bool TPSGameScreen::LoadHeroine(const std::wstring& name)
{
    CharacterManager& manager = GetCharacterManager();
    const std::wstring character = name.empty() ? GetName() : name;
    if (!manager.LoadMainCharacter(character)) {
        RefuseDay("the heroine \"" + WStringToString(character) + "\" does not load");
        return false;
    }
    const std::shared_ptr<Character>& heroine = manager.GetHeroine();
    heroine->Load(pathNodes, pathLinks);
    const int start = defaultCharacterSpot;
    if (start >= 0 && static_cast<size_t>(start) < pathNodes.size())
        heroine->SetPosition(pathNodes[static_cast<size_t>(start)].mX, pathNodes[static_cast<size_t>(start)].mY);
    RemoveObjectFromScene(heroine.get());
    AddObjectToScene(heroine, sceneObjects.GetLayerForY(heroine->GetLayerY()));
    return true;
}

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

void TPSGameScreen::MouseDrag(int x, int y)
{
    if (!allowMoveCustomers)
        return;
    ImageObject* under = sceneObjects.GetObjectAt(x, y);
    if (IsCustomer(under))
        HighlightNearestSeat(x, y + under->GetImageHeight() / 2);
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
    if (IsCustomer(lastUpObject))
        GetCommandListener().QueueCommands(L"tutorial_notify(" + event + L")");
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
