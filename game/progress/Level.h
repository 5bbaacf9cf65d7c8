#pragma once
// One location of the game and its days, read from the level's folder (one file a day).

#include "game/progress/Sublevel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Brio {

class Level
{
public:
    // Results of NextSublevel and SelectFirstSublevel.
    enum : int32_t { kNoSublevels = 0, kAtLastSublevel = 1, kNoCurrentSublevel = 2, kCurrentNotFound = 3, kMoved = 8 };

    Level(int32_t id, const std::wstring& name) : id(id), name(name) {}
    virtual ~Level() = default;

    const std::wstring& GetName() const { return name; }
    const std::wstring& GetShop() const { return shop; }
    void SetShop(const std::wstring& value) { shop = value; }
    int32_t GetId() const { return id; }
    const std::wstring& GetFolder() const { return folder; }
    void SetFolder(const std::wstring& value) { folder = value; }

    bool SetCurrentSublevelByName(const std::wstring& sublevelName);
    bool SetCurrentSublevel(int32_t sublevelId);
    const std::shared_ptr<Sublevel>& GetCurrentSublevel() const { return current; }
    const std::shared_ptr<Sublevel>& GetSublevel(int32_t sublevelId) const;
    void AddSublevel(const std::shared_ptr<Sublevel>& sublevel);
    bool HasCurrentSublevel() const { return current != nullptr; }
    int32_t NextSublevel();
    int32_t SelectFirstSublevel();
    void Clear();
    void ResetCurrentSublevel() { current.reset(); }
    // Reads every "*.xml" file of the folder, in name order, as one day each; a file that
    // fails is named in the log and left out. Always true.
    bool LoadSublevels();
    void ReloadSublevels();
    const CustomerList& GetCurrentCustomers() const;
    int32_t GetSublevelCount() const { return static_cast<int32_t>(sublevels.size()); }
    const std::wstring& GetCurrentInteriorFolder() const;
    const MovieRef& GetCurrentMovieIntro() const;
    const MovieRef& GetCurrentMovieOutro() const;
    const MovieRef& GetCurrentMovieShop() const;
    int32_t GetFirstBreakingSublevelId() const;
    const std::map<int32_t, std::shared_ptr<Sublevel>>& GetSublevels() const { return sublevels; }

private:
    int32_t id;
    std::wstring name;
    std::wstring shop;
    std::map<int32_t, std::shared_ptr<Sublevel>> sublevels;
    std::shared_ptr<Sublevel> current;
    std::wstring folder;
};

} // namespace Brio
