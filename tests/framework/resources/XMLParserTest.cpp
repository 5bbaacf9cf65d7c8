// The framework XML reader on small files: what elements come out, and which error
// (with its line) ends the reading.
#include "framework/resources/XMLParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <fstream>
#include <string>

namespace Brio {
namespace {

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    // Each test program has its own folder (the shared test main makes it), so
    // programs run in parallel never overwrite each other's files.
    std::string path = std::string(std::getenv("BRIO_TEST_ROOT")) + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Every element as one word: S:name{a=1,b=2} E:name T:text I:target[rest]; then the
// error and its line, or "." at a clean end.
std::string Dump(XMLParser& parser)
{
    std::string out;
    XMLElement element;
    while (parser.ReadXmlElement(&element)) {
        static const char* kinds[] = {"?", "S", "E", "T", "I", "C"};
        out += std::string(kinds[element.mType]) + ":" + Narrow(element.mValue);
        if (element.mType == XMLElement::TYPE_START && !element.mAttributes.empty()) {
            out += "{";
            for (const auto& [name, value] : element.mAttributes)
                out += Narrow(name) + "=" + Narrow(value) + ",";
            out.back() = '}';
        }
        if (element.mType == XMLElement::TYPE_INSTRUCTION)
            out += "[" + Narrow(element.mInstruction) + "]";
        out += " ";
    }
    if (parser.HasFailed())
        return out + "!" + Narrow(parser.GetErrorText()) + "@" + std::to_string(parser.GetLineNumber());
    return out + ".";
}

std::string Parse(const std::string& bytes)
{
    XMLParser parser;
    if (!parser.OpenFile(WriteFile("parse.xml", bytes)))
        return "cannot open";
    return Dump(parser);
}

TEST(XMLParser, ElementsOfSmallDocuments)
{
    struct Case
    {
        const char* input;
        const char* expected;
    } cases[] = {
        {"<a>  hello \n  world  </a>", "S:a T:hello world E:a ."},
        {"<a>say \"  two  spaces \"</a>", "S:a T:say \"  two  spaces \" E:a ."},
        {"<a>a&lt;b&amp;c&foo;d&#65;&#x42;&#x1F950;</a>", "S:a T:a<b&c&dAB? E:a ."},
        {"<a>fish & chips; peas</a>", "S:a T:fish & chips; peas E:a ."},
        {"<a x=\"p&amp;q\" t&lt;=\"1\"/>", "S:a{t<=1,x=p&q} E:a ."}, // entities in names and values
        {"<a x=\"1\" y = \"two words\" z>", "S:a{x=1,y=two words,z=} ."},
        {"<a x=\"p=q\" x=\"last\"/>", "S:a{x=last} E:a ."},
        // Every way of closing a tag at once; a "/" inside quotes is data.
        {"<a/><b x=\"1\"/><c x=\"1\" /><d flag/>", "S:a E:a S:b{x=1} E:b S:c{x=1} E:c S:d{flag=} E:d ."},
        {"<a x=\"1/\"></a>", "S:a{x=1/} E:a ."},
        // Quoted values keep line ends (CR LF read as LF, a lone CR kept), brackets and
        // spaces; lines inside them count.
        {"<a x=\"1\r\n2\rz <>\" y=\"\"/>\n</b>", "S:a{x=1\n2\rz <>,y=} E:a !Unexpected End@3"},
        {"<?xml version=\"1.0\"?><!-- a comment -->\n<r/>", "I:xml[ version=\"1.0\"] S:r E:r ."},
        {"<!--x--><a/>", "S:!--x-- S:a E:a ."}, // no space after "<!--": a start tag
        {"<a><b></b></a>tail", "S:a S:b E:b E:a !Unexpected End of File@1"},
        {"<a>\n<b>\n</a>", "S:a S:b !End 'a' Doesn't Match Start 'b'@3"},
        {"</a>", "!Unexpected End@1"},
        {"<a <b>", "!Unexpected '<'@1"},
        {"<a>x > y</a>", "S:a !Unexpected '>'@1"},
        {"<a>\n\x01</a>", "S:a !Illegal Character@2"},
        {"", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.input), c.expected) << c.input;
}

TEST(XMLParser, AValueMaySpanTheReadBuffer)
{
    std::string value;
    for (int i = 0; i < 40000; ++i)
        value += static_cast<char>('a' + i % 26);
    value[20000] = '\n';
    EXPECT_EQ(Parse("<a v=\"" + value + "\"/>"), "S:a{v=" + value + "} E:a .");
    EXPECT_EQ(Parse("<a v=\"" + value + "\">"), "S:a{v=" + value + "} .");
}

TEST(XMLParser, EncodingsReadTheSameCharacters)
{
    const std::string ascii = "<a k=\"v\">text</a>";
    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
    for (char c : ascii) {
        utf16le += c;
        utf16le += '\0';
        utf16be += '\0';
        utf16be += c;
    }
    const std::string expected = "S:a{k=v} T:text E:a .";
    EXPECT_EQ(Parse(ascii), expected);
    EXPECT_EQ(Parse("\xEF\xBB\xBF" + ascii), expected);
    EXPECT_EQ(Parse(utf16le), expected);
    EXPECT_EQ(Parse(utf16be), expected);
}

TEST(XMLParser, CharactersBeyondSixteenBitsAreKeptAndBrokenOnesRefused)
{
    auto text = [](const std::string& bytes) {
        XMLParser parser;
        EXPECT_TRUE(parser.OpenFile(WriteFile("chars.xml", bytes)));
        XMLElement element;
        std::wstring out;
        while (parser.ReadXmlElement(&element))
            if (element.mType == XMLElement::TYPE_ELEMENT)
                out = element.mValue;
        return parser.HasFailed() ? L"!" + parser.GetErrorText() : out;
    };
    // U+1F950 as UTF-8 and as a UTF-16 pair; a numeric reference gives the same.
    EXPECT_EQ(text("\xEF\xBB\xBF<a>\xF0\x9F\xA5\x90</a>"), std::wstring(1, wchar_t(0x1F950)));
    EXPECT_EQ(text(std::string("\xFF\xFE<\0a\0>\0\x3E\xD8\x50\xDD<\0/\0a\0>\0", 20)), std::wstring(1, wchar_t(0x1F950)));
    // A high surrogate followed by a letter, a lone low surrogate, an overlong "/".
    EXPECT_EQ(text(std::string("\xFF\xFE<\0a\0>\0\x3E\xD8x\0<\0/\0a\0>\0", 20)), L"!Illegal Character");
    EXPECT_EQ(text(std::string("\xFF\xFE<\0a\0>\0\x50\xDD<\0/\0a\0>\0", 18)), L"!Illegal Character");
    EXPECT_EQ(text("\xEF\xBB\xBF<a>\xC0\xAF</a>"), L"!Illegal Character");
    // Without a mark every byte is one character.
    EXPECT_EQ(text("<a>\xE9t\xE9</a>"), L"\xE9t\xE9");
}

TEST(XMLParser, NestingIsBounded)
{
    auto nested = [](int levels, const std::string& name) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<" + name + ">";
        for (int i = 0; i < levels; ++i)
            text += "</" + name + ">";
        return text;
    };
    auto outcome = [](const std::string& bytes, size_t* deepestSection) {
        XMLParser parser;
        EXPECT_TRUE(parser.OpenFile(WriteFile("deep.xml", bytes)));
        XMLElement element;
        int starts = 0;
        *deepestSection = 0;
        while (parser.ReadXmlElement(&element)) {
            starts += element.mType == XMLElement::TYPE_START;
            *deepestSection = std::max(*deepestSection, element.mSection.size());
        }
        return std::to_string(starts) + (parser.HasFailed() ? " !" + Narrow(parser.GetErrorText()) : " .");
    };
    size_t section = 0;
    EXPECT_EQ(outcome(nested(XMLParser::kMaxDepth, "a"), &section), "256 .");
    EXPECT_EQ(outcome(nested(XMLParser::kMaxDepth + 1, "a"), &section), "256 !Elements Nested Too Deep");
    // Long names fill the section as deep levels do; a file as deep as one that took a
    // minute to read ends at the bound.
    EXPECT_EQ(outcome(nested(40, std::string(200, 'n')), &section), "20 !Elements Nested Too Deep");
    EXPECT_LE(section, XMLParser::kMaxSectionLength);
    EXPECT_EQ(outcome(nested(100000, "a"), &section), "256 !Elements Nested Too Deep");
}

TEST(XMLParser, MissingFileFailsWithItsName)
{
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile("no/such/file.xml"));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"Unable to open file no/such/file.xml");
    EXPECT_EQ(parser.GetLineNumber(), 0);
    XMLElement element;
    EXPECT_FALSE(parser.ReadXmlElement(&element));
}

} // namespace
} // namespace Brio
