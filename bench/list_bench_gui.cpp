// The studio's rich-text list: drawing a list of 200 marked-up lines with 10 in view,
// beside the same list holding only those 10 lines (the goal: at most 1.2 times its
// cost, so lines out of view cost next to nothing). System font "DejaVu Sans" 10.
#include <benchmark/benchmark.h>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/SysFont.h"
#include "libCore/controls/GUIList.h"

#include <memory>
#include <string>

using namespace Brio;

namespace {

std::wstring LineText(int i)
{
    static const wchar_t* kGoods[] = {L"Rye loaf", L"Apple pie", L"Cream cake", L"Poppy roll", L"Honey bun"};
    return L"^COLOR:0xFFCC3300^" + std::to_wstring(i + 1) + L". ^COLOR:0xFF202020^" + kGoods[i % 5] +
        L" for table " + std::to_wstring(i % 12 + 1);
}

struct ListFrame
{
    explicit ListFrame(int lines)
        : font("DejaVu Sans", 10)
        , list(1, &font, nullptr)
    {
        screen.Create(320, 8 + 10 * font.GetHeight());
        list.Resize(0, 0, 320, screen.GetHeight()); // a page of 10 lines
        for (int i = 0; i < lines; ++i)
            list.AddLine(LineText(i), false);
        Graphics g(&screen);
        list.Draw(&g); // the lines in view are laid out once
    }
    SysFont font;
    GUIList list;
    MemoryImage screen;
};

void DrawList(benchmark::State& state, int lines)
{
    ListFrame frame(lines);
    Graphics g(&frame.screen);
    for (auto _ : state) {
        frame.list.Draw(&g);
        benchmark::DoNotOptimize(frame.screen.GetBits());
    }
}

void BM_GUIList200Lines(benchmark::State& state) { DrawList(state, 200); }
void BM_GUIList10LinesAlone(benchmark::State& state) { DrawList(state, 10); }

} // namespace

BENCHMARK(BM_GUIList200Lines);
BENCHMARK(BM_GUIList10LinesAlone);
BENCHMARK_MAIN();
