#include "game/equipment/EquipmentCalls.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/resources/CSoundManager.h"
#include "game/equipment/EquipmentHost.h"

#include <atomic>
#include <iomanip>
#include <locale>
#include <sstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Brio {

namespace {

std::mutex gDeferredLock;
std::vector<std::function<void()>> gDeferred;
std::atomic<bool> gHasDeferred{false};

bool OnMainThread()
{
    return !gBrioAppBase || gBrioAppBase->mMainThreadId == std::thread::id() ||
        gBrioAppBase->mMainThreadId == std::this_thread::get_id();
}

// True when the call was put aside for the main thread.
bool Defer(std::function<void()> call)
{
    if (OnMainThread())
        return false;
    std::lock_guard<std::mutex> guard(gDeferredLock);
    gDeferred.push_back(std::move(call));
    gHasDeferred = true;
    return true;
}

std::vector<std::wstring>* gSoundLog = nullptr;

} // namespace

void SetEquipmentSoundLog(std::vector<std::wstring>* log) { gSoundLog = log; }

namespace {

// One sound in one of the four modes; the log names the mode after the id.
int PlayIn(const std::wstring& id, bool overlap, bool pausable)
{
    if (Defer([id, overlap, pausable] { PlayIn(id, overlap, pausable); }))
        return -1;
    if (gSoundLog)
        gSoundLog->push_back(L"play " + id + (overlap ? L"" : L" once") + (pausable ? L"" : L" no-pause"));
    CSoundManager* sound = CSoundManager::gSoundManager;
    if (!sound)
        return -1;
    return pausable ? sound->PlaySoundW(id, overlap, -1, -1) : sound->PlaySoundNoPause(WStringToString(id), overlap, -1, -1);
}

} // namespace

int PlayEquipmentSound(const std::wstring& id) { return PlayIn(id, true, true); }

int PlayEquipmentSoundOnce(const std::wstring& id) { return PlayIn(id, false, true); }

int PlayEquipmentSoundNoPause(const std::wstring& id) { return PlayIn(id, true, false); }

int PlayEquipmentSoundNoPauseOnce(const std::wstring& id) { return PlayIn(id, false, false); }

void StopEquipmentSound(const std::wstring& id)
{
    if (Defer([id] { StopEquipmentSound(id); }))
        return;
    if (gSoundLog)
        gSoundLog->push_back(L"stop " + id);
    if (CSoundManager* sound = CSoundManager::gSoundManager)
        sound->StopSoundW(id, true);
}

void StopEquipmentChannel(int channel)
{
    if (Defer([channel] { StopEquipmentChannel(channel); }))
        return;
    if (CSoundManager* sound = CSoundManager::gSoundManager)
        sound->StopSoundById(channel, true);
}

void QueueEquipmentCommand(const std::wstring& text) { GetCommandListener().QueueCommands(text); }

void QueueEquipmentCommandNarrow(const std::string& text) { GetCommandListener().QueueCommandsNarrow(text); }

std::wstring LooseMoneyCommand(float price, int x, int y)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << L"mira_command( -" << std::fixed << std::setprecision(6) << static_cast<double>(price) << L",loose_money,"
         << x << L',' << y << L" )";
    return text.str();
}

void ExecuteEquipmentCommand(const std::wstring& text)
{
    if (Defer([text] { ExecuteEquipmentCommand(text); }))
        return;
    GetCommandListener().ExecuteCommands(text);
}

void SetEquipmentCursor(int cursor)
{
    if (gBrioAppBase && OnMainThread())
        gBrioAppBase->SetCursor(cursor);
}

int GetEquipmentCursor() { return gBrioAppBase ? gBrioAppBase->GetCursor() : 0; }

bool CheckEquipmentTutorialEvent(const std::wstring& event)
{
    EquipmentHost* host = GetEquipmentHost();
    return !host || host->CheckTutorialEvent(event);
}

bool IsEquipmentMainThread() { return OnMainThread(); }

void RunDeferredEquipmentCalls()
{
    if (!gHasDeferred || !OnMainThread())
        return;
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> guard(gDeferredLock);
        calls.swap(gDeferred);
        gHasDeferred = false;
    }
    for (auto& call : calls)
        call();
}

} // namespace Brio
