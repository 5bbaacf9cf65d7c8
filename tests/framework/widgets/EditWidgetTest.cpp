#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Brio {
namespace {

constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kShift = 16, kControl = 17, kEnd = 35, kHome = 36, kLeft = 37,
              kRight = 39, kDelete = 46;

struct Entered : EditListener
{
    void EditWidgetText(int id, const std::wstring& text) override
    {
        EXPECT_EQ(id, 5);
        texts.push_back(text);
    }
    bool AllowKey(int, int key) override { return key != kTab; }
    bool AllowChar(int, wchar_t ch) override { return ch != L'#'; }
    bool AllowText(int, const std::wstring& text) override { return text != L"forbidden"; }
    std::vector<std::wstring> texts;
};

// Keeps the clipboard in the test, to see exactly what is put there.
struct ClipboardManager : WidgetManager
{
    ClipboardManager()
        : WidgetManager(nullptr)
    {
    }
    void CopyTextToClipboard(const std::wstring& text) override { clipboard = text; }
    std::wstring GetClipboardText() override { return clipboard; }
    std::wstring clipboard;
};

struct CursorHost : WidgetHost
{
    bool StepApplication(bool*) override { return false; }
    bool KillDialog(int) override { return false; }
    void SetCursor(int cursor) override { cursors.push_back(cursor); }
    std::vector<int> cursors;
};

// A focused field in a real manager, typed into through its input calls.
struct EditFixture : ::testing::Test
{
    EditFixture()
        : edit(5, &entered)
    {
        manager.mHost = &host;
        edit.Resize(10, 10, 300, 24);
        manager.AddWidget(&edit);
        manager.MouseDown(20, 20, 1);
        manager.MouseUp(20, 20, 1);
    }
    ~EditFixture() override { manager.RemoveWidget(&edit); }

    void Press(int key)
    {
        manager.KeyDown(key);
        manager.KeyUp(key);
    }
    // Characters are typed; {L} {R} {H} {E} {B} {D} {T} press Left, Right, Home, End,
    // Backspace, Delete and Tab; {S+} {S-} {C+} {C-} hold and release Shift and Ctrl;
    // {^C} {^X} {^V} {^Z} type the control characters the window makes of Ctrl+C and the rest.
    void Run(const std::wstring& script)
    {
        for (size_t i = 0; i < script.size(); ++i) {
            if (script[i] != L'{') {
                manager.KeyChar(script[i]);
                continue;
            }
            const size_t end = script.find(L'}', i);
            const std::wstring token = script.substr(i + 1, end - i - 1);
            i = end;
            if (token == L"L") Press(kLeft);
            else if (token == L"R") Press(kRight);
            else if (token == L"H") Press(kHome);
            else if (token == L"E") Press(kEnd);
            else if (token == L"B") Press(kBackspace);
            else if (token == L"D") Press(kDelete);
            else if (token == L"T") Press(kTab);
            else if (token == L"S+") manager.KeyDown(kShift);
            else if (token == L"S-") manager.KeyUp(kShift);
            else if (token == L"C+") manager.KeyDown(kControl);
            else if (token == L"C-") manager.KeyUp(kControl);
            else if (token[0] == L'^') manager.KeyChar(static_cast<wchar_t>(token[1] - L'A' + 1));
            else ADD_FAILURE() << "unknown step";
        }
    }

    Entered entered;
    CursorHost host;
    ClipboardManager manager;
    EditWidget edit;
};

TEST_F(EditFixture, EditingKeys)
{
    struct Case
    {
        const char* name;
        std::wstring script;
        std::wstring text;
        int cursor;
        int anchor;
        std::function<void(EditFixture&)> setup = nullptr;
        std::wstring clipboard = L"";
    };
    const std::vector<Case> cases = {
        { "a typed run undoes as one step", L"abc{^Z}", L"", 0, -1 },
        { "undo again redoes", L"abc{^Z}{^Z}", L"abc", 3, -1 },
        { "typing elsewhere starts a new step", L"abc{H}x{^Z}", L"abc", 0, -1 },
        { "a run of deletes undoes as one step", L"abcd{H}{D}{D}{^Z}", L"abcd", 0, -1 },
        { "keys move and delete", L"abc{L}X{H}{D}{B}{E}{B}{R}", L"bX", 2, -1 },
        { "a leading space is removed", L" ", L"", 0, -1 },
        { "letters come as characters only", L"ab", L"ab", 2, -1,
            [](EditFixture& f) { f.Press('A'), f.Press('Z'); } },
        { "refused and control characters add nothing", L"a#\x01\r", L"a", 1, -1 },
        { "shift selects, left goes to its start", L"hello{S+}{L}{L}{S-}", L"hello", 3, 5 },
        { "left without shift clears the selection", L"hello{S+}{L}{L}{S-}{L}", L"hello", 3, -1 },
        { "typing replaces the selection", L"hello{S+}{L}{L}{S-}p", L"help", 4, -1 },
        { "one undo brings the replaced text back", L"hello world{S+}{L}{L}{L}{L}{L}{S-}there{^Z}", L"hello world", 6,
            11 },
        { "ctrl+right skips a word and its space", L"one two{H}{C+}{R}{C-}", L"one two", 4, -1 },
        { "ctrl+left goes back a word", L"one two{C+}{L}{C-}", L"one two", 4, -1 },
        { "a refused text undoes the key", L"forbidde{E}n", L"forbidde", 8, -1 },
        { "at most five characters are pasted", L"{^V}", L"abcde", 5, -1,
            [](EditFixture& f) { f.edit.mMaxChars = 5, f.manager.clipboard = L"abcdefgh"; } },
        { "a paste stops at the line break and drops refused characters", L"ab {^V}", L"ab dough", 8, -1,
            [](EditFixture& f) { f.manager.clipboard = L"d#ough\r\nignored"; } },
        { "a paste is undone as one step", L"ab {^V}{^Z}", L"ab ", 3, -1,
            [](EditFixture& f) { f.manager.clipboard = L"dough"; } },
        { "cut takes the selection", L"bake bread{S+}{L}{L}{L}{L}{L}{S-}{^X}", L"bake ", 5, -1, nullptr, L"bread" },
        { "copy keeps the selection", L"bake bread{S+}{L}{L}{L}{L}{L}{S-}{^C}", L"bake bread", 5, 10, nullptr,
            L"bread" },
        { "a password field copies what it shows", L"abc{S+}{L}{L}{L}{S-}{^C}", L"abc", 0, 3,
            [](EditFixture& f) { f.edit.mPasswordChar = L'*'; }, L"***" },
        { "copy keeps characters beyond 8 bits", L"{^C}", L"\x43f\x438\x440\x43e\x433 \x1f370", 7, 0,
            [](EditFixture& f) { f.edit.SetText(L"\x43f\x438\x440\x43e\x433 \x1f370", true); },
            L"\x43f\x438\x440\x43e\x433 \x1f370" },
        { "the pixel limit takes back a character at the end", L"WWWW", L"WWW", 3, -1,
            [](EditFixture& f) { f.edit.mMaxPixels = f.edit.GetFont()->StringWidth(L"WWW"); } },
        { "in the middle it drops the last character instead", L"WWW{H}{R}i", L"WiW", 2, -1,
            [](EditFixture& f) { f.edit.mMaxPixels = f.edit.GetFont()->StringWidth(L"WWW"); } },
        { "a set text is all selected and typed over", L"x", L"x", 1, -1,
            [](EditFixture& f) { f.edit.SetText(L"abc", true); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetText(L"", true);
        edit.mHiliteAnchor = -1;
        edit.mUndoString.clear();
        edit.mUndoCursor = edit.mUndoHiliteAnchor = edit.mLastModifyIdx = 0;
        edit.mMaxChars = edit.mMaxPixels = -1;
        edit.mPasswordChar = 0;
        manager.clipboard.clear();
        if (c.setup)
            c.setup(*this);
        Run(c.script);
        EXPECT_EQ(edit.mString, c.text);
        EXPECT_EQ(edit.mCursorPos, c.cursor);
        EXPECT_EQ(edit.mHiliteAnchor, c.anchor);
        if (!c.clipboard.empty()) {
            EXPECT_EQ(manager.clipboard, c.clipboard);
        }
    }
}

TEST_F(EditFixture, EnterHandsTheTextToTheListenerAndTabMovesTheFocus)
{
    Run(L"echo(hi)");
    Press(kEnter);
    Run(L"\r"); // the character of Enter adds nothing
    EXPECT_EQ(entered.texts, (std::vector<std::wstring> { L"echo(hi)" }));
    EXPECT_EQ(edit.mString, L"echo(hi)");

    // The listener refuses the Tab key; the focus moves all the same, back with Shift.
    EditWidget next(6, nullptr);
    manager.AddWidget(&next);
    edit.mTabNext = &next;
    next.mTabPrev = &edit;
    Run(L"{T}");
    EXPECT_EQ(manager.mFocusWidget, &next);
    Run(L"x{S+}{T}{S-}"); // a field without a listener takes everything
    EXPECT_EQ(next.mString, L"x");
    EXPECT_EQ(manager.mFocusWidget, &edit);

    // Without focus the keys go nowhere.
    manager.SetFocus(nullptr);
    Press(kEnter);
    EXPECT_EQ(entered.texts.size(), 1u);
    manager.RemoveWidget(&next);
}

TEST_F(EditFixture, TheMousePlacesTheCaretAndSelectsWords)
{
    SysFont mono("DejaVu Sans Mono", 10);
    edit.SetFont(&mono);
    const int cw = mono.CharWidth(L'm');
    ASSERT_GT(cw, 2);
    auto x = [&](int position) { return 10 + cw * position + 6; }; // just past the caret position
    edit.SetText(L"pie and cake", true);
    manager.MouseMove(x(9), 20);
    manager.MouseDown(x(9), 20, 2); // a double press on "cake"
    manager.MouseUp(x(9), 20, 2);
    EXPECT_EQ(edit.mHiliteAnchor, 8);
    EXPECT_EQ(edit.mCursorPos, 12);

    manager.MouseDown(x(1), 20, 1);
    manager.MouseMove(x(6), 20);
    manager.MouseUp(x(6), 20, 1);
    EXPECT_EQ(edit.mHiliteAnchor, 1);
    EXPECT_EQ(edit.mCursorPos, 6);
    manager.MouseDown(x(4), 20, 1); // a plain click only places the caret
    manager.MouseUp(x(4), 20, 1);
    EXPECT_EQ(edit.mHiliteAnchor, -1);
    EXPECT_EQ(edit.mCursorPos, 4);

    manager.MouseMove(400, 400);
    EXPECT_EQ(host.cursors, (std::vector<int> { 3, 0 })); // the text beam over the field
}

} // namespace
} // namespace Brio
