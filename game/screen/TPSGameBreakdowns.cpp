// The play screen's breakdowns and its sugar-rush configuration: which bought pieces a
// day breaks (or the heroine's shoes), when the breaking commands run (at the start of
// the level's first breaking day, at closing time on later days), the breaking itself
// with its sound and smoke marks, the marks put back after the stations are rebuilt,
// and the rush file of the day loaded into the screen's meter.
#include "game/screen/TPSGameScreen.h"

#include "framework/app/StringUtils.h"
#include "framework/resources/CSoundManager.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/progress/Level.h"
#include "game/progress/Sublevel.h"
#include "game/screen/BreakTime.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/RushMeter.h"
#include "game/screen/ScreenWorld.h"
#include "libCore/ValueHelpers.h"
#include "particles/zelParticleSystem.h"

#include <algorithm>

namespace Brio {

namespace {

// The unique id that stands for the heroine's shoes; shoes are bought items from 1001 on.
const wchar_t* const kShoesId = L"10222";
constexpr int kShoesSpots = 1000;
constexpr int kBreakFlowDelay = 50;
constexpr int kMarkKind = 4;
constexpr int kBrokenState = 2;
constexpr int kEffectsLayer = 255;

bool HasHeroine() { return GetCharacterManager().GetHeroine() != nullptr; }

// The first placed piece of that template that this choice has not taken already.
const EquipmentPtr* FindPieceToBreak(const std::wstring& templateName, const std::vector<std::wstring>& chosen)
{
    for (const EquipmentPtr& piece : GetEquipmentManager().GetEquipmentList()) {
        if (!piece || WStringToLower(piece->GetTemplateName()) != templateName)
            continue;
        const std::wstring id = WStrFormat(L"%u", static_cast<unsigned>(piece->GetUniqId()));
        if (std::find(chosen.begin(), chosen.end(), id) == chosen.end())
            return &piece;
    }
    return nullptr;
}

} // namespace

void TPSGameScreen::PlayCrashSound(bool overlap)
{
    if (CSoundManager* sound = CSoundManager::gSoundManager)
        sound->PlaySound("SOUND_EQUIPMENT_CRASH", overlap, -1, -1);
}

std::vector<std::wstring> TPSGameScreen::ChooseEquipmentToBreak()
{
    std::vector<std::wstring> ids;
    if (!sublevel)
        return ids;
    EquipmentManager& manager = GetEquipmentManager();
    for (const std::wstring& word : sublevel->GetBrokenEquipment()) {
        const std::wstring lowerWord = WStringToLower(word);
        for (const auto& [spot, name] : screenEquipment) {
            if (brokenEquipment.count(spot))
                continue;
            const std::wstring templateName = WStringToLower(name);
            const bool byGroup = lowerWord == WStringToLower(manager.GetTemplateGroup(name));
            const bool byName = lowerWord == templateName;
            if (!byGroup && !byName)
                continue;
            if (byName && spot > kShoesSpots) {
                if (!HasHeroine())
                    continue;
                brokenEquipment[spot] = name;
                ids.push_back(kShoesId);
                break;
            }
            // A piece named by its template breaks that piece, as a group word does;
            // two words of one group take two different pieces.
            const EquipmentPtr* piece = FindPieceToBreak(templateName, ids);
            if (!piece)
                continue;
            brokenEquipment[spot] = name;
            ids.push_back(WStrFormat(L"%u", static_cast<unsigned>((*piece)->GetUniqId())));
            break;
        }
    }
    return ids;
}

void TPSGameScreen::ScheduleBreakdowns(std::deque<std::wstring>& breakdownQueue)
{
    const std::vector<std::wstring> ids = ChooseEquipmentToBreak();
    if (ids.empty())
        return;
    pendingCommands.push_back(L"activate_tutorial(TutorialFirstTimeBreakEquipment)");
    for (const std::wstring& id : ids)
        breakdownQueue.push_back(L"break_equipment_by_uniq_id(" + id + L")");
}

void TPSGameScreen::ScheduleFirstBreakdowns()
{
    // The day starts once; a second start must not pick further pieces.
    if (dayStarted || improvementValues.count(L"stopbreakequipment") || replayMode || !location)
        return;
    if (CurrentDayId() != location->GetFirstBreakingSublevelId())
        return;
    ScheduleBreakdowns(pendingCommands);
}

void TPSGameScreen::ScheduleEndOfDayBreakdowns()
{
    if (levelClosed || improvementValues.count(L"stopbreakequipment") || replayMode || !location)
        return;
    if (CurrentDayId() <= location->GetFirstBreakingSublevelId())
        return;
    ScheduleBreakdowns(closingCommands);
}

void TPSGameScreen::BreakEquipmentByUniqId(const std::wstring& id)
{
    if (id.empty())
        return;
    if (id == kShoesId) {
        if (const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine()) {
            heroine->ShowShoesEffect(true);
            PlayCrashSound(false);
        }
    } else {
        const EquipmentPtr& piece = GetEquipmentManager().FindEquipmentByUniqId(ParseIntWithDefault(id, 0));
        if (piece && !piece->IsBroken()) {
            piece->SetBroken(true);
            piece->mState1 = kBrokenState;
            ShowBrokenMarks(piece);
            PlayCrashSound(true);
        }
    }
    flowDelay = kBreakFlowDelay;
}

void TPSGameScreen::ShowBrokenMarks(const std::shared_ptr<Equipment>& equipment)
{
    if (!equipment || !equipment->IsBroken())
        return;
    const int x0 = equipment->GetX(), y0 = equipment->GetY();
    const int w = equipment->GetImageWidth(), h = equipment->GetImageHeight();
    // A picture narrower or lower than four pixels still gets one step a pixel, and the
    // search for the row stops at the picture's top.
    const int step = std::max(1, w / 4), vstep = std::max(1, h / 4);
    int y = y0 + h;
    while (y >= y0 && !equipment->HitTest(x0 + 2 * step, y, 0, -1))
        y -= vstep;
    if (y < y0)
        return;
    for (int x = x0; x < x0 + w; x += step) {
        if (!equipment->HitTest(x, y, 0, -1))
            continue;
        // With the other running effects on the top layer: smoke rises over the counter.
        if (ObjectPtr mark = equipment->CreateMarkEffect(kMarkKind, x, y, RandomFloatBetween(0.4f, 0.8f)))
            QueueAddObject(mark, kEffectsLayer);
    }
}

void TPSGameScreen::RestoreBrokenMarks()
{
    if (const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine())
        if (!brokenEquipment.empty() && brokenEquipment.rbegin()->first > kShoesSpots)
            heroine->ShowShoesEffect(true);
    for (const EquipmentPtr& piece : GetEquipmentManager().GetEquipmentList())
        if (piece && piece->IsBroken())
            ShowBrokenMarks(piece);
}

bool TPSGameScreen::LoadRushConfig()
{
    std::string file = RushMeter::kDefaultConfig;
    if (sublevel && !sublevel->GetCustomComboConfig().empty())
        file = WStringToString(sublevel->GetCustomComboConfig());
    if (!rushMeter || !rushMeter->LoadFromXml(file)) {
        if (rushMeter)
            OutputDebugStrF(L"Screen \"%s\": no sugar rush today, \"%S\" does not load\n", GetName().c_str(),
                file.c_str());
        rushMeter.reset();
        return false;
    }
    AddObjectToScene(rushMeter, 255);
    auto tip = improvementValues.find(L"shugarrushtip");
    if (tip != improvementValues.end()) {
        int sum = 0;
        for (const std::wstring& text : tip->second)
            sum += ParseIntWithDefault(text, 0);
        // The meter keeps no denomination below step 0; the tip changes nothing of the rush.
        if (sum > 0)
            rushMeter->SetDenomination(-1, sum);
    }
    return true;
}

namespace {

// The break meter's sparkles round its back, and the room between two charges' icons.
constexpr int kBreakParticles = 14;
constexpr int kBreakChargeGap = 4;

} // namespace

bool TPSGameScreen::SetupBreakTime()
{
    if (!breakTimeMeter || !sublevel || sublevel->GetBreakSeconds() <= 0 || sublevel->GetBreakCharges() <= 0)
        return false;
    const auto picture = [this](const wchar_t* id) -> std::shared_ptr<ImageObject> {
        auto found = sceneImages.find(id);
        if (found == sceneImages.end() || !found->second || found->second->GetAnimations().empty()
            || !found->second->GetAnimations().front()->mImage.lock())
            return nullptr;
        return found->second;
    };
    const std::shared_ptr<ImageObject> back = picture(L"ID_BREAK_TIME"), charge = picture(L"ID_BREAK_TIME_CHARGE");
    if (!back || !charge) {
        OutputDebugStrF(L"Screen \"%s\": no break time today, the scene lacks \"%s\"\n", GetName().c_str(),
            back ? L"ID_BREAK_TIME_CHARGE" : L"ID_BREAK_TIME");
        return false;
    }
    BreakTime& meter = *breakTimeMeter;
    const int backX = static_cast<int>(back->GetXF()), backY = static_cast<int>(back->GetYF());
    const int chargeX = static_cast<int>(charge->GetXF()) - backX, chargeY = static_cast<int>(charge->GetYF()) - backY;
    const std::weak_ptr<Image> icon = charge->GetAnimations().front()->mImage;
    const int step = icon.lock()->GetWidth() + kBreakChargeGap;
    meter.ClearAnimations();
    meter.AddAnimationById(back->GetAnimations().front()->mImage, 0, 0, 1.0f, true);
    for (int i = 0; i < sublevel->GetBreakCharges(); ++i)
        meter.AddAnimationById(icon, chargeX + i * step, chargeY, 1.0f, true);
    meter.SetPosition(backX, backY);
    meter.SetBreakSeconds(sublevel->GetBreakSeconds());
    meter.SetMaxCharges(sublevel->GetBreakCharges());
    meter.SetAllowClick(true);
    meter.SetAllowOver(true);
    meter.SetCurrentAlpha(0); // the first charge fades it in
    if (const std::shared_ptr<ImageObject> logo = picture(L"ID_BREAK_TIME_LOGO"))
        meter.SetAnnouncement(logo->GetAnimations().front()->mImage);
    if (const Zel::zelParticleSystem* sparkles = GetParticleTemplate(kBreakParticles)) {
        auto own = std::make_unique<Zel::zelParticleSystem>(*sparkles);
        own->SetFPS(0.0f);
        meter.SetParticles(std::move(own));
    }
    AddObjectToScene(breakTimeMeter, 255);
    return true;
}

} // namespace Brio
