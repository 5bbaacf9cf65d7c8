#pragma once
// The filtered resampler read straight from its rules, for the tests of every
// destination it draws on: two whole accumulator buffers, zeroed for the call, and
// each filtered pixel composed over the canvas with the canvas's own alpha. Written
// for clarity, not speed.

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Brio {
namespace reference {

inline void FilteredByTheRules(MemoryImage& source, MemoryImage& canvas, const Rect& d, const FRect& f)
{
    const int sw = source.mWidth, sh = source.mHeight;
    const uint32_t* table = source.GetColorTable();
    const uint8_t* indices = source.GetColorIndices();
    const uint32_t* bits = table ? nullptr : source.GetBits();
    auto pixel = [&](int x, int y) { return table ? table[indices[y * sw + x]] : bits[y * sw + x]; };
    int x0 = int(std::floor(f.mX)), y0 = int(std::floor(f.mY));
    int cw = int(std::ceil(f.mX - float(x0) + f.mWidth)), ch = int(std::ceil(f.mY - float(y0) + f.mHeight));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    cw = std::min(cw, sw - x0);
    ch = std::min(ch, sh - y0);
    const int W = d.mWidth, H = d.mHeight;
    using Acc = std::array<int32_t, 4>;
    std::vector<Acc> b1(size_t((W + 4) * ch), Acc{}), b2(size_t((W + 4) * (H + 4)), Acc{});
    auto add = [](Acc& to, uint32_t p, int32_t w) {
        for (int c = 0; c < 4; ++c)
            to[size_t(c)] += int32_t((p >> (8 * c)) & 0xFF) * w;
    };
    for (int r = 0; r < ch; ++r) {
        Acc* row = &b1[size_t(r * (W + 4))];
        if (float(W) <= f.mWidth) {
            float scale = float(W) / f.mWidth;
            double start = double((float(x0) - f.mX) * scale) + 1.0;
            for (int i = 0; i < cw; ++i) {
                double a = start + i * double(scale), b = a + scale;
                int ia = int(a), ib = int(b);
                uint32_t p = pixel(x0 + i, y0 + r);
                if (ia == ib)
                    add(row[ia], p, int(scale * 257.0f));
                else {
                    add(row[ia], p, int((ib - a) * 257));
                    add(row[ib], p, int((b - ib) * 257));
                }
            }
        } else {
            double step = W == 1 ? f.mWidth : (double(f.mWidth) - 1) / (W - 1);
            for (int j = 1; j <= W; ++j) {
                double p = std::max((j - 1) * step + f.mX, double(x0));
                int ip = std::min(int(p), x0 + cw - 1);
                int wl = int((1 - (p - ip)) * 257);
                row[j] = Acc{};
                add(row[j], pixel(ip, y0 + r), wl);
                add(row[j], pixel(std::min(ip + 1, x0 + cw - 1), y0 + r), 257 - wl);
            }
        }
    }
    auto addRow = [&](int to, int from, int32_t w) {
        for (int k = 0; k < W + 4; ++k)
            for (int c = 0; c < 4; ++c)
                b2[size_t(to * (W + 4) + k)][size_t(c)] += b1[size_t(from * (W + 4) + k)][size_t(c)] * w;
    };
    if (float(H) <= f.mHeight) {
        float scale = float(H) / f.mHeight;
        double start = double((float(y0) - f.mY) * scale) + 1.0;
        for (int r = 0; r < ch; ++r) {
            double a = start + r * double(scale), b = a + scale;
            int ia = int(std::floor(a)), ib = int(std::floor(b));
            if (ia == ib)
                addRow(ia, r, int(scale * 256.0f));
            else {
                addRow(ia, r, int((ib - a) * 256));
                addRow(ib, r, int((b - ib) * 256));
            }
        }
    } else {
        double step = H == 1 ? f.mHeight : (double(f.mHeight) - 1) / (H - 1);
        for (int j = 1; j <= H; ++j) {
            double p = std::max((f.mY - std::trunc(f.mY)) + (j - 1) * step, 0.0);
            int ip = std::min(int(p), ch - 1);
            int wt = int((1 - (p - ip)) * 256);
            addRow(j, ip, wt);
            addRow(j, std::min(ip + 1, ch - 1), 256 - wt);
        }
    }
    uint32_t* out = canvas.GetBits();
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            const Acc& a = b2[size_t((j + 1) * (W + 4) + i + 1)];
            uint32_t A = uint32_t(a[3] >> 16);
            uint32_t& dp = out[(d.mY + j) * canvas.mWidth + d.mX + i];
            if (!A)
                continue;
            // Source over destination: the new alpha, and the source's share of it.
            uint32_t dA = dp >> 24, nA = dA + ((255 - dA) * A) / 255, share = (A * 255) / nA;
            uint32_t result = nA << 24;
            for (int c = 0; c < 3; ++c)
                result |= (((((dp >> (8 * c)) & 0xFF) * (256 - share)) >> 8) + ((uint32_t(a[size_t(c)] >> 16) * share) >> 8))
                    << (8 * c);
            dp = result;
        }
    canvas.BitsChanged();
}

} // namespace reference
} // namespace Brio
