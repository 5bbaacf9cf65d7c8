// Special decorations: loading into name-keyed maps, the day's list, the day's pick
// and the replacement of an ordered decoration, replayed alike from a seed.
#include "game/screen/SpecialDecorations.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/screen/CharacterManager.h"

#include "game/food/SpecialCakeDecoration.h"
#include "tests/game/food/FoodTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace Brio;
using testing_food::TempFile;

namespace {

const char* kFile = "<SpecialDecorations>"
                    "<Hearts><Product type='Cake' name='Vanilla'/><Sublevels>1 3</Sublevels></Hearts>"
                    "<Stars><Product type='Cake' name='Cocoa'/><Sublevels>3</Sublevels></Stars>"
                    "<Dots><Product type='Cake' name='cocoa'/><Sublevels>3,4</Sublevels></Dots>"
                    "<Stars><Product type='Cake' name='Lemon'/><Sublevels>2</Sublevels></Stars>"
                    "text is skipped</SpecialDecorations>";

} // namespace

TEST(SpecialDecorations, LoadsByNameTheLaterOfTwoAndEmptiesOnAMissingFile)
{
    TempFile file("special_decorations.xml", kFile);
    SpecialDecorations set;
    set.LoadSpecialDecorations(file.WPath());
    set.LoadSpecialDecorations(file.WPath());
    ASSERT_EQ(set.GetDecorations().size(), 3u);
    EXPECT_EQ(set.GetSpecialDecoration(L"Stars")->GetProduct().second, L"Lemon");
    EXPECT_FALSE(set.GetSpecialDecoration(L"stars")); // exact names only
    EXPECT_FALSE(set.GetSpecialDecorationTemplate(L"Stars"));

    set.LoadSpecialDecorationTemplates(file.WPath());
    std::weak_ptr<SpecialCakeDecoration> held = set.GetSpecialDecorationTemplate(L"Hearts");
    auto keep = held.lock();
    set.LoadSpecialDecorationTemplates(L"/nonexistent/SpecialDecorations.xml");
    EXPECT_TRUE(set.GetTemplates().empty());
    EXPECT_EQ(keep->GetName(), L"Hearts"); // what was handed out lives on
}

TEST(SpecialDecorations, TheDayOffersItsTemplatesAndPicksEveryCandidate)
{
    TempFile file("special_templates.xml", kFile);
    SpecialDecorations set;
    set.LoadSpecialDecorationTemplates(file.WPath());
    set.CollectDayDecorations(3);
    ASSERT_EQ(set.GetDayDecorations().size(), 2u); // Dots and Hearts; Stars is the later one, day 2
    set.CollectDayDecorations(-1);
    EXPECT_TRUE(set.GetDayDecorations().empty());
    EXPECT_FALSE(set.PickDayDecoration(L""));

    set.CollectDayDecorations(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(set.PickDayDecoration(L"VANILLA")->GetName(), L"Hearts");
    EXPECT_FALSE(set.PickDayDecoration(L"Lemon"));
    std::set<std::wstring> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(set.PickDayDecoration(L"")->GetName());
    EXPECT_EQ(seen, (std::set<std::wstring>{L"Dots", L"Hearts"}));
}

TEST(SpecialDecorations, AnOrderTheStationCannotMakeIsReplacedAndReplaysFromItsSeed)
{
    TempFile file("special_orders.xml",
        "<SpecialDecorations>"
        "<Hearts><Product name='Vanilla'/></Hearts><Stars><Product name='Cocoa'/></Stars>"
        "<Waves><Product name='Lemon'/></Waves><Dots><Product name='Berry'/></Dots>"
        "</SpecialDecorations>");
    SpecialDecorations set;
    set.LoadSpecialDecorations(file.WPath());
    struct Case
    {
        const wchar_t* ordered;
        std::vector<std::wstring> offered;
        std::set<std::wstring> expected;
    } cases[] = {
        {L"Hearts", {L"vanilla", L"Cocoa"}, {L"Hearts"}},                   // the station makes it
        {L"Hearts", {L"Cocoa", L"LEMON"}, {L"Stars", L"Waves"}},            // replaced by one it makes
        {L"Hearts", {L"Mint"}, {L"Hearts"}},                                // it makes none: kept
        {L"Unknown", {L"Cocoa"}, {L"Unknown"}},                             // not a decoration: kept
    };
    for (const Case& c : cases) {
        std::set<std::wstring> got;
        for (int i = 0; i < 100; ++i) {
            std::wstring name = c.ordered;
            set.ResolveOrderDecoration(name, c.offered);
            got.insert(name);
        }
        EXPECT_EQ(got, c.expected) << c.ordered;
    }

    auto run = [&set] {
        set.Seed(77);
        std::vector<std::wstring> picks;
        for (int i = 0; i < 20; ++i) {
            std::wstring name = L"Hearts";
            set.ResolveOrderDecoration(name, {L"Cocoa", L"Lemon", L"Berry"});
            picks.push_back(name);
        }
        return picks;
    };
    EXPECT_EQ(run(), run());
}

TEST(SpecialDecorations, TheStationsPickTakesADecorationListingTheCakeAndAnyForNoCake)
{
    TempFile file("special_shapes.xml",
        "<SpecialDecorations>"
        "<Hearts><Product name='Cherry'/><Shapes><Round/><Square/></Shapes></Hearts>"
        "<Stars><Product name='Rose'/><Shapes><round/></Shapes></Stars>"
        "<Crown><Product name='Cherry'/></Crown>"
        "</SpecialDecorations>");
    SpecialDecorations set;
    EXPECT_FALSE(set.PickDecoration(L"")); // nothing loaded
    set.LoadSpecialDecorations(file.WPath());
    const struct
    {
        const wchar_t* cake;
        std::set<std::wstring> expected;
    } cases[] = {
        {L"SQUARE", {L"Hearts"}},
        {L"round", {L"Hearts", L"Stars"}},
        {L"", {L"Hearts", L"Stars", L"Crown"}}, // a cake of no name takes any
        {L"Heart", {}},
    };
    for (const auto& c : cases) {
        std::set<std::wstring> got;
        for (int i = 0; i < 100; ++i)
            if (const auto picked = set.PickDecoration(c.cake))
                got.insert(picked->GetName());
        EXPECT_EQ(got, c.expected) << WStringToString(c.cake);
    }
    // A special order is the decoration of that name, the one picks hand out.
    EXPECT_EQ(set.FindSpecialOrder(L"Crown"), set.GetSpecialDecoration(L"Crown"));
    EXPECT_FALSE(set.FindSpecialOrder(L"Waves"));
}

// The two load commands as data sends them reach the heroine's manager; the station
// then paints one of the day's templates, as the decoration of that name, and any
// decoration listing the cake on a day that offers none.
TEST(SpecialDecorations, TheLoadCommandsFillTheManagerAndTheStationPicksFromTheDaysTemplates)
{
    TempFile decorations("command_decorations.xml",
        "<SpecialDecorations><Hearts><Product name='Cherry'/></Hearts><Stars><Product name='Rose'/></Stars>"
        "<Crown><Product name='Cherry'/></Crown></SpecialDecorations>");
    TempFile templates("command_templates.xml",
        "<SpecialDecorations><Crown><Product name='Cherry'/><Sublevels>3</Sublevels></Crown>"
        "<Stars><Product name='Rose'/><Sublevels>2</Sublevels></Stars></SpecialDecorations>");
    SpecialDecorations& set = GetCharacterManager().GetSpecialDecorations(); // the manager serves the commands
    GetCommandListener().ExecuteCommands(L"load_special_decorations(" + decorations.WPath()
            + L");load_special_decorations_templates(" + templates.WPath() + L")",
        nullptr);
    EXPECT_EQ(set.GetDecorations().size(), 3u);
    EXPECT_EQ(set.GetTemplates().size(), 2u);
    const auto picks = [&set] {
        std::set<std::wstring> got;
        for (int i = 0; i < 100; ++i)
            if (const auto picked = set.PickStationDecoration(L""))
                got.insert(picked->GetName());
        return got;
    };
    set.CollectDayDecorations(3);
    EXPECT_EQ(picks(), (std::set<std::wstring>{L"Crown"}));
    EXPECT_EQ(set.PickStationDecoration(L""), set.GetSpecialDecoration(L"Crown")) << "the decoration, not the template";
    set.CollectDayDecorations(1);
    EXPECT_EQ(picks(), (std::set<std::wstring>{L"Hearts", L"Stars", L"Crown"}));
    set.LoadSpecialDecorations(L"");
    set.LoadSpecialDecorationTemplates(L"");
    set.CollectDayDecorations(-1);
}
