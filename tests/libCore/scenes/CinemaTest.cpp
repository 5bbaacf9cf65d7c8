// Cut-scene objects: the factory's kinds and the script object's queued command.
#include "libCore/scenes/Cinema.h"
#include "libCore/scenes/CinemaFactory.h"

#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/CommandListener.h"
#include "libCore/controls/GUIAniImage.h"
#include "libCore/controls/GUILabel.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

using namespace Brio;

namespace {

struct Doc
{
    explicit Doc(const char* xml) { doc.Parse(xml); }
    const TiXmlElement* root() const { return doc.RootElement(); }
    TiXmlDocument doc;
};

struct Recorder : CommandHandler
{
    Recorder() { GetCommandListener().RegisterCommand(L"cine_probe", this); }
    ~Recorder() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override { calls.push_back(name + L"(" + args + L")"); }
    std::vector<std::wstring> calls;
};

// Runs n updates then one draw of the object, then the command queue.
void Play(ACinema& obj, int updates)
{
    for (int i = 0; i < updates; ++i)
        obj.Update(0.01f);
    obj.Draw(nullptr);
    GetCommandListener().Update();
}

} // namespace

TEST(CinemaFactory, MakesTheKindOfTheTagInAnyCase)
{
    struct Case { const char* xml; int kind; bool made; };
    const Case cases[] = {
        // An animated image without a picture is refused and left out.
        {"<ANIOBJ/>", 1, false},
        {"<aniobj><Image>NO_SUCH</Image><Ani/></aniobj>", 1, false},
        {"<LabelObj/>", 3, true},
        {"<scriptobj/>", 4, true},
        {"<IMAGEOBJ/>", 0, false},
        {"<ANIOBJX/>", 0, false},
    };
    for (const Case& c : cases) {
        Doc d(c.xml);
        ASSERT_TRUE(d.root()) << c.xml;
        EXPECT_EQ(CinemaObjectKind(d.root()->Value()), c.kind) << c.xml;
        EXPECT_EQ(GetCinemaFactory().Create(d.root()) != nullptr, c.made) << c.xml;
    }
    EXPECT_EQ(CinemaObjectKind(""), 0);
    EXPECT_EQ(CinemaObjectKind(nullptr), 0);
    EXPECT_EQ(GetCinemaFactory().Create(nullptr), nullptr);
    EXPECT_EQ(&GetCinemaFactory(), &CinemaFactory::GetInstance());
}

TEST(CinemaFactory, ObjectsWrapTheirWidgetAtTheOffset)
{
    Doc ani("<aniobj><offset>12 34</offset></aniobj>");
    auto a = std::make_unique<AniCinema>(ani.root());
    auto* aniObj = a.get();
    ASSERT_TRUE(aniObj->GetWidget());
    EXPECT_EQ(aniObj->GetWidget()->mX, 12);
    EXPECT_EQ(aniObj->GetWidget()->mY, 34);

    Doc label("<LABELOBJ><Width>40</Width><Height>10</Height></LABELOBJ>");
    auto l = GetCinemaFactory().Create(label.root());
    auto* labelObj = dynamic_cast<LabelCinema*>(l.get());
    ASSERT_TRUE(labelObj && labelObj->GetWidget());
    EXPECT_EQ(labelObj->GetWidget()->mX, 0);
    EXPECT_EQ(labelObj->GetWidget()->mWidth, 40);

    // Without an element there is no widget, and drawing or updating is harmless.
    AniCinema empty(nullptr);
    EXPECT_EQ(empty.GetWidget(), nullptr);
    empty.Update(1.0f);
    empty.Draw(nullptr);
}

TEST(ScriptCinema, ExecuteEventQueuesTheCommandInTheDrawAfterItsTick)
{
    Recorder rec;
    Doc d(R"(<SCRIPTOBJ><Cmd>cine_probe(7)</Cmd><Action><EVENT stime="5" event="execute"/></Action></SCRIPTOBJ>)");
    auto obj = GetCinemaFactory().Create(d.root());
    ASSERT_TRUE(obj);
    Play(*obj, 4);
    EXPECT_TRUE(rec.calls.empty());
    Play(*obj, 1);
    EXPECT_EQ(rec.calls, std::vector<std::wstring>{L"cine_probe(7)"});
    Play(*obj, 100);
    EXPECT_EQ(rec.calls.size(), 1u);
}

TEST(ScriptCinema, OtherEventsAreDroppedAndNoCommandKeepsThePendingText)
{
    Recorder rec;
    Doc other(R"(<SCRIPTOBJ><Cmd>cine_probe()</Cmd><Action><EVENT stime="1" event="run"/></Action></SCRIPTOBJ>)");
    ScriptCinema a(other.root());
    Play(a, 1);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(a.GetWidget()->mPendingEvent.empty());

    Doc noCmd(R"(<SCRIPTOBJ><Action><EVENT stime="1" event="EXECUTE"/></Action></SCRIPTOBJ>)");
    ScriptCinema b(noCmd.root());
    Play(b, 1);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(b.GetWidget()->mPendingEvent, L"EXECUTE");
}
