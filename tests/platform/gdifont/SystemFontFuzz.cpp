// A font file from the data on arbitrary bytes, as the resource manager hands an
// archive member to the font service: added from memory, then every face it adds
// created by its family name at a few sizes and styles, measured and drawn into a small
// target, and removed again. No crash, no hang, and nothing drawn outside the target.
#include "platform/gdifont/SystemFont.h"
#include "platform/system/DebugOutput.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The family names the bytes give, read apart from the service.
std::set<std::string> Families(const uint8_t* data, size_t size)
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        Check(FT_Init_FreeType(&l) == 0);
        return l;
    }();
    std::set<std::string> names;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0)
        return names;
    FT_Long count = face->num_faces;
    FT_Done_Face(face);
    for (FT_Long i = 0; i < count && i < 4; ++i) {
        if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), i, &face) != 0)
            continue;
        if (face->family_name)
            names.insert(face->family_name);
        FT_Done_Face(face);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        platform::SetDebugSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    int faces = 0;
    platform::FontMemoryHandle handle = platform::AddFontMemory(data, size, &faces);
    if (!handle) {
        Check(faces == 0);
        return 0;
    }
    Check(faces > 0);

    constexpr int kWidth = 48, kHeight = 24, kMargin = 8;
    std::vector<uint32_t> pixels((kWidth + 2 * kMargin) * (kHeight + 2 * kMargin), 0x12345678u);
    platform::PixelTarget target;
    target.width = kWidth;
    target.height = kHeight;
    target.pitch = kWidth + 2 * kMargin;
    target.pixels = pixels.data() + kMargin * target.pitch + kMargin;
    const std::wstring text = L"Bakery 0123 W\u00e9&g\n\u20ac\t";

    for (const std::string& family : Families(data, size)) {
        const int heights[] = {1, 13, 40};
        for (int height : heights) {
            platform::FontRequest request;
            request.face = family;
            request.pixelHeight = height;
            request.weight = height == 13 ? platform::kFontWeightBold : platform::kFontWeightNormal;
            request.italic = height == 40;
            request.underline = height == 1;
            std::unique_ptr<platform::SystemFont> font = platform::SystemFont::Create(request);
            if (!font)
                continue;
            Check(font->TextWidth(text) >= 0 && font->Height() == font->Ascent() + font->Descent());
            font->DrawText(target, -5, -3, text, 0x804020);
            font->DrawText(target, 30, 10, text, 0xFFFFFF);
        }
    }
    // The margin round the target is never written.
    for (int y = 0; y < kHeight + 2 * kMargin; ++y)
        for (int x = 0; x < kWidth + 2 * kMargin; ++x)
            if (y < kMargin || y >= kMargin + kHeight || x < kMargin || x >= kMargin + kWidth)
                Check(pixels[y * target.pitch + x] == 0x12345678u);
    Check(platform::RemoveFontMemory(handle));
    return 0;
}
