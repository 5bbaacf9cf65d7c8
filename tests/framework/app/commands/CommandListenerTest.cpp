#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/app/commands/Singleton.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace Brio {
namespace {

using Call = std::pair<std::wstring, std::wstring>;
using Calls = std::vector<Call>;

// Records every command it receives and optionally reacts to it.
class Recorder : public CommandHandler
{
public:
    explicit Recorder(Calls* log) : m_log(log) {}
    ~Recorder() override = default;

    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        m_log->emplace_back(name, args);
        if (auto it = reactions.find(name); it != reactions.end())
            it->second(args);
    }
    void OnCommandResult(int32_t value, const std::wstring& name) override { results.emplace_back(value, name); }

    std::map<std::wstring, std::function<void(const std::wstring&)>> reactions;
    std::vector<std::pair<int32_t, std::wstring>> results;

private:
    Calls* m_log;
};

Calls Parsed(const std::wstring& text)
{
    Calls out;
    for (const CommandQueueEntry& e : ParseCommandString(text))
        out.emplace_back(e.mName, e.mArgs);
    return out;
}

TEST(CommandGrammar, SplitsCommandStringsIntoNamesAndArgumentTexts)
{
    struct Case
    {
        std::wstring text;
        Calls expected;
    };
    const Case cases[] = {
        {L"", {}},
        {L"    ", {}},
        {L";;", {{L"", L""}, {L"", L""}}},
        {L"show_dlg(MenuDialog)", {{L"show_dlg", L"MenuDialog"}}},
        {L"hide_dlg(AttractionUnlock);load_screen(ProgressMap)",
            {{L"hide_dlg", L"AttractionUnlock"}, {L"load_screen", L"ProgressMap"}}},
        // Spaces vanish everywhere; the name keeps its letter case until dispatch.
        {L" Hide_Dlg ( Attraction Unlock ) ; LOAD_SCREEN ( ProgressMap , x )",
            {{L"Hide_Dlg", L"AttractionUnlock"}, {L"LOAD_SCREEN", L"ProgressMap,x"}}},
        // Nested commands travel verbatim as argument text, ";" and commas included.
        {L"fadeout_command(hide_dlg(IntroDialog);hide_dlg(IntroDialog1))",
            {{L"fadeout_command", L"hide_dlg(IntroDialog);hide_dlg(IntroDialog1)"}}},
        {L"fadein_command(load_screen(ProgressMap,a,Continue,b))",
            {{L"fadein_command", L"load_screen(ProgressMap,a,Continue,b)"}}},
        {L"noargs", {{L"noargs", L""}}},
        {L"empty()", {{L"empty", L""}}},
        // An unclosed parenthesis keeps the rest of the string.
        {L"a(b;c(d", {{L"a", L"b;c(d"}}},
        // Stray text around the parentheses joins the name or the arguments.
        {L"a)b(c)", {{L"a)b", L"c"}}},
        {L"a(b)x;y", {{L"ax", L"b"}, {L"y", L""}}},
        {L"a(b)(c)", {{L"a", L"bc"}}},
        {L"a,b(c)", {{L"a,b", L"c"}}},
        // A nameless command is kept before a ";" (and ignored at dispatch), dropped at the end.
        {L"(x);(y)", {{L"", L"x"}}},
        {L"tab\tname(v)", {{L"tab\tname", L"v"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parsed(c.text), c.expected) << c.text.c_str();
}

TEST(CommandGrammar, SplitsArgumentsAtTopLevelCommas)
{
    struct Case
    {
        std::wstring text;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {L"", {}},
        {L"a,b", {L"a", L"b"}},
        {L",a,,b,", {L"a", L"b"}},
        {L"dlg_name, ctrl_name, param, val", {L"dlg_name", L"ctrl_name", L"param", L"val"}},
        {L"load_screen(ProgressMap,x,Continue,y)", {L"load_screen(ProgressMap,x,Continue,y)"}},
        {L"b(c,(d,e)),f", {L"b(c,(d,e))", L"f"}},
        {L"hide_dlg(A);hide_dlg(B)", {L"hide_dlg(A);hide_dlg(B)"}},
        {L"_,5", {L"_", L"5"}},
        {L"a)b,c", {L"a)b", L"c"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> out{L"stale"};
        EXPECT_EQ(TokenizeCommandArguments(out, c.text), c.expected.size()) << c.text.c_str();
        EXPECT_EQ(out, c.expected) << c.text.c_str();
    }
}

TEST(CommandArgs, TypedAccessorsTakeDefaultsForMissingAndMarkedArguments)
{
    CommandArgs args(L"cmd", L"_, 0x1F, 42abc, word, TRUE, 1, 2.5, true, 1e999");
    EXPECT_EQ(args.GetName(), L"cmd");
    EXPECT_TRUE(args.IsCommand(L"cmd"));
    EXPECT_TRUE(args.IsNotCommand(L"CMD"));
    EXPECT_EQ(args.ArgCount(), 9u);
    EXPECT_TRUE(args.ArgCountAtLeast(9) && args.ArgCountAtMost(9) && args.ArgCountLess(10) && args.ArgCountGreater(8));

    EXPECT_TRUE(args.IsArgDefault(0));
    EXPECT_EQ(args.GetArgIntOr(0, 7), 7);
    EXPECT_EQ(args.GetArgIntOr(1, 7), 31);
    EXPECT_EQ(args.GetArgInt(2), 42);
    EXPECT_EQ(args.GetArgIntOr(3, 7), 0);
    EXPECT_EQ(args.GetArgIntOr(99, 7), 7);
    EXPECT_TRUE(args.GetArgBool(4));
    EXPECT_FALSE(args.GetArgBool(5));
    EXPECT_TRUE(args.GetArgBool(7));
    EXPECT_TRUE(args.GetArgBoolOr(0, true));
    EXPECT_FLOAT_EQ(args.GetArgFloat(6), 2.5f);
    EXPECT_FLOAT_EQ(args.GetArgFloatOr(8, 3.0f), 0.0f);
    EXPECT_DOUBLE_EQ(args.GetArgDoubleOr(0, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(args.GetArgDouble(6), 2.5);

    EXPECT_EQ(args.GetArgOrEmpty(99), L"");
    EXPECT_EQ(args.GetArg(99), L"");
    EXPECT_TRUE(args.IsArg(3, L"word"));
    EXPECT_FALSE(args.IsArg(99, L""));
    EXPECT_TRUE(CommandArgs(L"x", L"").HasNoArgs());
}

class CommandListenerTest : public ::testing::Test
{
protected:
    CommandListener listener;
    Calls log;
    Recorder recorder{&log};

    void Register(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            listener.RegisterCommand(name, &recorder, std::wstring(name) + L"(x)");
    }
};

TEST_F(CommandListenerTest, DispatchesByLowerCasedNameAndIgnoresUnknownNames)
{
    Register({L"show_dlg", L"load_screen"});
    listener.ExecuteCommands(L"SHOW_DLG(Menu);unknown(x);;Load_Screen(Title,_,3)");
    EXPECT_EQ(log, (Calls{{L"show_dlg", L"Menu"}, {L"load_screen", L"Title,_,3"}}));

    log.clear();
    listener.ExecuteCommands(L"");
    listener.ExecuteCommands(L"   ");
    listener.QueueCommands(L"nobody(1)");
    listener.Update();
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandListenerTest, FirstRegistrationOfANameWins)
{
    Calls otherLog;
    Recorder other(&otherLog);
    listener.RegisterCommand(L"Served_Plus", &recorder, L"served_plus(action)");
    listener.RegisterCommand(L"SERVED_PLUS", &other, L"second");
    listener.RegisterCommand(L"", &other, L"");
    listener.RegisterCommand(L"no_handler", nullptr, L"");

    listener.ExecuteCommands(L"served_plus(ACTION_FOOD_TAKEN)");
    EXPECT_EQ(log, (Calls{{L"served_plus", L"ACTION_FOOD_TAKEN"}}));
    EXPECT_TRUE(otherLog.empty());
    EXPECT_FALSE(listener.IsCommandRegistered(L"no_handler"));
    ASSERT_TRUE(listener.FindCommand(L"Served_plus"));
    EXPECT_EQ(listener.FindCommand(L"Served_plus")->mDescription, L"served_plus(action)");

    // The registry's own two commands plus ours, in name order, each with its owner.
    std::vector<CommandInfo> list = listener.GetCommandList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].mName, L"help");
    EXPECT_EQ(list[1].mName, L"print_all_cmd");
    EXPECT_EQ(list[2].mName, L"served_plus");
    EXPECT_NE(list[2].mOwner.find(L"Recorder"), std::wstring::npos);
    EXPECT_NE(list[0].mOwner.find(L"CommandListener"), std::wstring::npos);

    listener.ReplaceCommand(L"served_plus", &other, L"second");
    listener.ExecuteCommands(L"served_plus(x)");
    EXPECT_EQ(otherLog.size(), 1u);
}

TEST_F(CommandListenerTest, HandlersLeaveTheRegistryWhenUnregisteredOrDestroyed)
{
    Register({L"a", L"b"});
    Calls otherLog;
    {
        Recorder shortLived(&otherLog);
        listener.RegisterCommand(L"c", &shortLived);
        listener.RegisterCommand(L"d", &shortLived);
        EXPECT_EQ(listener.GetCommandCount(), 6u);
    }
    EXPECT_EQ(listener.GetCommandCount(), 4u);
    listener.ExecuteCommands(L"c;d");
    EXPECT_TRUE(otherLog.empty());

    listener.UnregisterHandler(&recorder);
    EXPECT_EQ(listener.GetCommandCount(), 2u);
    EXPECT_TRUE(listener.IsCommandRegistered(L"HELP"));
}

TEST_F(CommandListenerTest, DeferralHoldsTheQueueAndTheRestOfAnExecutedString)
{
    Register({L"a", L"b", L"c"});
    listener.BeginDeferring();
    listener.QueueCommands(L"a(1);b(2)");
    listener.Update();
    EXPECT_TRUE(log.empty());

    // The first command of a string always runs; the rest waits behind the queue.
    listener.ExecuteCommands(L"c(3);a(4);b(5)");
    EXPECT_EQ(log, (Calls{{L"c", L"3"}}));

    listener.EndDeferring();
    listener.Update();
    EXPECT_EQ(log, (Calls{{L"c", L"3"}, {L"a", L"1"}, {L"b", L"2"}, {L"a", L"4"}, {L"b", L"5"}}));
    log.clear();
    listener.Update();
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandListenerTest, ACommandThatBeginsDeferringQueuesTheRestOfItsString)
{
    Register({L"hide_dlg", L"load_screen", L"show"});
    recorder.reactions[L"load_screen"] = [&](const std::wstring&) { listener.BeginDeferring(); };
    listener.ExecuteCommands(L"hide_dlg(A);load_screen(B);show(C)");
    EXPECT_EQ(log, (Calls{{L"hide_dlg", L"A"}, {L"load_screen", L"B"}}));
    listener.EndDeferring();
    listener.Update();
    EXPECT_EQ(log.back(), (Call{L"show", L"C"}));
}

TEST_F(CommandListenerTest, CommandsSentDuringAWalkRunInTheSameWalkAfterThoseWaiting)
{
    Register({L"outer", L"after", L"a", L"b", L"c", L"fadein_command", L"load_screen", L"spawn", L"late"});
    // A handler executing a string mid-walk: its first command runs at once, the
    // rest after what was already queued.
    recorder.reactions[L"outer"] = [&](const std::wstring&) { listener.ExecuteCommands(L"a;b;c"); };
    // A wrapper that hands its argument back as a command string.
    recorder.reactions[L"fadein_command"] = [&](const std::wstring& args) {
        listener.QueueCommands(CommandArgs(L"fadein_command", args).GetArg(0));
    };
    // Another thread appends while the walk runs without the lock.
    recorder.reactions[L"spawn"] = [&](const std::wstring&) {
        std::thread loader([&] { listener.QueueCommands(L"late(thread)"); });
        loader.join();
    };
    listener.QueueCommands(L"outer;after;fadein_command(load_screen(Title,x));spawn");
    listener.Update();
    EXPECT_EQ(log, (Calls{{L"outer", L""}, {L"a", L""}, {L"after", L""}, {L"fadein_command", L"load_screen(Title,x)"},
                       {L"spawn", L""}, {L"b", L""}, {L"c", L""}, {L"load_screen", L"Title,x"}, {L"late", L"thread"}}));
    log.clear();
    listener.Update();
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandListenerTest, ResultsGoBackToALiveSenderOnly)
{
    Register({L"ask"});
    recorder.reactions[L"ask"] = [&](const std::wstring&) { listener.SendResult(42); };
    Calls senderLog;
    auto sender = std::make_unique<Recorder>(&senderLog);
    listener.ExecuteCommands(L"Ask(now)", sender.get());
    ASSERT_EQ(sender->results.size(), 1u);
    EXPECT_EQ(sender->results[0], (std::pair<int32_t, std::wstring>{42, L"Ask"}));

    // Queued commands run without their sender.
    listener.QueueCommands(L"ask(later)", sender.get());
    listener.Update();
    EXPECT_EQ(sender->results.size(), 1u);

    listener.ExecuteCommands(L"ask", sender.get());
    sender.reset();
    listener.SendResult(7); // the sender is gone: nothing to call
}

// Takes its arguments split where the listener hands them so, and says how they came.
class SplitRecorder : public Recorder
{
public:
    using Recorder::Recorder;
    void OnSplitCommand(const std::wstring& name, const std::wstring_view* args, size_t count) override
    {
        split.emplace_back(name, std::vector<std::wstring>(args, args + count));
        CommandHandler::OnSplitCommand(name, args, count);
    }
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> split;
};

// A command handed over split reaches the handler the text "name(a,b,...)" reaches, with
// the name and argument text that text gives, and its arguments as CommandArgs splits
// that text; what the text would not keep whole goes as the text itself.
TEST_F(CommandListenerTest, ACommandHandedOverSplitIsTheCommandItsTextWouldBe)
{
    struct Case
    {
        std::wstring name;
        std::vector<std::wstring> args;
        bool split; // handed to OnSplitCommand, not parsed from text
    };
    const Case cases[] = {
        {L"go", {L"customer", L"get", L"3", L"NULL", L"-40", L"50", L"12"}, true},
        {L"Go", {L"x"}, true},
        {L"go", {}, true},
        {L"go", {L"a", L"", L"b"}, false},    // the text drops the empty one
        {L"go", {L"a b", L"c"}, false},       // and the space
        {L"go", {L"a,b", L"c"}, false},       // splits at the comma
        {L"go", {L"f(x,y)", L"c"}, false},    // keeps the nested call whole
        {L"go", {L"(", L"c"}, false},         // an unbalanced one swallows the rest
        {L"go;other", {L"x"}, false},         // two commands
        {L"nobody", {L"x"}, true},
    };
    Calls textLog;
    Recorder byText(&textLog);
    CommandListener reference;
    reference.RegisterCommand(L"go", &byText);
    reference.RegisterCommand(L"other", &byText);
    Calls splitLog;
    SplitRecorder bySplit(&splitLog);
    listener.RegisterCommand(L"go", &bySplit);
    listener.RegisterCommand(L"other", &bySplit);
    for (const Case& c : cases) {
        std::wstring text = c.name + L"(";
        for (size_t i = 0; i < c.args.size(); ++i)
            text += (i ? L"," : L"") + c.args[i];
        text += L")";
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        textLog.clear();
        splitLog.clear();
        bySplit.split.clear();
        reference.ExecuteCommands(text);
        std::vector<std::wstring_view> views(c.args.begin(), c.args.end());
        switch (views.size()) {
        case 0: listener.ExecuteSplitCommand(c.name, {}); break;
        case 1: listener.ExecuteSplitCommand(c.name, {views[0]}); break;
        case 2: listener.ExecuteSplitCommand(c.name, {views[0], views[1]}); break;
        case 3: listener.ExecuteSplitCommand(c.name, {views[0], views[1], views[2]}); break;
        default:
            listener.ExecuteSplitCommand(c.name, {views[0], views[1], views[2], views[3], views[4], views[5], views[6]});
        }
        EXPECT_EQ(splitLog, textLog);
        if (!c.split || textLog.empty()) {
            EXPECT_TRUE(bySplit.split.empty());
            continue;
        }
        ASSERT_EQ(bySplit.split.size(), 1u);
        EXPECT_EQ(bySplit.split[0].first, textLog[0].first);
        std::vector<std::wstring> tokens;
        TokenizeCommandArguments(tokens, textLog[0].second);
        EXPECT_EQ(bySplit.split[0].second, tokens);
    }
}

TEST_F(CommandListenerTest, ACommandHandedOverSplitRunsAtOnceAndAnswersItsSender)
{
    Register({L"ask"});
    recorder.reactions[L"ask"] = [&](const std::wstring&) { listener.SendResult(42); };
    Calls senderLog;
    Recorder sender(&senderLog);
    // As a one-command text, it runs at once even while the queue is held.
    listener.BeginDeferring();
    listener.ExecuteSplitCommand(L"Ask", {L"now", CommandNumber(-7), CommandNumber(4294967295LL)}, &sender);
    listener.EndDeferring();
    EXPECT_EQ(log, (Calls{{L"ask", L"now,-7,4294967295"}}));
    EXPECT_EQ(sender.results, (std::vector<std::pair<int32_t, std::wstring>>{{42, L"Ask"}}));
}

TEST(CommandListenerWidget, TheApplicationsWidgetUpdateRunsTheQueue)
{
    BrioAppBase app;
    Calls log;
    Recorder recorder(&log);
    CommandListener listener;
    EXPECT_TRUE(app.mWidgetManager->HasWidget(&listener));
    listener.RegisterCommand(L"served_plus", &recorder);
    listener.QueueCommands(L"served_plus(ACTION_FOOD_TAKEN)");
    app.mWidgetManager->UpdateFrame();
    EXPECT_EQ(log, (Calls{{L"served_plus", L"ACTION_FOOD_TAKEN"}}));

    listener.Shutdown();
    EXPECT_FALSE(app.mWidgetManager->HasWidget(&listener));
    EXPECT_EQ(listener.GetCommandCount(), 0u);
}

// A handler that outlives one application is served again by the next: what Shutdown
// emptied comes back with Resume, less what was unregistered or went in between, and
// never over a name taken since.
TEST(CommandListenerWidget, ResumeServesWhatOutlivedTheShutDown)
{
    Calls log;
    Recorder kept(&log), dropped(&log), newer(&log);
    auto gone = std::make_unique<Recorder>(&log);
    CommandListener listener;
    listener.RegisterCommand(L"kept", &kept);
    listener.RegisterCommand(L"dropped", &dropped);
    listener.RegisterCommand(L"gone", gone.get());
    listener.RegisterCommand(L"taken", &kept);
    listener.Shutdown();
    EXPECT_FALSE(listener.IsCommandRegistered(L"kept"));
    listener.UnregisterHandler(&dropped);
    gone.reset();
    listener.RegisterCommand(L"taken", &newer);
    listener.Resume();
    listener.ExecuteCommands(L"kept(1);dropped(2);gone(3);taken(4)");
    EXPECT_EQ(log, (Calls{{L"kept", L"1"}, {L"taken", L"4"}}));
    EXPECT_EQ(listener.FindCommand(L"taken")->mHandler, &newer);
    EXPECT_TRUE(listener.IsCommandRegistered(L"help"));
}

TEST(CommandListenerSingleton, IsCreatedOnceAndKnowsItsOwnCommands)
{
    CommandListener& first = GetCommandListener();
    EXPECT_EQ(&first, &GetCommandListener());
    EXPECT_TRUE(first.IsCommandRegistered(L"help"));
    EXPECT_TRUE(first.IsCommandRegistered(L"print_all_cmd"));
    first.ExecuteCommands(L"help(help);help(nothing);print_all_cmd");
}

int gManagersBuilt = 0;

class SomeManager : public singleton<SomeManager>
{
public:
    SomeManager() { ++gManagersBuilt; }
};

TEST(Singleton, BuildsOneInstanceOnFirstUse)
{
    EXPECT_EQ(gManagersBuilt, 0);
    SomeManager& first = SomeManager::GetInstance();
    EXPECT_EQ(&first, &SomeManager::GetInstance());
    EXPECT_EQ(gManagersBuilt, 1);
}

} // namespace
} // namespace Brio
