// The player manager's save file: where it lives, how it is written and read back, and
// what happens to a file that does not load.

#include "game/progress/PlayerManager.h"

#include "framework/app/StringUtils.h"
#include "game/progress/HSDB.h"
#include "game/progress/ProgressHost.h"
#include "game/progress/SaveDocument.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/file/AtomicFile.h"
#include "platform/file/ReadFile.h"
#include "platform/paths/Paths.h"
#include "platform/system/DebugOutput.h"

#include <zlib.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Brio {
namespace {

namespace fs = std::filesystem;

const char kPlainSavePath[] = "SaveSlots/saveslots.xml";
const char kSaveErrorTitle[] = "File save error";
const char kSaveErrorText[] = "Can't write save file: ";
// The root's attribute holding the checksum of everything else in the document.
const char kChecksumAttribute[] = "checksum";

std::string Printed(const TiXmlNode& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

std::string ChecksumText(const std::string& printed)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // The printed document stays far below 4 GB (the XML reader's own bound is 32 MB).
    crc = crc32(crc, reinterpret_cast<const Bytef*>(printed.data()), static_cast<uInt>(printed.size()));
    char text[16];
    std::snprintf(text, sizeof(text), "%08" PRIx32, static_cast<uint32_t>(crc));
    return text;
}

// The pieces of a configured relative path ("\" or "/" between them); false when one
// of them would step outside (".", "..") or holds a control character.
bool SafePieces(const std::string& path, std::vector<std::string>& pieces)
{
    pieces.clear();
    std::string piece;
    for (size_t i = 0; i <= path.size(); ++i) {
        char c = i < path.size() ? path[i] : '/';
        if (c == '/' || c == '\\') {
            if (piece == "." || piece == "..")
                return false;
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        } else {
            piece += c;
        }
    }
    return true;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::path(path), error);
}

std::string Stamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name beside the save, of the time and a count where that is taken, that nothing has.
std::string FreeAsideName(const std::string& path, const char* kind)
{
    std::string name = path + kind + Stamp();
    for (int n = 2; fs::exists(name); ++n)
        name = path + kind + Stamp() + "-" + std::to_string(n);
    return name;
}

// Keeps the file the new save replaces as "<file>.bak", itself replaced atomically: a
// second name for the same bytes where the file system allows it, else a copy.
bool KeepBackup(const std::string& path)
{
    std::string backupPath = path + ".bak";
    std::string link = backupPath + ".link";
    std::error_code error;
    fs::remove(link, error);
    fs::create_hard_link(path, link, error);
    if (!error) {
        fs::rename(link, backupPath, error);
        // When the backup is already a name of the same file (the save it kept was not
        // replaced since), the rename succeeds without doing anything: the second name
        // stays and goes here.
        std::error_code ignored;
        fs::remove(link, ignored);
        if (!error)
            return true;
    }
    std::string bytes, why;
    platform::ReadOptions options;
    options.maxBytes = kMaxXmlFileBytes;
    platform::AtomicFileWriter backup;
    bool read = platform::ReadWholeFile(path, options, &bytes, &why);
    if (!read)
        why = "the save " + why;
    if (read && backup.Open(backupPath, &why, platform::FileAccess::Private) &&
        backup.Write(bytes.data(), bytes.size()) && backup.Commit(&why))
        return true;
    platform::DebugOutput("Cannot keep a backup of \"" + path + "\": " + why + "\r\n");
    return false;
}

} // namespace

std::wstring PlayerManager::GetSaveFolder() const { return StringToWString(platform::DataFolder()); }

std::wstring PlayerManager::GetSaveDirectory() const
{
    std::vector<std::string> pieces;
    if (!SafePieces(WStringToUtf8(mSettings.savePath), pieces))
        return std::wstring();
    std::string directory = platform::DataFolder();
    for (const std::string& piece : pieces)
        directory += "/" + piece;
    return StringToWString(directory + "/");
}

std::wstring PlayerManager::GetSaveFilePath() const
{
    std::wstring directory = GetSaveDirectory();
    std::vector<std::string> pieces;
    if (directory.empty() || !SafePieces(WStringToUtf8(mSettings.fileName), pieces) || pieces.size() != 1 ||
        mSettings.fileName.find_first_of(L"/\\") != std::wstring::npos)
        return std::wstring();
    return directory + StringToWString(pieces[0]);
}

void PlayerManager::ReportSaveError(const std::string& why)
{
    platform::DebugOutput("The game could not be saved: " + why + "\r\n");
    {
        auto guard = LockProgress();
        if (mToldSaveFailure)
            return;
        mToldSaveFailure = true;
    }
    if (mShowMessage)
        mShowMessage(kSaveErrorTitle, kSaveErrorText + why);
}

std::unique_ptr<TiXmlDocument> PlayerManager::BuildDocument()
{
    auto guard = LockProgress();
    auto document = std::make_unique<TiXmlDocument>();
    TiXmlElement* root = document->InsertEndChild(TiXmlElement("PlayerManagerDocument"))->ToElement();
    if (currentPlayer)
        root->SetAttribute("currentPlayer", SaveTextOut(currentPlayer->GetName()));
    TiXmlElement* players = root->InsertEndChild(TiXmlElement("Players"))->ToElement();
    for (const auto& player : profiles) {
        TiXmlElement* e = players->InsertEndChild(TiXmlElement("Player"))->ToElement();
        e->SetAttribute("name", SaveTextOut(player->GetName()));
        if (player->GetScreenSlot() >= 0)
            e->SetAttribute("slot", player->GetScreenSlot());
        player->Save(e);
    }
    WriteHighScores(root);
    return document;
}

void PlayerManager::WriteHighScores(TiXmlElement* root)
{
    TiXmlElement* scores = root->InsertEndChild(TiXmlElement("HighScores"))->ToElement();
    GetHSDB()->WriteCareerMode(*scores);
}

bool PlayerManager::SealDocument(TiXmlDocument& document)
{
    TiXmlElement* root = document.RootElement();
    if (!root)
        return false;
    // The sum is of the document as it reads back, the form the loader sums: one
    // round trip through the parser settles anything the printer and parser see apart.
    TiXmlDocument reread;
    if (!ParseXmlDocumentBytes(Printed(document), reread, false, nullptr, "the save document being written") ||
        !reread.RootElement())
        return false;
    root->SetAttribute(kChecksumAttribute, ChecksumText(Printed(reread)));
    return true;
}

PlayerManager::Seal PlayerManager::CheckSeal(TiXmlDocument& document)
{
    TiXmlElement* root = document.RootElement();
    const char* stored = root ? root->Attribute(kChecksumAttribute) : nullptr;
    if (!stored)
        return Seal::None;
    const std::string expected = stored;
    root->RemoveAttribute(kChecksumAttribute);
    return expected == ChecksumText(Printed(document)) ? Seal::Intact : Seal::Broken;
}

bool PlayerManager::ReadDocumentContent(const TiXmlDocument& document, std::string* lost)
{
    auto guard = LockProgress();
    profiles.clear();
    currentPlayer.reset();
    auto drop = [lost](const std::string& what) {
        platform::DebugOutput("Save document: " + what + "\r\n");
        if (lost && lost->empty())
            *lost = what;
    };
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return false;
    // The writer always writes the list, empty or not: a document without it lost it.
    if (!root->FirstChildElement("Players"))
        drop("there is no \"Players\" element");
    for (const TiXmlElement* list = root->FirstChildElement("Players"); list; list = list->NextSiblingElement("Players"))
        for (const TiXmlElement* e = list->FirstChildElement("Player"); e; e = e->NextSiblingElement("Player")) {
            std::wstring name = SaveTextIn(e->Attribute("name"));
            if (name.empty()) {
                drop("a \"Player\" element without a name (line " + std::to_string(e->Row()) + ") is dropped");
                continue;
            }
            std::shared_ptr<Player> player = MakePlayer(name);
            if (!player->Load(e))
                drop("the profile \"" + SaveTextOut(name) + "\" was not read whole");
            // The place on the save-slot screen; a file without it (or with a wrong
            // one) leaves the screen to give the first free place.
            int slot = -1;
            if (e->QueryIntAttribute("slot", &slot) == TIXML_SUCCESS && slot >= 0 && slot < maxPlayers)
                player->SetScreenSlot(slot);
            if (AddPlayer(player) != kOk)
                drop("the profile \"" + SaveTextOut(name) + "\" is one too many or a second of its name; it is dropped");
        }
    bool any = !profiles.empty();
    if (any && SelectPlayerByName(SaveTextIn(root->Attribute("currentPlayer"))) == kNotFound)
        currentPlayer = profiles.front();
    // The high scores belong to the machine, not to a profile: read them in any case.
    if (const TiXmlElement* scores = root->FirstChildElement("HighScores"))
        GetHSDB()->ReadCareerMode(*scores);
    return any;
}

PlayerManager::ReadResult PlayerManager::ReadFile(const std::string& path, bool encipher)
{
    std::error_code error;
    const fs::file_status status = fs::status(fs::path(path), error);
    if (fs::is_directory(status)) {
        platform::DebugOutput("The save file \"" + path + "\" is a folder\r\n");
        return ReadResult::NotAFile;
    }
    if (!fs::exists(status))
        return ReadResult::NoFile;
    if (!fs::is_regular_file(status)) {
        platform::DebugOutput("The save file \"" + path + "\" is not a regular file\r\n");
        return ReadResult::NotAFile;
    }
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (LoadXmlDocument(StringToWString(path), document, encipher))
        root = document.RootElement();
    if (!root || root->ValueStr() != "PlayerManagerDocument") {
        platform::DebugOutput("Save file \"" + path + "\" is " +
            (root ? "not a save document (its root is \"" + root->ValueStr() + "\")" : std::string("unreadable")) +
            "\r\n");
        return ReadResult::Unreadable;
    }
    // A save written with its checksum that no longer matches it was changed after the
    // game wrote it (a flipped bit that still parses): none of it is trusted. A save of
    // an older writer has none and reads as before.
    if (CheckSeal(document) == Seal::Broken) {
        platform::DebugOutput("Save file \"" + path + "\" is damaged: its content does not match its checksum\r\n");
        return ReadResult::Unreadable;
    }
    std::string lost;
    const bool any = ReadDocumentContent(document, &lost);
    if (!lost.empty()) {
        platform::DebugOutput("Save file \"" + path + "\" was not read whole: " + lost + "\r\n");
        return ReadResult::Partial;
    }
    // What the game writes reads back to itself; a file that does not (edited by hand, an
    // older writer, a damaged value) is kept as it was before the next save replaces it.
    if (Printed(document) != Printed(*BuildDocument()))
        KeepCopy(path);
    return any ? ReadResult::Loaded : ReadResult::NoProfiles;
}

void PlayerManager::KeepCopy(const std::string& path)
{
    const std::string copy = FreeAsideName(path, ".kept-");
    std::error_code error;
    fs::copy_file(path, copy, error);
    if (error) {
        platform::DebugOutput("Cannot keep a copy of the save \"" + path + "\": " + error.message() +
            "; it will not be overwritten\r\n");
        auto guard = LockProgress();
        mBlocked.insert(path);
        return;
    }
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
    platform::DebugOutput("The save \"" + path + "\" holds what the game would not write back the same; it is kept as \"" +
        copy + "\"\r\n");
}

bool PlayerManager::MoveAside(const std::string& path, std::string& aside)
{
    aside = FreeAsideName(path, ".unreadable-");
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        platform::DebugOutput("Cannot move the unreadable save \"" + path + "\" aside: " + error.message() +
            "; it will not be overwritten\r\n");
        return false;
    }
    platform::DebugOutput("The unreadable save \"" + path + "\" is kept as \"" + aside + "\"\r\n");
    return true;
}

std::string PlayerManager::KeepAside(const std::string& path)
{
    std::string aside;
    const bool moved = MoveAside(path, aside);
    auto guard = LockProgress();
    if (!moved)
        mBlocked.insert(path);
    const std::string kept = moved ? aside : path;
    if (mUnreadableSave.empty())
        mUnreadableSave = kept;
    return kept;
}

bool PlayerManager::LoadFile(const std::string& path, bool encipher)
{
    // A file the game could not read whole is never written over: it is kept under a
    // name of its own (or, when it cannot be moved, saving to its place stops), and the
    // backup, itself kept aside when it too is damaged, is read in its place.
    {
        auto guard = LockProgress();
        mReadFromBackup = false;
    }
    const ReadResult original = ReadFile(path, encipher);
    switch (original) {
    case ReadResult::Loaded:
        return true;
    case ReadResult::NoProfiles:
        return false; // a save of no bakers, read whole: nobody to bring back
    case ReadResult::NotAFile: {
        // Something of the player's own (a folder, say) stands where the save belongs:
        // it is left alone, nothing is saved over it, and the game starts with nobody.
        auto guard = LockProgress();
        mBlocked.insert(path);
        mUnreadableSave = path;
        profiles.clear();
        currentPlayer.reset();
        return false;
    }
    case ReadResult::Partial:
    case ReadResult::Unreadable:
    case ReadResult::NoFile:
        break;
    }
    const std::string keptOriginal =
        original == ReadResult::NoFile ? std::string() : KeepAside(path);
    const std::string backupPath = path + ".bak";
    const ReadResult backup = ReadFile(backupPath, encipher);
    if (backup == ReadResult::Loaded) {
        platform::DebugOutput("The players were read from the backup \"" + backupPath + "\"\r\n");
        auto guard = LockProgress();
        mReadFromBackup = true;
        return true;
    }
    std::string keptBackup;
    if (backup == ReadResult::Partial || backup == ReadResult::Unreadable)
        keptBackup = KeepAside(backupPath);
    // No good copy: what could be read of the damaged files is better than nothing.
    for (const std::string& kept : {keptOriginal, keptBackup})
        if (!kept.empty() && ReadFile(kept, encipher) == ReadResult::Partial && !HasNoPlayers())
            return true;
    auto guard = LockProgress();
    profiles.clear();
    currentPlayer.reset();
    return false;
}

std::string PlayerManager::TakeUnreadableSave()
{
    auto guard = LockProgress();
    std::string path;
    path.swap(mUnreadableSave);
    return path;
}

bool PlayerManager::ReadDocument(const std::wstring& path, bool encipher)
{
    return ReadFile(WStringToString(path), encipher) == ReadResult::Loaded;
}

bool PlayerManager::PrepareSave(SaveJob& job)
{
    if (mSettings.plain) {
        job.path = kPlainSavePath;
        job.encipher = false;
        platform::CreateFolder(fs::path(job.path).parent_path().string());
    } else {
        std::string directory = WStringToString(GetSaveDirectory());
        std::string file = WStringToString(GetSaveFilePath());
        std::string error;
        if (directory.empty() || file.empty()) {
            ReportSaveError("the configured save path or file name is not a plain relative path");
            return false;
        }
        std::string folder = directory.substr(0, directory.size() - 1);
        if (!platform::CreateFolder(folder, &error)) {
            ReportSaveError(error);
            return false;
        }
        // The save folder is the player's alone, even when an older program made it wider.
        std::error_code narrowed;
        if ((fs::status(folder, narrowed).permissions() & (fs::perms::group_all | fs::perms::others_all)) !=
            fs::perms::none)
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, narrowed);
        firstSave = false;
        job.path = file;
        job.encipher = true;
    }
    job.document = BuildDocument();
    if (!SealDocument(*job.document))
        platform::DebugOutput("The save document could not be given its checksum; it is written without one\r\n");
    return true;
}

bool PlayerManager::WriteSave(const SaveJob& job)
{
    if (!job.document)
        return false;
    bool blocked;
    {
        auto guard = LockProgress();
        blocked = mBlocked.count(job.path) != 0;
    }
    if (blocked) {
        ReportSaveError("\"" + job.path + "\" holds a save that did not load and could not be moved aside");
        return false;
    }
    if (Exists(job.path))
        KeepBackup(job.path);
    std::string why;
    if (!SaveXmlDocument(StringToWString(job.path), *job.document, job.encipher, nullptr, &why)) {
        ReportSaveError(why.empty() ? "\"" + job.path + "\" could not be written" : why);
        return false;
    }
    return true;
}

bool PlayerManager::SaveGame()
{
    SaveJob job;
    return PrepareSave(job) && WriteSave(job);
}

bool PlayerManager::SaveToUserFolder()
{
    SaveSettings settings = mSettings;
    settings.plain = false;
    std::swap(settings, mSettings);
    bool saved = SaveGame();
    std::swap(settings, mSettings);
    return saved;
}

bool PlayerManager::WriteDocument(const std::wstring& path, bool encipher)
{
    SaveJob job;
    job.path = WStringToString(path);
    job.encipher = encipher;
    job.document = BuildDocument();
    if (!SealDocument(*job.document))
        platform::DebugOutput("The save document could not be given its checksum; it is written without one\r\n");
    return WriteSave(job);
}

bool PlayerManager::LoadGame()
{
    if (mSettings.plain) {
        RemoveSaveLeftovers(kPlainSavePath);
        return LoadFile(kPlainSavePath, false);
    }
    return LoadFromUserFolder();
}

void PlayerManager::RemoveSaveLeftovers(const std::string& path)
{
    // A save stopped before its rename leaves its temporary file, the very first save
    // as well as any later: they go whether or not a save file is there.
    int removed = 0;
    for (const std::string& file : {path, path + ".bak"})
        removed += platform::AtomicFileWriter::RemoveStaleTemporaries(file);
    std::error_code error;
    if (fs::remove(path + ".bak.link", error))
        ++removed;
    if (removed > 0)
        platform::DebugOutput("Removed " + std::to_string(removed) + " unfinished save file(s) beside \"" + path +
            "\"\r\n");
}

bool PlayerManager::LoadFromUserFolder()
{
    std::string path = WStringToString(GetSaveFilePath());
    if (path.empty()) {
        platform::DebugOutput("The configured save path or file name is not a plain relative path; nothing is read\r\n");
        return false;
    }
    RemoveSaveLeftovers(path);
    return LoadFile(path, true);
}

void PlayerManager::OpenHelpPath(const std::string& argument)
{
    std::string relative = argument;
    if (!relative.empty() && (relative[0] == '\\' || relative[0] == '/'))
        relative.erase(0, 1);
    std::vector<std::string> pieces;
    bool absolute = !relative.empty() && (relative[0] == '/' || relative[0] == '\\' ||
        (relative.size() > 1 && relative[1] == ':'));
    if (absolute || !SafePieces(relative, pieces) || pieces.size() < 2 || StringToLower(pieces[0]) != "help") {
        platform::DebugOutput("\"" + argument + "\" is not a document of the help folder; it is not opened\r\n");
        return;
    }
    std::error_code error;
    fs::path folder = fs::weakly_canonical(fs::current_path(error) / "help", error);
    fs::path target = fs::current_path(error);
    for (const std::string& piece : pieces)
        target /= piece;
    target = fs::weakly_canonical(target, error);
    std::string inside = folder.string() + "/";
    if (error || target.string().compare(0, inside.size(), inside) != 0 || !fs::is_regular_file(target, error)) {
        platform::DebugOutput("\"" + argument + "\" is not a document of the help folder; it is not opened\r\n");
        return;
    }
    ProgressHost* host = GetProgressHost();
    if (!host || !host->OpenDocument(target.string()))
        platform::DebugOutput("\"" + target.string() + "\" could not be opened\r\n");
}

} // namespace Brio
