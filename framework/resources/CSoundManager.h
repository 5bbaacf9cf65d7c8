#pragma once
// The game's sound manager: every part of the game plays, stops, fades and pauses
// sounds through it by alias ("SOUND_PICKUP", "MUSIC_START"). Aliases come from sound
// description files (XML) that the resource manager hands over while it loads:
//
//   <Sounds>
//     <music alias="MUSIC_START"><file loop="true">Data\Sounds\start_loop</file></music>
//     <sound alias="SOUND_PICKUP"><file>Data\Sounds\pickup</file></sound>
//     <sound alias="SOUND_STEPS" list="true"><file>a</file><file>b</file></sound>
//   </Sounds>
//
// An alias with several files plays one of them at random on every play, unless it is a
// list ("list" "true"), whose files play one after the other on one channel. "file" may
// also carry "FadeInSpeed" and "FadeOutSpeed" (volume change per update, 1.0 by default;
// 0 starts the sound at once). Music is loaded as streams, sound effects as samples.
//
// Commands: "play_sound(NAME[,iterate|loop])", "play_sound_no_pause(NAME[,iterate|loop])",
// "fade_sound(NAME)", "stop_sound(NAME)" and "fade_all_sound".

#include "framework/app/CriticalSection.h"
#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/Singleton.h"
#include "framework/resources/AudioMusicInterfaceCallback.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class TiXmlElement;

namespace Brio {

class MusicInterface;

// One file of an alias, or one playing instance of it.
struct SoundInfo
{
    std::string mFile;         // handed to the music interface unchanged
    std::string mName;         // the alias
    int32_t mId = -1;          // music-interface id; alias entries keep -1
    int32_t mIndex = -1;       // which file of the alias; -1 in alias entries
    bool mIsMusic = false;     // a stream rather than a sample
    bool mIsList = false;
    bool mLoop = false;
    bool mHeld = false;        // kept while its channel is not playing (paused, being built)
    bool mNoPause = false;     // keeps playing when all sounds are paused
    bool mIterate = false;     // handed on when a list continues
    bool mStopped = false;     // stopped or faded out on request: a list does not go on
    double mFadeInSpeed = 1.0; // 0 or less: starts without a fade
    double mFadeOutSpeed = 1.0;
};

// Hands out music-interface ids: the smallest freed id first, else the next new one.
// No id is handed out twice while it is in use, however often it is released.
class IdPool
{
public:
    int32_t Allocate();
    // Ids never handed out, and ids already free, are ignored.
    void Release(int32_t id);

    int32_t Next() const { return mNext; }
    const std::vector<int32_t>& Freed() const { return mFreed; }

private:
    int32_t mNext = 0;
    std::vector<int32_t> mFreed; // ascending, all below mNext, never mNext - 1
};

class CSoundManager : public CommandHandler, public singleton<CSoundManager>, public AudioMusicInterfaceCallback
{
public:
    using AliasTable = std::unordered_map<std::string, std::deque<SoundInfo>>;

    // The game reaches the one instance through GetCSoundManager; a test may build its
    // own, which takes the place of gSoundManager while it lives.
    CSoundManager();
    ~CSoundManager() override;
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // The instance that exists, null before the first and after the last.
    static CSoundManager* gSoundManager;

    void OnCommand(const std::wstring& name, const std::wstring& args) override;
    virtual void RegisterCommands();
    // Called by the music interface's update, on the main thread, when a channel ends.
    void ChannelStopped(int id, int kind) override;
    // Called at the end of the music interface's update: the ended sounds are swept then.
    void Updated() override;

    // Not owned. The manager becomes the interface's callback; null detaches it (the
    // application does so before it deletes its interface).
    void SetMusicInterface(MusicInterface* mi);
    MusicInterface* GetMusicInterface() const { return mMusicInterface; }

    // Reads a sound description file into the alias table; safe from the loading thread.
    // False when the file cannot be read, has no root, or one of its "music" or
    // "sound" elements has no alias (the others are still read).
    bool LoadSoundLists(std::string path);
    // Takes the aliases the file names out of the table; nothing is stopped.
    void UnloadSoundLists(std::string path);

    // Plays the alias; returns the music-interface id of the started channel, or -1.
    // Without iterate a playing instance of the alias is restarted; with it a further
    // instance starts beside it. index picks the alias's file (-1: the first of a list,
    // else one at random) and id the channel to reuse; both serve list continuation.
    int PlaySound(const std::string& name, bool iterate, int index = -1, int id = -1);
    // The same, and the instance keeps playing when all sounds are paused.
    int PlaySoundNoPause(const std::string& name, bool iterate, int index = -1, int id = -1);
    int PlaySoundW(const std::wstring& name, bool iterate, int index = -1, int id = -1);

    // These act on the first playing instance with the name or id.
    void StopSound(const std::string& name, bool cleanup);
    void StopSoundW(const std::wstring& name, bool cleanup);
    void StopSoundById(int id, bool cleanup);
    bool IsSoundPlaying(const std::string& name);
    void SetSoundLoop(const std::string& name, bool loop);
    void FadeSound(const std::string& name, bool forceStop);

    bool HasSound(const std::string& name);

    void FadeOutAllSounds(bool forceStop);
    void FadeOutAllSoundEffects(bool forceStop);
    // Fades out every playing sound that is not kept (see IsKept): music and the sounds
    // that outlast a pause go on while a day's dialogs come and go.
    void FadeOutUnkeptSounds(bool forceStop);
    // Stops every sound effect; music goes on.
    void StopAllSounds();
    void StopAndReleaseAll();
    // Music, instances started with PlaySoundNoPause, "SOUND_TUT_POPUP" and
    // "SOUND_TROPHY_EARNED" are never paused.
    void PauseAllSounds(bool pause);

    // Volumes from 0.0 to 1.0: everything, the music (streams), the effects (samples).
    void SetMasterVolume(double v);
    void SetMusicVolume(double v);
    void SetSfxVolume(double v);

    // What plays, in the order it was started (ended sounds swept first).
    std::vector<SoundInfo> GetPlayingSounds();
    // The files of an alias (empty when it is not in the table).
    std::vector<SoundInfo> GetAliasEntries(const std::string& name) const;

protected:
    // With `started`, a sample is started as it is loaded and *started says so. playingAt:
    // where FindByName found the name (-1 nowhere), when the caller looked; -2 when not.
    SoundInfo MakePlayingRecord(const std::string& name, bool iterate, int index, bool noPause, int id,
        bool* started = nullptr, int playingAt = -2);
    void LoadRecordChannel(SoundInfo& record, bool knownToFail, bool* started);
    void ReadSoundEntry(const TiXmlElement* element, const std::string& alias, bool isMusic, bool isList, std::vector<std::string>* samples = nullptr);
    void RemoveFinishedSounds();
    // Whether the sweep asks about the record, and whether it lets it go given its channel.
    static bool Asked(const SoundInfo& record)
    {
        return !record.mHeld && !record.mFile.empty() && !record.mName.empty();
    }
    bool SweepTakes(const SoundInfo& record, bool channelPlaying);
    int Play(const std::string& name, bool iterate, int index, int id, bool noPause);
    // Index of the first playing record with the name / id, or -1.
    int FindByName(const std::string& name) const;
    // The same, once the ended sounds a play left for the update are swept: what a caller
    // asks about by name is never an instance that ended.
    int FindSwept(const std::string& name);
    int FindById(int id) const;
    // Unloads the record's channel and gives its id back; the caller holds the lock.
    void ReleaseRecord(const SoundInfo& record);
    // Stops the playing record at the index (none when below 0).
    void StopRecord(int at, bool cleanup);
    // Fades every playing record out, or only the sound effects, or only the unkept ones.
    void FadeOutRecords(bool forceStop, bool effectsOnly, bool spareKept = false);
    // Kept: the music, sounds played to go on through a pause, and the tutorial popup and
    // trophy sounds. A pause leaves them playing, and so does FadeOutUnkeptSounds.
    static bool IsKept(const SoundInfo& record);

    MusicInterface* mMusicInterface = nullptr;
    // Re-entrant: the file reader holds it while it adds each alias.
    mutable CriticalSection mLock;
    AliasTable mAliases;            // read and written under mLock
    // The aliases by their wide names, so that a wide play converts no string; under mLock,
    // filled and emptied with mAliases.
    std::unordered_map<std::wstring, std::string> mWideNames;
    // A play leaves the ended sounds for one sweep at the interface's update.
    bool mSweepDue = false;
    std::deque<SoundInfo> mPlaying; // changed on the main thread only
    IdPool mIdPool;                 // under mLock
    // Files the interface could not load (music or not, name): not asked for again,
    // nor told again, while the interface stays.
    std::set<std::pair<bool, std::string>> mFailedFiles;
    // The sweep's question to the interface and its answers, kept to allocate nothing.
    std::vector<int> mSweepIds;
    std::unique_ptr<bool[]> mSweepAnswers;
    size_t mSweepCapacity = 0;
};

// The game's one sound manager, built on first use.
CSoundManager& GetCSoundManager();

} // namespace Brio
