#pragma once
// Every player profile (at most eight), the current one, and the save file they all live
// in. The rest of the game reads and changes the current player's progress through the
// forwarders here, which answer a fixed default when there is no current player.
//
// Saving: the document is built under the progress lock (PrepareSave) on the thread that
// owns the profiles; only the finished document is written (WriteSave), which may happen
// on another thread. The file is replaced atomically and the previous one kept as
// "<file>.bak". A save that does not load is moved aside, never overwritten.
//
// The file's cipher only keeps the save from being read or edited casually; it is not
// a protection of any kind.

#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/Singleton.h"
#include "game/progress/Player.h"

#include <tinyxml.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace Brio {

// Where and how the game saves (the configuration's "Saving" element).
struct SaveSettings
{
    std::wstring savePath = L"\\Brio\\Bakery\\"; // our own folder under the user's data folder
    std::wstring fileName = L"SaveSlots.tdv";
    bool plain = false; // "debug": readable XML in the working folder
};

class PlayerManager : public singleton<PlayerManager>, public CommandHandler
{
public:
    enum : int { kOk = 0, kLimitReached = 1, kNameTaken = 2, kNotFound = 3, kNoProfiles = 4 };

    // A document ready to be written: built from the profiles, no longer tied to them.
    struct SaveJob
    {
        std::string path;
        bool encipher = false;
        std::unique_ptr<TiXmlDocument> document;
    };

    PlayerManager();
    ~PlayerManager() override;

    bool Init();
    void RegisterCommands();
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // Held by whoever changes profiles or progress from a thread other than the owner's.
    std::unique_lock<std::recursive_mutex> LockProgress() const { return std::unique_lock<std::recursive_mutex>(mLock); }

    // Profiles
    const std::shared_ptr<Player>& GetCurrentPlayer() const { return currentPlayer; }
    int GetMaxPlayers() const { return maxPlayers; }
    bool HasNoPlayers() const { return profiles.empty(); }
    int GetPlayerCount() const { return static_cast<int>(profiles.size()); }
    std::shared_ptr<Player> GetPlayerAt(size_t index) const;
    std::shared_ptr<Player> MakePlayer(const std::wstring& name) const { return std::make_shared<Player>(name); }
    int AddPlayer(const std::shared_ptr<Player>& player);
    int CreatePlayer(const std::wstring& name) { return AddPlayer(MakePlayer(name)); }
    int SelectPlayerByName(const std::wstring& name);
    bool SelectPlayerAt(size_t index);
    bool HasPlayerNamed(const std::wstring& name) const;
    bool RenameCurrentPlayer(const std::wstring& name);
    int DeletePlayer(const std::wstring& name);
    int DeleteCurrentPlayer();

    // Forwarders to the current player
    const std::wstring& GetCurrentPlayerName() const;
    float GetPoints() const;
    float GetLocationMoney(int32_t location) const;
    int32_t GetCurrentLocationId() const;
    int32_t GetCurrentSublevelId() const;
    void SetCurrentLocationId(int32_t id);
    void SetCurrentSublevelId(int32_t id);
    int32_t GetLastSublevelId(int32_t location) const;
    bool HasProgress() const;
    const WorkSpotMap& GetScreenEquipment(int32_t day) const;
    const WorkSpotMap& GetPossibleEquipment(int32_t day) const;
    const WorkSpotMap& GetBrokenEquipment(int32_t day) const;
    const InteriorMap& GetScreenInterior(int32_t day) const;
    void SetScreenEquipment(const WorkSpotMap& map);
    void SetPossibleEquipment(const WorkSpotMap& map);
    void SetBrokenEquipment(const WorkSpotMap& map);
    void SetScreenInterior(const InteriorMap& map);
    void SetLocationMoney(float value);
    void SetShopExpences(float moneySpend, float moneyGet);
    void GetShopExpences(float& moneySpend, float& moneyGet) const;
    void StartSublevel(float startMoney);
    void SetSublevelResult(int32_t location, int32_t day, float money, float points, bool superStar, int32_t lost);
    void SetCurrentSublevelResult(float money, float points, bool superStar, int32_t lost);
    bool GetSublevelResult(int32_t location, int32_t day, float& money, float& points) const;
    int32_t GetCustomersLost(int32_t location, int32_t day) const;
    bool IsSublevelPlayed(int32_t location, int32_t day) const;
    bool RemoveSublevelResult(int32_t location, int32_t day);
    bool BookSublevelPurchases(int32_t location, int32_t day, const WorkSpotMap& purchases);
    bool GetMoveCustomers(int32_t location) const;
    void SetMoveCustomers(int32_t location, bool flag);
    const std::vector<int32_t>& GetOpenedTrophies() const;
    const std::vector<int32_t>& GetNewTrophies() const;
    void SetOpenedTrophies(const std::vector<int32_t>& list);
    void SetNewTrophies(const std::vector<int32_t>& list);
    bool AddNewTrophy(int32_t id);
    bool HasTrophy(int32_t id) const;
    void AddTrophyNotify(int32_t id);
    void RemoveTrophyNotify(int32_t id);
    void SetTrophyNotifies(const std::map<int32_t, int32_t>& map);
    const std::map<int32_t, int32_t>& GetTrophyNotifies() const;
    void AddBoughtRecipe(const std::wstring& recipe);
    const std::vector<std::wstring>& GetBoughtRecipes() const;
    const std::deque<std::wstring>& GetBuyedComponents(int32_t location, int32_t day) const;
    const NameSet& GetTownMapObjects() const;
    const NameSet& GetTownMapExtras() const;
    void SetTownMapObjects(const NameSet& map);
    void SetTownMapExtras(const NameSet& map);
    void AddOpenedMovie(const std::wstring& group, const std::wstring& movie);
    bool IsMovieOpened(const std::wstring& group, const std::wstring& movie) const;
    void AddTutorial(const std::wstring& tutorial);
    void ClearTutorials();
    bool HasTutorial(const std::wstring& tutorial) const;
    void AddUnlockNotify(const std::wstring& object);
    void ClearUnlockNotifies();
    const NameSet& GetUnlockNotifies() const;
    int32_t GetSaveSlotCount() const;
    bool HasSaveSlot(int32_t slot) const;
    bool LoadFromSlot(int32_t slot);
    std::wstring GetSlotCaption(int32_t location, int32_t day, const std::wstring& templateId) const;
    std::vector<int32_t> GetSuperStarSublevels(int32_t location) const;
    std::map<int32_t, std::wstring> GetSaveSlotCaptions() const;
    void ResetCurrentPlayer();
    void SaveToSlot(int32_t slot);

    // Saving and loading
    void SetSaveSettings(const SaveSettings& settings) { mSettings = settings; }
    const SaveSettings& GetSaveSettings() const { return mSettings; }
    // The user's data folder ($XDG_DATA_HOME, else ~/.local/share).
    std::wstring GetSaveFolder() const;
    // The folder plus the configured save path, ending in "/"; empty when the configured
    // path would leave the folder ("..") or holds control characters.
    std::wstring GetSaveDirectory() const;
    std::wstring GetSaveFilePath() const;
    bool SaveGame();
    bool LoadGame();
    bool LoadOrCreatePlayer();
    bool ShowCreatePlayerDialog();
    bool SaveToUserFolder();
    bool LoadFromUserFolder();
    // The document of every profile and the high scores.
    std::unique_ptr<TiXmlDocument> BuildDocument();
    // Reads a parsed document; false when it holds no profile (the high scores are read
    // all the same). What the reader had to leave out is named in `lost` (the first thing).
    bool ReadDocumentContent(const TiXmlDocument& document, std::string* lost = nullptr);
    bool WriteDocument(const std::wstring& path, bool encipher);
    // Gives a built document the checksum of its content (on the root), by which a load
    // finds damage that still parses. False, leaving it without one, when it does not
    // read back.
    static bool SealDocument(TiXmlDocument& document);
    // Appends "HighScores" to the save document's root, with the high scores in it.
    static void WriteHighScores(TiXmlElement* root);
    bool ReadDocument(const std::wstring& path, bool encipher);
    bool PrepareSave(SaveJob& job);
    bool WriteSave(const SaveJob& job);
    // The save file the last load could not read whole, by the name it is kept under now
    // (its own name when it could not be moved, or when a folder stands in its place);
    // empty when there was none. Taken once, by the screen that offers a fresh start.
    std::string TakeUnreadableSave();
    // Whether the last load took the bakers from the backup (else, after a damaged save,
    // from what could be read of it).
    bool ReadFromBackup() const
    {
        auto guard = LockProgress();
        return mReadFromBackup;
    }

    // Where error messages go (a message box by default; the game shows them between
    // frames); tests record them. A failed save is told once a session, with its cause;
    // every later one is logged and the next save tries again.
    using MessageSink = std::function<void(const std::string& title, const std::string& text)>;
    void SetMessageSink(MessageSink sink) { mShowMessage = std::move(sink); }

private:
    // Partial: read, but something was left out; NotAFile: a folder or device in its place.
    enum class ReadResult { Loaded, NoFile, Unreadable, NoProfiles, Partial, NotAFile };
    // None: written before saves had a checksum. The checksum is taken off the document.
    enum class Seal { None, Intact, Broken };
    static Seal CheckSeal(TiXmlDocument& document);
    ReadResult ReadFile(const std::string& path, bool encipher);
    bool LoadFile(const std::string& path, bool encipher);
    bool MoveAside(const std::string& path, std::string& aside);
    // Moves a damaged file aside (or blocks saving to its place); the name it is kept under.
    std::string KeepAside(const std::string& path);
    // Keeps a copy of a save that loaded but would not be written back byte for byte.
    void KeepCopy(const std::string& path);
    void ReportSaveError(const std::string& why);
    // Removes what stopped or failed saves left beside the save file.
    void RemoveSaveLeftovers(const std::string& path);
    void OpenHelpPath(const std::string& relative);

    std::deque<std::shared_ptr<Player>> profiles;
    std::shared_ptr<Player> currentPlayer;
    int maxPlayers = 8;
    bool firstSave = true;
    SaveSettings mSettings;
    std::set<std::string> mBlocked; // unreadable saves that could not be moved aside
    bool mToldSaveFailure = false; // the player heard of a failed save this session
    std::string mUnreadableSave;
    bool mReadFromBackup = false;
    MessageSink mShowMessage;
    mutable std::recursive_mutex mLock;
};

PlayerManager* GetPlayerManager();

} // namespace Brio
