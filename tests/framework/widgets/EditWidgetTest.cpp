#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

constexpr int kBackspace = 8, kEnter = 13, kShift = 16, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46;

struct Entered : EditListener
{
    void EditWidgetText(int id, const std::wstring& text) override
    {
        EXPECT_EQ(id, 5);
        texts.push_back(text);
    }
    bool AllowChar(int, wchar_t ch) override { return ch != L'#'; }
    bool AllowText(int, const std::wstring& text) override { return text != L"forbidden"; }
    std::vector<std::wstring> texts;
};

// Keeps the clipboard in memory: a headless test has no desktop to hold it.
struct ClipboardManager : WidgetManager
{
    ClipboardManager()
        : WidgetManager(nullptr)
    {
    }
    void CopyToClipboard(const std::string& text) override { clipboard = text; }
    std::string GetClipboard() override { return clipboard; }
    std::string clipboard;
};

// A focused field in a real manager, typed into through its input calls.
struct EditFixture : ::testing::Test
{
    EditFixture()
        : edit(5, &entered)
    {
        edit.Resize(10, 10, 300, 24);
        manager.AddWidget(&edit);
        manager.MouseDown(20, 20, 1);
        manager.MouseUp(20, 20, 1);
    }
    ~EditFixture() override { manager.RemoveWidget(&edit); }

    void Type(const std::wstring& text)
    {
        for (wchar_t ch : text)
            manager.KeyChar(ch);
    }
    void Press(int key)
    {
        manager.KeyDown(key);
        manager.KeyUp(key);
    }

    Entered entered;
    ClipboardManager manager;
    EditWidget edit;
};

TEST_F(EditFixture, TypingInsertsAtTheCaretAndKeysMoveAndDelete)
{
    EXPECT_TRUE(edit.mHasFocus);
    Type(L"abc");
    EXPECT_EQ(edit.mString, L"abc");
    EXPECT_EQ(edit.mCursorPos, 3);
    Press(kLeft);
    Type(L"X");
    EXPECT_EQ(edit.mString, L"abXc");
    Press(kHome);
    Press(kDelete);
    EXPECT_EQ(edit.mString, L"bXc");
    Press(kBackspace); // nothing before the caret
    EXPECT_EQ(edit.mString, L"bXc");
    Press(kEnd);
    Press(kBackspace);
    EXPECT_EQ(edit.mString, L"bX");
    Press(kRight); // already at the end
    EXPECT_EQ(edit.mCursorPos, 2);
    // Letter keys come as characters only; their key presses insert nothing.
    Press('A');
    Press('Z');
    EXPECT_EQ(edit.mString, L"bX");
    Type(L"#\x01"); // refused by the listener, and a control character
    EXPECT_EQ(edit.mString, L"bX");
}

TEST_F(EditFixture, ShiftSelectsAndTypingReplacesTheSelectionUndoably)
{
    Type(L"hello world");
    manager.KeyDown(kShift);
    for (int i = 0; i < 5; ++i)
        Press(kLeft);
    manager.KeyUp(kShift);
    EXPECT_TRUE(edit.HasSelection());
    Type(L"there");
    EXPECT_EQ(edit.mString, L"hello there");
    Type(L"\x1a"); // Ctrl+Z
    EXPECT_EQ(edit.mString, L"hello world");
    Type(L"\x1a"); // and again redoes
    EXPECT_EQ(edit.mString, L"hello there");

    edit.SetText(L"replaced", true); // all selected, caret at the end
    EXPECT_EQ(edit.mCursorPos, 8);
    Press(kBackspace);
    EXPECT_EQ(edit.mString, L"");
}

TEST_F(EditFixture, CutCopyAndPasteGoThroughTheClipboard)
{
    constexpr int kControl = 17;
    Type(L"bake bread");
    manager.KeyDown(kShift);
    for (int i = 0; i < 5; ++i)
        Press(kLeft);
    manager.KeyUp(kShift);
    manager.KeyDown(kControl);
    Press('C');
    EXPECT_EQ(manager.clipboard, "bread");
    Press('X');
    EXPECT_EQ(edit.mString, L"bake ");
    manager.KeyUp(kControl);

    manager.clipboard = "d#ough\nignored";
    Type(L"\x16"); // the control character itself pastes as well
    EXPECT_EQ(edit.mString, L"bake dough"); // up to the line break, without refused characters
    EXPECT_EQ(edit.mCursorPos, 10);
    manager.KeyDown(kControl);
    Press('Z');
    manager.KeyUp(kControl);
    EXPECT_EQ(edit.mString, L"bake ");

    // A password field copies what it shows.
    edit.mPasswordChar = L'*';
    edit.SetText(L"secret", true);
    Type(L"\x03");
    EXPECT_EQ(manager.clipboard, "******");
}

TEST_F(EditFixture, LimitsAndTheTextFilterHold)
{
    edit.mMaxChars = 5;
    Type(L"abcdefg");
    EXPECT_EQ(edit.mString, L"abcde");
    EXPECT_EQ(edit.mCursorPos, 5);

    edit.mMaxChars = -1;
    edit.SetText(L"", true);
    Type(L"  lead");
    EXPECT_EQ(edit.mString, L"lead"); // leading spaces go

    edit.SetText(L"forbidde", true);
    Press(kEnd);
    Type(L"n"); // the listener refuses the result: the key is undone
    EXPECT_EQ(edit.mString, L"forbidde");

    // A long text scrolls so that the caret stays inside the field.
    edit.SetText(L"", true);
    Type(std::wstring(200, L'm'));
    EXPECT_GT(edit.mLeftPos, 0);
    Press(kHome);
    EXPECT_EQ(edit.mLeftPos, 0);
}

TEST_F(EditFixture, EnterHandsTheTextToTheListener)
{
    Type(L"echo(hi)");
    Press(kEnter);
    Type(L"\r"); // the character of Enter adds nothing
    EXPECT_EQ(entered.texts, (std::vector<std::wstring> { L"echo(hi)" }));
    EXPECT_EQ(edit.mString, L"echo(hi)");

    // Without focus the keys go nowhere.
    manager.SetFocus(nullptr);
    Press(kEnter);
    EXPECT_EQ(entered.texts.size(), 1u);
}

} // namespace
} // namespace Brio
