#pragma once
// The calls a station makes outward: sounds, commands, the cursor and the tutorial
// gate. A screen may place stations from its loading thread, so sounds and commands
// asked for off the main thread wait for the next main-thread station update.
// Depends on the sound manager, the command registry and the application base.

#include <string>
#include <vector>

namespace Brio {

// CSoundManager::PlaySoundW (id, true, -1, -1): the channel, -1 when nothing plays
// (and always off the main thread, where the sound is deferred).
int PlayEquipmentSound(const std::wstring& id);
void StopEquipmentSound(const std::wstring& id);
// PlaySoundW (id, false, -1, -1): a playing instance of the alias starts again.
int PlayEquipmentSoundOnce(const std::wstring& id);
// PlaySoundNoPause (id, true, -1, -1): it keeps playing while sounds are paused.
int PlayEquipmentSoundNoPause(const std::wstring& id);
// PlaySoundNoPause (id, false, -1, -1): both of the above.
int PlayEquipmentSoundNoPauseOnce(const std::wstring& id);
// While set, every sound started or stopped by id is also appended, so that tests can
// check when a station's sounds happen and how: "play X", "play X once", "play X
// no-pause", "play X once no-pause", "stop X".
void SetEquipmentSoundLog(std::vector<std::wstring>* log);
void StopEquipmentChannel(int channel);
// Queued at the command registry (safe from any thread).
void QueueEquipmentCommand(const std::wstring& text);
void QueueEquipmentCommandNarrow(const std::string& text);
// "mira_command( -%f,loose_money,%d,%d )": the price with six decimals in the C
// locale whatever the user's locale, and the point where the loss shows.
std::wstring LooseMoneyCommand(float price, int x, int y);
// Run at once on the main thread; deferred elsewhere.
void ExecuteEquipmentCommand(const std::wstring& text);
// BrioAppBase::SetCursor; nothing without an application.
void SetEquipmentCursor(int cursor);
int GetEquipmentCursor();
// CharacterManager::CheckTutorialEvent; allowed without a play screen.
bool CheckEquipmentTutorialEvent(const std::wstring& event);
// False on a loading thread while the application runs.
bool IsEquipmentMainThread();
// Runs what the loading thread deferred; called at the start of every station update.
void RunDeferredEquipmentCalls();

} // namespace Brio
