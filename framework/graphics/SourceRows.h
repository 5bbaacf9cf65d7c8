#pragma once
// Rows of a blit source as straight ARGB words: straight from its bits, or expanded
// from its palette into a scratch row. Shared by the memory image's and the display
// image's draws, which hand the rows to the pixel kernels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/graphics/MemoryImage.h"

namespace Brio {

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

private:
    Rect m_rect;
    size_t m_stride;
    const uint32_t* m_bits = nullptr;
    const uint32_t* m_table = nullptr;
    const uint8_t* m_indices = nullptr;
    std::vector<uint32_t> m_row;
};

} // namespace Brio
