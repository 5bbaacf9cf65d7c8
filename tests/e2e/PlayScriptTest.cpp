// The play-script reader: what each action reads as, and a bad line's error naming its
// line and its fault (the run stops there).
#include "PlayPace.h"
#include "PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

using Kind = PlayAction::Kind;

TEST(PlayScript, ReadsEveryActionWithItsLine)
{
    PlayScript script;
    std::string error;
    const char* text = "# start\n"
                       "wait 25\r\n"
                       "\n"
                       "click 1023,0\n"
                       "  click button.start\n"
                       "key escape\n"
                       "key Escape\n"
                       "key q\n"
                       "key F10\n"
                       "shot day-1_end\n"
                       "check money >= -12.5\n"
                       "check screen != Shop\n"
                       "command   load_screen(Bakery); show_dlg(X)  \n"
                       "player Ada\n"
                       "until piles >= 1 within 300\n"
                       "tap money\n"
                       "pace person\n"
                       "pace instant\n"
                       "quit";
    ASSERT_FALSE(ParsePlayScript(text, script, error)); // "escape" is not a key name
    EXPECT_EQ(error, "line 6: \"escape\" is not a key name");
    EXPECT_EQ(script.actions.size(), 3u); // what came before the bad line

    std::string fixed = text;
    fixed.replace(fixed.find("key escape\n"), 11, "\n");
    ASSERT_TRUE(ParsePlayScript(fixed, script, error)) << error;
    const auto& a = script.actions;
    ASSERT_EQ(a.size(), 16u);
    EXPECT_EQ(a[0].kind, Kind::Wait);
    EXPECT_EQ(a[0].count, 25);
    EXPECT_EQ(a[0].line, 2);
    EXPECT_EQ(a[1].kind, Kind::ClickAt);
    EXPECT_EQ(a[1].x, 1023);
    EXPECT_EQ(a[1].y, 0);
    EXPECT_EQ(a[2].kind, Kind::ClickName);
    EXPECT_EQ(a[2].name, "button.start");
    EXPECT_EQ(a[3].key, 0x1Bu);
    EXPECT_EQ(a[4].key, unsigned('Q'));
    EXPECT_EQ(a[4].ch, L'q');
    EXPECT_EQ(a[5].key, 0x79u);
    EXPECT_EQ(a[5].ch, 0);
    EXPECT_EQ(a[6].name, "day-1_end");
    EXPECT_EQ(a[7].name, "money");
    EXPECT_EQ(a[7].op, PlayAction::Op::Ge);
    EXPECT_EQ(a[7].value, -12.5);
    EXPECT_EQ(a[8].text, "Shop");
    EXPECT_EQ(a[8].op, PlayAction::Op::Ne);
    EXPECT_EQ(a[9].text, "load_screen(Bakery); show_dlg(X)");
    EXPECT_EQ(a[10].kind, Kind::Player);
    EXPECT_EQ(a[10].x, 1) << "the first place and day unless named";
    EXPECT_EQ(a[10].y, 1);
    EXPECT_EQ(a[11].kind, Kind::Until);
    EXPECT_EQ(a[11].name, "piles");
    EXPECT_EQ(a[11].op, PlayAction::Op::Ge);
    EXPECT_EQ(a[11].value, 1);
    EXPECT_EQ(a[11].count, 300);
    EXPECT_EQ(a[12].kind, Kind::ClickName);
    EXPECT_TRUE(a[12].optional);
    EXPECT_FALSE(a[2].optional);
    EXPECT_EQ(a[13].kind, Kind::Pace);
    EXPECT_TRUE(a[13].person);
    EXPECT_EQ(a[14].kind, Kind::Pace);
    EXPECT_FALSE(a[14].person);
    EXPECT_EQ(a[15].kind, Kind::Quit);
    EXPECT_EQ(a[15].line, 19);
    EXPECT_EQ(script.TotalWait(), 325) << "an until counts at its most";

    // Control held around a key types no character.
    ASSERT_TRUE(ParsePlayScript("key Ctrl+Grave\nkey Grave\n", script, error)) << error;
    EXPECT_TRUE(script.actions[0].ctrl);
    EXPECT_EQ(script.actions[0].key, 0xC0u);
    EXPECT_EQ(script.actions[0].ch, 0);
    EXPECT_FALSE(script.actions[1].ctrl);
    EXPECT_EQ(script.actions[1].ch, L'`');
    EXPECT_FALSE(ParsePlayScript("key Ctrl+\n", script, error));
    // A typed word is one key a character, its punctuation typed as characters.
    ASSERT_TRUE(ParsePlayScript("type ab_(1)\n", script, error)) << error;
    ASSERT_EQ(script.actions.size(), 6u);
    EXPECT_EQ(script.actions[2].ch, L'_');
    EXPECT_EQ(script.actions[3].ch, L'(');
    EXPECT_EQ(script.actions[5].line, 1);
    EXPECT_FALSE(ParsePlayScript("type a-b\n", script, error));
    EXPECT_FALSE(ParsePlayScript("type a b\n", script, error));
    EXPECT_FALSE(ParsePlayScript("key Ctrl+Ctrl\n", script, error));
    // Alt the same way, and not both.
    ASSERT_TRUE(ParsePlayScript("key Alt+F4\n", script, error)) << error;
    EXPECT_TRUE(script.actions[0].alt);
    EXPECT_FALSE(script.actions[0].ctrl);
    EXPECT_EQ(script.actions[0].key, 0x73u);
    EXPECT_FALSE(ParsePlayScript("key Alt+\n", script, error));
    EXPECT_FALSE(ParsePlayScript("key Ctrl+Alt+F4\n", script, error));
    EXPECT_FALSE(ParsePlayScript("key Alt+Ctrl+F4\n", script, error));
    PlayScript later;
    ASSERT_TRUE(ParsePlayScript("player Bo at 2 3\n", later, error)) << error;
    EXPECT_EQ(later.actions[0].name, "Bo");
    EXPECT_EQ(later.actions[0].x, 2);
    EXPECT_EQ(later.actions[0].y, 3);
    EXPECT_EQ(later.actions[0].value, -1) << "nothing saved unless said";
    ASSERT_TRUE(ParsePlayScript("player Bo at 3 2 with 120\n", later, error)) << error;
    EXPECT_EQ(later.actions[0].kind, Kind::Player);
    EXPECT_EQ(later.actions[0].y, 2);
    EXPECT_EQ(later.actions[0].value, 120);
    EXPECT_EQ(later.actions[0].count, 0) << "no wait";
}

// A move names its target as a click does, or gives a frame point; it is no click.
TEST(PlayScript, AMoveTakesANameOrAPoint)
{
    PlayScript script;
    std::string error;
    ASSERT_TRUE(ParsePlayScript("move Oven.button\nmove 10,767\n", script, error)) << error;
    ASSERT_EQ(script.actions.size(), 2u);
    EXPECT_EQ(script.actions[0].kind, PlayAction::Kind::Move);
    EXPECT_EQ(script.actions[0].name, "Oven.button");
    EXPECT_EQ(script.actions[1].kind, PlayAction::Kind::Move);
    EXPECT_TRUE(script.actions[1].name.empty());
    EXPECT_EQ(script.actions[1].x, 10);
    EXPECT_EQ(script.actions[1].y, 767);
    for (const char* bad : {"move 10,768", "move", "move a b"})
        EXPECT_FALSE(ParsePlayScript(bad, script, error)) << bad;
}

// A seat's hearts are read by the seat's number; other spellings are no quantity, and the
// placeholder of the list is none either.
TEST(PlayScript, HeartsAreCheckedBySeat)
{
    PlayScript script;
    std::string error;
    ASSERT_TRUE(ParsePlayScript("check hearts_0 = 5\nuntil hearts_12 <= 1 within 9\n", script, error)) << error;
    EXPECT_EQ(script.actions[0].name, "hearts_0");
    EXPECT_EQ(PlayHeartsSeat(script.actions[0].name), 0);
    EXPECT_EQ(PlayHeartsSeat(script.actions[1].name), 12);
    for (const char* bad : {"check hearts_N = 1", "check hearts_ = 1", "check hearts_a = 1", "check hearts_-1 = 1",
             "check hearts_1234 = 1", "check hearts = 1"})
        EXPECT_FALSE(ParsePlayScript(bad, script, error)) << bad;
}

// A drag goes from an element or point to another.
TEST(PlayScript, ADragTakesTwoEnds)
{
    PlayScript script;
    std::string error;
    ASSERT_TRUE(ParsePlayScript("drag customer_1 customer_0\ndrag 10,20 1023,767\nuntil hearts_3 >= 5 within 9\n",
        script, error)) << error;
    ASSERT_EQ(script.actions.size(), 3u);
    EXPECT_EQ(script.actions[0].kind, PlayAction::Kind::Drag);
    EXPECT_EQ(script.actions[0].name, "customer_1");
    EXPECT_EQ(script.actions[0].text, "customer_0");
    EXPECT_TRUE(script.actions[1].name.empty() && script.actions[1].text.empty());
    EXPECT_EQ(script.actions[1].x, 10);
    EXPECT_EQ(script.actions[1].y, 20);
    EXPECT_EQ(script.actions[1].toX, 1023);
    EXPECT_EQ(script.actions[1].toY, 767);
    EXPECT_EQ(script.actions[2].name, "hearts_3");
    for (const char* bad : {"drag customer_1", "drag a b c", "drag a/b c", "drag 1,2 3,768"})
        EXPECT_FALSE(ParsePlayScript(bad, script, error)) << bad;
}

TEST(PlayScript, ABadLineStopsTheReadWithItsNumberAndFault)
{
    struct Case
    {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"jump 3", "\"jump\" is not an action"},
        {"wait", "\"wait\" takes a number of updates"},
        {"wait 0", "\"0\" is not a number of updates from 1 to 1000000"},
        {"wait 1000001", "is not a number of updates"},
        {"wait 5x", "\"5x\" is not a number"},
        {"click 1024,10", "\"1024,10\" is not a point x,y of the 1024x768 frame"},
        {"click -1,5", "is not a point"},
        {"click 3,", "is not a point"},
        {"click a/b", "\"a/b\" is not an element name"},
        {"click", "\"click\" takes an element name or x,y"},
        {"key F13", "\"F13\" is not a key name"},
        {"shot ../up", "\"../up\" is not a plain name"},
        {"shot a.png", "is not a plain name"},
        {"shot a b", "\"shot\" takes one name"},
        {"player SeventeenLetterss", "at most 16"},
        {"player Ada on 2 1", "a place and a day"},
        {"player Ada at 0 1", "a place and a day"},
        {"player Ada at 2 x", "a place and a day"},
        {"player Ada at 2", "\"player\" takes one name"},
        // Money is saved only from a day before.
        {"player Ada at 2 1 with 50", "the money saved"},
        {"player Ada at 2 2 with -5", "the money saved"},
        {"player Ada at 2 2 by 50", "the money saved"},
        {"check money == 3", "\"==\" is not a comparison"},
        {"check money = 3e2", "\"3e2\" is not a number"},
        {"check money = nan", "is not a number"},
        {"check luck = 3", "\"luck\" is not something to check"},
        {"check screen < Shop", "a screen is compared with = or !="},
        {"check money =", "\"check\" takes what, a comparison and a value"},
        {"until served > 1", "\"until\" takes what, a comparison, a value, \"within\" and a number"},
        {"until served > 1 in 50", "\"until\" takes \"within\""},
        {"until served > 1 within 0", "\"0\" is not a number of updates from 1"},
        {"until luck > 1 within 5", "\"luck\" is not something to check"},
        {"until screen >= Shop within 5", "a screen is compared with = or !="},
        {"tap 3,4", "\"3,4\" is not an element name"},
        {"command", "\"command\" takes the commands to run"},
        {"quit now", "\"quit\" takes nothing"},
        {"pace", "\"pace\" takes \"person\" or \"instant\""},
        {"pace slow", "\"slow\" is not a pace (person, instant)"},
        {"pace person now", "\"pace\" takes"},
        {"window 1280", "\"window\" takes a width and a height"},
        {"window 20 1024", "\"20 1024\" is not a window size (64x48 to 4096x4096)"},
        {"window wide 1024", "\"wide 1024\" is not a window size"},
        {"wait 1\x01", "a byte that is not plain printable text"},
        {"click caf\xc3\xa9", "a byte that is not plain printable text"},
    };
    for (const Case& c : cases) {
        PlayScript script;
        std::string error;
        EXPECT_FALSE(ParsePlayScript(std::string("wait 1\n# fine\n") + c.line + "\nquit\n", script, error)) << c.line;
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " -> " << error;
    }
    PlayScript script;
    std::string error;
    EXPECT_FALSE(ParsePlayScript("wait " + std::string(5000, '1'), script, error));
    EXPECT_EQ(error, "line 1: longer than 4096 characters");
    EXPECT_FALSE(LoadPlayScript("/nonexistent/x.play", script, error));
    EXPECT_EQ(error, "cannot read the play script \"/nonexistent/x.play\"");
}

// A person's times come from the run's seed: the same seed plays the same times, every
// time within a person's range, and another seed other times.
TEST(PersonPace, TheSameSeedGivesTheSameTimesWithinAPersonsRange)
{
    PersonPace one(7), two(7), other(8);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const int reaction = one.Reaction(), key = one.KeyDelay();
        EXPECT_EQ(reaction, two.Reaction());
        EXPECT_EQ(key, two.KeyDelay());
        EXPECT_GE(reaction, 150);
        EXPECT_LE(reaction, 300);
        EXPECT_GE(key, 20);
        EXPECT_LE(key, 45);
        differs = differs || other.Reaction() != reaction;
        other.KeyDelay();
    }
    EXPECT_TRUE(differs);
}

// The mouse's way: it lands on the target in the steps it was given, never overshoots,
// takes longer for a longer way, and a target that moves while on the way is followed.
TEST(PersonPace, TheMouseGetsToItsTargetStepByStep)
{
    EXPECT_EQ(PersonPace::MoveUpdates(10, 10, 10, 10), PersonPace::kMoveMin);
    EXPECT_LT(PersonPace::MoveUpdates(0, 0, 100, 0), PersonPace::MoveUpdates(0, 0, 800, 600));
    EXPECT_EQ(PersonPace::MoveUpdates(0, 0, 1023, 767), PersonPace::kMoveMax);
    struct Way
    {
        int x, y, toX, toY;
    };
    for (const Way& w : {Way{512, 384, 40, 700}, Way{0, 0, 1023, 767}, Way{300, 300, 301, 299}}) {
        int x = w.x, y = w.y;
        const int steps = PersonPace::MoveUpdates(x, y, w.toX, w.toY);
        int before = std::abs(w.toX - x) + std::abs(w.toY - y);
        for (int left = steps; left >= 1; --left) {
            PersonPace::StepToward(x, y, w.toX, w.toY, left);
            const int now = std::abs(w.toX - x) + std::abs(w.toY - y);
            EXPECT_LE(now, before) << "step " << left << " of " << w.toX << "," << w.toY;
            before = now;
        }
        EXPECT_EQ(x, w.toX);
        EXPECT_EQ(y, w.toY);
    }
    // Half way there the target walks off; the next steps go after it.
    int x = 0, y = 0;
    for (int left = 20; left > 10; --left)
        PersonPace::StepToward(x, y, 400, 0, left);
    for (int left = 10; left >= 1; --left)
        PersonPace::StepToward(x, y, 200, 300, left);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 300);
}

} // namespace
} // namespace Brio
