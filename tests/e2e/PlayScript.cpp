// Reads play scripts (see PlayScript.h). Every fault names its line, and nothing from
// outside the script's own small alphabet gets through to the runner: names that end up
// in file names or widget look-ups are plain words, numbers are range checked.
#include "PlayScript.h"

#include "platform/system/TextFiles.h"

#include <charconv>
#include <csignal>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace Brio {
namespace {

constexpr size_t kMaxLine = 4096;
constexpr size_t kMaxName = 64;
constexpr int kMaxWait = 1000000;

bool IsWordChar(char c, bool dots)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           (dots && c == '.');
}

bool IsWord(const std::string& text, bool dots)
{
    if (text.empty() || text.size() > kMaxName)
        return false;
    for (char c : text)
        if (!IsWordChar(c, dots))
            return false;
    return true;
}

bool ParseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

bool ParseNumber(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out, std::chars_format::fixed);
    // "nan" and "inf" read as numbers but no check could hold against them.
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                out.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

struct KeyName
{
    const char* name;
    unsigned key;
    wchar_t ch;
};

const KeyName kKeys[] = {{"Escape", 0x1B, 0x1B}, {"Return", 0x0D, L'\r'}, {"Space", 0x20, L' '}, {"Tab", 0x09, L'\t'},
    {"Back", 0x08, 0x08}, {"Delete", 0x2E, 0}, {"Left", 0x25, 0}, {"Up", 0x26, 0}, {"Right", 0x27, 0},
    {"Down", 0x28, 0}, {"Grave", 0xC0, L'`'}};
// The punctuation a command line needs, each on the key of a US keyboard that types it.
const KeyName kPunctuation[] = {{"_", 0xBD, L'_'}, {"(", 0x39, L'('}, {")", 0x30, L')'}, {",", 0xBC, L','},
    {";", 0xBA, L';'}};

bool ParseKey(const std::string& written, PlayAction& action)
{
    const std::string ctrl = "Ctrl+";
    if (written.compare(0, ctrl.size(), ctrl) == 0 && written.size() > ctrl.size()) {
        if (!ParseKey(written.substr(ctrl.size()), action) || action.alt)
            return false;
        action.ctrl = true;
        action.ch = 0;
        return true;
    }
    const std::string alt = "Alt+";
    if (written.compare(0, alt.size(), alt) == 0 && written.size() > alt.size()) {
        if (!ParseKey(written.substr(alt.size()), action) || action.ctrl)
            return false;
        action.alt = true;
        action.ch = 0;
        return true;
    }
    const std::string& word = written;
    if (word.size() == 1 && IsWordChar(word[0], false) && word[0] != '_' && word[0] != '-') {
        const char c = word[0];
        action.key = static_cast<unsigned>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        action.ch = static_cast<wchar_t>(c);
        return true;
    }
    for (const KeyName& k : kPunctuation)
        if (word == k.name) {
            action.key = k.key;
            action.ch = k.ch;
            return true;
        }
    for (const KeyName& k : kKeys)
        if (word == k.name) {
            action.key = k.key;
            action.ch = k.ch;
            return true;
        }
    int n = 0;
    if (word.size() >= 2 && word[0] == 'F' && ParseInt(word.substr(1), n) && n >= 1 && n <= 12) {
        action.key = 0x70u + static_cast<unsigned>(n - 1);
        action.ch = 0;
        return true;
    }
    return false;
}

bool ParseOp(const std::string& word, PlayAction::Op& op)
{
    static const std::pair<const char*, PlayAction::Op> ops[] = {{"=", PlayAction::Op::Eq},
        {"!=", PlayAction::Op::Ne}, {"<", PlayAction::Op::Lt}, {"<=", PlayAction::Op::Le}, {">", PlayAction::Op::Gt},
        {">=", PlayAction::Op::Ge}};
    for (const auto& entry : ops)
        if (word == entry.first) {
            op = entry.second;
            return true;
        }
    return false;
}

// "WHAT OP VALUE" from words[1..3] of a check or an until.
bool ParseCondition(const std::vector<std::string>& words, PlayAction& action, std::string& why)
{
    action.name = words[1];
    if (!ParseOp(words[2], action.op)) {
        why = "\"" + words[2] + "\" is not a comparison (= != < <= > >=)";
        return false;
    }
    if (action.name == "screen" || action.name == "dialog") {
        if (action.op != PlayAction::Op::Eq && action.op != PlayAction::Op::Ne) {
            why = "a " + action.name + " is compared with = or !=";
            return false;
        }
        if (!IsWord(words[3], false)) {
            why = "\"" + words[3] + "\" is not a " + action.name + " name";
            return false;
        }
        action.text = words[3];
        return true;
    }
    if (!IsPlayQuantity(action.name)) {
        why = "\"" + action.name + "\" is not something to check (" + PlayQuantityList() + ", screen, dialog)";
        return false;
    }
    if (!ParseNumber(words[3], action.value)) {
        why = "\"" + words[3] + "\" is not a number";
        return false;
    }
    return true;
}

// One line that is not blank or a comment; false with the fault (without the line
// number) in `why`.
bool ParseLine(const std::string& line, PlayAction& action, std::string& why)
{
    std::vector<std::string> words = Words(line);
    const std::string& verb = words[0];
    size_t args = words.size() - 1;
    const auto want = [&](size_t n, const char* form) {
        if (args == n)
            return true;
        why = "\"" + verb + "\" takes " + form;
        return false;
    };
    if (verb == "wait") {
        action.kind = PlayAction::Kind::Wait;
        if (!want(1, "a number of updates"))
            return false;
        if (!ParseInt(words[1], action.count) || action.count < 1 || action.count > kMaxWait) {
            why = "\"" + words[1] + "\" is not a number of updates from 1 to " + std::to_string(kMaxWait);
            return false;
        }
        return true;
    }
    if (verb == "click" || verb == "tap" || verb == "move") {
        // "tap": a click on NAME when it is shown, nothing otherwise, for what may or
        // may not be there yet (money on the counter). "move": the mouse goes there.
        const bool tap = verb == "tap";
        const bool move = verb == "move";
        if (!want(1, tap ? "an element name" : "an element name or x,y"))
            return false;
        const std::string& target = words[1];
        const size_t comma = tap ? std::string::npos : target.find(',');
        if (comma != std::string::npos) {
            action.kind = move ? PlayAction::Kind::Move : PlayAction::Kind::ClickAt;
            if (!ParseInt(target.substr(0, comma), action.x) || !ParseInt(target.substr(comma + 1), action.y) ||
                action.x < 0 || action.x >= 1024 || action.y < 0 || action.y >= 768) {
                why = "\"" + target + "\" is not a point x,y of the 1024x768 frame";
                return false;
            }
            return true;
        }
        action.optional = tap;
        action.kind = move ? PlayAction::Kind::Move : PlayAction::Kind::ClickName;
        if (!IsWord(target, true)) {
            why = "\"" + target + "\" is not an element name (letters, digits, \"_\", \"-\", \".\")";
            return false;
        }
        action.name = target;
        return true;
    }
    if (verb == "key") {
        action.kind = PlayAction::Kind::Key;
        if (!want(1, "a key name"))
            return false;
        if (!ParseKey(words[1], action)) {
            why = "\"" + words[1] + "\" is not a key name";
            return false;
        }
        return true;
    }
    if (verb == "player" && (args == 4 || args == 6)) {
        // "player NAME at PLACE DAY [with CASH]": the new player starts on that day of that
        // place, with that much money saved there.
        const bool saved = args == 6;
        if (words[2] != "at" || !ParseInt(words[3], action.x) || !ParseInt(words[4], action.y) || action.x < 1
            || action.y < 1 || action.x > 99 || action.y > 99
            || (saved && (words[5] != "with" || !ParseInt(words[6], action.count) || action.count < 0
                || action.count > 100000 || action.y < 2))) {
            why = "\"player\" takes one name, or a name, \"at\", a place and a day (1 to 99), and for a day "
                  "after the first maybe \"with\" and the money saved (0 to 100000)";
            return false;
        }
        action.value = saved ? action.count : -1;
        action.count = 0;
        words.resize(2);
        args = 1;
    } else if (verb == "player") {
        action.x = action.y = 1;
        action.value = -1;
    }
    if (verb == "shot" || verb == "player") {
        action.kind = verb == "shot" ? PlayAction::Kind::Shot : PlayAction::Kind::Player;
        if (!want(1, "one name"))
            return false;
        if (!IsWord(words[1], false) || (action.kind == PlayAction::Kind::Player && words[1].size() > 16)) {
            why = "\"" + words[1] + "\" is not a plain name (letters, digits, \"_\", \"-\"" +
                  (action.kind == PlayAction::Kind::Player ? ", at most 16)" : ")");
            return false;
        }
        action.name = words[1];
        return true;
    }
    if (verb == "check") {
        action.kind = PlayAction::Kind::Check;
        if (!want(3, "what, a comparison and a value"))
            return false;
        return ParseCondition(words, action, why);
    }
    if (verb == "until") {
        action.kind = PlayAction::Kind::Until;
        if (!want(5, "what, a comparison, a value, \"within\" and a number of updates"))
            return false;
        if (words[4] != "within") {
            why = "\"until\" takes \"within\" and a number of updates after its value";
            return false;
        }
        if (!ParseInt(words[5], action.count) || action.count < 1 || action.count > kMaxWait) {
            why = "\"" + words[5] + "\" is not a number of updates from 1 to " + std::to_string(kMaxWait);
            return false;
        }
        return ParseCondition(words, action, why);
    }
    if (verb == "command") {
        action.kind = PlayAction::Kind::Command;
        const size_t start = line.find_first_not_of(" \t", line.find("command") + 7);
        if (start == std::string::npos) {
            why = "\"command\" takes the commands to run";
            return false;
        }
        action.text = line.substr(start);
        while (!action.text.empty() && (action.text.back() == ' ' || action.text.back() == '\t'))
            action.text.pop_back();
        return true;
    }
    if (verb == "window") {
        action.kind = PlayAction::Kind::Window;
        if (!want(2, "a width and a height"))
            return false;
        if (!ParseInt(words[1], action.x) || !ParseInt(words[2], action.y) || action.x < 64 || action.y < 48 ||
            action.x > 4096 || action.y > 4096) {
            why = "\"" + words[1] + " " + words[2] + "\" is not a window size (64x48 to 4096x4096)";
            return false;
        }
        return true;
    }
    if (verb == "pace") {
        action.kind = PlayAction::Kind::Pace;
        if (!want(1, "\"person\" or \"instant\""))
            return false;
        if (words[1] != "person" && words[1] != "instant") {
            why = "\"" + words[1] + "\" is not a pace (person, instant)";
            return false;
        }
        action.person = words[1] == "person";
        return true;
    }
    if (verb == "signal") {
        action.kind = PlayAction::Kind::Signal;
        if (!want(1, "a signal name"))
            return false;
        const std::pair<const char*, int> kSignals[] = {{"HUP", SIGHUP}, {"QUIT", SIGQUIT}, {"TERM", SIGTERM},
            {"INT", SIGINT}};
        for (const auto& [signalName, number] : kSignals)
            if (words[1] == signalName)
                action.count = number;
        if (action.count == 0) {
            why = "\"" + words[1] + "\" is not a signal (HUP, QUIT, TERM, INT)";
            return false;
        }
        return true;
    }
    if (verb == "quit") {
        action.kind = PlayAction::Kind::Quit;
        return want(0, "nothing");
    }
    if (verb == "drag") {
        action.kind = PlayAction::Kind::Drag;
        if (!want(2, "where from and where to (element names or x,y)"))
            return false;
        // Each end an element name or a point of the frame.
        const auto end = [&](const std::string& word, std::string& name, int& x, int& y) {
            const size_t comma = word.find(',');
            if (comma == std::string::npos) {
                if (IsWord(word, true)) {
                    name = word;
                    return true;
                }
                why = "\"" + word + "\" is not an element name (letters, digits, \"_\", \"-\", \".\")";
                return false;
            }
            if (ParseInt(word.substr(0, comma), x) && ParseInt(word.substr(comma + 1), y) && x >= 0 && x < 1024 &&
                y >= 0 && y < 768)
                return true;
            why = "\"" + word + "\" is not a point x,y of the 1024x768 frame";
            return false;
        };
        return end(words[1], action.name, action.x, action.y) && end(words[2], action.text, action.toX, action.toY);
    }
    why = "\"" + verb + "\" is not an action (wait, until, click, tap, move, key, shot, check, command, player, pace, quit, signal, drag)";
    return false;
}

} // namespace

const std::vector<std::string>& PlayQuantities()
{
    static const std::vector<std::string> names{
        "money", "points", "served", "day", "players", "won", "cash", "carrying", "seated", "ordered", "piles", "ready",
        "broken", "phone", "heroines", "offers", "earned", "tips", "lost", "total", "hearts_N"};
    return names;
}

int PlayHeartsSeat(const std::string& name)
{
    if (name.size() < 8 || name.size() > 10 || name.compare(0, 7, "hearts_") != 0)
        return -1;
    int seat = 0;
    for (size_t i = 7; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        seat = seat * 10 + (name[i] - '0');
    }
    return seat;
}

bool IsPlayQuantity(const std::string& name)
{
    if (PlayHeartsSeat(name) >= 0)
        return true;
    for (const std::string& known : PlayQuantities())
        if (known == name && name != "hearts_N")
            return true;
    return false;
}

std::string PlayQuantityList()
{
    std::string list;
    for (const std::string& name : PlayQuantities())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

long long PlayScript::TotalWait() const
{
    long long total = 0;
    for (const PlayAction& action : actions)
        if (action.kind == PlayAction::Kind::Wait || action.kind == PlayAction::Kind::Until)
            total += action.count;
    return total;
}

bool ParsePlayScript(const std::string& text, PlayScript& script, std::string& error)
{
    script.actions.clear();
    error.clear();
    size_t pos = platform::ByteOrderMarkLength(text);
    for (int number = 1; pos < text.size(); ++number) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (line.size() > kMaxLine)
            return fail("longer than " + std::to_string(kMaxLine) + " characters");
        for (char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || static_cast<unsigned char>(c) >= 0x7F)
                return fail("holds a byte that is not plain printable text");
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        PlayAction action;
        action.line = number;
        std::string why;
        const std::vector<std::string> words = Words(line);
        if (words[0] == "type") {
            // One key action a character, as a person types the line.
            if (words.size() != 2)
                return fail("\"type\" takes one word of letters, digits and \"_(),;\"");
            for (char c : words[1]) {
                PlayAction key;
                key.line = number;
                key.kind = PlayAction::Kind::Key;
                if (!ParseKey(std::string(1, c), key))
                    return fail(std::string("\"") + c + "\" cannot be typed");
                script.actions.push_back(key);
            }
            continue;
        }
        if (!ParseLine(line.substr(first), action, why))
            return fail(why);
        script.actions.push_back(std::move(action));
    }
    return true;
}

bool LoadPlayScript(const std::string& path, PlayScript& script, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        script.actions.clear();
        error = "cannot read the play script \"" + path + "\"";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ParsePlayScript(text.str(), script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

const char* PlayOpText(PlayAction::Op op)
{
    switch (op) {
    case PlayAction::Op::Eq: return "=";
    case PlayAction::Op::Ne: return "!=";
    case PlayAction::Op::Lt: return "<";
    case PlayAction::Op::Le: return "<=";
    case PlayAction::Op::Gt: return ">";
    case PlayAction::Op::Ge: return ">=";
    }
    return "?";
}

bool PlayCompare(double actual, PlayAction::Op op, double expected)
{
    switch (op) {
    case PlayAction::Op::Eq: return actual == expected;
    case PlayAction::Op::Ne: return actual != expected;
    case PlayAction::Op::Lt: return actual < expected;
    case PlayAction::Op::Le: return actual <= expected;
    case PlayAction::Op::Gt: return actual > expected;
    case PlayAction::Op::Ge: return actual >= expected;
    }
    return false;
}

} // namespace Brio
