#pragma once
// A fixed-width font for tests: every character is 6 pixels wide, ascent 8, height
// 10, line spacing 12. Drawing records each call and fills one pixel per character at
// its baseline so that drawing can be seen in an image too.

#include <string>
#include <vector>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace BrioTest {

struct DrawnRun
{
    std::wstring text;
    int x;
    int y;
    Brio::Color color;
};

class FixedTestFont : public Brio::Font
{
public:
    static constexpr int kCharWidth = 6;

    FixedTestFont()
    {
        mAscent = 8;
        mHeight = 10;
        mLineSpacingOffset = 2;
    }

    int StringWidth(const std::wstring& text) override { return kCharWidth * static_cast<int>(text.size()); }

    void DrawString(Brio::Graphics* g, int x, int y, const std::wstring& text, const Brio::Color& color,
        const Brio::Rect&) override
    {
        if (text.empty())
            return;
        runs.push_back({text, x, y, color});
        Brio::Color saved = g->GetColor();
        g->SetColor(color);
        for (size_t i = 0; i < text.size(); ++i)
            g->FillRect(x + kCharWidth * static_cast<int>(i), y, 1, 1);
        g->SetColor(saved);
    }

    std::unique_ptr<Brio::Font> Duplicate() override { return std::make_unique<FixedTestFont>(*this); }

    std::vector<DrawnRun> runs;
};

} // namespace BrioTest
