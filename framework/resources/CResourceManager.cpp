#include "framework/resources/CResourceManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/FileNames.h"
#include "framework/app/PakInterface.h"
#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/resources/CSoundManager.h"

#include "platform/system/DebugOutput.h"

#include <algorithm>

namespace Brio {

CResourceManager* CResourceManager::gResourceManager = nullptr;

namespace {

const char kLoadPrefix[] = "!load:";
const char kSysPrefix[] = "!sys:";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The whole file through the pak layer; false when it cannot be opened, is empty or
// is larger than any file the manager reads whole (logged with its name).
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes)
{
    constexpr size_t kMaxBytes = size_t(64) << 20;
    std::string text, error;
    if (!PakReadFile(path, kMaxBytes, &text, &error)) {
        if (!error.empty())
            platform::DebugOutput("Cannot read \"" + path + "\": it " + error + "\n");
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return !bytes.empty();
}

} // namespace

void CResourceManager::CSoundRes::DeleteResource()
{
    // Only a file this record handed over is taken back: a record loaded while there
    // was no sound manager must not remove aliases that others gave it since.
    if (mSoundId >= 0 && !mHandedOver.empty())
        if (CSoundManager* sounds = CSoundManager::gSoundManager)
            sounds->UnloadSoundLists(mHandedOver);
    mHandedOver.clear();
    mSoundId = -1;
}

CResourceManager::CResourceManager(BrioAppBase* app) : ResourceManager(app)
{
    gResourceManager = this;
    SetContinueAfterRejectedImage(true);
    SetReplaceOnDuplicate(true);
}

CResourceManager::~CResourceManager()
{
    for (const std::string& path : mFontFiles)
        platform::RemoveFontFile(path);
    for (platform::FontMemoryHandle handle : mMemoryFonts)
        platform::RemoveFontMemory(handle);
    mFontFiles.clear();
    mMemoryFonts.clear();
    if (gResourceManager == this)
        gResourceManager = nullptr;
}

// ---- manifests

bool CResourceManager::ParseResourceManifest(const std::string& fileName)
{
    ScopedCriticalSection lock(mLoadLock);
    ResourceManager::ParseResourceManifest(fileName);
    return !mHasFailed;
}

bool CResourceManager::ReparseResourceManifest(const std::string& fileName)
{
    ScopedCriticalSection lock(mLoadLock);
    ResourceManager::ReparseResourceManifest(fileName);
    return !mHasFailed;
}

bool CResourceManager::ParseSoundResource(XMLElement* element)
{
    std::unique_ptr<BaseRes> record = std::make_unique<CSoundRes>();
    if (ParseCommonResource(element, record, mSoundMap))
        return true; // "volume" and "pan" have no meaning for a sound description
    // A permitted redefinition: what the old file handed over goes before the record
    // takes the new file. No error was recorded for it, so an earlier one stays.
    return AdoptRedefinition(*record, mSoundMap, true) != nullptr;
}

bool CResourceManager::ParseFontResource(XMLElement* element)
{
    const std::wstring* values[kFontAttributeCount];
    bool again = false;
    FontRes* res = ParseFontEntry(element, true, values, again);
    // An entry read again (the manifest parsed once more) is registered already, and
    // registering it again would only pile up registrations.
    if (!res)
        return again;
    if (values[kFontImage])
        res->mImagePath = WStringToString(*values[kFontImage]);
    if (values[kFontTags])
        res->mTags = WStringToString(*values[kFontTags]);

    if (StartsWith(res->mPath, kLoadPrefix)) {
        std::string name = res->mPath.substr(sizeof kLoadPrefix - 1);
        // The manifest names font files inside its default folder only.
        if (NormaliseDataPath(name).empty())
            return Fail("Font file outside its folder: " + name);
        return RegisterFontFile(mDefaultPath + name);
    }

    res->mSysFont = StartsWith(res->mPath, kSysPrefix);
    if (res->mSysFont)
        return ParseSysFont(res, values);
    return true;
}

bool CResourceManager::RegisterFontFile(const std::string& path)
{
    // Manifest paths are lower-cased; the file on disk keeps its own case. The font
    // service opens the file itself, so it is handed only a regular file inside the
    // data folder, by its real path.
    std::string file, why;
    DataLookup found = FindDataPath(path, &file, &why);
    if (found == DataLookup::NotData)
        file = ResolvePathNoCase(path);
    platform::ReadableFile check;
    if (found == DataLookup::Outside || (found != DataLookup::Missing && !check.Open(file, {}, &why))) {
        platform::DebugOutput("Cannot read the font file \"" + path + "\": it " + why + "\n");
        return false;
    }
    check.Close();
    if (found != DataLookup::Missing && platform::AddFontFile(file) > 0) {
        mFontFiles.push_back(file);
        return true;
    }
    // Not a loose file the font service can open: perhaps an archive member.
    std::vector<char> bytes;
    if (!ReadWholeFile(path, bytes)) {
        platform::DebugOutput("Cannot read the font file \"" + path + "\"\n");
        return false;
    }
    int faces = 0;
    if (platform::FontMemoryHandle handle = platform::AddFontMemory(bytes.data(), bytes.size(), &faces))
        mMemoryFonts.push_back(handle);
    else
        platform::DebugOutput("The font file \"" + path + "\" holds no font\n");
    return true;
}

// ---- loading

bool CResourceManager::LoadImageResource(ImageRes* res)
{
    ScopedCriticalSection lock(mLoadLock);
    // An image the application holds already is taken as it is, settings and all.
    SharedImageRef held;
    if (mApp && mApp->SharedImages().Find(res->mPath, res->mVariant, &held) && held)
        res->mImage = held;
    if (res->mImage) {
        OnResourceLoaded(res);
        return true;
    }
    return ResourceManager::LoadImageResource(res);
}

bool CResourceManager::LoadFontResource(FontRes* res)
{
    ScopedCriticalSection lock(mLoadLock);
    // Registered while the manifest was read; there is no font object to make.
    if (StartsWith(res->mPath, kLoadPrefix))
        return true;
    return ResourceManager::LoadFontResource(res);
}

bool CResourceManager::LoadSoundResource(SoundRes* res)
{
    ScopedCriticalSection lock(mLoadLock);
    CSoundRes* sound = dynamic_cast<CSoundRes*>(res);
    if (CSoundManager* sounds = CSoundManager::gSoundManager) {
        // A description that cannot be read leaves the game without those sounds,
        // never without its resources: the load goes on.
        if (!sounds->LoadSoundLists(res->mPath))
            platform::DebugOutput(StrFormat("Failed to load sound: %s (id=%s)\n", res->mPath.c_str(), res->mId.c_str()));
        if (sound)
            sound->mHandedOver = res->mPath;
    }
    res->mSoundId = 1;
    OnResourceLoaded(res);
    return true;
}

bool CResourceManager::LoadNextResource()
{
    ScopedCriticalSection lock(mLoadLock);
    if (mHasFailed || !mLoadResList)
        return false;
    BaseRes* res = NextToLoad(*mLoadResList, mLoadPosition);
    if (!res)
        return false;
    // A failed record still counts as a step: the failure is kept for HadError.
    switch (res->mType) {
    case ResType_Image:
        LoadImageResource(static_cast<ImageRes*>(res));
        break;
    case ResType_Sound:
        LoadSoundResource(static_cast<SoundRes*>(res));
        break;
    case ResType_Font:
        LoadFontResource(static_cast<FontRes*>(res));
        break;
    }
    return true;
}

bool CResourceManager::LoadResources(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    ResetError();
    StartLoadResources(group);
    while (LoadNextResource()) {
    }
    return FinishGroupLoad(group);
}

// ---- releasing

void CResourceManager::DeleteMap(ResMap& map, const std::string& group)
{
    // Each record goes through DestroyRecord, which also takes it out of the group
    // lists, so no list or load cursor is left pointing at a record that is gone.
    for (auto it = map.begin(); it != map.end();) {
        if (!group.empty() && it->second->mResGroup != group) {
            ++it;
            continue;
        }
        DestroyRecord(std::move(it->second));
        it = map.erase(it);
    }
}

void CResourceManager::DeleteResources(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    DeleteMap(mImageMap, group);
    DeleteMap(mSoundMap, group);
    DeleteMap(mFontMap, group);
    ForgetGroup(group);
}

void CResourceManager::DeleteGroupResources(const std::string& group)
{
    ScopedCriticalSection lock(mLoadLock);
    if (group.empty())
        return;
    ResourceManager::DeleteMap(mImageMap, group);
    ResourceManager::DeleteMap(mSoundMap, group);
    ResourceManager::DeleteMap(mFontMap, group);
}

// ---- lookups

std::vector<std::string> CResourceManager::GetGroupImagePaths(const std::string& group, bool loadedOnly)
{
    ScopedCriticalSection lock(mLoadLock);
    std::vector<std::string> paths;
    if (group.empty())
        return paths;
    for (const auto& entry : mImageMap) {
        const ImageRes* res = static_cast<const ImageRes*>(entry.second.get());
        if (res->mResGroup != group || res->mFromProgram || (loadedOnly && !res->mImage))
            continue;
        paths.push_back(res->mPath);
    }
    return paths;
}

std::string CResourceManager::GetImagePath(const std::string& id)
{
    ScopedCriticalSection lock(mLoadLock);
    BaseRes* res = FindRecord(mImageMap, id);
    return res ? res->mPath : std::string();
}

} // namespace Brio
