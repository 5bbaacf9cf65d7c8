// Rich text: laying out about 2 KB of marked-up text (colour, alignment and line-break
// commands) into a 600 pixel wide rectangle, and drawing the laid-out document once a
// frame, each beside Graphics::WriteWordWrapped of the same text without markup (the
// plain word-wrapped block a caller would otherwise draw). System font "Arial" 12.
// Then a label showing the second 200-pixel page of the same text, drawn once a frame,
// beside the plain block drawn clipped to that page.
#include <benchmark/benchmark.h>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Document.h"

#include <memory>
#include <string>
#include <vector>

using namespace Brio;

namespace {

constexpr int kFrameWidth = 640, kFrameHeight = 600;
const Rect kRect(20, 20, 600, 560);

struct Texts
{
    std::wstring marked;
    std::wstring plain;
};

const Texts& SampleTexts()
{
    static Texts texts = [] {
        const wchar_t* words[] = {L"Fresh", L"bread", L"from", L"the", L"oven", L"every", L"morning,", L"with",
            L"cakes", L"and", L"pies", L"for", L"all", L"our", L"customers", L"today."};
        Texts t;
        int n = 0;
        // Words in a fixed pseudo-random order, so that no two lines repeat and neither
        // side is helped by the font's cache of recently drawn strings.
        uint32_t seed = 12345;
        while (t.marked.size() < 2048)
        {
            seed = seed * 1103515245u + 12345u;
            const wchar_t* word = words[(seed >> 16) % 16];
            if (n % 23 == 5)
                t.marked += L"^COLOR:0xFFCC3300^";
            if (n % 23 == 12)
                t.marked += L"^COLOR:0xFFFFFFFF^";
            if (n % 40 == 39)
            {
                t.marked += L"^ENDLINE^";
                t.plain += L"\n";
            }
            else if (n > 0)
            {
                t.marked += L" ";
                t.plain += L" ";
            }
            t.marked += word;
            t.plain += word;
            ++n;
        }
        return t;
    }();
    return texts;
}

std::unique_ptr<MemoryImage> Frame()
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(kFrameWidth * kFrameHeight), 0xFF202830u);
    image->SetBits(bits.data(), kFrameWidth, kFrameHeight);
    return image;
}

void BM_DocumentLayout(benchmark::State& state)
{
    SysFont font("Arial", 12);
    Document document(L"");
    document.SetRect(kRect);
    document.SetFont(&font);
    for (auto _ : state)
    {
        document.SetText(SampleTexts().marked);
        benchmark::DoNotOptimize(document.GetLineCount());
    }
    state.counters["rows"] = document.GetLineCount();
}
BENCHMARK(BM_DocumentLayout)->Unit(benchmark::kMicrosecond);

void BM_WriteWordWrappedMeasure(benchmark::State& state)
{
    SysFont font("Arial", 12);
    auto frame = Frame();
    Graphics g(frame.get());
    g.SetFont(&font);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.WriteWordWrapped(kRect, SampleTexts().plain, -1, -1, nullptr, -1, nullptr, false));
}
BENCHMARK(BM_WriteWordWrappedMeasure)->Unit(benchmark::kMicrosecond);

void BM_DocumentDraw(benchmark::State& state)
{
    SysFont font("Arial", 12);
    auto frame = Frame();
    Document document(SampleTexts().marked);
    document.SetRect(kRect);
    document.SetFont(&font);
    for (auto _ : state)
    {
        Graphics g(frame.get());
        g.SetColor(Color::White);
        document.Draw(&g, IntPoint());
    }
}
BENCHMARK(BM_DocumentDraw)->Unit(benchmark::kMicrosecond);

void BM_WriteWordWrappedDraw(benchmark::State& state)
{
    SysFont font("Arial", 12);
    auto frame = Frame();
    for (auto _ : state)
    {
        Graphics g(frame.get());
        g.SetFont(&font);
        g.SetColor(Color::White);
        benchmark::DoNotOptimize(g.WriteWordWrapped(kRect, SampleTexts().plain));
    }
}
BENCHMARK(BM_WriteWordWrappedDraw)->Unit(benchmark::kMicrosecond);

constexpr int kPageHeight = 200;

void BM_PagedLabelDraw(benchmark::State& state)
{
    SysFont font("Arial", 12);
    auto frame = Frame();
    GUILabel label(1);
    label.Resize(kRect.mX, kRect.mY, kRect.mWidth, kPageHeight);
    label.SetTextRect(Rect(0, 0, kRect.mWidth, kPageHeight));
    label.SetFont(&font);
    label.SetTextById(SampleTexts().marked);
    label.SetColor(0, Color(0, 0, 0, 0));
    label.PrepareDocument();
    label.SetPage(1);
    for (auto _ : state)
    {
        Graphics g(frame.get());
        g.Translate(kRect.mX, kRect.mY);
        g.ClipRect(0, 0, kRect.mWidth, kPageHeight);
        label.Draw(&g);
    }
    state.counters["pages"] = label.GetLastPage() + 1;
}
BENCHMARK(BM_PagedLabelDraw)->Unit(benchmark::kMicrosecond);

void BM_WriteWordWrappedPageDraw(benchmark::State& state)
{
    SysFont font("Arial", 12);
    auto frame = Frame();
    for (auto _ : state)
    {
        Graphics g(frame.get());
        g.Translate(kRect.mX, kRect.mY);
        g.ClipRect(0, 0, kRect.mWidth, kPageHeight);
        g.SetFont(&font);
        g.SetColor(Color::White);
        benchmark::DoNotOptimize(
            g.WriteWordWrapped(Rect(0, -kPageHeight, kRect.mWidth, kRect.mHeight), SampleTexts().plain));
    }
}
BENCHMARK(BM_WriteWordWrappedPageDraw)->Unit(benchmark::kMicrosecond);

} // namespace
