// The typed readers over a control-like document, against reading the same values
// with TinyXML's attribute lookup and the C++ library's fastest number reading
// (std::from_chars). "x_tinyxml" is our time over theirs.
#include "libCore/Parsers/XmlReaders.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

using namespace Brio;

std::string MakeDocument()
{
    std::string xml = "<controls>";
    for (int i = 0; i < 500; ++i) {
        xml += "<button id=\"b" + std::to_string(i) + "\" x=\"" + std::to_string(i) + "\" y=\"" + std::to_string(2 * i)
            + "\" rect=\"10, 20, 300, 40\" color=\"0x80FF0000\" visible=\"true\" scale=\"1.25\"/>";
    }
    return xml + "</controls>";
}

struct Values
{
    long sum = 0;
};

void ReadOurs(const TiXmlElement* root, Values& v)
{
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        IntPoint p;
        Rect r;
        Color c;
        float scale = 0;
        std::wstring id;
        ReadXmlXY(e, p);
        ReadXmlRectNarrow(e, "rect", r);
        ReadXmlPackedColorNarrow(e, "color", c);
        ReadXmlFloatNarrow(e, "scale", scale);
        ReadXmlWStringNarrow(e, "id", id);
        v.sum += p.mX + p.mY + r.mWidth + c.mAlpha + static_cast<long>(scale) + ReadXmlBoolNarrow(e, "visible", false)
            + static_cast<long>(id.size());
    }
}

// A number from the start of an attribute's text (after blanks), or 0 when there is none.
template <class T> const char* ReadNumber(const char* text, T& out, int base = 10)
{
    if (!text)
        return nullptr;
    while (*text == ' ' || *text == ',')
        ++text;
    const char* end = text + std::strlen(text);
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(text, end, out);
    else
        r = std::from_chars(text, end, out, base);
    return r.ec == std::errc() ? r.ptr : nullptr;
}

void ReadTinyXml(const TiXmlElement* root, Values& v)
{
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        int x = 0, y = 0, rx = 0, ry = 0, rw = 0, rh = 0;
        unsigned color = 0;
        double scale = 0;
        ReadNumber(e->Attribute("x"), x);
        ReadNumber(e->Attribute("y"), y);
        if (const char* rect = e->Attribute("rect")) {
            const char* at = ReadNumber(rect, rx);
            at = ReadNumber(at, ry);
            at = ReadNumber(at, rw);
            ReadNumber(at, rh);
        }
        if (const char* text = e->Attribute("color"))
            ReadNumber(text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? text + 2 : text, color, 16);
        ReadNumber(e->Attribute("scale"), scale);
        const char* visible = e->Attribute("visible");
        const char* id = e->Attribute("id");
        v.sum += x + y + rw + static_cast<long>(color >> 24) + static_cast<long>(scale)
            + (visible && strcasecmp(visible, "true") == 0) + static_cast<long>(id ? std::strlen(id) : 0);
    }
}

template <class Read> double Nanoseconds(const TiXmlElement* root, Read read)
{
    Values v;
    const int rounds = 200;
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        read(root, v);
    benchmark::DoNotOptimize(v.sum);
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
    return spent.count() / rounds;
}

void BM_TypedReaders(benchmark::State& state)
{
    TiXmlDocument doc;
    doc.Parse(MakeDocument().c_str());
    Values v;
    for (auto _ : state)
        ReadOurs(doc.RootElement(), v);
    benchmark::DoNotOptimize(v.sum);
    state.counters["x_tinyxml"] = Nanoseconds(doc.RootElement(), ReadOurs) / Nanoseconds(doc.RootElement(), ReadTinyXml);
    // Both read the same values: 1 when their sums agree.
    Values ours, theirs;
    ReadOurs(doc.RootElement(), ours);
    ReadTinyXml(doc.RootElement(), theirs);
    state.counters["same_values"] = ours.sum == theirs.sum;
}
BENCHMARK(BM_TypedReaders);

void BM_TinyXmlQueries(benchmark::State& state)
{
    TiXmlDocument doc;
    doc.Parse(MakeDocument().c_str());
    Values v;
    for (auto _ : state)
        ReadTinyXml(doc.RootElement(), v);
    benchmark::DoNotOptimize(v.sum);
}
BENCHMARK(BM_TinyXmlQueries);

} // namespace
