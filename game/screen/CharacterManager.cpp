// The heroine's commands, task queue, walks and work at stations and customers.
#include "game/screen/CharacterManager.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/BakeryProduct.h"
#include "game/objects/Check.h"
#include "game/progress/LevelManager.h"
#include "game/progress/MoneyText.h"
#include "game/progress/Sublevel.h"
#include "game/screen/Character.h"
#include "game/screen/HeroineWorld.h"
#include "game/screen/IconCharacter.h"
#include "game/screen/Screen.h"

#include <algorithm>

namespace Brio {

namespace {

std::vector<std::wstring> SplitArgs(const std::wstring& text)
{
    std::vector<std::wstring> out;
    TokenizeCommandArguments(out, text);
    return out;
}

const char* const kPickup = "SOUND_PICKUP";
const char* const kPlace = "SOUND_PLACE";
const char* const kTrash = "SOUND_TRASH";
const char* const kSwap = "SOUND_SWAPRIGHTCLICK";

} // namespace

CharacterManager& GetCharacterManager()
{
    // The command registry must outlive the manager, which unregisters itself.
    static CharacterManager* manager = [] {
        GetCommandListener();
        static CharacterManager instance;
        return &instance;
    }();
    return *manager;
}

CharacterManager::CharacterManager()
{
    Reset();
    heroine = std::make_shared<Character>();
    icon = std::make_shared<IconCharacter>();
    mode = ManagerMode::Off;
    CommandListener& listener = GetCommandListener();
    listener.RegisterCommand(L"mira_command", this, L"Command to mira from environment");
    listener.RegisterCommand(L"mira_moveto", this, L"Move command to mira from environment or screen");
    listener.RegisterCommand(L"icon_state", this, L"Change icon character state");
    listener.RegisterCommand(L"load_special_decorations", this, L"");
    listener.RegisterCommand(L"load_special_decorations_templates", this, L"");
}

CharacterManager::~CharacterManager() = default;

void CharacterManager::SetWorld(HeroineWorld* newWorld) { world = newWorld; }

HeroineWorld& CharacterManager::World() { return world ? *world : GetGameHeroineWorld(); }

void CharacterManager::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const std::vector<std::wstring> split = SplitArgs(args);
    const std::vector<std::wstring_view> views(split.begin(), split.end());
    RunCommand(name, views.data(), views.size(), &args);
}

void CharacterManager::OnSplitCommand(const std::wstring& name, const std::wstring_view* args, size_t count)
{
    RunCommand(name, args, count, nullptr);
}

void CharacterManager::RunCommand(const std::wstring& name, const std::wstring_view* split, size_t count,
    const std::wstring* text)
{
    const auto argumentText = [&] { return text ? *text : JoinArguments(split, count); };
    if (name == L"mira_command") {
        if (count < 3) {
            OutputDebugStrF(L"mira_command(%ls): fewer than three arguments; ignored\n", argumentText().c_str());
            return;
        }
        if (TMMessagePtr task = BuildMiraCommandTask(split, count, World().HasDailySpecial(), GetCheck()))
            PostTask(task);
    } else if (name == L"mira_moveto") {
        if (TMMessagePtr task = BuildMoveToTask(split, count))
            PostTask(task);
        else
            OutputDebugStrF(L"mira_moveto(%ls): fewer than two arguments; ignored\n", argumentText().c_str());
    } else if (name == L"icon_state") {
        if (mode == ManagerMode::Icon && count > 0 && icon)
            icon->SetState(WStringToLower(std::wstring(split[0])));
    } else if (name == L"load_special_decorations") {
        specialDecorations.LoadSpecialDecorations(
            count == 0 || split[0].empty() ? SpecialDecorations::kDecorationsFile : std::wstring(split[0]));
    } else if (name == L"load_special_decorations_templates") {
        specialDecorations.LoadSpecialDecorationTemplates(
            count == 0 || split[0].empty() ? SpecialDecorations::kTemplatesFile : std::wstring(split[0]));
    }
}

void CharacterManager::PostTask(const TMMessagePtr& task)
{
    if (!task)
        return;
    Screen* screen = World().GetActiveScreen();
    if (screen && screen->IsRelaxedMode() && screen->IsPlaceClosed())
        return;
    if (IsMoneyAction(task->action)) {
        if (screen && task->marker)
            screen->QueueAddObject(task->marker, std::min(task->marker->mSceneLayer, 255) + 1);
        ApplyMoneyTask(*task);
        return;
    }
    if (task->target == TaskTarget::None) {
        OutputDebugStrF(L"mira_command: a task without a target is refused\n");
        return;
    }
    if (screen && task->marker)
        screen->QueueAddObject(task->marker, std::min(task->marker->mSceneLayer, 255) + 1);
    mode = ManagerMode::Walking;

    if (task->target == TaskTarget::Equipment) {
        for (TMMessagePtr& queued : tasks) {
            if (queued->target != task->target || queued->action != task->action || queued->index != task->index)
                continue;
            // A station that is gone cannot say whether it is full: the new task waits
            // behind the others.
            std::shared_ptr<HeroineStation> station = World().FindStation(task->index);
            if (station && !station->HasFreeProductTray()) {
                queued = task;
                return;
            }
            break;
        }
    }
    if (task->target == TaskTarget::Customer || task->target == TaskTarget::Equipment)
        while (tasks.size() >= 2 && tasks[0]->target == TaskTarget::Point && tasks[1]->target == TaskTarget::Point)
            tasks.pop_front();
    tasks.push_back(task);
}

void CharacterManager::ApplyMoneyTask(const TMMessage& task)
{
    HeroineWorld& w = World();
    Screen* screen = w.GetActiveScreen();
    const float x = static_cast<float>(task.x), y = static_cast<float>(task.y);
    switch (task.action) {
    case TaskAction::LooseMoney:
        if (w.HasDailySpecial())
            return;
        if (task.amount < 0.0f && screen) {
            screen->LoseMoney(-task.amount);
            screen->ShowMoneyUp(x, y - 50.0f, FormatMoney(static_cast<double>(task.amount)), 255, true);
        }
        break;
    case TaskAction::EarnMoney:
        if (task.amount > 0.0f && screen && !screen->IsLevelClosed()) {
            screen->EarnMoney(task.amount);
            screen->ShowMoneyUp(x, y, FormatMoney(static_cast<double>(task.amount)), 255, true);
        }
        break;
    case TaskAction::EarnTips:
        if (task.tips > 0.0f && screen && !screen->IsLevelClosed()) {
            screen->EarnTips(task.tips);
            screen->ShowMoneyUp(x, y, FormatMoney(static_cast<double>(task.tips)), 255, true);
        }
        break;
    case TaskAction::EarnMoneyPlusTips:
        if ((task.amount > 0.0f || task.tips > 0.0f) && screen && !screen->IsLevelClosed()) {
            screen->EarnMoneyAndTips(task.amount, task.tips);
            screen->ShowMoneyUp(x, y, FormatMoney(static_cast<double>(task.amount + task.tips)), 255, true);
        }
        break;
    default:
        break;
    }
}

void CharacterManager::Update()
{
    if (mode != ManagerMode::Walking || !heroine || tasks.empty())
        return;
    if (arrived) {
        arrived = false;
        walking = false;
        const TMMessagePtr task = tasks.front();
        if (task->target == TaskTarget::Customer)
            DoCustomerTask(*task);
        else if (task->target == TaskTarget::Equipment)
            DoEquipmentTask(*task);
        const auto it = std::find(tasks.begin(), tasks.end(), task);
        if (it != tasks.end())
            tasks.erase(it);
    }
    if (tasks.empty() || walking)
        return;
    switch (tasks.front()->target) {
    case TaskTarget::Customer:
        WalkToCustomer();
        break;
    case TaskTarget::Equipment:
        WalkToEquipment();
        break;
    case TaskTarget::Point:
        WalkToPoint();
        break;
    case TaskTarget::None:
        tasks.pop_front();
        break;
    }
}

bool CharacterManager::WalkToward(const IntPoint& at, const std::vector<int>& candidates)
{
    const int cur = heroine->GetCurrentPoint();
    if (cur >= 0 && std::find(candidates.begin(), candidates.end(), cur) != candidates.end()) {
        arrived = true;
        return true;
    }
    const int best = heroine->ChooseBestPoint(cur, candidates);
    if (heroine->WalkToPointIndex(best) || heroine->WalkTo(at.mX, at.mY)) {
        walking = true;
        return true;
    }
    if (cur >= 0 && heroine->GetNearestPoint(at.mX, at.mY) == cur) {
        arrived = true;
        return true;
    }
    return false;
}

void CharacterManager::WalkToCustomer()
{
    const TMMessagePtr task = tasks.front();
    std::shared_ptr<HeroineCustomer> customer;
    if (World().HasCustomerManager() && task->action != TaskAction::LooseMoney)
        customer = World().FindCustomer(task->index);
    if (!customer || !WalkToward(customer->GetCenter(), customer->GetNearestPoints()))
        tasks.pop_front();
}

void CharacterManager::WalkToEquipment()
{
    const TMMessagePtr task = tasks.front();
    std::shared_ptr<HeroineStation> station = World().FindStation(task->index);
    if (!station || !WalkToward(station->GetCenter(), station->GetNearestPoints()))
        tasks.pop_front();
}

void CharacterManager::WalkToPoint()
{
    const TMMessagePtr task = tasks.front();
    heroine->ResetIdle();
    if (heroine->WalkTo(task->x, task->y))
        walking = true;
    else
        tasks.pop_front();
}

void CharacterManager::StationSound(const std::string& sound) { World().PlaySound(sound, true, false); }

bool CharacterManager::IsTutorialMode()
{
    Screen* screen = World().GetActiveScreen();
    return screen && screen->IsTutorialActive();
}

bool CharacterManager::TakeFromStation(HeroineStation& station, int tray, const std::wstring& event, bool gate)
{
    if ((gate && !CheckTutorialEvent(event)) || !heroine->CanTake())
        return false;
    std::shared_ptr<Product> product = station.TakeProduct(tray);
    if (!product)
        return false;
    if (!heroine->PutInHands(product)) {
        station.AcceptProduct(product, tray);
        return false;
    }
    StationSound(kPickup);
    World().QueueCommand(L"tutorial_notify(" + event + L")");
    return true;
}

bool CharacterManager::PutOnStation(HeroineStation& station, int tray, const std::string& sound)
{
    std::shared_ptr<Product> product = heroine->TakeFromHands();
    if (!product)
        return false;
    if (!station.AcceptProduct(product, tray)) {
        heroine->PutInHands(product);
        return false;
    }
    StationSound(sound);
    return true;
}

void CharacterManager::DoEquipmentTask(const TMMessage& task)
{
    std::shared_ptr<HeroineStation> station = World().FindStation(task.index);
    if (!station || !heroine)
        return;
    const std::wstring name = station->GetName();
    if (name == L"phone") {
        if (heroine->HasItem()) {
            std::shared_ptr<Product> product = heroine->TakeFromHands();
            if (!station->AcceptProduct(product, 0))
                heroine->PutInHands(product);
        } else {
            station->AnswerPhone();
        }
        return;
    }

    // A generator hands out a fresh copy of its food to free hands, whatever the click's
    // action word; it takes nothing.
    if (std::shared_ptr<Product> food = station->GenerateFood()) {
        const std::wstring event = L"mira_takes_product_from_" + name;
        if (CheckTutorialEvent(event) && heroine->CanTake() && heroine->PutInHands(food)) {
            StationSound(kPickup);
            World().QueueCommand(L"tutorial_notify(" + event + L")");
        }
        return;
    }

    const bool tutorial = IsTutorialMode();
    const bool carrying = heroine->HasItem();
    const bool holds = station->HasProduct();
    int tray = task.objectName.empty() ? 0 : ReadTaskInt(task.objectName);
    if (tray < 0)
        tray = 0;
    const std::wstring event = L"mira_takes_product_from_" + name;
    bool started = false;

    // During a tutorial the heroine frosts on the first froster she used.
    const auto tutorialPut = [&](const std::string& sound) {
        if (tutorial && tutorialStation >= 0 && name == L"froster" && task.index != tutorialStation)
            return false;
        const bool put = PutOnStation(*station, tray, sound);
        if (put && tutorial && tutorialStation < 0 && name == L"froster")
            tutorialStation = task.index;
        return put;
    };
    const auto getputPut = [&]() {
        if (name == L"trash") {
            if (tutorialPut(kTrash))
                World().QueueCommand(L"served_plus(ACTION_USE_TRASH)");
        } else {
            tutorialPut(kPlace);
        }
    };

    switch (task.action) {
    case TaskAction::Get:
        if (!holds || (name == L"microwave" && carrying))
            break;
        // The gate comes first: asking the station may open its door.
        if (CheckTutorialEvent(event) && station->CanGiveProduct(tray))
            TakeFromStation(*station, tray, event, false);
        break;
    case TaskAction::Put:
        if (carrying)
            tutorialPut(kPlace);
        break;
    case TaskAction::GetPut:
        if (carrying)
            getputPut();
        else if (holds)
            TakeFromStation(*station, tray, event);
        break;
    case TaskAction::PutCreate:
        if (carrying) {
            if (!holds)
                getputPut();
            if (station->TrayHasProduct(0)) {
                if (name == L"froster" && std::dynamic_pointer_cast<BakeryProduct>(heroine->GetCarried())) {
                    std::shared_ptr<Product> more = heroine->TakeFromHands();
                    if (station->AcceptProduct(more, 0))
                        StationSound(kPlace);
                    else
                        heroine->PutInHands(more);
                }
                started = station->MakeProduct(task.objectName);
            }
        } else if (holds) {
            started = station->MakeProduct(task.objectName);
        }
        break;
    case TaskAction::Create:
        started = station->MakeProduct(task.objectName);
        break;
    case TaskAction::Change:
    case TaskAction::ChangeCreate: {
        const bool create = task.action == TaskAction::ChangeCreate;
        if (carrying && holds) {
            if (!CheckTutorialEvent(event) || heroine->locked)
                break;
            std::shared_ptr<Product> mine = heroine->TakeFromHands();
            std::shared_ptr<Product> theirs = station->TakeProduct(tray);
            if (!theirs) {
                heroine->PutInHands(mine);
                break;
            }
            if (station->AcceptProduct(mine, tray)) {
                heroine->PutInHands(theirs);
                StationSound(kSwap);
                if (create)
                    started = station->MakeProduct(task.objectName);
                World().QueueCommand(L"tutorial_notify(" + event + L")");
            } else {
                station->AcceptProduct(theirs, tray);
                heroine->PutInHands(mine);
            }
        } else if (carrying) {
            if (PutOnStation(*station, tray, kSwap) && create)
                started = station->MakeProduct(task.objectName);
        } else if (holds) {
            if (create)
                started = station->MakeProduct(task.objectName);
            else
                TakeFromStation(*station, tray, event);
        }
        break;
    }
    default:
        break;
    }

    if (!started)
        return;
    if (name == L"oven" || name == L"flowermate")
        World().QueueCommand(L"served_plus(ACTION_OVENS_STARTED)");
    else if (name == L"froster" || name == L"wraper")
        World().QueueCommand(L"served_plus(ACTION_FROST_STARTED)");
    else if (name == L"decorator" || name == L"decoratora" || name == L"decoratorb")
        World().QueueCommand(L"served_plus(ACTION_DECOR_STARTED)");
    else if (name == L"ribbonmate")
        World().QueueCommand(L"served_plus(ACTION_RIBBONER_STARTED)");
}

void CharacterManager::DoCustomerTask(const TMMessage& task)
{
    HeroineWorld& w = World();
    std::shared_ptr<HeroineCustomer> customer = w.HasCustomerManager() ? w.FindCustomer(task.index) : nullptr;
    if (!customer || !heroine)
        return;
    switch (task.action) {
    case TaskAction::Get: {
        if (!heroine->HasItem() || !CheckTutorialEvent(L"customer_give_product"))
            break;
        std::shared_ptr<Product> product = heroine->TakeFromHands();
        if (customer->Treat(product)) {
            w.QueueCommand(L"tutorial_notify(customer_give_product)");
        } else {
            w.PlaySound("SOUND_WRONG", false, true);
            heroine->PutInHands(product);
        }
        break;
    }
    case TaskAction::WantMenu:
        if (CheckTutorialEvent(L"customer_give_menu") && customer->GiveMenu())
            w.QueueCommand(L"tutorial_notify(customer_give_menu)");
        break;
    case TaskAction::GetTheMoney: {
        if (!CheckTutorialEvent(L"customer_click_money"))
            break;
        w.QueueCommand(L"tutorial_notify(customer_click_money)");
        float money = 0.0f, tips = 0.0f;
        customer->GetPayment(money, tips);
        Screen* screen = w.GetActiveScreen();
        if (!screen)
            break;
        const float x = static_cast<float>(task.x - 2), y = static_cast<float>(task.y + 2);
        if (w.HasDailySpecial()) {
            const float price = w.GetDailySpecialOrderPrice();
            if (price > 0.0f) {
                screen->EarnMoney(price);
                screen->ShowMoneyUp(x, y, FormatMoney(static_cast<double>(price)), 255, true);
            }
        } else {
            const float m = money > 0.0f ? money : 0.0f, t = tips > 0.0f ? tips : 0.0f;
            if (m + t > 0.0f) {
                screen->ShowMoneyUp(x, y, FormatMoney(static_cast<double>(m + t)), 255, true);
                screen->EarnMoneyAndTips(m, t);
            }
        }
        if (money > 0.0f || tips > 0.0f) {
            w.QueueCommand(L"served_plus(ACTION_MONEY_TAKEN)");
            w.PlaySound("SOUND_CASH", true, true);
        }
        break;
    }
    case TaskAction::KillCustomer:
        w.KillCustomer(task.index);
        break;
    default:
        break;
    }
}

bool CharacterManager::LoadMainCharacter(const std::wstring& name, bool quietWhenMissing)
{
    // Reset lets the last screen's heroine go; each load starts from a fresh one.
    if (!heroine)
        heroine = std::make_shared<Character>();
    if (!heroine->LoadConfig(name, quietWhenMissing) || !heroine->LoadAnimations(name))
        return false;
    heroine->ResetDisplay();
    mode = ManagerMode::Walking;
    arrived = false;
    walking = false;
    tasks.clear();
    tutorialStation = -1;
    return true;
}

void CharacterManager::StopAll()
{
    if (heroine) {
        heroine->StopMoving();
        heroine->Stop();
    }
    if (icon)
        icon->Stop();
    mode = ManagerMode::Off;
    arrived = false;
    walking = false;
    tasks.clear();
}

void CharacterManager::CollectDayDecorations()
{
    LevelManager* levels = GetLevelManager();
    const std::shared_ptr<Sublevel>& day = levels ? levels->GetCurrentSublevel() : nullptr;
    specialDecorations.CollectDayDecorations(day ? day->GetId() : -1);
}

void CharacterManager::Reset()
{
    if (icon)
        icon->Reset();
    heroine.reset();
    arrived = false;
    tasks.clear();
    walking = false;
}

bool CharacterManager::CheckTutorialEvent(const std::wstring& event)
{
    return CheckTutorialEventOn(World().GetActiveScreen(), event);
}

bool CharacterManager::CheckTutorialEventOn(Screen* screen, const std::wstring& event)
{
    if (!screen)
        return true;
    if (screen->IsTutorialActive()) {
        if (!screen->CheckTutorialEvent(event))
            return false;
    } else if (tutorialStation >= 0) {
        tutorialStation = -1;
    }
    return true;
}

std::shared_ptr<Product> CharacterManager::GetHeldItem() const { return heroine ? heroine->GetCarried() : nullptr; }

std::shared_ptr<Product> CharacterManager::TakeHeldItem() { return heroine ? heroine->TakeFromHands() : nullptr; }

} // namespace Brio
