#include "game/progress/Level.h"

#include "framework/app/PakInterface.h"
#include "framework/app/StringUtils.h"

#include <algorithm>
#include <vector>

namespace Brio {
namespace {
const std::shared_ptr<Sublevel> kNoSublevel;
const CustomerList kNoCustomers;
const std::wstring kNoText;
const MovieRef kNoMovie;
} // namespace

bool Level::SetCurrentSublevelByName(const std::wstring& sublevelName)
{
    for (const auto& entry : sublevels)
        if (entry.second->GetName() == sublevelName) {
            current = entry.second;
            return true;
        }
    return false;
}

bool Level::SetCurrentSublevel(int32_t sublevelId)
{
    auto found = sublevels.find(sublevelId);
    if (found == sublevels.end())
        return false;
    current = found->second;
    return true;
}

const std::shared_ptr<Sublevel>& Level::GetSublevel(int32_t sublevelId) const
{
    auto found = sublevels.find(sublevelId);
    return found == sublevels.end() ? kNoSublevel : found->second;
}

void Level::AddSublevel(const std::shared_ptr<Sublevel>& sublevel)
{
    if (sublevel)
        sublevels[sublevel->GetId()] = sublevel;
}

int32_t Level::NextSublevel()
{
    if (sublevels.empty())
        return kNoSublevels;
    if (!current)
        return kNoCurrentSublevel;
    auto found = sublevels.find(current->GetId());
    if (found == sublevels.end())
        return kCurrentNotFound;
    if (++found == sublevels.end())
        return kAtLastSublevel;
    current = found->second;
    return kMoved;
}

int32_t Level::SelectFirstSublevel()
{
    if (sublevels.empty())
        return kNoSublevels;
    current = sublevels.begin()->second;
    return kMoved;
}

void Level::Clear()
{
    ResetCurrentSublevel();
    sublevels.clear();
}

bool Level::LoadSublevels()
{
    sublevels.clear();
    std::string narrowFolder = WStringToString(folder);
    std::vector<std::string> names;
    PakFindFileData data;
    PakFindHandle handle = PakFindFirstFile((narrowFolder + "\\*.xml").c_str(), &data);
    if (handle != kPakInvalidFindHandle) {
        do {
            if (data.fileName != "." && data.fileName != ".." && !(data.attributes & kPakAttributeDirectory))
                names.push_back(data.fileName);
        } while (PakFindNextFile(handle, &data));
        PakFindClose(handle);
    }
    // The listing order of a folder is the file system's; sorted, two days that share an
    // id resolve the same way everywhere (the later name wins).
    std::sort(names.begin(), names.end());
    for (const std::string& file : names) {
        auto sublevel = std::make_shared<Sublevel>();
        if (sublevel->LoadFromFile(StringToWString(narrowFolder + "\\" + file)))
            AddSublevel(sublevel);
    }
    return true;
}

void Level::ReloadSublevels()
{
    for (const auto& entry : sublevels)
        entry.second->Reload();
}

const CustomerList& Level::GetCurrentCustomers() const { return current ? current->GetCustomers() : kNoCustomers; }
const std::wstring& Level::GetCurrentInteriorFolder() const { return current ? current->GetInteriorFolder() : kNoText; }
const MovieRef& Level::GetCurrentMovieIntro() const { return current ? current->GetMovieIntro() : kNoMovie; }
const MovieRef& Level::GetCurrentMovieOutro() const { return current ? current->GetMovieOutro() : kNoMovie; }
const MovieRef& Level::GetCurrentMovieShop() const { return current ? current->GetMovieShop() : kNoMovie; }

int32_t Level::GetFirstBreakingSublevelId() const
{
    for (const auto& entry : sublevels)
        if (!entry.second->GetBrokenEquipment().empty())
            return entry.first;
    return 0;
}

} // namespace Brio
