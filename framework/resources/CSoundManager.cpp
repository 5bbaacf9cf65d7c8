#include "framework/resources/CSoundManager.h"

#include "framework/app/PathUtils.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/app/commands/ValueParsing.h"
#include "framework/resources/MusicInterface.h"
#include "framework/app/XmlDocument.h"

#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Brio {

CSoundManager* CSoundManager::gSoundManager = nullptr;

namespace {

// A fade speed read as every number of the command language is; 1 when it is absent.
double FadeSpeed(const TiXmlElement* file, const char* name)
{
    const char* value = file->Attribute(name);
    return value ? ParseDouble(StringToWString(value)) : 1.0;
}

} // namespace

// ---------------------------------------------------------------------------------
// IdPool

int32_t IdPool::Allocate()
{
    if (!mFreed.empty()) {
        int32_t id = mFreed.front();
        mFreed.erase(mFreed.begin());
        return id;
    }
    return mNext++;
}

void IdPool::Release(int32_t id)
{
    if (id < 0 || id >= mNext)
        return;
    auto at = std::lower_bound(mFreed.begin(), mFreed.end(), id);
    if (at != mFreed.end() && *at == id)
        return; // released twice: handing it out twice would give two sounds one channel
    if (id == mNext - 1) {
        // Free ids just below the top go with it, so that next never falls onto one of them.
        --mNext;
        while (!mFreed.empty() && mFreed.back() == mNext - 1) {
            mFreed.pop_back();
            --mNext;
        }
        return;
    }
    mFreed.insert(at, id);
}

// ---------------------------------------------------------------------------------
// Construction and commands

CSoundManager::CSoundManager()
{
    gSoundManager = this;
    RegisterCommands();
}

CSoundManager::~CSoundManager()
{
    if (gSoundManager == this)
        gSoundManager = nullptr;
}

CSoundManager& GetCSoundManager() { return CSoundManager::GetInstance(); }

void CSoundManager::RegisterCommands()
{
    CommandListener& listener = GetCommandListener();
    for (const wchar_t* name : {L"play_sound", L"play_sound_no_pause", L"fade_sound", L"stop_sound", L"fade_all_sound"})
        listener.RegisterCommand(name, this, name);
}

void CSoundManager::OnCommand(const std::wstring& name, const std::wstring& args)
{
    CommandArgs call(name, args);
    const std::string sound = WStringToString(call.GetArg(0));
    if (name == L"play_sound" || name == L"play_sound_no_pause") {
        if (sound.empty())
            return;
        const std::wstring option = WStringToLower(call.GetArg(1));
        const bool iterate = option == L"iterate";
        if (!iterate)
            StopSound(sound, true);
        if (name == L"play_sound")
            PlaySound(sound, iterate, -1, -1);
        else
            PlaySoundNoPause(sound, iterate, -1, -1);
        if (option == L"loop")
            SetSoundLoop(sound, true);
    } else if (name == L"fade_sound") {
        if (!sound.empty())
            FadeSound(sound, true);
    } else if (name == L"stop_sound") {
        if (!sound.empty())
            StopSound(sound, true);
    } else if (name == L"fade_all_sound") {
        FadeOutAllSounds(true);
    }
}

void CSoundManager::SetMusicInterface(MusicInterface* mi)
{
    if (mi == mMusicInterface)
        return;
    if (mMusicInterface)
        mMusicInterface->SetCallback(nullptr);
    // Ids and channels belong to the interface that loaded them.
    mPlaying.clear();
    {
        ScopedCriticalSection lock(mLock);
        mFailedFiles.clear();
        mIdPool = IdPool();
    }
    mMusicInterface = mi;
    if (mMusicInterface)
        mMusicInterface->SetCallback(this);
}

// ---------------------------------------------------------------------------------
// Sound description files

bool CSoundManager::LoadSoundLists(std::string path)
{
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document)) {
        platform::DebugOutput("Cannot read the sound file \"" + path + "\"\n");
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement();
    if (!root) {
        platform::DebugOutput("The sound file \"" + path + "\" has no root element\n");
        return false;
    }
    bool ok = true;
    std::vector<std::string> samples;
    {
        ScopedCriticalSection lock(mLock);
        for (const char* kind : {"music", "sound"}) {
            const bool isMusic = std::strcmp(kind, "music") == 0;
            for (const TiXmlElement* element = root->FirstChildElement(kind); element;
                 element = element->NextSiblingElement(kind)) {
                const char* alias = element->Attribute("alias");
                if (!alias || !*alias) {
                    platform::DebugOutput("The sound file \"" + path + "\" has a \"" + kind + "\" element without \"alias\" (line " +
                        std::to_string(element->Row()) + ")\n");
                    ok = false;
                    continue;
                }
                const char* list = element->Attribute("list");
                ReadSoundEntry(element, alias, isMusic, list && std::strcmp(list, "true") == 0, &samples);
            }
        }
    }
    // The samples are read and decoded with their group, not at their first play.
    if (mMusicInterface)
        for (const std::string& file : samples)
            mMusicInterface->PreloadSample(file);
    return ok;
}

void CSoundManager::ReadSoundEntry(const TiXmlElement* element, const std::string& alias, bool isMusic, bool isList,
    std::vector<std::string>* samples)
{
    ScopedCriticalSection lock(mLock);
    if (mAliases.count(alias))
        return; // the first definition wins
    for (const TiXmlElement* file = element->FirstChildElement("file"); file; file = file->NextSiblingElement("file")) {
        const char* text = file->GetText();
        if (!text || !*text)
            continue;
        // Sound files are data: a name that leaves the data folder (or the archive) is
        // refused here, before anything opens it.
        const std::string name = NormaliseDataPath(text);
        if (name.empty()) {
            const TiXmlDocument* document = file->GetDocument();
            platform::DebugOutput("The sound file \"" + std::string(document ? document->Value() : "") + "\" names \"" +
                text + "\" for \"" + alias + "\" (line " + std::to_string(file->Row()) +
                "), outside the data folder; not used\n");
            continue;
        }
        SoundInfo entry;
        entry.mFile = name;
        entry.mName = alias;
        entry.mIsMusic = isMusic;
        entry.mIsList = isList;
        const char* loop = file->Attribute("loop");
        entry.mLoop = loop && std::strcmp(loop, "true") == 0;
        entry.mFadeInSpeed = FadeSpeed(file, "FadeInSpeed");
        entry.mFadeOutSpeed = FadeSpeed(file, "FadeOutSpeed");
        std::deque<SoundInfo>& entries = mAliases[alias];
        if (entries.empty())
            mWideNames.emplace(StringToWString(alias), alias);
        entries.push_back(entry);
        if (samples && !isMusic)
            samples->push_back(name);
    }
}

void CSoundManager::UnloadSoundLists(std::string path)
{
    TiXmlDocument document;
    if (!LoadXmlDocumentNarrow(path, document))
        return;
    const TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return;
    ScopedCriticalSection lock(mLock);
    for (const char* kind : {"music", "sound"}) {
        for (const TiXmlElement* element = root->FirstChildElement(kind); element;
             element = element->NextSiblingElement(kind)) {
            if (const char* alias = element->Attribute("alias")) {
                mAliases.erase(alias);
                mWideNames.erase(StringToWString(alias));
            }
        }
    }
}

bool CSoundManager::HasSound(const std::string& name)
{
    ScopedCriticalSection lock(mLock);
    return mAliases.count(name) != 0;
}

std::vector<SoundInfo> CSoundManager::GetAliasEntries(const std::string& name) const
{
    ScopedCriticalSection lock(mLock);
    auto it = mAliases.find(name);
    if (it == mAliases.end())
        return {};
    return std::vector<SoundInfo>(it->second.begin(), it->second.end());
}

std::vector<SoundInfo> CSoundManager::GetPlayingSounds()
{
    if (mSweepDue)
        RemoveFinishedSounds();
    return std::vector<SoundInfo>(mPlaying.begin(), mPlaying.end());
}

// ---------------------------------------------------------------------------------
// Playing

int CSoundManager::FindByName(const std::string& name) const
{
    for (size_t i = 0; i < mPlaying.size(); ++i) {
        if (mPlaying[i].mName == name)
            return static_cast<int>(i);
    }
    return -1;
}

int CSoundManager::FindById(int id) const
{
    for (size_t i = 0; i < mPlaying.size(); ++i) {
        if (mPlaying[i].mId == id)
            return static_cast<int>(i);
    }
    return -1;
}

void CSoundManager::ReleaseRecord(const SoundInfo& record)
{
    mMusicInterface->UnloadMusic(record.mId);
    mIdPool.Release(record.mId);
}

SoundInfo CSoundManager::MakePlayingRecord(const std::string& name, bool iterate, int index, bool noPause, int id,
    bool* started, int playingAt)
{
    if (started)
        *started = false;
    if (!mMusicInterface)
        return SoundInfo();
    SoundInfo record;
    int idx = index;
    bool known;
    {
        // One lock for the whole choice: the loading thread may be adding aliases right now.
        ScopedCriticalSection lock(mLock);
        auto alias = mAliases.find(name);
        if (alias == mAliases.end() || alias->second.empty())
            return SoundInfo();
        const int count = static_cast<int>(alias->second.size());
        if (idx < 0)
            idx = alias->second.front().mIsList ? 0 : std::rand() % count;
        if (idx >= count)
            idx = 0;
        const SoundInfo& entry = alias->second[static_cast<size_t>(idx)];

        if (!iterate) {
            const int at = playingAt >= -1 ? playingAt : FindByName(name);
            if (at >= 0) {
                SoundInfo& previous = mPlaying[static_cast<size_t>(at)];
                // A list read again may give the alias another file: the old channel is not it.
                if (previous.mIndex == idx && !previous.mHeld && previous.mFile == entry.mFile &&
                    !mMusicInterface->IsPlaying(previous.mId)) {
                    // Its channel is still loaded: play it again rather than load the file anew.
                    SoundInfo reused = std::move(previous);
                    reused.mIndex = idx;
                    reused.mHeld = true;
                    reused.mStopped = false;
                    reused.mNoPause = noPause;
                    mPlaying.erase(mPlaying.begin() + at);
                    return reused;
                }
            }
        }

        record = entry;
        record.mNoPause = noPause;
        if (record.mIsList && idx >= 1) {
            int at = id >= 0 ? FindById(id) : FindByName(name);
            if (at >= 0) {
                SoundInfo previous = mPlaying[static_cast<size_t>(at)];
                mPlaying.erase(mPlaying.begin() + at);
                // Without a channel to carry on in, the previous entry's own is let go.
                if (previous.mId != id)
                    ReleaseRecord(previous);
            }
        }
        record.mId = id >= 0 ? id : mIdPool.Allocate();
        // Nearly always none failed: the file's name is copied into a key only when some did.
        known = !mFailedFiles.empty() && mFailedFiles.count({record.mIsMusic, record.mFile}) != 0;
    }
    record.mIndex = idx;
    record.mHeld = true;
    record.mIterate = true;
    LoadRecordChannel(record, known, started);
    return record;
}

void CSoundManager::LoadRecordChannel(SoundInfo& record, bool known, bool* started)
{
    bool loaded = false;
    if (!known) {
        // A sample the caller starts at once is loaded and started in one go.
        const bool start = started && !record.mIsMusic;
        if (start)
            loaded = *started = mMusicInterface->StartSample(record.mId, record.mFile, !record.mLoop, record.mFadeInSpeed);
        else
            loaded = record.mIsMusic ? mMusicInterface->LoadStream(record.mId, record.mFile)
                                     : mMusicInterface->LoadSample(record.mId, record.mFile);
        if (!loaded) {
            platform::DebugOutput("Cannot load the sound \"" + record.mFile + "\" of " + record.mName + "\n");
            ScopedCriticalSection lock(mLock);
            mFailedFiles.emplace(record.mIsMusic, record.mFile);
        }
    }
    if (!loaded) {
        ScopedCriticalSection lock(mLock);
        mIdPool.Release(record.mId);
        record.mId = -1;
    }
}

int CSoundManager::Play(const std::string& name, bool iterate, int index, int id, bool noPause)
{
    if (name.empty() || !mMusicInterface)
        return -1;
    // The name is looked for among the playing records once, for the stop and the reuse.
    int playing = iterate ? -1 : FindByName(name);
    if (playing >= 0 && mSweepDue && !mPlaying[static_cast<size_t>(playing)].mHeld &&
        !mMusicInterface->IsPlaying(mPlaying[static_cast<size_t>(playing)].mId)) {
        // An instance that ended since the update must not hide one that plays.
        RemoveFinishedSounds();
        playing = FindByName(name);
    }
    const int replacedId = playing >= 0 ? mPlaying[static_cast<size_t>(playing)].mId : -1;
    bool replacedStopped = false;
    if (!iterate && index < 0 && playing >= 0 && mMusicInterface->IsPlaying(replacedId)) {
        StopRecord(playing, false);
        replacedStopped = true;
    }
    bool startedLoaded = false;
    SoundInfo record = MakePlayingRecord(name, iterate, index, noPause, id, &startedLoaded, playing);
    if (record.mId < 0)
        return -1;
    // The instance this play replaced goes now, as the sweep would take it: the next play
    // of the name must find the new one first. The others wait for the update's sweep.
    if (replacedId >= 0 && record.mId != replacedId) {
        const int at = FindById(replacedId);
        if (at >= 0) {
            const SoundInfo& replaced = mPlaying[static_cast<size_t>(at)];
            if (SweepTakes(replaced, !replacedStopped && mMusicInterface->IsPlaying(replacedId))) {
                ScopedCriticalSection lock(mLock);
                ReleaseRecord(replaced);
                mPlaying.erase(mPlaying.begin() + at);
            }
        }
    }
    record.mHeld = false;
    const int started = record.mId;
    const double fadeIn = record.mFadeInSpeed;
    const bool once = !record.mLoop;
    mPlaying.push_back(std::move(record));
    // A sample loaded for this play was started with its load.
    if (!startedLoaded) {
        if (fadeIn > 0)
            mMusicInterface->FadeIn(started, 0, fadeIn, once);
        else
            mMusicInterface->PlayMusic(started, 0, once);
    }
    // What ended meanwhile is swept once at the interface's update, not at every play.
    mSweepDue = true;
    return started;
}

int CSoundManager::PlaySound(const std::string& name, bool iterate, int index, int id)
{
    return Play(name, iterate, index, id, false);
}

int CSoundManager::PlaySoundNoPause(const std::string& name, bool iterate, int index, int id)
{
    return Play(name, iterate, index, id, true);
}

int CSoundManager::PlaySoundW(const std::wstring& name, bool iterate, int index, int id)
{
    if (name.empty())
        return -1;
    std::string narrow;
    {
        ScopedCriticalSection lock(mLock);
        auto known = mWideNames.find(name);
        if (known != mWideNames.end())
            narrow = known->second;
    }
    // A name no list gives may still stop a playing instance: it takes the long way.
    if (narrow.empty())
        narrow = WStringToString(name);
    return PlaySound(narrow, iterate, index, id);
}

void CSoundManager::Updated()
{
    if (mSweepDue)
        RemoveFinishedSounds();
}

void CSoundManager::ChannelStopped(int id, int /*kind*/)
{
    if (!mMusicInterface)
        return;
    struct Continuation
    {
        std::string name;
        bool iterate;
        int index;
        int id;
        bool noPause;
    };
    std::vector<Continuation> continuations;
    for (size_t i = 0; i < mPlaying.size(); ++i) {
        SoundInfo& record = mPlaying[i];
        if (record.mId != id)
            continue;
        if (record.mIsList) {
            mMusicInterface->StopMusic(id);
            mMusicInterface->UnloadMusic(id);
            size_t count = 0;
            {
                ScopedCriticalSection lock(mLock);
                auto alias = mAliases.find(record.mName);
                count = alias == mAliases.end() ? 0 : alias->second.size();
            }
            if (!record.mStopped && static_cast<size_t>(record.mIndex + 1) < count) {
                continuations.push_back({record.mName, record.mIterate, record.mIndex + 1, id, record.mNoPause});
                break;
            }
        }
        if (!record.mHeld && !record.mFile.empty() && !record.mName.empty()) {
            ScopedCriticalSection lock(mLock);
            ReleaseRecord(record);
            mPlaying.erase(mPlaying.begin() + static_cast<long>(i));
            break;
        }
    }
    for (const Continuation& next : continuations)
        Play(next.name, next.iterate, next.index, next.id, next.noPause);
    RemoveFinishedSounds();
}

bool CSoundManager::SweepTakes(const SoundInfo& record, bool channelPlaying)
{
    if (!Asked(record) || channelPlaying)
        return false;
    if (record.mIsList && !record.mStopped) {
        // An entry that ended by itself waits for the interface's report, which
        // starts the next one; cleaning it up first would cut the list short.
        ScopedCriticalSection lock(mLock);
        auto alias = mAliases.find(record.mName);
        return alias == mAliases.end() || static_cast<size_t>(record.mIndex + 1) >= alias->second.size();
    }
    return true;
}

void CSoundManager::RemoveFinishedSounds()
{
    mSweepDue = false;
    if (!mMusicInterface)
        return;
    // Every record the walk asks about is asked at once, in walk order: a look at the
    // channels per sweep instead of one per record (each of which waits on the mixer).
    mSweepIds.clear();
    for (const SoundInfo& record : mPlaying)
        if (Asked(record))
            mSweepIds.push_back(record.mId);
    if (mSweepIds.empty())
        return;
    if (mSweepCapacity < mSweepIds.size()) {
        mSweepCapacity = mSweepIds.capacity();
        mSweepAnswers = std::make_unique<bool[]>(mSweepCapacity);
    }
    mMusicInterface->GetPlaying(mSweepIds.data(), mSweepIds.size(), mSweepAnswers.get());
    size_t answer = 0;
    for (size_t i = 0; i < mPlaying.size();) {
        const SoundInfo& record = mPlaying[i];
        const bool keep = !Asked(record) || !SweepTakes(record, mSweepAnswers[answer++]);
        if (keep) {
            ++i;
            continue;
        }
        ScopedCriticalSection lock(mLock);
        ReleaseRecord(record);
        mPlaying.erase(mPlaying.begin() + static_cast<long>(i));
    }
}

// ---------------------------------------------------------------------------------
// Stopping, fading, pausing

void CSoundManager::StopRecord(int at, bool cleanup)
{
    if (!mMusicInterface)
        return;
    if (at >= 0) {
        SoundInfo& record = mPlaying[static_cast<size_t>(at)];
        record.mHeld = false;
        record.mStopped = true;
        mMusicInterface->StopMusic(record.mId);
    }
    if (cleanup)
        RemoveFinishedSounds();
}

int CSoundManager::FindSwept(const std::string& name)
{
    if (mSweepDue)
        RemoveFinishedSounds();
    return FindByName(name);
}

void CSoundManager::StopSound(const std::string& name, bool cleanup) { StopRecord(FindSwept(name), cleanup); }

void CSoundManager::StopSoundW(const std::wstring& name, bool cleanup) { StopSound(WStringToString(name), cleanup); }

void CSoundManager::StopSoundById(int id, bool cleanup) { StopRecord(FindById(id), cleanup); }

bool CSoundManager::IsSoundPlaying(const std::string& name)
{
    if (!mMusicInterface)
        return false;
    int at = FindSwept(name);
    return at >= 0 && mMusicInterface->IsPlaying(mPlaying[static_cast<size_t>(at)].mId);
}

void CSoundManager::SetSoundLoop(const std::string& name, bool loop)
{
    if (!mMusicInterface)
        return;
    int at = FindSwept(name);
    if (at >= 0)
        mMusicInterface->SetLoop(mPlaying[static_cast<size_t>(at)].mId, loop);
}

void CSoundManager::FadeSound(const std::string& name, bool forceStop)
{
    if (!mMusicInterface)
        return;
    int at = FindSwept(name);
    if (at >= 0) {
        SoundInfo& record = mPlaying[static_cast<size_t>(at)];
        const bool stop = !record.mLoop || forceStop;
        record.mStopped = record.mStopped || stop;
        mMusicInterface->FadeOut(record.mId, stop, record.mFadeOutSpeed);
    }
    RemoveFinishedSounds();
}

bool CSoundManager::IsKept(const SoundInfo& record)
{
    return record.mIsMusic || record.mNoPause || record.mName == "SOUND_TUT_POPUP" ||
           record.mName == "SOUND_TROPHY_EARNED";
}

void CSoundManager::FadeOutRecords(bool forceStop, bool effectsOnly, bool spareKept)
{
    if (!mMusicInterface)
        return;
    for (SoundInfo& record : mPlaying) {
        if ((effectsOnly && record.mIsMusic) || (spareKept && IsKept(record)))
            continue;
        const bool stop = !record.mLoop || forceStop;
        record.mStopped = record.mStopped || stop;
        mMusicInterface->SetLoop(record.mId, false);
        mMusicInterface->FadeOut(record.mId, stop, record.mFadeOutSpeed);
    }
    RemoveFinishedSounds();
}

void CSoundManager::FadeOutAllSounds(bool forceStop) { FadeOutRecords(forceStop, false); }

void CSoundManager::FadeOutAllSoundEffects(bool forceStop) { FadeOutRecords(forceStop, true); }

void CSoundManager::FadeOutUnkeptSounds(bool forceStop) { FadeOutRecords(forceStop, false, true); }

void CSoundManager::StopAllSounds()
{
    if (!mMusicInterface)
        return;
    for (SoundInfo& record : mPlaying) {
        if (record.mIsMusic)
            continue;
        record.mHeld = false;
        record.mStopped = true;
    }
    mMusicInterface->StopAllMusic(false, true, false);
    RemoveFinishedSounds();
}

void CSoundManager::StopAndReleaseAll() { StopAllSounds(); }

void CSoundManager::PauseAllSounds(bool pause)
{
    if (!mMusicInterface)
        return;
    for (SoundInfo& record : mPlaying) {
        if (IsKept(record))
            continue;
        record.mHeld = pause;
        if (pause)
            mMusicInterface->PauseMusic(record.mId);
        else
            mMusicInterface->ResumeMusic(record.mId);
    }
    RemoveFinishedSounds();
}

void CSoundManager::SetMasterVolume(double v)
{
    if (mMusicInterface)
        mMusicInterface->SetVolume(v);
}

void CSoundManager::SetMusicVolume(double v)
{
    if (mMusicInterface)
        mMusicInterface->SetStreamVolume(v);
}

void CSoundManager::SetSfxVolume(double v)
{
    if (mMusicInterface)
        mMusicInterface->SetSampleVolume(v);
}

} // namespace Brio
