#pragma once
// The player's options in two sets: the applied one the game runs with, and the
// current one the options dialog edits until it is applied (or dropped for the
// applied one again). The application saves the applied set in its settings.

#include "framework/app/commands/CommandHandler.h"

#include <functional>
#include <memory>

namespace Brio {

// A new manager's two sets: silent until the settings are read (the application hands
// in its volumes then), relaxed mode off.
struct OptionSet
{
    double musicVolume = 0.0;
    double sfxVolume = 0.0;
    bool muted = false;
    bool windowed = true;
    bool is3D = false;
    bool customCursors = true;
    bool relaxed = false;

    bool operator==(const OptionSet& other) const;
};

class OptionsMng : public CommandHandler
{
public:
    OptionsMng();
    ~OptionsMng() override;
    OptionsMng(const OptionsMng&) = delete;
    OptionsMng& operator=(const OptionsMng&) = delete;

    // "prepare_options_dlg": the dialog starts from the applied set; "show_game_options":
    // prepared, then the options dialog fades in.
    void RegisterCommands();
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    OptionSet& Current() { return mCurrent; }
    const OptionSet& Applied() const { return mApplied; }
    // The current set becomes the applied one and the settings are saved.
    void Apply();
    // The current set goes back to the applied one.
    void Revert() { mCurrent = mApplied; }
    // Both sets at once, as the settings were read.
    void SetLoaded(const OptionSet& set) { mCurrent = mApplied = set; }

    bool IsRelaxed() const { return mApplied.relaxed; }
    bool IsRelaxedMode() const { return mApplied.relaxed; }
    void SetRelaxedMode(bool relaxed);

    // What saving the settings and preparing the dialog do; the application sets both.
    void SetSaver(std::function<void()> save) { mSave = std::move(save); }
    void SetPrepareHook(std::function<void()> prepare) { mPrepare = std::move(prepare); }

private:
    OptionSet mCurrent, mApplied;
    std::function<void()> mSave, mPrepare;
};

// The options manager, built on first use; null once the application has released it.
OptionsMng* GetOptionsMng();
void ReleaseOptionsMng();
// A new application may build one again.
void AllowOptionsMng();

} // namespace Brio
