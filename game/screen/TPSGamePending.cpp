// Replaced by TPSGameBreakdowns.cpp and TPSGameFridge.cpp at the merge
#include "game/screen/TPSGameScreen.h"

namespace Brio {

std::vector<std::wstring> TPSGameScreen::ChooseEquipmentToBreak() { return {}; }
void TPSGameScreen::ScheduleFirstBreakdowns() {}
void TPSGameScreen::ScheduleEndOfDayBreakdowns() {}
void TPSGameScreen::BreakEquipmentByUniqId(const std::wstring&) {}
void TPSGameScreen::ShowBrokenMarks(const std::shared_ptr<Equipment>&) {}
void TPSGameScreen::RestoreBrokenMarks() {}
bool TPSGameScreen::LoadRushConfig() { return false; }
bool TPSGameScreen::IsFridge(const std::shared_ptr<Equipment>&) { return false; }
void TPSGameScreen::SaveFridgeContents(const std::shared_ptr<Equipment>&) {}
void TPSGameScreen::RestoreFridgeContents() {}

} // namespace Brio
