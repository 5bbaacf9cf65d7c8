#pragma once
// The trophy catalogue: trophies by id, looked up by the name they are awarded for,
// and the announcements of a newly earned trophy ("add_trophy(id[,variant])") and of an
// unlocked town-map object ("unlock_map_object(name)"), each a dialog built from the
// tutorial templates file. Which trophies a player owns lives in the player's progress.
//
// Catalogue file: <Trophies> holding <Trophy id="5" awarded_for="..." image_icon="...">
// elements, each with an optional <Appearance show="show_dlg(%s)" hide="hide_dlg(%s)"/>.
// Anything else inside <Trophies> (comments, other elements) is left to the trophy room.

#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/Singleton.h"
#include "game/progress/Trophy.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class Image;

class TrophyManager : public singleton<TrophyManager>, public CommandHandler
{
public:
    static constexpr const char* kCataloguePath = "Data/Resources/Screens/TrophyRoom/Trophies.xml";
    static constexpr const char* kTemplatesPath = "Data/Resources/Dialogs/TutorialTemplates.xml";

    TrophyManager() = default;
    ~TrophyManager() override = default;
    virtual void Clear() { catalogue.clear(); }

    void RegisterCommands();
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // Replaces the catalogue with the file's trophies. False when the file or its
    // <Trophies> cannot be read (the catalogue stays as it was), and also when a trophy
    // was refused (named in a debug line and left out; the others are kept).
    bool LoadTrophies(const std::string& path = kCataloguePath);
    // The same for a catalogue already parsed; `path` names it in messages.
    bool ReadCatalogue(const TiXmlDocument& document, const std::string& path);
    std::shared_ptr<Trophy> GetTrophy(int32_t id) const;
    // The announcement picture, loaded on demand; null for an id not in the catalogue.
    Image* GetTrophyIcon(int32_t id) const;
    std::wstring GetTrophyText(int32_t id) const;
    // The first trophy, by id, awarded for the name (case aside); -1 when none.
    int32_t FindTrophyIdByName(const std::wstring& name) const;
    const std::map<int32_t, std::shared_ptr<Trophy>>& GetCatalogue() const { return catalogue; }

    // The player's owned trophies in the save document: <Trophies opened="1,2" new="3"/>
    // under `settings`, an attribute left out when its list is empty. Always true.
    static bool WriteTrophies(TiXmlElement& settings, const std::vector<int32_t>& opened, const std::vector<int32_t>& fresh);
    // Without a <Trophies> the lists stay as they were and the result is false; with one
    // both are emptied and filled from its attributes.
    static bool ReadTrophies(const TiXmlElement& settings, std::vector<int32_t>& opened, std::vector<int32_t>& fresh);
    // The trophies still to be announced: <TrophyNotifies> with one child per id, only
    // when there is one.
    static void WriteTrophyNotifies(TiXmlElement& settings, const std::map<int32_t, int32_t>& notifies);
    // Empties `notifies`, then takes every child of <TrophyNotifies> as an id (a name that
    // is no number counts as 0).
    static void ReadTrophyNotifies(const TiXmlElement& settings, std::map<int32_t, int32_t>& notifies);

private:
    void AddTrophy(int32_t id, int32_t variant);
    void UnlockMapObject(const std::wstring& object, bool redirect);

    std::map<int32_t, std::shared_ptr<Trophy>> catalogue;
};

TrophyManager* GetTrophyManager();

} // namespace Brio
