// Text drawing: one 40-character line drawn 1,000 times into a 512x32 opaque memory
// image with an image font and with a system font, against rendering the same string
// with FreeType directly into a pixel buffer, its glyphs rendered once and kept in
// FreeType's own cache (FTC), then blended on every draw, as a program using FreeType
// by itself would. The system font is also
// timed on text that changes every draw, where no rendered line can be reused, and
// against one tinted blit of the rendered line, the least a cached draw can cost.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/FontHost.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/fonts/SysFont.h"
#include "platform/gdifont/SystemFont.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Brio;

namespace {

constexpr int kWidth = 512, kHeight = 32, kDraws = 1000;
const std::wstring kLine = L"Quick brown foxes jump over 12 lazy dogs"; // 40 characters

std::unique_ptr<MemoryImage> Frame()
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(kWidth * kHeight), 0xFF202830u);
    image->SetBits(bits.data(), kWidth, kHeight);
    return image;
}

// A strip of 63 glyphs 9 wide and 14 high with soft edges, and a description that maps
// letters, digits and space onto it.
class StripHost : public FontHost
{
public:
    StripHost()
    {
        std::vector<uint32_t> bits(static_cast<size_t>(63 * 9 * 14));
        for (int g = 0; g < 63; ++g)
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 9; ++x) {
                    bool inside = x >= 1 && x <= 6 && y >= 2 && y <= 12 && ((x + y + g) % 3 != 0);
                    uint32_t a = inside ? ((x == 1 || x == 6) ? 0x80u : 0xFFu) : 0u;
                    bits[static_cast<size_t>(y * 63 * 9 + g * 9 + x)] = (a << 24) | 0xFFFFFFu;
                }
        strip->SetBits(bits.data(), 63 * 9, 14);
    }
    std::shared_ptr<Image> GetSharedImage(const std::string&, bool* created) override
    {
        *created = false;
        return strip;
    }
    std::shared_ptr<MemoryImage> strip = std::make_shared<MemoryImage>();
};

std::string StripDescription()
{
    std::string chars, widths;
    std::string all = " ";
    for (char c = '0'; c <= '9'; ++c)
        all += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        all += c;
    for (char c = 'a'; c <= 'z'; ++c)
        all += c;
    for (char c : all) {
        chars += std::string(" '") + c + "'";
        widths += " 9";
    }
    return "CreateLayer Main; LayerSetImage Main 'strip';\n"
           "CreateHorzSpanRectList Rects (0 0 9 14) (" + widths + ");\n"
           "LayerSetImageMap Main (" + chars + ") Rects;\n"
           "LayerSetAscent Main 12; LayerSetSpacing Main -1;\n";
}

// The timed part of the fonts' own benches: the same line drawn kDraws times a run.
template <class TextFont>
void DrawTheLine(benchmark::State& state, TextFont& font)
{
    auto frame = Frame();
    Graphics g(frame.get());
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i)
            font.DrawString(&g, 4, 22, kLine, Color(255, 230, 120, 255), Rect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(frame->GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_ImageFont(benchmark::State& state)
{
    StripHost host;
    const std::string path = (std::filesystem::temp_directory_path() / "brio-text-bench-font.txt").string();
    std::ofstream(path) << StripDescription();
    ImageFont font(&host, path);
    std::filesystem::remove(path);
    if (!font.IsLoaded()) {
        state.SkipWithError("the bench font did not load");
        return;
    }
    DrawTheLine(state, font);
}
BENCHMARK(BM_ImageFont)->Unit(benchmark::kMillisecond);

void BM_SysFont(benchmark::State& state)
{
    SysFont font("Arial", 12);
    if (!font.IsValid()) {
        state.SkipWithError("no system font");
        return;
    }
    DrawTheLine(state, font);
}
BENCHMARK(BM_SysFont)->Unit(benchmark::kMillisecond);

void BM_SysFontChangingText(benchmark::State& state)
{
    SysFont font("Arial", 12);
    if (!font.IsValid()) {
        state.SkipWithError("no system font");
        return;
    }
    // More different lines than the font keeps, so every draw renders afresh.
    std::vector<std::wstring> lines;
    for (int i = 0; i < 16; ++i) {
        std::wstring line = kLine;
        line[static_cast<size_t>(i)] = L'#';
        lines.push_back(line);
    }
    auto frame = Frame();
    Graphics g(frame.get());
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i)
            font.DrawString(&g, 4, 22, lines[static_cast<size_t>(i) % lines.size()], Color(255, 230, 120, 255),
                Rect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(frame->GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_SysFontChangingText)->Unit(benchmark::kMillisecond);

// What a cached system-font draw should cost: one tinted blit of the rendered line.
void BM_TintedBlitOfTheLine(benchmark::State& state)
{
    SysFont font("Arial", 12);
    if (!font.IsValid()) {
        state.SkipWithError("no system font");
        return;
    }
    MemoryImage line;
    line.Create(font.StringWidth(kLine), font.GetHeight() + 1);
    line.SetImageMode(true, true);
    font.RenderGlyphs(&line, 0, 0, kLine, Color::White);
    auto frame = Frame();
    Graphics g(frame.get());
    g.SetColor(Color(255, 230, 120, 255));
    g.SetColorizeImages(true);
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i)
            g.DrawImageAt(&line, 4, 22 - font.GetAscent());
        benchmark::DoNotOptimize(frame->GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_TintedBlitOfTheLine)->Unit(benchmark::kMillisecond);

// The reference: FreeType by itself, the same face and size, its rendered glyphs from
// FreeType's glyph cache, blended over the frame.
FT_Error OpenCachedFace(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face* face)
{
    return FT_New_Face(library, static_cast<const std::string*>(id)->c_str(), 0, face);
}

void BM_FreeTypeDirect(benchmark::State& state)
{
    platform::FontRequest request{"Arial", 16};
    std::string file = platform::ResolveFontFile(request);
    FT_Library library = nullptr;
    FTC_Manager manager = nullptr;
    FTC_CMapCache cmaps = nullptr;
    FTC_SBitCache glyphs = nullptr;
    if (file.empty() || FT_Init_FreeType(&library) != 0
        || FTC_Manager_New(library, 0, 0, 0, OpenCachedFace, nullptr, &manager) != 0
        || FTC_CMapCache_New(manager, &cmaps) != 0 || FTC_SBitCache_New(manager, &glyphs) != 0) {
        state.SkipWithError("FreeType could not open the face");
        if (manager)
            FTC_Manager_Done(manager);
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    const FTC_FaceID faceId = &file;
    FTC_ImageTypeRec type{};
    type.face_id = faceId;
    type.width = 0;
    type.height = 16;
    type.flags = FT_LOAD_DEFAULT | FT_LOAD_RENDER;
    std::vector<uint32_t> frame(static_cast<size_t>(kWidth * kHeight), 0xFF202830u);
    const uint32_t r = 255, gc = 230, b = 120;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            int pen = 4;
            const int baseline = 22;
            for (wchar_t c : kLine) {
                const FT_UInt index = FTC_CMapCache_Lookup(cmaps, faceId, -1, static_cast<FT_UInt32>(c));
                FTC_SBit glyph = nullptr;
                if (!index || FTC_SBitCache_Lookup(glyphs, &type, index, &glyph, nullptr) != 0 || !glyph)
                    continue;
                for (int y = 0; y < glyph->height; ++y) {
                    const int dy = baseline - glyph->top + y;
                    if (dy < 0 || dy >= kHeight)
                        continue;
                    for (int x = 0; x < glyph->width; ++x) {
                        const int dx = pen + glyph->left + x;
                        const uint32_t a = glyph->buffer[y * glyph->pitch + x];
                        if (a == 0 || dx < 0 || dx >= kWidth)
                            continue;
                        uint32_t& d = frame[static_cast<size_t>(dy * kWidth + dx)];
                        const uint32_t na = 255 - a;
                        d = 0xFF000000u | (((r * a + ((d >> 16) & 0xFF) * na) / 255) << 16) |
                            (((gc * a + ((d >> 8) & 0xFF) * na) / 255) << 8) | ((b * a + (d & 0xFF) * na) / 255);
                    }
                }
                pen += glyph->xadvance;
            }
        }
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    FTC_Manager_Done(manager);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeDirect)->Unit(benchmark::kMillisecond);

} // namespace
