// The HUD of a day: cash, goal, super-goal, points and served-customer labels with
// their formats from the layout, the cash colours, the rising money texts and the
// two cash animations beside the purse.
#include "framework/app/BrioAppBase.h"
#include "game/objects/FlyingMoneyX.h"
#include "game/objects/SimpleEffect.h"
#include "game/screen/SafeFormat.h"
#include "game/screen/Screen.h"
#include "game/screen/ScreenWorld.h"
#include "libCore/TextManager.h"
#include "libCore/controls/Control.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIAniImage.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"

#include <cmath>

namespace Brio {

namespace {

// The label's layout text is a text id whose text is the format; data formats go
// through the guarded formatter.
void WriteNumber(GUILabel* label, const std::wstring& format, double value)
{
    if (label && !format.empty())
        label->SetTextById(FormatDataNumber(TextManager::Get().GetText(format), value));
}

void WriteMoney(GUILabel* label, const std::wstring& format, double value)
{
    if (label && !format.empty())
        label->SetTextById(FormatDataMoney(TextManager::Get().GetText(format), value));
}

void WriteInt(GUILabel* label, const std::wstring& format, long long value)
{
    if (label && !format.empty())
        label->SetTextById(FormatDataInt(TextManager::Get().GetText(format), value));
}

void Show(GUILabel* label, bool visible)
{
    if (label)
        label->SetVisible(visible);
}

GUIAniImage* FindAni(const Layer* hud, const wchar_t* name)
{
    if (!hud)
        return nullptr;
    Control* control = hud->GetControlByName(name);
    return control ? dynamic_cast<GUIAniImage*>(control->mWidget.get()) : nullptr;
}

} // namespace

void Screen::SetLabelTextColor(GUILabel* label, const Color& color)
{
    if (label)
        label->SetColor(2, color);
}

void Screen::ApplyCashColors(float value, GUILabel* label0, GUILabel* label1)
{
    const bool positive = value >= 0.0f;
    SetLabelTextColor(label0, cashColors[positive ? 0 : 1]);
    SetLabelTextColor(label1, cashColors[positive ? 2 : 3]);
}

void Screen::UpdateGoalLabels()
{
    cashLabelTimer.Step();
    if (!cashDirty)
        return;
    cashDirty = false;
    const bool servedGoal = UpdateServedGoalLabel();
    if (UpdateServedCustomersLabel() || servedGoal)
        return;
    float value = GetDayCash();
    if (relaxedMode && value < 0.0f)
        value = 0.0f;
    const Layer* hud = GetLayer(L"");
    if (!cashLabel && hud) {
        if ((cashLabel = ControlContainer::FindGUILabel(hud, L"game_cash"))) {
            cashFormat = cashLabel->GetText();
            cashColors[0] = cashLabel->GetColor(2);
            if ((cashLabel1 = ControlContainer::FindGUILabel(hud, L"game_cash1")))
                cashColors[2] = cashLabel1->GetColor(2);
        }
    }
    if (cashLabel && !cashFormat.empty()) {
        WriteMoney(cashLabel, cashFormat, value);
        WriteMoney(cashLabel1, cashFormat, value);
    }
    ApplyCashColors(value, cashLabel, cashLabel1);

    // The integer part of the goal decides: 99.1 on a goal of 99.6 counts as reached.
    if (!relaxedMode && value >= std::trunc(goal)) {
        Show(goalLabel, false);
        Show(goalLabel1, false);
        if (!superGoalLabel && hud) {
            if ((superGoalLabel = ControlContainer::FindGUILabel(hud, L"game_super_goal")))
                superGoalFormat = superGoalLabel->GetText();
            superGoalLabel1 = ControlContainer::FindGUILabel(hud, L"game_super_goal1");
        }
        Show(superGoalLabel, true);
        Show(superGoalLabel1, true);
        if (superGoalLabel && !superGoalFormat.empty()) {
            WriteNumber(superGoalLabel, superGoalFormat, superGoal);
            WriteNumber(superGoalLabel1, superGoalFormat, superGoal);
        }
    } else {
        Show(superGoalLabel ? superGoalLabel : hud ? ControlContainer::FindGUILabel(hud, L"game_super_goal") : nullptr,
            false);
        Show(superGoalLabel1 ? superGoalLabel1 : hud ? ControlContainer::FindGUILabel(hud, L"game_super_goal1") : nullptr,
            false);
        if (!goalLabel && hud) {
            if ((goalLabel = ControlContainer::FindGUILabel(hud, L"game_goal")))
                goalFormat = goalLabel->GetText();
            goalLabel1 = ControlContainer::FindGUILabel(hud, L"game_goal1");
        } else {
            Show(goalLabel, true);
            Show(goalLabel1, true);
        }
        if (goalLabel && !goalFormat.empty()) {
            WriteNumber(goalLabel, goalFormat, goal);
            WriteNumber(goalLabel1, goalFormat, goal);
        }
    }
}

void Screen::UpdateCashLabel()
{
    if (!cashDirty)
        return;
    cashDirty = false;
    const Layer* hud = GetLayer(L"");
    if (!cashLabel && hud) {
        if ((cashLabel = ControlContainer::FindGUILabel(hud, L"game_cash"))) {
            cashFormat = cashLabel->GetText();
            cashLabel1 = ControlContainer::FindGUILabel(hud, L"game_cash1");
        }
    }
    if (!cashLabel)
        return;
    WriteMoney(cashLabel, cashFormat, cash);
    WriteMoney(cashLabel1, cashFormat, cash);
}

void Screen::UpdatePointsLabel()
{
    if (!pointsDirty)
        return;
    pointsDirty = false;
    const Layer* hud = GetLayer(L"");
    if (!pointsLabel && hud) {
        if ((pointsLabel = ControlContainer::FindGUILabel(hud, L"game_points")))
            pointsFormat = pointsLabel->GetText();
        pointsLabel1 = ControlContainer::FindGUILabel(hud, L"game_points1");
    }
    if (!pointsLabel)
        return;
    WriteNumber(pointsLabel, pointsFormat, dayPoints);
    WriteNumber(pointsLabel1, pointsFormat, dayPoints);
}

void Screen::UpdateCounterLabels()
{
    const Layer* hud = GetLayer(L"");
    if (!hud)
        return;
    ScreenWorld* world = World();
    const bool special = world && world->HasDailySpecial();
    const auto set = [hud](const wchar_t* name, bool visible) { Show(ControlContainer::FindGUILabel(hud, name), visible); };
    set(L"served_customers_supergoal", false);
    for (const wchar_t* name : {L"game_cash", L"game_cash1", L"game_super_goal", L"game_super_goal1", L"game_goal", L"game_goal1"})
        set(name, !special);
    set(L"served_customers", special);
    set(L"served_customers_goal", special);
}

bool Screen::UpdateServedCustomersLabel()
{
    ScreenWorld* world = World();
    if (!world || !world->HasDailySpecial())
        return false;
    const Layer* hud = GetLayer(L"");
    if (!servedLabel) {
        if (!hud || !(servedLabel = ControlContainer::FindGUILabel(hud, L"served_customers")))
            return false;
        servedFormat = servedLabel->GetText();
    }
    if (servedFormat.empty())
        return false;
    WriteInt(servedLabel, servedFormat, world->ServedCustomers());
    return true;
}

bool Screen::UpdateServedGoalLabel()
{
    ScreenWorld* world = World();
    if (!world || !world->HasDailySpecial())
        return false;
    const Layer* hud = GetLayer(L"");
    if (!servedGoalLabel) {
        if (!hud || !(servedGoalLabel = ControlContainer::FindGUILabel(hud, L"served_customers_goal")))
            return false;
        servedGoalFormat = servedGoalLabel->GetText();
    }
    if (servedGoalFormat.empty())
        return false;
    if (world->ServedCustomers() >= dailySpecialGoal) {
        servedGoalLabel->SetVisible(false);
        UpdateServedSuperGoalLabel();
    } else {
        WriteNumber(servedGoalLabel, servedGoalFormat, dailySpecialGoal);
    }
    return true;
}

bool Screen::UpdateServedSuperGoalLabel()
{
    ScreenWorld* world = World();
    if (!world || !world->HasDailySpecial())
        return false;
    const Layer* hud = GetLayer(L"");
    if (!servedSuperGoalLabel) {
        if (!hud || !(servedSuperGoalLabel = ControlContainer::FindGUILabel(hud, L"served_customers_supergoal")))
            return false;
        servedSuperGoalFormat = servedSuperGoalLabel->GetText();
    }
    if (servedSuperGoalFormat.empty())
        return false;
    if (world->ServedCustomers() >= dailySpecialGoal)
        servedSuperGoalLabel->SetVisible(true);
    WriteNumber(servedSuperGoalLabel, servedSuperGoalFormat, dailySpecialSuperGoal);
    return true;
}

void Screen::ShowMoneyUp(float x, float y, const std::wstring& text, int layer, bool markLoss)
{
    const bool loss = !text.empty() && text[0] == L'-';
    if (relaxedMode && loss)
        return; // relaxed days show no losses
    auto money = std::make_shared<FlyingMoneyX>();
    money->SetText(text);
    money->SetXF(x);
    money->SetYF(y);
    bool showCoin = true;
    if (text.empty()) {
        money->SetColor(Color(255, 255, 255, 255));
    } else if (markLoss && loss) {
        money->SetColor(Color(255, 0, 0, 255));
        showCoin = false;
    } else {
        money->SetColor(Color(30, 250, 120, 255));
    }
    if (gBrioAppBase)
        money->SetFont(gBrioAppBase->GetFont(NamedFonts().front()));
    QueueAddObject(money, layer);
    money->Start();
    if (showCoin) {
        auto coin = sceneImages.find(L"ID_MONEY_UP_ANIM");
        if (coin != sceneImages.end() && coin->second) {
            auto effect = std::make_shared<SimpleEffect>(coin->second);
            const int h = effect->GetImageHeight();
            effect->SetPositionF(x, y - static_cast<float>(h / 2));
            QueueAddObject(effect, layer);
        }
    }
    ShowCashAnimation(showCoin);
    cashDirty = true;
}

void Screen::ShowCashAnimation(bool positive)
{
    const Layer* hud = GetLayer(L"");
    if (!hud)
        return;
    if (GUIAniImage* coin = FindAni(hud, L"ani_cash_coin"))
        coin->SetVisible(positive);
    if (GUIAniImage* fail = FindAni(hud, L"ani_cash_fail"))
        fail->SetVisible(!positive);
    cashLabelTimer.mValue = 0.0f;
    cashLabelTimer.Start(Timeline::Up);
}

void Screen::HideCashAnimations()
{
    const Layer* hud = GetLayer(L"");
    for (const wchar_t* name : {L"ani_cash_coin", L"ani_cash_fail"})
        if (GUIAniImage* ani = FindAni(hud, name))
            ani->SetVisible(false);
}

bool Screen::IsCashAnimationVisible()
{
    const Layer* hud = GetLayer(L"");
    for (const wchar_t* name : {L"ani_cash_coin", L"ani_cash_fail"})
        if (GUIAniImage* ani = FindAni(hud, name))
            if (ani->mVisible)
                return true;
    return false;
}

const std::vector<std::string>& Screen::NamedFonts()
{
    static const std::vector<std::string> fonts{"FONT_CREAMPUF18"};
    return fonts;
}

const std::vector<std::string>& Screen::NamedImages()
{
    static const std::vector<std::string> images{
        "ID_IMAGE_GOAL_LOGO", "ID_IMAGE_SUPER_GOAL_LOGO", "ID_IMAGE_DAILY_SPECIAL_LOGO"};
    return images;
}

const std::vector<std::string>& Screen::NamedSounds()
{
    static const std::vector<std::string> sounds{"MUSIC_START", "SOUND_BREAK_TIME", "SOUND_BREAK_TIME_ADD",
        "SOUND_BREAK_TIME_CLICK", "SOUND_BUTTONPRESS", "SOUND_CAKEMAKER", "SOUND_CAKEOVENOPEN", "SOUND_CAKEREADY",
        "SOUND_CASH", "SOUND_CHANGECHANNEL", "SOUND_CLOSED", "SOUND_COOKIEDOOROPEN", "SOUND_COOKIEOVENRUN",
        "SOUND_COOKIEREADY", "SOUND_CUCKOO", "SOUND_CUSTOMER_GIVEMENU", "SOUND_DAILY_SPECIAL", "SOUND_DECORATOR",
        "SOUND_DECORATORA", "SOUND_DECORATORB", "SOUND_EQUIPMENT_CRASH", "SOUND_FIREOVEN", "SOUND_FLOWERMATEOPEN",
        "SOUND_FLOWERREADY", "SOUND_FROSTER", "SOUND_GOAL", "SOUND_HAPPY", "SOUND_LOSELEVEL", "SOUND_MOUSOVER_INGAME",
        "SOUND_OVEN", "SOUND_OVEN_CLOSED", "SOUND_OVEN_OPEN", "SOUND_OVEN_WORKING", "SOUND_PHONE", "SOUND_PHONEORDER",
        "SOUND_PICKUP", "SOUND_PLACE", "SOUND_SUPERSTAR_FIREWORKS", "SOUND_SUPER_GOAL", "SOUND_SWAPRIGHTCLICK",
        "SOUND_TRASH", "SOUND_TROPHY_EARNED", "SOUND_TUT_POPUP", "SOUND_WINLEVEL", "SOUND_WRONG"};
    return sounds;
}

} // namespace Brio
