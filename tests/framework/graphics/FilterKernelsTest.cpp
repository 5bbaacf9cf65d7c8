// The filtered stretch's row kernels: sealed taps (the vector paths) give the rows of
// the same taps unsealed (the rule pixel by pixel), for walks the stretches make and
// for those they do not: columns skipped, clamped at the end, or out of the row.
#include "framework/graphics/FilterKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Brio {
namespace {

struct WideSetting
{
    bool was = Kernels::SetWideVectors(true);
    ~WideSetting() { Kernels::SetWideVectors(was); }
};

std::vector<uint32_t> RandomTexels(std::mt19937& rng, int n)
{
    std::vector<uint32_t> t(static_cast<size_t>(n));
    for (uint32_t& p : t)
        p = rng();
    return t;
}

TEST(FilterKernels, SpreadRowsMatchTheirRule)
{
    WideSetting restore;
    std::mt19937 rng(7001);
    for (const bool wide : {true, false}) {
        Kernels::SetWideVectors(wide);
        for (int round = 0; round < 200; ++round) {
            const int n = 1 + static_cast<int>(rng() % 90);
            const auto texels = RandomTexels(rng, n);
            // A walk that starts anywhere, moves on by 0 or 1 and splits its weight
            // (at most 257) between a column and the next, in a row that holds it (up to
            // its last column); some rounds jump, stop at the row's end or run past it.
            const int kind = round % 4;
            std::vector<int> walk(static_cast<size_t>(n));
            int into = static_cast<int>(rng() % 3);
            for (int& column : walk) {
                into += static_cast<int>(rng() % 2) + (kind == 1 && rng() % 9 == 0 ? 2 : 0);
                column = into;
            }
            const int columns = kind >= 2 ? std::max(2, into - static_cast<int>(rng() % 5)) : into + 1 + static_cast<int>(rng() % 3);
            Kernels::SpreadTaps taps;
            taps.Resize(n);
            for (int i = 0; i < n; ++i) {
                const int at = walk[static_cast<size_t>(i)];
                const int column = kind == 2 ? std::min(at, columns - 1) : at;
                const int next = kind == 2 ? std::min(at + 1, columns - 1) : at + 1;
                const uint16_t a = static_cast<uint16_t>(rng() % 258);
                const uint16_t b = rng() % 3 == 0 ? 0 : static_cast<uint16_t>(rng() % (258 - a));
                taps.Set(i, column, next, a, b);
            }
            // One column more than the row, which neither may touch.
            std::vector<uint16_t> rule(static_cast<size_t>(columns + 1) * 4, 0xABCD), fast = rule;
            Kernels::SpreadFilteredRow(texels.data(), taps, rule.data(), columns);
            taps.Seal();
            Kernels::SpreadFilteredRow(texels.data(), taps, fast.data(), columns);
            ASSERT_EQ(fast, rule) << "round " << round << (wide ? " wide" : " narrow") << " walks " << taps.Walks();
        }
    }
}

TEST(FilterKernels, WidenedRowsMatchTheirRule)
{
    WideSetting restore;
    std::mt19937 rng(7002);
    for (const bool wide : {true, false}) {
        Kernels::SetWideVectors(wide);
        for (int round = 0; round < 200; ++round) {
            // Enlargements from barely to many times, each ending on the last texel
            // standing in for its successor as the stretch's do.
            const int n = 2 + static_cast<int>(rng() % 60), count = n + static_cast<int>(rng() % 200);
            const auto texels = RandomTexels(rng, n);
            Kernels::WidenTaps taps;
            taps.Resize(count);
            const double step = double(n - 1) / std::max(count - 1, 1);
            for (int j = 0; j < count; ++j) {
                const double p = j * step;
                const int left = std::min(static_cast<int>(p), n - 1);
                const uint16_t w = static_cast<uint16_t>((1.0 - (p - left)) * 257.0);
                taps.Set(j, left, std::min(left + 1, n - 1), w);
            }
            std::vector<uint16_t> rule(static_cast<size_t>(count) * 4), fast(rule.size());
            Kernels::WidenFilteredRow(texels.data(), taps, rule.data());
            taps.Seal(n);
            Kernels::WidenFilteredRow(texels.data(), taps, fast.data());
            ASSERT_EQ(fast, rule) << n << " to " << count << (wide ? " wide" : " narrow");
        }
    }
}

} // namespace
} // namespace Brio
