#pragma once
// The data names files the way the system it was written for does: "\" or "/" between
// folders and any letter case. These helpers find what such a name means on a
// case-sensitive file system.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

// The path on disk that `name` stands for: separators become "/", and every component
// that does not exist as written is looked up among its folder's entries without
// regard to ASCII case (the first match in name order wins). When some component
// cannot be found, the rest is kept as written and `found` is false.
std::string ResolvePathNoCase(const std::string& name, bool* found = nullptr);

// One folder listed once, so that many names in it are resolved with a single listing
// instead of one per name. Find answers as ResolvePathNoCase would for folder + "/" + name
// at the time of the listing.
class FolderListing
{
public:
    explicit FolderListing(const std::string& folder);

    // The listing of `folder`, shared with earlier calls for as long as none of the
    // folders on its path has changed since (their modification times are compared;
    // a listing is kept only when those times were well in the past, so a change in the
    // same clock tick cannot go unseen).
    static std::shared_ptr<const FolderListing> Of(const std::string& folder);

    // The path on disk of `name` (a single component) in the folder: as written when an
    // entry has that name, else the first entry in name order that equals it without
    // regard to ASCII case. False when the folder or the name is not there.
    bool Find(const std::string& name, std::string* path) const;

private:
    struct Witness
    {
        std::string path;
        std::filesystem::file_time_type modified;
    };
    // The folders whose entries decided this listing: every folder on the resolved path.
    bool CollectWitnesses(std::vector<Witness>& witnesses) const;

    std::string m_resolved; // what ResolvePathNoCase made of the folder's name
    std::string m_folder;   // as resolved on disk, with a trailing "/" unless empty
    bool m_found = false;
    std::vector<std::string> m_entries; // sorted
    std::vector<Witness> m_witnesses;
    std::filesystem::file_time_type m_listedAt;
};

// A file-name pattern with "*" (any run) and "?" (one character), compared without
// regard to ASCII case; "*.*" matches every name.
bool MatchWildcardNoCase(const std::string& pattern, const std::string& name);

} // namespace Brio
