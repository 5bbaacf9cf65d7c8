#pragma once
// Rows of a blit source as straight ARGB words: straight from its bits, or expanded
// from its palette into a scratch row. Shared by the memory image's and the display
// image's draws, which hand the rows to the pixel kernels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelKernels.h"

#include <algorithm>

namespace Brio {

// Rows of w words, h of them, made in blocks small enough to stay in the nearest cache
// between making and drawing: fill(out, row) makes one row, draw(block, stride, firstRow,
// rows) draws a block of them.
template <class Fill, class Draw> void InCacheBlocks(int w, int h, Fill fill, Draw draw)
{
    constexpr int kBlockWords = 4096;
    const int perBlock = std::max(1, kBlockWords / w);
    thread_local std::vector<uint32_t> block;
    const size_t need = static_cast<size_t>(std::min(perBlock, h)) * static_cast<size_t>(w);
    if (block.size() < need)
        block.resize(need);
    for (int r0 = 0; r0 < h; r0 += perBlock) {
        const int n = std::min(perBlock, h - r0);
        for (int r = 0; r < n; ++r)
            fill(block.data() + static_cast<size_t>(r) * static_cast<size_t>(w), r0 + r);
        draw(block.data(), static_cast<size_t>(w), r0, n);
    }
}

class SourceRows
{
public:
    SourceRows(MemoryImage* src, const Rect& srcRect)
        : m_rect(srcRect), m_stride(static_cast<size_t>(src->mWidth))
    {
        m_table = src->GetColorTable();
        m_indices = src->GetColorIndices();
        if (m_table && m_indices) {
            m_row.resize(static_cast<size_t>(srcRect.mWidth));
        } else {
            m_table = nullptr;
            m_bits = src->GetBits();
        }
    }

    // False when the source has neither pixels nor a palette row to give.
    bool Valid() const { return m_bits || !m_row.empty(); }

    const uint32_t* Row(int y)
    {
        const size_t at = (static_cast<size_t>(m_rect.mY) + static_cast<size_t>(y)) * m_stride + static_cast<size_t>(m_rect.mX);
        if (!m_table)
            return m_bits + at;
        for (size_t i = 0; i < m_row.size(); ++i)
            m_row[i] = m_table[m_indices[at + i]];
        return m_row.data();
    }

    // Calls draw(words, stride, firstRow, rowCount) until every row is drawn: once with
    // the source's own rows, or a block at a time of rows unpacked from the palette
    // into a scratch block small enough to stay in the nearest cache, so that a
    // rectangle kernel is called once a block rather than once a row.
    template <class Draw> void ForEachBlock(Draw draw)
    {
        const int w = m_rect.mWidth, h = m_rect.mHeight;
        if (w <= 0 || h <= 0 || !Valid())
            return;
        const size_t first = static_cast<size_t>(m_rect.mY) * m_stride + static_cast<size_t>(m_rect.mX);
        if (!m_table) {
            draw(m_bits + first, m_stride, 0, h);
            return;
        }
        InCacheBlocks(w, h, [&](uint32_t* out, int row) {
            Kernels::UnpackPaletteRun(out, m_indices + first + static_cast<size_t>(row) * m_stride, m_table, w, false);
        }, draw);
    }

private:
    Rect m_rect;
    size_t m_stride;
    const uint32_t* m_bits = nullptr;
    const uint32_t* m_table = nullptr;
    const uint8_t* m_indices = nullptr;
    std::vector<uint32_t> m_row;
};

} // namespace Brio
