#include "libCore/Parsers/XmlReaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

namespace Brio {

std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << '(' << r.mX << ' ' << r.mY << ' ' << r.mWidth << ' ' << r.mHeight << ')';
}
std::ostream& operator<<(std::ostream& os, const Color& c)
{
    return os << '(' << c.mRed << ' ' << c.mGreen << ' ' << c.mBlue << ' ' << c.mAlpha << ')';
}
std::ostream& operator<<(std::ostream& os, const IntPoint& p) { return os << '(' << p.mX << ' ' << p.mY << ')'; }

namespace {

// An element <e v="value">value</e>, or bare <e/> when the value is null.
TiXmlElement Element(const char* value)
{
    TiXmlElement element("e");
    if (value) {
        element.SetAttribute("v", value);
        element.InsertEndChild(TiXmlText(value));
    }
    return element;
}

// One row: the text an attribute (and the element's text) holds, or null for none;
// the value read and the result. Every reader starts from the same preset value, so
// rows for absent values show whether the output was left alone.
template <class T> struct Row
{
    const char* text;
    T expected;
    bool ok;
};

template <class T>
void CheckTable(const char* reader, const std::vector<Row<T>>& rows, const T& preset,
    const std::function<bool(const TiXmlElement*, T&)>& read)
{
    for (const Row<T>& row : rows) {
        TiXmlElement element = Element(row.text);
        T out = preset;
        EXPECT_EQ(read(&element, out), row.ok) << reader << " of " << (row.text ? row.text : "(none)");
        EXPECT_EQ(out, row.expected) << reader << " of " << (row.text ? row.text : "(none)");
    }
    // A null element is absence too.
    T out = preset;
    EXPECT_FALSE(read(nullptr, out)) << reader << " of a null element";
}

const std::wstring V = L"v";

TEST(XmlReaders, NumbersFromAttributesAndText)
{
    const std::vector<Row<int>> ints = {
        {"0x1F", 31, true}, {"  42abc", 42, true}, {"word", 0, true}, {"10x", 16, true},
        {"-7", -7, true}, {"0xFF000000", static_cast<int>(0xFF000000u), true}, {"0x123456789", 0, true},
        {nullptr, -5, false},
    };
    CheckTable<int>("ReadXmlInt", ints, -5, [](const TiXmlElement* e, int& o) { return ReadXmlInt(e, V, o); });
    CheckTable<int>("ReadXmlIntNarrow", ints, -5, [](const TiXmlElement* e, int& o) { return ReadXmlIntNarrow(e, "v", o); });
    CheckTable<int>("ReadXmlIntText", ints, -5, [](const TiXmlElement* e, int& o) { return ReadXmlIntText(e, o); });
    CheckTable<int>("ReadXmlIntTextOr", ints, 99, [](const TiXmlElement* e, int& o) { return ReadXmlIntTextOr(e, o, -5); });

    const std::vector<Row<float>> floats = {
        {"2.5", 2.5f, true}, {"-1e2x", -100.0f, true}, {"word", 0.0f, true}, {nullptr, -5.0f, false},
    };
    CheckTable<float>("ReadXmlFloat", floats, -5.0f, [](const TiXmlElement* e, float& o) { return ReadXmlFloat(e, V, o); });
    CheckTable<float>("ReadXmlFloatTextOr", floats, 99.0f,
        [](const TiXmlElement* e, float& o) { return ReadXmlFloatTextOr(e, o, -5.0f); });
    std::vector<Row<float>> floatText = floats;
    floatText.back().expected = 0.0f; // ReadXmlFloatText stores 0 when there is no text
    CheckTable<float>("ReadXmlFloatText", floatText, 99.0f, [](const TiXmlElement* e, float& o) { return ReadXmlFloatText(e, o); });

    const std::vector<Row<double>> doubles = {{"0.1", 0.1, true}, {"x", 0.0, true}, {nullptr, -5.0, false}};
    CheckTable<double>("ReadXmlDouble", doubles, 99.0,
        [](const TiXmlElement* e, double& o) { return ReadXmlDouble(e, V, o, -5.0); });
    CheckTable<double>("ReadXmlDoubleText", doubles, 99.0,
        [](const TiXmlElement* e, double& o) { return ReadXmlDoubleText(e, o, -5.0); });
}

TEST(XmlReaders, NumbersAndBoolsReadAsTheGeneralParsersReadTheWidenedText)
{
    std::vector<std::string> texts = {"0", "-0", "+3", "+-3", "-+3", "-", "+", ".", "5.", ".5", " \t\n7.25", "1.5 ",
        "3,5", "1e3", "1e", "0x10", "--1", "12abc", "", "000000000000000000000000000001.5",
        "340282366920938463463374607431768211456", "0.1000000000000000055511151231257827", "99999999999999999999.9",
        "true", "TRUE", "tRuE", "true ", " true", "truex", "tru", "yes", "1", "1e+5", "1E5", "2.5e-3x", "1e+", "1e-",
        "1e400", "-1e-400", "1e-40", "1e-310", "0e5", "-0e-3", "inf", "-nan", "0x1p3", "1.5.5", "1e5.5",
        "0x80FF0000", "-0x10", " 0X1f", "2147483648", "-2147483649", "1 2 3 4", " 1, 2,,3 4 5", "1\t2 3 4", "a b c d",
        "7,8", "9", ",", "10 20 30 40\xc3\xa9"};
    uint32_t seed = 20261229;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 300; ++i) {
        std::string text = next() % 4 == 0 ? "-" : "";
        for (uint32_t digits = next() % 12; digits > 0; --digits)
            text += static_cast<char>('0' + next() % 10);
        if (next() % 2)
            text += ".";
        for (uint32_t digits = next() % 12; digits > 0; --digits)
            text += static_cast<char>('0' + next() % 10);
        if (next() % 3 == 0)
            text += std::string(next() % 2 ? "e" : "E") + (next() % 2 ? "-" : "+") + std::to_string(next() % 60);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        TiXmlElement element = Element(text.c_str());
        std::wstring wide(text.begin(), text.end());
        float f = -1.0f;
        ASSERT_TRUE(ReadXmlFloatNarrow(&element, "v", f));
        float expectedFloat = ParseFloat(wide);
        EXPECT_EQ(std::memcmp(&f, &expectedFloat, sizeof f), 0) << '"' << text << "\" gave " << f;
        double d = -1.0;
        ASSERT_TRUE(ReadXmlDouble(&element, V, d, 7.0));
        double expectedDouble = ParseDouble(wide);
        EXPECT_EQ(std::memcmp(&d, &expectedDouble, sizeof d), 0) << '"' << text << "\" gave " << d;
        EXPECT_EQ(ReadXmlBool(&element, V, false), ParseBool(wide)) << '"' << text << '"';
        int n = -1;
        ASSERT_TRUE(ReadXmlIntNarrow(&element, "v", n));
        EXPECT_EQ(n, ParseInt(wide)) << '"' << text << '"';
        // The list readers against the numbers of the wide token splitter.
        std::vector<int> values;
        const int pieces = SplitIntTokens(values, wide, L" ,");
        Rect rect(-1, -1, -1, -1);
        ASSERT_TRUE(ReadXmlRect(&element, V, rect));
        EXPECT_EQ(rect, pieces >= 4 ? Rect(values[0], values[1], values[2], values[3]) : Rect()) << '"' << text << '"';
        Color list(-1, -1, -1, -1);
        EXPECT_EQ(ReadXmlColorListNarrow(&element, "v", list), pieces == 4) << '"' << text << '"';
        EXPECT_EQ(list, pieces == 4 ? Color(values[0], values[1], values[2], values[3]) : Color(-1, -1, -1, -1))
            << '"' << text << '"';
        IntPoint point(-1, -1), attributePoint(-1, -1);
        EXPECT_EQ(ReadXmlPoint(&element, V, point), pieces >= 2) << '"' << text << '"';
        EXPECT_EQ(point, pieces >= 2 ? IntPoint(values[0], values[1]) : IntPoint(-1, -1)) << '"' << text << '"';
        EXPECT_TRUE(ParsePointAttribute(&element, V, attributePoint));
        EXPECT_EQ(attributePoint, pieces >= 2 ? IntPoint(values[0], values[1]) : IntPoint(0, 0)) << '"' << text << '"';
        Color packed(-1, -1, -1, -1);
        EXPECT_EQ(ReadXmlPackedColor(&element, V, packed), !text.empty()) << '"' << text << '"';
        const uint32_t bits = static_cast<uint32_t>(ParseInt(wide));
        if (!text.empty()) {
            EXPECT_EQ(packed, Color(int(bits >> 16 & 255), int(bits >> 8 & 255), int(bits & 255), int(bits >> 24)))
                << '"' << text << '"';
        }
    }
}

TEST(XmlReaders, BoolsAndStrings)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    const Case bools[] = {{"True", true}, {"tRuE", true}, {"1", false}, {"yes", false}, {nullptr, true}};
    for (const Case& c : bools) {
        TiXmlElement element = Element(c.text);
        EXPECT_EQ(ReadXmlBool(&element, V, true), c.expected) << (c.text ? c.text : "(none)");
        EXPECT_EQ(ReadXmlBoolNarrow(&element, "v", true), c.expected);
        EXPECT_EQ(ReadXmlBoolText(&element, true), c.expected);
    }
    EXPECT_TRUE(ReadXmlBool(nullptr, V, true));
    EXPECT_FALSE(ReadXmlBoolText(nullptr, false));

    // Bytes widen one by one: the UTF-8 bytes of a small e with acute are two characters.
    const std::vector<Row<std::wstring>> strings = {
        {"\xC3\xA9t\xC3\xA9", L"\u00C3\u00A9t\u00C3\u00A9", true}, {nullptr, L"", false},
    };
    CheckTable<std::wstring>("ReadXmlWString", strings, L"stale",
        [](const TiXmlElement* e, std::wstring& o) { return ReadXmlWString(e, V, o); });
    CheckTable<std::wstring>("ReadXmlWStringNarrow", strings, L"stale",
        [](const TiXmlElement* e, std::wstring& o) { return ReadXmlWStringNarrow(e, "v", o); });

    // The text readers take an element without text as an empty text.
    TiXmlElement bare = Element(nullptr);
    std::wstring wide = L"stale";
    EXPECT_TRUE(ReadXmlWStringText(&bare, wide));
    EXPECT_EQ(wide, L"");
    wide = L"stale";
    EXPECT_FALSE(ReadXmlWStringText(nullptr, wide));
    EXPECT_EQ(wide, L"");
    TiXmlElement accented = Element("\xC3\xA9");
    std::string narrow;
    EXPECT_TRUE(ReadXmlStringText(&accented, narrow));
    EXPECT_EQ(narrow, "\xC3\xA9");
    EXPECT_TRUE(ReadXmlWStringText(&accented, wide));
    EXPECT_EQ(wide, L"\u00C3\u00A9");

    wchar_t c = L'?';
    EXPECT_TRUE(ReadXmlCharText(&accented, c, L'-'));
    EXPECT_EQ(c, L'\u00C3');
    EXPECT_FALSE(ReadXmlCharText(&bare, c, L'-'));
    EXPECT_EQ(c, L'-');
}

TEST(XmlReaders, RectanglesColoursAndPoints)
{
    const Rect presetRect(9, 9, 9, 9);
    const std::vector<Row<Rect>> rects = {
        {"10, 20 ,30,,40", Rect(10, 20, 30, 40), true}, {"1 2 3 4 5", Rect(1, 2, 3, 4), true},
        {"1 2 3", Rect(), true}, {nullptr, presetRect, false},
    };
    CheckTable<Rect>("ReadXmlRect", rects, presetRect, [](const TiXmlElement* e, Rect& o) { return ReadXmlRect(e, V, o); });
    CheckTable<Rect>("ReadXmlRectText", rects, presetRect, [](const TiXmlElement* e, Rect& o) { return ReadXmlRectText(e, o); });

    const Color presetColor(1, 2, 3, 4);
    const std::vector<Row<Color>> packed = {
        {"0xFF0000", Color(255, 0, 0, 0), true}, {"0x80FF0000", Color(255, 0, 0, 128), true},
        {"16711680", Color(255, 0, 0, 0), true}, {"", presetColor, false}, {nullptr, presetColor, false},
    };
    CheckTable<Color>("ReadXmlPackedColor", packed, presetColor,
        [](const TiXmlElement* e, Color& o) { return ReadXmlPackedColor(e, V, o); });
    CheckTable<Color>("ReadXmlPackedColorNarrow", packed, presetColor,
        [](const TiXmlElement* e, Color& o) { return ReadXmlPackedColorNarrow(e, "v", o); });

    const std::vector<Row<Color>> lists = {
        {"255 128 0 255", Color(255, 128, 0, 255), true}, {"255,128,0", presetColor, false},
        {"1 2 3 4 5", presetColor, false}, {nullptr, presetColor, false},
    };
    CheckTable<Color>("ReadXmlColorList", lists, presetColor,
        [](const TiXmlElement* e, Color& o) { return ReadXmlColorList(e, V, o); });
    CheckTable<Color>("ReadXmlColorListText", lists, presetColor,
        [](const TiXmlElement* e, Color& o) { return ReadXmlColorListText(e, o); });
    TiXmlElement four = Element("5 6 7 8");
    std::array<int, 4> ints{};
    EXPECT_TRUE(ReadXmlFourIntsNarrow(&four, "v", ints));
    EXPECT_EQ(ints, (std::array<int, 4>{5, 6, 7, 8}));

    const IntPoint presetPoint(9, 9);
    const std::vector<Row<IntPoint>> points = {
        {"3, 4", IntPoint(3, 4), true}, {"3 4 5", IntPoint(3, 4), true}, {"3", presetPoint, false},
        {nullptr, presetPoint, false},
    };
    CheckTable<IntPoint>("ReadXmlPoint", points, presetPoint,
        [](const TiXmlElement* e, IntPoint& o) { return ReadXmlPoint(e, V, o); });
    CheckTable<IntPoint>("ReadXmlPointText", points, presetPoint,
        [](const TiXmlElement* e, IntPoint& o) { return ReadXmlPointText(e, o); });
    const std::vector<Row<IntPoint>> pointOr = {
        {"3, 4", IntPoint(3, 4), true}, {"3", IntPoint(0, 0), true}, {nullptr, presetPoint, false},
    };
    CheckTable<IntPoint>("ParsePointAttribute", pointOr, presetPoint,
        [](const TiXmlElement* e, IntPoint& o) { return ParsePointAttribute(e, V, o); });
}

TEST(XmlReaders, AttributeGroupsFillWhatIsMissing)
{
    TiXmlElement element("e");
    element.SetAttribute("x", "12");
    element.SetAttribute("y1", "word");
    element.SetAttribute("red", "word");
    element.SetAttribute("blue", "7");

    IntPoint point(9, 9);
    EXPECT_TRUE(ReadXmlXY(&element, point));
    EXPECT_EQ(point, IntPoint(12, 0));
    EXPECT_TRUE(ReadXmlX1Y1(&element, point));
    EXPECT_EQ(point, IntPoint(0, 0));
    EXPECT_FALSE(ReadXmlXY(nullptr, point));
    FloatPoint floats(9, 9);
    EXPECT_TRUE(ReadXmlXYFloat(&element, floats));
    EXPECT_EQ(floats, FloatPoint(12.0f, 0.0f));

    // A malformed component is 0; a missing one comes from the default.
    Color color;
    EXPECT_TRUE(ReadXmlColor(&element, color, Color(255, 200, 100, 50)));
    EXPECT_EQ(color, Color(0, 200, 7, 50));
    EXPECT_FALSE(ReadXmlColor(nullptr, color, Color(1, 2, 3, 4)));
    EXPECT_EQ(color, Color(1, 2, 3, 4));
}

TEST(XmlReaders, PairsAndImageStrips)
{
    struct Case
    {
        const char* text;
        std::wstring first, second;
        std::pair<int, int> ints;
    };
    const Case cases[] = {
        {"a,,b", L"a", L"b", {0, 0}},
        {"a", L"a", L"", {0, -2}},
        {";", L"", L"", {-1, -2}},
        {"5; 0x10", L"5", L"0x10", {5, 0}},
        {nullptr, L"", L"", {-1, -2}},
    };
    for (const Case& c : cases) {
        TiXmlElement element = Element(c.text);
        std::pair<std::wstring, std::wstring> words{L"x", L"y"};
        EXPECT_TRUE(ReadXmlWStringPairText(&element, words));
        EXPECT_EQ(words, std::make_pair(c.first, c.second)) << (c.text ? c.text : "(none)");
        std::pair<int, int> ints{-1, -2};
        EXPECT_TRUE(ReadXmlIntPairText(&element, ints));
        EXPECT_EQ(ints, c.ints) << (c.text ? c.text : "(none)");
    }
    std::pair<std::wstring, std::wstring> words{L"x", L"y"};
    EXPECT_FALSE(ReadXmlWStringPairText(nullptr, words));
    EXPECT_EQ(words.first, L"");

    TiXmlElement strip("image");
    strip.SetAttribute("col", "0");
    strip.SetAttribute("alpha", "IMAGE_A");
    strip.InsertEndChild(TiXmlText("IMAGE_BUTTON"));
    ImageStripDesc desc;
    desc.mRows = 0;
    EXPECT_TRUE(ReadXmlImageStrip(&strip, desc));
    EXPECT_EQ(desc.mImageId, L"IMAGE_BUTTON");
    EXPECT_EQ(desc.mAlphaId, L"IMAGE_A");
    EXPECT_EQ(desc.mColumns, 1);
    EXPECT_EQ(desc.mRows, 1);
    EXPECT_TRUE(desc.mManaged);
    strip.SetAttribute("managed", "false");
    strip.SetAttribute("row", "4");
    EXPECT_TRUE(ReadXmlImageStrip(&strip, desc));
    EXPECT_FALSE(desc.mManaged);
    EXPECT_EQ(desc.mRows, 4);
    EXPECT_FALSE(ReadXmlImageStrip(nullptr, desc));
}

TEST(XmlReaders, NodesAreReadAsTheirElements)
{
    TiXmlDocument doc;
    doc.Parse("<root><!-- note --><item x='3' v='0x10'>7</item>text</root>");
    ASSERT_FALSE(doc.Error());
    const TiXmlNode* comment = doc.RootElement()->FirstChild();
    const TiXmlNode* item = comment->NextSibling();
    const TiXmlNode* text = item->NextSibling();
    EXPECT_TRUE(IsXmlCommentNode(comment));
    EXPECT_TRUE(IsXmlElementNode(item));
    EXPECT_TRUE(IsXmlTextNode(text));
    EXPECT_FALSE(IsXmlElementNode(nullptr));

    int value = -1;
    EXPECT_TRUE(ReadXmlIntOfNode(item, V, value));
    EXPECT_EQ(value, 16);
    EXPECT_TRUE(ReadXmlIntTextOfNode(item, value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(ReadXmlIntOfNode(comment, V, value));
    EXPECT_FALSE(ReadXmlIntTextOfNode(nullptr, value));
    IntPoint point;
    EXPECT_TRUE(ReadXmlXYOfNode(item, point));
    EXPECT_EQ(point, IntPoint(3, 0));
    EXPECT_FALSE(ReadXmlXYOfNode(text, point));
    EXPECT_TRUE(ReadXmlBoolOfNode(comment, V, true));
}

} // namespace
} // namespace Brio
