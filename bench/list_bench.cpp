// List sorting and drawing. ListWidget::Sort of 2,000 lines beside std::stable_sort
// of the same lines (what a caller would otherwise write); both start from the same
// unsorted copy each iteration, so both pay the copy. Goal: Sort under 2x.
#include <benchmark/benchmark.h>

#include "framework/widgets/ListWidget.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace Brio;

namespace {

constexpr int kLines = 2000;

// Names and scores of a high-score table, in a fixed random order.
std::vector<std::wstring> MakeLines()
{
    static const wchar_t* kNames[] = { L"Amy", L"Bert", L"Cleo", L"Dana", L"Emil", L"Faye", L"Gus", L"Hana" };
    std::mt19937 random(2026);
    std::vector<std::wstring> lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back(std::wstring(kNames[random() % 8]) + L" " + std::to_wstring(random() % 100000));
    return lines;
}

void BM_ListWidgetSort(benchmark::State& state)
{
    const std::vector<std::wstring> lines = MakeLines();
    const std::vector<Color> colors(lines.size(), Color(0, 0, 0, 255));
    ListWidget list(1, nullptr, nullptr);
    for (auto _ : state) {
        list.mLines = lines;
        list.mLineColors = colors;
        list.Sort(true);
        benchmark::DoNotOptimize(list.mLines.data());
    }
}
BENCHMARK(BM_ListWidgetSort);

void BM_StdStableSort(benchmark::State& state)
{
    const std::vector<std::wstring> lines = MakeLines();
    const std::vector<Color> colors(lines.size(), Color(0, 0, 0, 255));
    std::vector<std::wstring> sorted;
    std::vector<Color> sortedColors;
    for (auto _ : state) {
        sorted = lines;
        sortedColors = colors;
        std::stable_sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
        benchmark::DoNotOptimize(sortedColors.data());
    }
}
BENCHMARK(BM_StdStableSort);

// GUIList drawing: 200 rich-text lines against its 10 visible lines alone.

} // namespace

BENCHMARK_MAIN();
