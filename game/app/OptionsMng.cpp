#include "game/app/OptionsMng.h"

#include "framework/app/commands/CommandListener.h"

namespace Brio {

namespace {
std::unique_ptr<OptionsMng> gOptions;
bool gOptionsReleased = false;
} // namespace

bool OptionSet::operator==(const OptionSet& other) const
{
    return musicVolume == other.musicVolume && sfxVolume == other.sfxVolume && muted == other.muted &&
        windowed == other.windowed && is3D == other.is3D && customCursors == other.customCursors &&
        relaxed == other.relaxed;
}

OptionsMng* GetOptionsMng()
{
    if (!gOptions && !gOptionsReleased)
        gOptions = std::make_unique<OptionsMng>();
    return gOptions.get();
}

void ReleaseOptionsMng()
{
    gOptions.reset();
    gOptionsReleased = true;
}

void AllowOptionsMng() { gOptionsReleased = false; }

OptionsMng::OptionsMng() = default;

OptionsMng::~OptionsMng() { GetCommandListener().UnregisterHandler(this); }

void OptionsMng::RegisterCommands()
{
    GetCommandListener().RegisterCommand(L"prepare_options_dlg", this, L"Fills the options dialog from the options");
    GetCommandListener().RegisterCommand(L"show_game_options", this, L"Shows global options dialog");
}

void OptionsMng::OnCommand(const std::wstring& name, const std::wstring&)
{
    if (name == L"prepare_options_dlg") {
        Revert();
        if (mPrepare)
            mPrepare();
    } else if (name == L"show_game_options")
        GetCommandListener().QueueCommands(L"prepare_options_dlg;dlg_efx(MenuOption, show, _, alpha, 8 )");
}

void OptionsMng::Apply()
{
    mApplied = mCurrent;
    if (mSave)
        mSave();
}

void OptionsMng::SetRelaxedMode(bool relaxed)
{
    mCurrent.relaxed = relaxed;
    Apply();
}

} // namespace Brio
