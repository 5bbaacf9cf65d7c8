#include "framework/graphics/fonts/DescParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace Brio {
namespace {

// Records every command it is handed, with its line; "Define" stores values as the
// font descriptions do, and "Fail" fails.
class RecordingParser : public DescParser
{
public:
    bool HandleCommand(const ListDataElement& params) override
    {
        commands.push_back(DataElementToString(&params));
        lines.push_back(mCurrentLineNum);
        const std::string name = static_cast<const SingleDataElement*>(params.at(0))->mString;
        if (name == "Fail")
            return Error("Failed");
        if (name == "Define" && params.size() == 3) {
            const std::string key = static_cast<const SingleDataElement*>(params.at(1))->mString;
            if (params.at(2)->mIsList) {
                auto list = std::make_unique<ListDataElement>();
                if (!GetValues(*static_cast<const ListDataElement*>(params.at(2)), *list))
                    return false;
                SetDefine(key, std::move(list));
            } else if (const DataElement* named = FindDefine(
                           static_cast<const SingleDataElement*>(params.at(2))->mString)) {
                SetDefine(key, named->Duplicate());
            } else {
                SetDefine(key, params.at(2)->Duplicate());
            }
        }
        return true;
    }

    std::vector<std::string> commands;
    std::vector<int> lines;
};

TEST(DescParser, TokenisesCommandsOrNamesTheSyntaxError)
{
    struct Case
    {
        const char* text;
        const char* tokens; // the command as the parser hands it over
        const char* error;  // or the error it reports
    };
    const Case cases[] = {
        {"Define X (1, 2 3)", "(Define, X, (1, 2, 3))", nullptr},
        {"A ((1 2) () (3))", "(A, ((1, 2), (), (3)))", nullptr},
        {"A 'x y' \"it's\" 'say \"hi\"'", "(A, 'x y', \"it's\", 'say \"hi\"')", nullptr},
        {"A 'a\\'b' c\\,d", "(A, 'a'b', c,d)", nullptr},
        {"A\t1,,2\n3", "(A, 1, 2, 3)", nullptr},
        {"A (1)(2) x", "(A, (1), (2), x)", nullptr},
        {"A(1)", nullptr, "Unexpected List Start"},
        {"A 'q'(1)", nullptr, "Unexpected List Start"},
        {"A 1)", nullptr, "Unexpected List End"},
        {"A (1 2", nullptr, "Unterminated List"},
        {"A ((1) 2", nullptr, "Unterminated List"},
        {"A 'b", nullptr, "Unterminated Single Quotes"},
        {"A \"b c", nullptr, "Unterminated Double Quotes"},
        {"A (')'", nullptr, "Unterminated List"},
        {"A (')')", "(A, (')'))", nullptr},
        {"(A) 1", nullptr, "Missing Command"},
    };
    for (const Case& c : cases) {
        RecordingParser parser;
        bool ok = parser.ParseDescriptorLine(c.text);
        if (c.error) {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(parser.mError, c.error) << c.text;
            EXPECT_TRUE(parser.commands.empty()) << c.text;
        } else {
            EXPECT_TRUE(ok) << c.text << ": " << parser.mError;
            ASSERT_EQ(parser.commands.size(), 1u) << c.text;
            EXPECT_EQ(parser.commands[0], c.tokens);
        }
    }
    RecordingParser parser;
    EXPECT_TRUE(parser.ParseDescriptorLine(" \t, "));
    EXPECT_TRUE(parser.commands.empty());
    // Nesting is bounded instead of recursing without end.
    EXPECT_FALSE(parser.ParseDescriptorLine("A " + std::string(1000, '(')));
    EXPECT_EQ(parser.mError, "Lists Nested Too Deeply");
}

TEST(DescParser, ReadsCommandsAcrossLinesCommentsAndSeparators)
{
    RecordingParser parser;
    const char* text =
        "# a comment line\r\n"
        "   # an indented comment\n"
        "A 1; B 2;\n"
        "C 'x;y'\n"
        "  (1\n"
        "   2);\n"
        "\n"
        "D a#b;   E\n";
    ASSERT_TRUE(parser.LoadDescriptorText(text)) << parser.mError;
    const std::vector<std::string> expected{"(A, 1)", "(B, 2)", "(C, 'x;y', (1, 2))", "(D, a#b)", "(E)"};
    EXPECT_EQ(parser.commands, expected);
    EXPECT_EQ(parser.lines, (std::vector<int>{3, 3, 4, 8, 8}));
    EXPECT_EQ(parser.mCurrentLineNum, 0);
    EXPECT_TRUE(parser.mCurrentLine.empty());

    // Without ';' as separator, each unindented line starts a command.
    RecordingParser byIndent;
    byIndent.mCmdSep = DescParser::CMDSEP_NO_INDENT;
    ASSERT_TRUE(byIndent.LoadDescriptorText("A 1\n  2\nB 'x;y' ; C\n"));
    EXPECT_EQ(byIndent.commands, (std::vector<std::string>{"(A, 1, 2)", "(B, 'x;y', ;, C)"}));
    EXPECT_EQ(byIndent.lines, (std::vector<int>{1, 3}));

    // A byte-order mark an editor put before the first line is no part of it; one
    // anywhere else is text like any other.
    RecordingParser marked;
    ASSERT_TRUE(marked.LoadDescriptorText("\xEF\xBB\xBF" "Define \"a b\" 1;\nB \xEF\xBB\xBF;")) << marked.mError;
    EXPECT_EQ(marked.commands, (std::vector<std::string>{"(Define, \"a b\", 1)", "(B, \xEF\xBB\xBF)"}));
    EXPECT_EQ(marked.lines, (std::vector<int>{1, 2}));
}

TEST(DescParser, TheFirstFailingCommandStopsReadingAndKeepsItsLine)
{
    class Watching : public RecordingParser
    {
    public:
        bool Error(const std::string& text) override
        {
            seen = text + " @" + std::to_string(mCurrentLineNum) + ": " + mCurrentLine;
            return DescParser::Error(text);
        }
        std::string seen;
    } parser;
    EXPECT_FALSE(parser.LoadDescriptorText("Define K 1;\nFail\n  now;\nNever;\n"));
    EXPECT_EQ(parser.commands, (std::vector<std::string>{"(Define, K, 1)", "(Fail, now)"}));
    EXPECT_EQ(parser.seen, "Failed @2: Fail\nnow");
    EXPECT_NE(parser.FindDefine("k"), nullptr); // the effects before it stay

    Watching syntax;
    EXPECT_FALSE(syntax.LoadDescriptorText("A;\nB (1;\nC;"));
    EXPECT_EQ(syntax.seen, "Unterminated List @2: B (1");
}

TEST(DescParser, UnquoteDropsTheFirstQuoteOfEachRun)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"'abc'", "abc"}, Case{"'it''s'", "it's"}, Case{"'a'''b'", "a''b"}, Case{"abc", "abc"},
             Case{"\"x\"", "x"}, Case{"\"it's\"", "it's"}, Case{"", ""}, Case{"'", ""}})
        EXPECT_EQ(Unquote(c.in), c.out) << c.in;
    EXPECT_TRUE(IsLiteralToken("-5"));
    EXPECT_TRUE(IsLiteralToken("+7"));
    EXPECT_TRUE(IsLiteralToken("'x'"));
    EXPECT_TRUE(IsLiteralToken("9"));
    EXPECT_FALSE(IsLiteralToken("Name"));
    EXPECT_FALSE(IsLiteralToken(""));
}

TEST(DescParser, ValuesResolveDefinedNamesAndConvert)
{
    RecordingParser p;
    ASSERT_TRUE(p.LoadDescriptorText("Define W (5 6 7); Define S 'text'; Define N W; Define R ((1 2) W);"));
    auto parse = [&](const std::string& text) {
        auto list = std::make_unique<ListDataElement>();
        EXPECT_TRUE(p.ParseToList(text, *list, false));
        return list;
    };
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<std::string> strings;
    std::string text;

    auto w = parse("W");
    EXPECT_TRUE(p.DataToIntVector(w->at(0), &ints));
    EXPECT_EQ(ints, (std::vector<int>{5, 6, 7}));
    auto n = parse("n"); // names are found whatever their case
    EXPECT_TRUE(p.DataToIntVector(n->at(0), &ints));
    EXPECT_EQ(ints, (std::vector<int>{5, 6, 7}));
    auto literal = parse("(1 -2 0x10 'x')");
    EXPECT_FALSE(p.DataToIntVector(literal->at(0), &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, -2, 16})); // converted so far
    EXPECT_TRUE(p.DataToStringVector(literal->at(0), &strings));
    EXPECT_EQ(strings, (std::vector<std::string>{"1", "-2", "0x10", "x"}));

    auto mixed = parse("(1 +7 -5 Nope)");
    EXPECT_FALSE(p.DataToStringVector(mixed->at(0), &strings));
    EXPECT_EQ(p.mError, "Unable to Dereference \"Nope\"");
    ListDataElement resolved;
    auto signs = parse("(+7 -5 S W)");
    ASSERT_TRUE(p.GetValues(*static_cast<ListDataElement*>(signs->at(0)), resolved));
    EXPECT_EQ(DescParser::DataElementToString(&resolved), "(+7, -5, 'text', (5, 6, 7))");
    auto nested = parse("R");
    EXPECT_TRUE(p.DataToList(nested->at(0), &resolved));
    EXPECT_EQ(DescParser::DataElementToString(&resolved), "((1, 2), (5, 6, 7))");
    EXPECT_FALSE(p.DataToStringVector(nested->at(0), &strings)); // a nested list is no string list
    EXPECT_TRUE(strings.empty());

    auto values = parse("S 'quoted' bare W Undefined");
    EXPECT_TRUE(p.DataToString(values->at(0), &text));
    EXPECT_EQ(text, "text");
    EXPECT_TRUE(p.DataToString(values->at(1), &text));
    EXPECT_EQ(text, "quoted");
    EXPECT_TRUE(p.DataToString(values->at(2), &text));
    EXPECT_EQ(text, "bare");
    EXPECT_FALSE(p.DataToString(values->at(3), &text)); // a defined list
    p.mError.clear();
    EXPECT_FALSE(p.DataToList(values->at(4), &resolved)); // silently
    EXPECT_EQ(p.mError, "");
    EXPECT_FALSE(p.DataToStringVector(values->at(4), &strings));
    EXPECT_EQ(p.mError, "Unable to Dereference \"Undefined\"");
    EXPECT_FALSE(p.DataToStringVector(values->at(0), &strings)); // a defined single value

    auto numbers = parse("(1 0.5 -2.25) (1e5) (1.5.2) (0x10) (.5)");
    EXPECT_TRUE(p.DataToDoubleVector(numbers->at(0), &doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1.0, 0.5, -2.25}));
    for (size_t i = 1; i < 5; ++i)
        EXPECT_FALSE(p.DataToDoubleVector(numbers->at(i), &doubles)) << i;
}

TEST(DescParser, DefinitionsCannotGrowWithoutBound)
{
    // Each line quadruples the last value; resolution refuses before memory runs out.
    std::string text = "Define X0 (1 1 1 1);";
    for (int i = 1; i < 20; ++i)
        text += "Define X" + std::to_string(i) + " (X" + std::to_string(i - 1) + " X" + std::to_string(i - 1) +
                " X" + std::to_string(i - 1) + " X" + std::to_string(i - 1) + ");";
    RecordingParser p;
    EXPECT_FALSE(p.LoadDescriptorText(text));
    EXPECT_EQ(p.mError, "Value Too Large");
}

TEST(DescParser, LoadsFilesAndNamesOneItCannotRead)
{
    RecordingParser p;
    EXPECT_FALSE(p.LoadDescriptor("/nonexistent/font.txt"));
    EXPECT_NE(p.mError.find("/nonexistent/font.txt"), std::string::npos);

    const std::string path = std::string(std::getenv("BRIO_TEST_ROOT")) + "/desc.txt";
    std::ofstream(path) << "Define A 1;\r\nB A;\r\n";
    ASSERT_TRUE(p.LoadDescriptor(path)) << p.mError;
    EXPECT_EQ(p.commands, (std::vector<std::string>{"(Define, A, 1)", "(B, A)"}));
}

} // namespace
} // namespace Brio
