// The user's settings, kept under "SOFTWARE\<registry key>" in the settings store.
#include "framework/app/BrioAppBase.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"

#include "platform/settings/SettingsStore.h"
#include "platform/surface/Display.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <cstring>

namespace Brio {

namespace {

uint32_t ToDword(const uint8_t* data)
{
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
        (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

} // namespace

platform::SettingsStore* BrioAppBase::Settings()
{
    if (mRegKey.empty())
        return nullptr;
    std::string path = platform::SettingsStore::PathFor(RemoveTrailingSlash(mRegKey));
    if (!mSettings || mSettings->FilePath() != path)
        mSettings = std::make_unique<platform::SettingsStore>(path);
    return mSettings.get();
}

std::string BrioAppBase::RegistryKeyPath(const std::string& valueName, std::string* name) const
{
    std::string key = "SOFTWARE\\" + RemoveTrailingSlash(mRegKey);
    size_t slash = valueName.rfind('\\');
    if (slash == std::string::npos) {
        *name = valueName;
    } else {
        key += "\\" + valueName.substr(0, slash);
        *name = valueName.substr(slash + 1);
    }
    return key;
}

void BrioAppBase::ReportSettingsError()
{
    if (mSettingsErrorReported || !mSettings)
        return;
    mSettingsErrorReported = true;
    platform::DebugOutput("Settings cannot be saved, the game goes on without them: " + mSettings->LastError() + "\n");
}

void BrioAppBase::RegistryWrite(const std::string& valueName, uint32_t type, const void* data, size_t length)
{
    platform::SettingsStore* store = Settings();
    if (!store)
        return;
    std::string name;
    std::string key = RegistryKeyPath(valueName, &name);
    if (!store->Write(key, name, type, data, length))
        ReportSettingsError();
}

void BrioAppBase::RegistryWriteString(const std::string& valueName, const std::string& text)
{
    RegistryWrite(valueName, REG_SZ, text.c_str(), text.size() + 1);
}

void BrioAppBase::RegistryWriteInteger(const std::string& valueName, int value)
{
    uint32_t v = static_cast<uint32_t>(value);
    uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
        static_cast<uint8_t>(v >> 24)};
    RegistryWrite(valueName, REG_DWORD, bytes, 4);
}

void BrioAppBase::RegistryWriteBoolean(const std::string& valueName, bool value) { RegistryWriteInteger(valueName, value ? 1 : 0); }

bool BrioAppBase::RegistryRead(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length)
{
    platform::SettingsStore* store = Settings();
    if (!store)
        return false;
    std::string name;
    std::string key = RegistryKeyPath(valueName, &name);
    uint32_t storedType = 0;
    std::vector<uint8_t> bytes;
    if (!store->Read(key, name, &storedType, &bytes))
        return false;
    // Like the registry, a buffer too small for the value is a failure.
    if (!length || bytes.size() > *length)
        return false;
    if (data && !bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    *length = static_cast<uint32_t>(bytes.size());
    if (type)
        *type = storedType;
    return true;
}

bool BrioAppBase::RegistryReadInteger(const std::string& valueName, int* value)
{
    uint32_t type = 0;
    uint8_t data[4];
    uint32_t length = 4;
    if (!RegistryRead(valueName, &type, data, &length) || type != REG_DWORD || length != 4)
        return false;
    *value = static_cast<int>(ToDword(data));
    return true;
}

bool BrioAppBase::RegistryReadBoolean(const std::string& valueName, bool* value)
{
    int v = 0;
    if (!RegistryReadInteger(valueName, &v))
        return false;
    *value = v != 0;
    return true;
}

void BrioAppBase::RegistryEraseValue(const std::wstring& valueName)
{
    platform::SettingsStore* store = Settings();
    if (!store)
        return;
    std::string name;
    std::string key = RegistryKeyPath(WStringToString(valueName), &name);
    store->EraseValue(key, name);
}

void BrioAppBase::RegistryEraseKey(const std::string& keyName)
{
    platform::SettingsStore* store = Settings();
    if (!store)
        return;
    std::string name;
    std::string key = RegistryKeyPath(keyName + "\\x", &name);
    store->EraseKey(key);
}

void BrioAppBase::LoadSettingsFromRegistry()
{
    mSettingsLoaded = true;
    mRegKey = WStringToString(GetString("RegistryKey", StringToWString(mRegKey)));
    if (mRegKey.empty())
        return;

    // Values from the file are checked: a hand-edited or damaged value never puts
    // the game into a state it cannot leave.
    int value = 0;
    if (RegistryReadInteger("Muted", &value))
        mMuteCount = std::clamp(value, 0, 1);
    if (RegistryReadInteger("MusicVolume", &value))
        mMusicVolume = std::clamp(value, 0, 100) / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        mSfxVolume = std::clamp(value, 0, 100) / 100.0;
    if (RegistryReadInteger("ScreenMode", &value))
        mIsWindowed = value == 0;
    if (RegistryReadInteger("PreferredX", &value))
        mPreferredX = value;
    if (RegistryReadInteger("PreferredY", &value))
        mPreferredY = value;
    if (RegistryReadInteger("CustomCursors", &value)) {
        mCustomCursorsEnabled = value != 0;
        EnforceCursor();
        mCustomCursorsApplied = mCustomCursorsEnabled;
    }
    RegistryReadBoolean("WaitForVSync", &mWaitForVSync);
    RegistryReadBoolean("FitDesktop", &mFitDesktop);
    // The display's pixel format: "8888" (the default), "565" or "555".
    uint32_t type = 0;
    uint8_t text[16] = {};
    uint32_t length = sizeof text - 1;
    if (RegistryRead("DisplayFormat", &type, text, &length) && type == REG_SZ) {
        std::string name(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), length));
        if (!platform::SetDisplayFormatName(name))
            platform::DebugOutput("Setting DisplayFormat \"" + name + "\" is not 8888, 565 or 555; using the default\n");
    }
    RegistryWriteInteger("InProgress", 1);
}

void BrioAppBase::SaveSettingsToRegistry()
{
    platform::SettingsStore* store = Settings();
    if (!store)
        return;
    platform::SettingsStore::Batch batch(*store);
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteInteger("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    RegistryWriteInteger("MusicVolume", static_cast<int>(mMusicVolume * 100));
    RegistryWriteInteger("SfxVolume", static_cast<int>(mSfxVolume * 100));
    RegistryWriteInteger("ScreenMode", mIsWindowed ? 0 : 1);
    RegistryWriteInteger("PreferredX", mPreferredX);
    RegistryWriteInteger("PreferredY", mPreferredY);
    RegistryWriteInteger("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteBoolean("WaitForVSync", mWaitForVSync);
    RegistryWriteBoolean("FitDesktop", mFitDesktop);
    if (!batch.Commit())
        ReportSettingsError();
}

} // namespace Brio
