// The high-score dialog: ten rows a page of the selected scope and period, each row
// "place. name", a run of dots and the score; paging, scope and period buttons.
#include "game/progress/HSDB.h"

#include "framework/graphics/Font.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUILabel.h"

namespace Brio {

namespace {

const wchar_t* const kDialog = L"HighScoreDialog";
const wchar_t* const kPeriodButtons[] = {L"button_daily", L"button_moutly", L"button_all"};
constexpr int kRowsPerPage = 10;

ControlContainer* Dialog()
{
    DialogsManager* dialogs = GetDialogsManager();
    return dialogs ? dynamic_cast<ControlContainer*>(dialogs->GetDialog(kDialog)) : nullptr;
}

GUIBtnSelect* SelectButton(ControlContainer* dialog, const std::wstring& name)
{
    Control* control = dialog ? dialog->GetControlByName(name) : nullptr;
    return control ? dynamic_cast<GUIBtnSelect*>(control->mWidget.get()) : nullptr;
}

void SetSelected(ControlContainer* dialog, const std::wstring& name, bool selected)
{
    if (GUIBtnSelect* button = SelectButton(dialog, name)) {
        button->mSelected = selected;
        button->MarkDirty();
    }
}

void SetShown(ControlContainer* dialog, const std::wstring& name, bool shown)
{
    if (GUIBtnSelect* button = SelectButton(dialog, name))
        button->SetVisible(shown);
}

} // namespace

void HSDB::ShowDialog()
{
    if (DialogsManager* dialogs = GetDialogsManager())
        dialogs->ShowDialog(kDialog, true);
    ResetDialog();
}

void HSDB::SelectScopeButtons()
{
    ControlContainer* dialog = Dialog();
    SetSelected(dialog, L"button_global", false);
    SetSelected(dialog, L"button_local", true);
    selectedScope = 0;
}

void HSDB::SelectPeriod(int period)
{
    ControlContainer* dialog = Dialog();
    for (const wchar_t* name : kPeriodButtons)
        SetSelected(dialog, name, false);
    SetSelected(dialog, period == kDay ? kPeriodButtons[0] : period == kMonth ? kPeriodButtons[1] : kPeriodButtons[2],
        true);
    selectedPeriod = period;
    currentPage = 0;
    RefreshDialog();
}

void HSDB::SelectLocal()
{
    SelectScopeButtons();
    SelectAll();
    ControlContainer* dialog = Dialog();
    for (const wchar_t* name : kPeriodButtons)
        SetShown(dialog, name, false);
    currentPage = 0;
    RefreshDialog();
}

void HSDB::ResetDialog()
{
    SelectScopeButtons();
    SelectPeriod(kAll);
    ControlContainer* dialog = Dialog();
    for (const wchar_t* name : {L"button_global", L"button_local", L"button_next", L"button_prev"})
        SetShown(dialog, name, false);
    for (const wchar_t* name : kPeriodButtons)
        SetShown(dialog, name, false);
    currentPage = 0;
    RefreshDialog();
}

void HSDB::NextPage()
{
    ++currentPage;
    RefreshDialog();
}

void HSDB::PrevPage()
{
    if (currentPage <= 0)
        return;
    --currentPage;
    RefreshDialog();
}

void HSDB::RefreshDialog()
{
    const ScoreTable list = GetScores(selectedScope, 0, selectedPeriod);
    // A page past the last entry would show no row at all: back to the first.
    if (currentPage < 0 || static_cast<size_t>(currentPage) * kRowsPerPage >= list.size())
        currentPage = 0;
    const size_t first = static_cast<size_t>(currentPage) * kRowsPerPage;

    ControlContainer* dialog = Dialog();
    SetShown(dialog, L"button_next", false);
    SetShown(dialog, L"button_prev", false);
    if (currentPage > 0)
        SetShown(dialog, L"button_prev", true);
    if (list.size() > first + kRowsPerPage)
        SetShown(dialog, L"button_next", true);

    for (int row = 0; row < kRowsPerPage; ++row) {
        const std::wstring label = L"hspos_" + std::to_wstring(row);
        GUILabel* control = ControlContainer::FindGUILabel(dialog, label);
        if (!control)
            continue;
        const size_t index = first + static_cast<size_t>(row);
        control->SetTextById(index < list.size() ? RowText(*list[index], dialog, label) : std::wstring());
    }
    // An empty board says when scores come, where the dialog has such a line.
    if (GUILabel* empty = ControlContainer::FindGUILabel(dialog, L"hs_empty"))
        empty->SetVisible(list.empty());
}

std::wstring HSDB::RowText(const HighScoreData& entry, ControlContainer* dialog, const std::wstring& label)
{
    GUILabel* control = ControlContainer::FindGUILabel(dialog, label);
    Font* font = control ? control->GetFont() : nullptr;
    if (!font)
        return std::wstring();
    const std::wstring left = std::to_wstring(static_cast<uint32_t>(entry.pos) + 1u) + L". " + entry.playerName;
    const std::wstring right = std::to_wstring(entry.scores);
    const int dot = font->StringWidth(L".");
    int dots = 0;
    // A font whose "." has no width gets no dots rather than a division by zero.
    if (dot > 0) {
        const int64_t room = static_cast<int64_t>(control->mWidth) - font->StringWidth(left) - font->StringWidth(right);
        dots = room > 0 ? static_cast<int>(room / dot) : 0;
    }
    return left + std::wstring(static_cast<size_t>(dots), L'.') + right;
}

} // namespace Brio
