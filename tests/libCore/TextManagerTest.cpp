// The strings table: reading a strings file and looking texts up.
#include "libCore/TextManager.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

// Reads each character here, in instrumented code: the library's own string
// operations are not, and the sanitizers would miss a read of freed memory in them.
std::wstring ReadEach(const std::wstring& text)
{
    const wchar_t* at = text.data();
    std::wstring copy;
    for (size_t i = 0; i < text.size(); ++i)
        copy.push_back(at[i]);
    return copy;
}

TEST(TextManager, ReadsFirstAttributesOfTextChildrenAndLooksUpWithFallbacks)
{
    const std::string file = "<Strings>"
                             "<Text ID_A=\"first\"/><Text ID_A=\"second\"/>"
                             "<Text ID_EMPTY=\"\"/>"
                             "<Text ID_TWO=\"kept\" ID_OTHER=\"dropped\"/>"
                             "<text ID_LOWER=\"ignored\"/>"
                             "<Text/>"
                             "<Group><Text ID_NESTED=\"ignored\"/></Group>"
                             "<Text ID_LINES=\"one\\ntwo\"/>"
                             "<Text ID_UTF8=\"caf\xC3\xA9 &amp; \xE2\x82\xAC\"/>"
                             "</Strings>";
    TextEntries entries;
    ASSERT_TRUE(TextManager::ReadTextsBytes(file, "Strings.xml", entries));
    TextManager texts;
    texts.Store(entries);
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_A")), L"second");
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_EMPTY")), L"ID_EMPTY"); // nothing stored: the id itself
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_TWO")), L"kept");
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_OTHER")), L"ID_OTHER");
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_LOWER")), L"ID_LOWER");
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_NESTED")), L"ID_NESTED");
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_LINES")), L"one\ntwo");
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_UTF8")), L"caf\u00e9 & \u20ac");
    EXPECT_EQ(texts.GetText(std::wstring()), L" ");
    EXPECT_EQ(texts.GetText(std::string("ID_A")), L"second");
    EXPECT_EQ(texts.Size(), 4u);

    // A broken or missing file keeps what is loaded.
    EXPECT_FALSE(TextManager::ReadTextsBytes("<Strings><Text ID_A=\"x\"", "bad.xml", entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(texts.Load(std::string("no/such/Strings.xml")));
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_A")), L"second");
    texts.RemoveText(L"ID_A");
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_A")), L"ID_A");
}

TEST(TextManager, AnswerForAMissingIdOutlivesTheArgumentUntilTheTableChanges)
{
    TextManager texts;
    texts.Store({{L"ID_KNOWN", L"known text"}});
    // Bound to the result of a lookup whose argument is a temporary: the sanitizers
    // report a read of freed memory if the answer were the argument itself.
    const std::wstring& missing = texts.GetText(std::wstring(L"ID_TEXT__NOT_IN_THE_TABLE"));
    const std::wstring& known = texts.GetText(std::wstring(L"ID_KNOWN"));
    const std::wstring& blank = texts.GetText(std::wstring());
    EXPECT_EQ(ReadEach(missing), L"ID_TEXT__NOT_IN_THE_TABLE");
    EXPECT_EQ(ReadEach(known), L"known text");
    EXPECT_EQ(ReadEach(blank), L" ");
    // Further misses keep the earlier answers where they are.
    for (int i = 0; i < 64; ++i)
        texts.GetText(L"ID_OTHER_MISS_" + std::to_wstring(i));
    EXPECT_EQ(&texts.GetText(std::wstring(L"ID_TEXT__NOT_IN_THE_TABLE")), &missing);
    EXPECT_EQ(ReadEach(missing), L"ID_TEXT__NOT_IN_THE_TABLE");

    texts.Store({{L"ID_TEXT__NOT_IN_THE_TABLE", L"now translated"}});
    EXPECT_EQ(texts.GetText(std::wstring(L"ID_TEXT__NOT_IN_THE_TABLE")), L"now translated");
}

} // namespace
} // namespace Brio
