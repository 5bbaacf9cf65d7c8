#pragma once
// The resource manager the game runs with. On top of the framework's manager:
// - "!load:" font entries name font files that are registered with the system font
//   service while the manifest is read, so that "!sys:" entries can use their faces;
//   the registrations last until the manager goes;
// - a "Sound" entry names a sound description file that is handed to the sound manager
//   when its record loads and taken back when the record is released;
// - an image the application already holds under a record's path is taken as it is;
// - deleting a group's resources also forgets the group's ids;
// - a refused image entry does not stop its section, and an id defined again with
//   another path takes the new definition.

#include "framework/resources/ResourceManager.h"

#include "platform/gdifont/SystemFont.h"

#include <string>
#include <vector>

namespace Brio {

class CResourceManager : public ResourceManager
{
public:
    struct CSoundRes : SoundRes
    {
        // Takes back the aliases this record handed to the sound manager.
        void DeleteResource() override;

        // The file handed to the sound manager; empty while it holds none of ours.
        std::string mHandedOver;
    };

    explicit CResourceManager(BrioAppBase* app);
    ~CResourceManager() override;

    // The one instance the game's code fetches images through; null when none exists.
    static CResourceManager* gResourceManager;

    // True exactly when no error is recorded afterwards.
    bool ParseResourceManifest(const std::string& fileName) override;
    bool ReparseResourceManifest(const std::string& fileName) override;

    // One step of a group load; true also when the step's load failed (the error then
    // ends the group at the next step).
    bool LoadNextResource() override;
    bool LoadResources(const std::string& group) override;

    // Releases the group's resources and forgets their ids and the group.
    void DeleteResources(const std::string& group) override;
    // Releases the group's resources and keeps the records; nothing for an empty name.
    void DeleteGroupResources(const std::string& group) override;

    // The paths of the group's image records in id order, "!program" ones left out and,
    // with loadedOnly, those without a loaded image. Empty for an empty name.
    std::vector<std::string> GetGroupImagePaths(const std::string& group, bool loadedOnly);
    // The path of an image record, or an empty string.
    std::string GetImagePath(const std::string& id);

    // Font files and memory fonts registered from "!load:" entries, in order.
    const std::vector<std::string>& RegisteredFontFiles() const { return mFontFiles; }
    const std::vector<platform::FontMemoryHandle>& MemoryFonts() const { return mMemoryFonts; }

protected:
    bool ParseSoundResource(XMLElement* element) override;
    bool ParseFontResource(XMLElement* element) override;
    // Releases the group's records and takes them out of the map; an empty name takes
    // every record out without releasing it.
    void DeleteMap(ResMap& map, const std::string& group) override;
    bool LoadImageResource(ImageRes* res) override;
    bool LoadFontResource(FontRes* res) override;
    // Always true: a sound description that cannot be read leaves the record loaded
    // without aliases.
    virtual bool LoadSoundResource(SoundRes* res);

private:
    bool RegisterFontFile(const std::string& path);

    std::vector<std::string> mFontFiles;
    std::vector<platform::FontMemoryHandle> mMemoryFonts;
};

} // namespace Brio
