// Script events and key bindings, against the real command registry.
#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/Widget.h"
#include "libCore/Keyboard.h"
#include "libCore/ScriptDepot.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace Brio {
namespace {

struct Heard : CommandHandler
{
    std::vector<std::wstring> log;
    Heard()
    {
        for (const wchar_t* name : {L"a", L"b", L"c", L"go"})
            GetCommandListener().RegisterCommand(name, this);
    }
    ~Heard() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override { log.push_back(name + args); }
};

TEST(ScriptDepot, EventsRunAtOnceOrQueuedAndTheAlwaysFlagFilters)
{
    Heard heard;
    TiXmlDocument doc;
    doc.Parse("<Commands><Show><Cmd>a(1)</Cmd><Cmd always=\"TRUE\">b(2)</Cmd><Cmd>c(3)</Cmd><Cmd></Cmd></Show>"
              "<Hide><Other>x</Other></Hide></Commands>");
    ScriptDepot depot;
    depot.AddCommand(L"Old", false, L"a(0)");
    ASSERT_TRUE(depot.Load(doc.RootElement()));
    EXPECT_EQ(depot.mEvents.count(L"Old"), 0u); // loading starts afresh
    EXPECT_EQ(depot.mEvents.count(L"Hide"), 0u); // no usable command
    ASSERT_EQ(depot.mEvents[L"Show"].size(), 3u);

    depot.RunEvent(L"Show");
    EXPECT_EQ(heard.log, (std::vector<std::wstring>{L"a1", L"b2", L"c3"}));
    heard.log.clear();
    depot.RunCommands(L"Show", true, true);
    EXPECT_EQ(heard.log, (std::vector<std::wstring>{L"b2"}));
    heard.log.clear();
    depot.RunEventAlt(L"Show");
    EXPECT_TRUE(heard.log.empty()); // until the registry's next update
    GetCommandListener().Update();
    EXPECT_EQ(heard.log.size(), 3u);
    EXPECT_FALSE(depot.Load(nullptr));
}

struct Clickable : Widget
{
    std::vector<std::string> log;
    void MouseUp(int x, int y, int button, int count) override
    {
        log.push_back("up " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " c" +
            std::to_string(count) + (mIsOver ? " over" : ""));
    }
    void MouseDown(int x, int y, int, int) override { log.push_back("down " + std::to_string(x) + "," + std::to_string(y)); }
};

struct Owner : Keyboard
{
    Clickable bound, next, press;
    int pressKind = 0;
    Widget* GetNextTarget(IntPoint& origin) override
    {
        origin = IntPoint(100, 10);
        return &next;
    }
    Widget* GetPressTarget(int& x, int& y, int& kind) override
    {
        x = 3;
        y = 4;
        kind = pressKind;
        return &press;
    }
    Widget* FindBoundControl(const std::wstring& name) override { return name == L"ok" ? &bound : nullptr; }
};

TEST(Keyboard, BindingsFromTheFileComeFirstAndCarryOutTheirActions)
{
    Heard heard;
    TiXmlDocument doc;
    doc.Parse("<Keyboard>"
              "<Key><KeyCode>13</KeyCode><Cmd>go(1)</Cmd><Bind>ok</Bind><BtnNum>1</BtnNum><ClickCount>2</ClickCount></Key>"
              "<Key><Cmd>go(dropped)</Cmd></Key>"
              "<Key><KeyCode>13</KeyCode><Cmd>go(second)</Cmd></Key>"
              "<Key><KeyChar>e</KeyChar><Cmd>go(e)</Cmd><Bind>missing</Bind></Key>"
              "<Key><KeyCode>0x28</KeyCode><Action>2</Action></Key>"
              "<Key><KeyCode>32</KeyCode><Action>3</Action></Key>"
              "</Keyboard>");
    Owner owner;
    ASSERT_TRUE(owner.Load(doc.RootElement()));
    EXPECT_EQ(owner.mBindings.size(), 5u);
    std::vector<std::pair<int, int>> warps;
    auto saved = Keyboard::sWarpPointer;
    Keyboard::sWarpPointer = [&](int x, int y) { warps.push_back({x, y}); };

    EXPECT_TRUE(owner.OnKeyCode(13));
    EXPECT_EQ(owner.bound.log, (std::vector<std::string>{"up -1,-1 b1 c2 over"}));
    EXPECT_FALSE(owner.bound.mIsOver); // restored
    EXPECT_TRUE(owner.OnKeyChar('e'));  // no such control: the command still goes
    EXPECT_FALSE(owner.OnKeyChar(static_cast<signed char>(0xE9)));
    GetCommandListener().Update();
    EXPECT_EQ(heard.log, (std::vector<std::wstring>{L"go1", L"goe"}));

    owner.next.Resize(20, 30, 40, 11);
    EXPECT_TRUE(owner.OnKeyCode(40));
    EXPECT_EQ(warps, (std::vector<std::pair<int, int>>{{140, 45}}));

    EXPECT_TRUE(owner.OnKeyCode(32)); // kind 0: nothing, still handled
    owner.pressKind = 2;
    owner.OnKeyCode(32);
    owner.pressKind = 1;
    owner.OnKeyCode(32);
    EXPECT_EQ(owner.press.log, (std::vector<std::string>{"down 3,4", "up 3,4 b0 c1"}));
    EXPECT_FALSE(owner.OnKeyCode(99));
    EXPECT_FALSE(owner.Execute(nullptr));
    Keyboard::sWarpPointer = saved;
}

} // namespace
} // namespace Brio
