#include "game/progress/Sublevel.h"

#include "framework/app/StringUtils.h"
#include "game/progress/ProgressHost.h"
#include "game/progress/SaveDocument.h"
#include "libCore/Parsers/TextParsers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace Brio {
namespace {

std::wstring ChildText(const TiXmlElement* element, const char* child)
{
    std::wstring text;
    ReadXmlWStringText(element->FirstChildElement(child), text);
    return text;
}

MovieRef ReadMovie(const TiXmlElement* element, const char* child)
{
    MovieRef movie;
    std::vector<std::wstring> pieces;
    SplitWStringTokens(pieces, ChildText(element, child), L",; ");
    if (!pieces.empty()) {
        movie.folder = pieces[0];
        movie.movie = pieces.size() > 1 ? pieces[1] : L"NULL";
    }
    return movie;
}

// Far beyond any day the game could hold, near enough that sums and ticks stay exact.
constexpr int kMaxCustomerCount = 10000;
constexpr int kMaxDayTime = 24 * 60 * 60;
constexpr float kMaxGoal = 1e9f;
// A break of more than an hour, or more stored breaks than a HUD row shows, is a slip
// in the file.
constexpr int kMaxBreakSeconds = 3600;
constexpr int kMaxBreakCharges = 9;

bool GoalInRange(float value) { return std::isfinite(value) && value >= 0 && value <= kMaxGoal; }

// The attribute's own text, where the reader would make "nan", "inf" or 1e39 into some
// other number: absent, or a number in range.
bool GoalTextInRange(const TiXmlElement& element, const char* attribute)
{
    const char* text = element.Attribute(attribute);
    if (!text)
        return true;
    const char* end = text + std::strlen(text);
    while (text < end && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (text < end && *text == '+')
        ++text;
    double value = 0;
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && std::isfinite(value) && value >= 0 && value <= kMaxGoal;
}

} // namespace

bool Sublevel::LoadDailySpecial(const TiXmlElement* element)
{
    hasDailySpecial = false;
    const TiXmlElement* special = element ? element->FirstChildElement("DailySpecial") : nullptr;
    if (!special)
        return false;
    hasDailySpecial = true;
    ReadXmlFloatNarrow(special, "goal", dailySpecialGoal);
    ReadXmlFloatNarrow(special, "orderPrice", dailySpecialOrderPrice);
    if (!ReadXmlFloatNarrow(special, "superGoal", dailySpecialSuperGoal))
        dailySpecialSuperGoal = dailySpecialGoal;
    return true;
}

bool Sublevel::LoadBreakTime(const TiXmlElement* element)
{
    breakSeconds = breakCharges = 0;
    const TiXmlElement* pause = element ? element->FirstChildElement("BreakTime") : nullptr;
    if (!pause)
        return false;
    int seconds = 0, charges = 0;
    if (!ReadXmlIntNarrow(pause, "seconds", seconds) || !ReadXmlIntNarrow(pause, "charges", charges)
        || seconds < 1 || seconds > kMaxBreakSeconds || charges < 1 || charges > kMaxBreakCharges) {
        // A break is a help for the player: without it the day is still a day.
        platform::DebugOutput("Sublevel \"" + WStringToString(name) + "\": its \"BreakTime\" needs \"seconds\" from 1 to " +
            std::to_string(kMaxBreakSeconds) + " and \"charges\" from 1 to " + std::to_string(kMaxBreakCharges) +
            "; the day has no breaks\r\n");
        return false;
    }
    breakSeconds = seconds;
    breakCharges = charges;
    return true;
}

bool Sublevel::Parse(const TiXmlElement* element, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!element)
        return fail("no \"Sublevel\" element");
    LoadDailySpecial(element);
    ReadXmlIntNarrow(element, "maxCustomerCount", maxCustomerCount);
    if (!ReadXmlIntNarrow(element, "id", id))
        return fail("\"Sublevel\" lacks the attribute \"id\"");
    if (!ReadXmlWStringNarrow(element, "name", name))
        return fail("\"Sublevel\" lacks the attribute \"name\"");
    ReadXmlIntNarrow(element, "time", time);
    ReadXmlFloatNarrow(element, "goal", goal);
    ReadXmlFloatNarrow(element, "supergoal", supergoal);
    // A goal that is not a number is won by any day, a negative count or time runs a day
    // that cannot be played: the day is refused, naming what was wrong.
    if (maxCustomerCount < 0 || maxCustomerCount > kMaxCustomerCount)
        return fail("\"Sublevel\" has a \"maxCustomerCount\" outside 0 to " + std::to_string(kMaxCustomerCount));
    if (time < 0 || time > kMaxDayTime)
        return fail("\"Sublevel\" has a \"time\" outside 0 to " + std::to_string(kMaxDayTime));
    for (const auto& [attribute, value] : {std::pair<const char*, float>{"goal", goal}, {"supergoal", supergoal}})
        if (!GoalInRange(value) || !GoalTextInRange(*element, attribute))
            return fail(std::string("\"Sublevel\" has a \"") + attribute + "\" that is not a number from 0 to " +
                std::to_string(static_cast<long>(kMaxGoal)));
    if (hasDailySpecial)
        for (const auto& [attribute, value] : {std::pair<const char*, float>{"goal", dailySpecialGoal},
                 {"orderPrice", dailySpecialOrderPrice}, {"superGoal", dailySpecialSuperGoal}})
            if (!GoalInRange(value) || !GoalTextInRange(*element->FirstChildElement("DailySpecial"), attribute))
                return fail(std::string("\"DailySpecial\" has a \"") + attribute +
                    "\" that is not a number from 0 to " + std::to_string(static_cast<long>(kMaxGoal)));
    ReadXmlWStringNarrow(element, "unlock_town_object", unlockTownObject);
    LoadBreakTime(element);

    movieIntro = ReadMovie(element, "MovieIntro");
    movieOutro = ReadMovie(element, "MovieOutro");
    movieShop = ReadMovie(element, "MovieShop");
    intro = ChildText(element, "Intro");
    outroSuccess = ChildText(element, "OutroSuccess");
    outroFailed = ChildText(element, "OutroFailed");
    interiorFolder = ChildText(element, "InteriorFolder");
    equipmentFolder = ChildText(element, "EquipmentFolder");
    equipmentFolderShop = ChildText(element, "EquipmentFolderShop");
    mainCharacter = ChildText(element, "MainCharacter");
    customComboConfig = ChildText(element, "CustomComboConfig");
    tutorialConfig = ChildText(element, "TutorialConfig");
    tutorialConfigShop = ChildText(element, "TutorialConfigShop");

    std::wstring broken = ChildText(element, "BrokenEquipment");
    if (!broken.empty())
        SplitWStringTokens(brokenEquipment, broken, L" ;,.");

    customers.clear();
    if (const TiXmlElement* custom = element->FirstChildElement("SublevelCustomize"))
        for (const TiXmlElement* c = custom->FirstChildElement(); c; c = c->NextSiblingElement()) {
            std::wstring key = StringToWString(c->ValueStr());
            std::wstring value;
            ReadXmlWStringText(c, value);
            if (!key.empty() && !value.empty())
                customize[key] = value;
        }
    autoBuyEquipment.clear();
    if (const TiXmlElement* autoBuy = element->FirstChildElement("AutoBuyEquipment"))
        for (const TiXmlElement* c = autoBuy->FirstChildElement(); c; c = c->NextSiblingElement()) {
            int spot = -1;
            if (ReadXmlIntNarrow(c, "workspot", spot) && spot >= 0)
                autoBuyEquipment[spot] = SavedNodeName(*c);
        }

    const TiXmlElement* customer = element->FirstChildElement("Customer");
    ProgressHost* host = GetProgressHost();
    if (customer && !host)
        platform::DebugOutput("Sublevel \"" + WStringToString(name) +
            "\": no customer reader is installed, so its customers are not read\r\n");
    for (; customer && host; customer = customer->NextSiblingElement("Customer")) {
        std::shared_ptr<CustomerPrototype> prototype = host->ParseCustomerPrototype(*customer);
        if (!prototype)
            return fail("its \"Customer\" element at line " + std::to_string(customer->Row()) + " was rejected");
        customers.push_back(prototype);
    }
    return true;
}

bool Sublevel::LoadFromFile(const std::wstring& path)
{
    std::string narrow = WStringToString(path);
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        platform::DebugOutput("Day file \"" + narrow + "\" cannot be read or parsed; it is left out\r\n");
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "Sublevel") {
        platform::DebugOutput("Day file \"" + narrow + "\": the root element is \"" +
            (root ? root->ValueStr() : std::string()) + "\", not \"Sublevel\"; it is left out\r\n");
        return false;
    }
    filePath = path;
    std::string error;
    if (!Parse(root, &error)) {
        platform::DebugOutput("Day file \"" + narrow + "\": " + error + "; it is left out\r\n");
        return false;
    }
    return true;
}

} // namespace Brio
