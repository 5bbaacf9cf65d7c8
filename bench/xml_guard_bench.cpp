// The guarded XML entry on the costliest shapes a file of the size bound may have, as
// the game reads them (the scan, then the library's parse and the tree's release), side
// by side with a copy of the same bytes. What the guard admits parses in a fraction of
// a second; what it refuses costs the scan alone.
#include "framework/app/XmlDocument.h"
#include "platform/system/DebugOutput.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Brio;

// `head`, `unit` repeated (at most `count` times) and `tail`, up to the size bound.
std::string Fill(const std::string& head, const std::string& unit, const std::string& tail, size_t count = SIZE_MAX)
{
    std::string text = head;
    text.reserve(kMaxXmlFileBytes);
    while (text.size() + unit.size() + tail.size() < kMaxXmlFileBytes && count--)
        text += unit;
    return text + tail;
}

std::string Attributes(const std::string& prefix, const std::string& suffix)
{
    std::string element = "<e";
    for (size_t i = 0; i < kMaxXmlAttributesPerElement; ++i)
        element += " " + prefix + std::to_string(i) + suffix + "='1'";
    return element + "/>";
}

std::string Nest(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

struct Shape
{
    const char* name;
    std::function<std::string()> make;
};

const std::vector<Shape>& Shapes()
{
    static const std::string longName(300, 'n');
    static const std::vector<Shape> shapes = {
        {"Text", [] { return Fill("<a>", "x ", "</a>"); }},
        {"CharacterReferences", [] { return Fill("<a>", "&#x41;", "</a>"); }},
        {"OneReferenceOverEverything", [] { return Fill("<a>&#x", "<", "x;</a>"); }},
        {"AttributeValue", [] { return Fill("<a v='", "x", "'/>"); }},
        {"Comment", [] { return Fill("<a><!--", "x", "--></a>"); }},
        {"Section", [] { return Fill("<a><![CDATA[", "x", "]]></a>"); }},
        {"DeclarationJunk", [] { return Fill("<?xml ", "x ", "?><a/>"); }},
        {"MostNodes", [] { return Fill("<r>", "<a/>", "</r>", kMaxXmlNodesPerFile - 10); }},
        {"MostNodesWithText",
            [] { return Fill("<r>", "<a>" + std::string(150, 'x') + "</a>", "</r>", kMaxXmlNodesPerFile / 2 - 10); }},
        {"MostAttributes",
            [] { return Fill("<r>", Attributes("a", ""), "</r>", kMaxXmlAttributesPerFile / kMaxXmlAttributesPerElement); }},
        {"MostAttributesLongNames",
            [] {
                return Fill("<r>", Attributes(longName, ""), "</r>", kMaxXmlAttributesPerFile / kMaxXmlAttributesPerElement);
            }},
        {"DeepestRepeated",
            [] { return Fill("<r>", Nest(kMaxXmlNesting - 1), "</r>", kMaxXmlNodesPerFile / kMaxXmlNesting); }},
        {"TooDeep", [] { return Fill("", "<a>", ""); }},
        {"TooManyAttributesOnOne", [] { return Fill("<e", " a='1'", "/>"); }},
    };
    return shapes;
}

void Quiet()
{
    static bool quiet = (platform::SetDebugSink([](const std::string&) {}), true);
    (void)quiet;
}

void BM_GuardedParse(benchmark::State& state)
{
    Quiet();
    const std::string text = Shapes()[static_cast<size_t>(state.range(0))].make();
    bool read = false;
    for (auto _ : state) {
        TiXmlDocument document;
        read = ParseXmlDocumentBytes(text, document, false, nullptr, "shape.xml");
        benchmark::DoNotOptimize(read);
    }
    state.SetLabel(std::string(Shapes()[static_cast<size_t>(state.range(0))].name) + (read ? " read" : " refused"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The guard's own share: the scan alone.
void BM_ScanOnly(benchmark::State& state)
{
    const std::string text = Shapes()[static_cast<size_t>(state.range(0))].make();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanXmlShape(text.c_str()));
    state.SetLabel(Shapes()[static_cast<size_t>(state.range(0))].name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The reference: the same bytes copied, as the entry itself copies them once.
void BM_CopyReference(benchmark::State& state)
{
    const std::string text = Shapes()[static_cast<size_t>(state.range(0))].make();
    std::vector<char> copy(text.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::ClobberMemory();
    }
    state.SetLabel(Shapes()[static_cast<size_t>(state.range(0))].name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void AllShapes(benchmark::internal::Benchmark* b)
{
    for (size_t i = 0; i < Shapes().size(); ++i)
        b->Arg(static_cast<int64_t>(i));
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GuardedParse)->Apply(AllShapes);
BENCHMARK(BM_ScanOnly)->Apply(AllShapes);
BENCHMARK(BM_CopyReference)->Apply(AllShapes);

} // namespace

BENCHMARK_MAIN();
