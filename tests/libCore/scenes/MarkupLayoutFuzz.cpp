// Fuzz target: markup parsing, layout, reveal and the wrap and symbol helpers on any
// text. The first three bytes choose the rectangle (its left edge anywhere in the int
// range); the rest is widened byte by byte.
#include "libCore/scenes/Document.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

#include <cstdint>
#include <string>

namespace {

class FuzzFont : public Brio::Font
{
public:
    FuzzFont()
    {
        mAscent = 10;
        mHeight = 12;
    }
    int StringWidth(const std::wstring& text) override { return 10 * static_cast<int>(text.size()); }
    void DrawString(Brio::Graphics*, int, int, const std::wstring&, const Brio::Color&, const Brio::Rect&) override {}
    std::unique_ptr<Brio::Font> Duplicate() override { return std::make_unique<FuzzFont>(*this); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    int width = static_cast<int8_t>(data[0]);
    int height = static_cast<int8_t>(data[1]) * 4;
    int left = static_cast<int>(static_cast<uint32_t>(static_cast<int8_t>(data[2])) * 16777216u + data[2]);
    std::wstring text(data + 3, data + size);
    static FuzzFont font;
    Brio::Document document(text);
    document.SetRect(Brio::Rect(left, -left, width, height));
    document.SetFont(&font);
    document.SetSymbolBySymbol(true);
    Brio::Graphics g;
    for (int i = 0; i < 4; ++i)
        document.Draw(&g, Brio::IntPoint(static_cast<int>(static_cast<uint32_t>(i) * static_cast<uint32_t>(left)), -i * 12));
    (void)document.GetLineCount();
    std::vector<std::wstring> lines;
    Brio::WrapTextToLines(&font, width, lines, text);
    std::wstring symbol;
    for (size_t p = 0; p < text.size();)
        p = Brio::ReadNextSymbol(symbol, text, p);
    while (!text.empty())
        Brio::RemoveLastSymbol(text);
    return 0;
}
