// Captions of a stored progress: location, day, points and money laid out by a localised
// template, for the save-slot screen and the town map.

#include "framework/app/StringUtils.h"
#include "game/progress/LevelManager.h"
#include "game/progress/MoneyText.h"
#include "game/progress/Player.h"
#include "game/progress/ProgressHost.h"

#include <algorithm>
#include <cmath>

namespace Brio {
namespace {

struct CaptionParts
{
    std::wstring location, day, points, cash;
};

std::wstring RemoveAlignMarkup(std::wstring text)
{
    // On the wide text itself, so a name outside 8-bit text keeps every character.
    for (const wchar_t* markup : {L"^Align:Center^", L"^Align:Left^", L"^Align:Right^"}) {
        std::wstring mark(markup);
        for (size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at))
            text.erase(at, mark.size());
    }
    return text;
}

CaptionParts MakeParts(int32_t locationId, int32_t dayId, float points, float cash, bool keepMarkup)
{
    CaptionParts parts;
    std::wstring levelName = WStringToUpper(GetLevelManager()->GetLevelName(locationId));
    parts.location = GetProgressText(WStrFormat(L"ID_TEXT__%s_DESCRIPTION", levelName.c_str()));
    if (!keepMarkup)
        parts.location = RemoveAlignMarkup(parts.location);
    parts.day = GetProgressText(L"ID_TEXT__SAVESLOTS_DAY") + WStrFormat(L" %d", dayId);
    // Whole points, as the town map and the results write them.
    const double whole = std::trunc(std::clamp(static_cast<double>(points), -2e9, 2e9));
    parts.points = GetProgressText(L"ID_TEXT__SAVESLOTS_POINTS") + WStrFormat(L" %d", std::isfinite(whole) ? static_cast<int>(whole) : 0);
    parts.cash = GetProgressText(L"ID_TEXT__SAVESLOTS_CASH") + L" " + FormatMoney(cash);
    return parts;
}

void ReplaceFirstNoCase(std::wstring& text, const std::wstring& placeholder, const std::wstring& value)
{
    size_t at = WStringToLower(text).find(WStringToLower(placeholder));
    if (at != std::wstring::npos)
        text.replace(at, placeholder.size(), value);
}

std::wstring Fill(std::wstring layout, const CaptionParts& parts)
{
    ReplaceFirstNoCase(layout, L"$location", parts.location);
    ReplaceFirstNoCase(layout, L"$day", parts.day);
    ReplaceFirstNoCase(layout, L"$points", parts.points);
    ReplaceFirstNoCase(layout, L"$cash", parts.cash);
    return layout;
}

std::wstring Joined(const CaptionParts& parts)
{
    return parts.location + L", " + parts.day + L", " + parts.points + L", " + parts.cash;
}

} // namespace

std::wstring Player::GetProgressCaption(const ProgressRecord& record) const
{
    int32_t dayId = record.curSubLevelID;
    if (dayId > 1 && !IsSublevelPlayedIn(record, record.curLocationID, dayId))
        --dayId;
    auto location = record.locations.find(record.curLocationID);
    if (location == record.locations.end() || location->second.sublevels.empty())
        return std::wstring();
    std::wstring layout = GetProgressText(L"ID_TEXT__SAVESLOT_TEMPLATE");
    CaptionParts parts = MakeParts(record.curLocationID, dayId, record.points, location->second.Money, false);
    return layout.empty() ? Joined(parts) : Fill(layout, parts);
}

std::pair<int32_t, std::wstring> Player::GetSaveSlotCaption(int32_t slot) const
{
    if (slot == -1)
        return {-1, GetProgressCaption(progress)};
    auto found = saveSlots.find(slot);
    if (found == saveSlots.end())
        return {0, std::wstring()};
    return {slot, GetProgressCaption(found->second)};
}

std::map<int32_t, std::wstring> Player::GetSaveSlotCaptions() const
{
    std::map<int32_t, std::wstring> captions;
    for (const auto& slot : saveSlots) {
        std::wstring caption = GetProgressCaption(slot.second);
        if (!caption.empty())
            captions[slot.first] = caption;
    }
    return captions;
}

std::wstring Player::GetSlotCaption(int32_t locationId, int32_t dayId, const std::wstring& templateId) const
{
    if (templateId.empty())
        return GetSlotCaptionPlain(locationId, dayId);
    std::wstring layout = GetProgressText(templateId);
    const SublevelRecord* day = FindDay(locationId, dayId);
    if (!day)
        return std::wstring();
    return Fill(layout, MakeParts(locationId, dayId, day->PointsEarned, day->MoneyEarned, false));
}

std::wstring Player::GetSlotCaptionPlain(int32_t locationId, int32_t dayId) const
{
    const SublevelRecord* day = FindDay(locationId, dayId);
    if (!day)
        return std::wstring();
    return Joined(MakeParts(locationId, dayId, day->PointsEarned, day->MoneyEarned, true));
}

} // namespace Brio
