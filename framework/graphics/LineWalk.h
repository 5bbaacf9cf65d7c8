#pragma once
// The geometry of straight and antialiased lines, shared by every destination that
// draws them (memory bits and display surfaces): only the pixel arithmetic differs.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/graphics/PixelOps.h"

namespace Brio {

using PixelOps::TruncToInt;

// Walks the pixels of a segment, one per step along its major axis, and stops
// when the line drifts out of its own bounding box.
template <typename Plot> void WalkLine(double x1, double y1, double x2, double y2, Plot plot)
{
    double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    double dx = x2 - x1, dy = y2 - y1;
    bool yMajor = std::fabs(dx) <= std::fabs(dy);
    double dMajor = yMajor ? dy : dx, dMinor = yMajor ? dx : dy;
    if (dMajor < 0) {
        dMajor = -dMajor;
        dMinor = -dMinor;
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int minorStep = 1;
    if (dMinor < 0) {
        minorStep = -1;
        dMinor = -dMinor;
    }
    int px = TruncToInt(x1), py = TruncToInt(y1);
    plot(px, py);

    int inc1 = TruncToInt(2 * dMinor);
    int inc2 = TruncToInt(2 * (dMinor - dMajor));
    double startMinor = yMajor ? x1 : y1;
    int64_t e = TruncToInt((startMinor - TruncToInt(startMinor)) * inc1 + TruncToInt(2 * dMinor - dMajor));
    double startMajor = yMajor ? y1 : x1, endMajor = yMajor ? y2 : x2;
    double minMinor = yMajor ? minX : minY, maxMinor = yMajor ? maxX : maxY;
    double minMajor = yMajor ? minY : minX, maxMajor = yMajor ? maxY : maxX;
    int& major = yMajor ? py : px;
    int& minor = yMajor ? px : py;
    for (double m = TruncToInt(startMajor + 1.0); m <= endMajor; m += 1.0) {
        ++major;
        if (e > 0) {
            minor += minorStep;
            if (minor < minMinor || minor > maxMinor || m < minMajor || m > maxMajor)
                return;
            e += inc2;
        } else {
            e += inc1;
        }
        plot(px, py);
    }
}

// The antialiased walk: integer end points, a 16.16 accumulator, the main pixel of
// each step weighted 255 - (e >> 8) and its neighbour e >> 8; the first and last
// pixels have no neighbour. plot(x, y, weight) receives weights 0..255 and any x, y
// (it clips); neighbours below the last row are not offered.
template <typename Plot> void WalkLineAA(double x1, double y1, double x2, double y2, int height, Plot plot)
{
    int x1i = TruncToInt(x1), y1i = TruncToInt(y1), x2i = TruncToInt(x2), y2i = TruncToInt(y2);
    if (y1i > y2i) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(x1i, x2i);
        std::swap(y1i, y2i);
    }
    int64_t DX = int64_t(x2i) - x1i, DY = int64_t(y2i) - y1i;
    int xStep = 1;
    double fx = x2 - x1, fy = y2 - y1;
    if (DX < 0) {
        xStep = -1;
        DX = -DX;
        fx = -fx;
    }
    auto weight = [](int64_t w) { return static_cast<uint32_t>(std::clamp<int64_t>(w, 0, 255)); };
    int64_t e = TruncToInt(std::fabs(y1 - y1i) * std::fabs(x1 - x1i) * 65536.0);
    int x = x1i, y = y1i;
    plot(x, y, weight(255 - (e >> 8)));
    if (DX >= DY) {
        int64_t step = TruncToInt(65536.0 * fy / fx);
        for (int64_t i = 0; i + 1 < DX; ++i) {
            e += step;
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                ++y;
            }
            x += xStep;
            plot(x, y, weight(255 - (e >> 8)));
            if (y < height - 1)
                plot(x, y + 1, weight(e >> 8));
        }
    } else {
        int64_t step = TruncToInt(65536.0 * fx / fy);
        for (int64_t i = 0; i + 1 < DY; ++i) {
            e += step;
            if (e > 0xFFFF) {
                e &= 0xFFFF;
                x += xStep;
            }
            ++y;
            plot(x, y, weight(255 - (e >> 8)));
            plot(x + xStep, y, weight(e >> 8));
        }
    }
    plot(x2i, y2i, weight(255 - (e >> 8)));
}

} // namespace Brio
