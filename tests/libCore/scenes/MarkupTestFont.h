#pragma once
// A fixed font for the rich-text tests: every character advances `advance` pixels
// (10 by default), height 12, ascent 10. Every draw is recorded with its baseline
// position and colour.

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

#include <string>
#include <vector>

namespace BrioTest {

struct MarkupRun
{
    std::wstring text;
    int x;
    int y;
    Brio::Color color;
};

class MarkupTestFont : public Brio::Font
{
public:
    explicit MarkupTestFont(int advance = 10, int height = 12) : mAdvance(advance)
    {
        mAscent = height - 2;
        mHeight = height;
    }
    int StringWidth(const std::wstring& text) override { return mAdvance * static_cast<int>(text.size()); }
    int CharWidth(wchar_t) override { return mAdvance; }
    void DrawString(Brio::Graphics*, int x, int y, const std::wstring& text, const Brio::Color& color,
        const Brio::Rect&) override
    {
        runs->push_back({text, x, y, color});
    }
    std::unique_ptr<Brio::Font> Duplicate() override { return std::make_unique<MarkupTestFont>(*this); }

    int mAdvance;
    std::vector<MarkupRun> ownRuns;
    std::vector<MarkupRun>* runs = &ownRuns; // fonts of one test may share one record
};

} // namespace BrioTest
