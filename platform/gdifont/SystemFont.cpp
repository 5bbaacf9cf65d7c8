#include "platform/gdifont/SystemFont.h"

#include "platform/system/DebugOutput.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Sizes outside this range come only from broken data; they are clamped so a font
// never asks FreeType for giant glyph bitmaps.
constexpr int kMinPixelHeight = 1;
constexpr int kMaxPixelHeight = 512;
// Glyph bitmaps kept per face before the cache starts over.
constexpr size_t kMaxCachedGlyphs = 2048;
// The largest glyph drawn, in ems of its face (and 64 pixels more) on each side.
constexpr int kMaxGlyphSideEms = 4;

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

struct AddedFont
{
    std::string source; // the file path, or "memory:N"
    FontMemoryHandle handle = 0;
    std::shared_ptr<const std::vector<uint8_t>> bytes; // memory fonts only
    int faceIndex = 0;
    std::string family;
    std::string familyKey; // lower case
    int weight = kFontWeightNormal;
    bool italic = false;
};

// Where a request is drawn from.
struct Resolved
{
    std::string source;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    int faceIndex = 0;
    std::string family;
    bool embolden = false; // the face is lighter than asked for
    bool oblique = false;  // the face is upright but italic was asked for
};

struct Library
{
    std::recursive_mutex mutex;
    FT_Library ft = nullptr;
    bool fontconfigReady = false;
    std::vector<AddedFont> added;
    FontMemoryHandle nextHandle = 1;
    std::map<std::string, std::weak_ptr<SystemFont::Face>> faces;
};

// Never destroyed: fonts held by static objects may outlive any order of teardown.
Library& Lib()
{
    static Library* library = [] {
        auto* lib = new Library;
        if (FT_Init_FreeType(&lib->ft) != 0) {
            lib->ft = nullptr;
            DebugOutput("FreeType could not be initialised; no system fonts\n");
        }
        lib->fontconfigReady = FcInit() == FcTrue;
        if (lib->fontconfigReady)
            std::atexit([] { FcFini(); }); // gives back fontconfig's caches, which it keeps for good
        else
            DebugOutput("fontconfig could not be initialised; only added fonts are found\n");
        return lib;
    }();
    return *library;
}

int WeightOfFace(FT_Face face)
{
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWeightClass >= 100 && os2->usWeightClass <= 1000)
        return os2->usWeightClass;
    return (face->style_flags & FT_STYLE_FLAG_BOLD) ? kFontWeightBold : kFontWeightNormal;
}

bool IsBold(int weight) { return weight >= 600; }

// Opens every face of a font file or block; the faces are listed, then closed again.
std::vector<AddedFont> ReadFaces(const std::string& source, const std::shared_ptr<const std::vector<uint8_t>>& bytes)
{
    std::vector<AddedFont> result;
    Library& lib = Lib();
    if (!lib.ft)
        return result;
    auto open = [&](FT_Long index, FT_Face* face) {
        if (bytes)
            return FT_New_Memory_Face(lib.ft, bytes->data(), static_cast<FT_Long>(bytes->size()), index, face);
        return FT_New_Face(lib.ft, source.c_str(), index, face);
    };
    FT_Face probe = nullptr;
    if (open(0, &probe) != 0)
        return result;
    FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    for (FT_Long i = 0; i < count && i < 256; ++i) {
        FT_Face face = nullptr;
        if (open(i, &face) != 0)
            continue;
        if (face->family_name) {
            AddedFont f;
            f.source = source;
            f.bytes = bytes;
            f.faceIndex = static_cast<int>(i);
            f.family = face->family_name;
            f.familyKey = Lower(f.family);
            f.weight = WeightOfFace(face);
            f.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            result.push_back(std::move(f));
        }
        FT_Done_Face(face);
    }
    return result;
}

bool FindAdded(const std::string& family, int weight, bool italic, Resolved* out)
{
    const std::string key = Lower(family);
    const AddedFont* best = nullptr;
    int bestScore = 0;
    for (const AddedFont& f : Lib().added) {
        if (f.familyKey != key)
            continue;
        int score = std::abs(f.weight - weight) + (f.italic != italic ? 1000 : 0);
        if (!best || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    if (!best)
        return false;
    out->source = best->source;
    out->bytes = best->bytes;
    out->faceIndex = best->faceIndex;
    out->family = best->family;
    out->embolden = IsBold(weight) && !IsBold(best->weight);
    out->oblique = italic && !best->italic;
    return true;
}

// Asks fontconfig; with exactFamily only a face of that very family is taken, so that
// our own table of equivalents decides before fontconfig's general substitutes.
bool FindInstalled(const std::string& family, int weight, bool italic, bool exactFamily, Resolved* out)
{
    if (!Lib().fontconfigReady)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, IsBold(weight) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;

    bool ok = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        std::string matchedFamily;
        bool familyFound = !exactFamily;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (i == 0)
                matchedFamily = reinterpret_cast<const char*>(name);
            if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) {
                familyFound = true;
                matchedFamily = reinterpret_cast<const char*>(name);
            }
        }
        if (familyFound) {
            int index = 0, matchedWeight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            out->source = reinterpret_cast<const char*>(file);
            out->bytes.reset();
            out->faceIndex = index;
            out->family = matchedFamily;
            out->embolden = IsBold(weight) && matchedWeight < FC_WEIGHT_DEMIBOLD;
            out->oblique = italic && slant == FC_SLANT_ROMAN;
            ok = true;
        }
    }
    FcPatternDestroy(match);
    return ok;
}

// Faces the data names, with free faces of the same widths and heights first, so that
// text laid out for them still fits.
const std::vector<std::string>* Equivalents(const std::string& face)
{
    static const std::vector<std::string> sans{"Liberation Sans", "DejaVu Sans"};
    static const std::vector<std::string> wide{"DejaVu Sans", "Liberation Sans"};
    static const std::vector<std::string> serif{"Liberation Serif", "DejaVu Serif"};
    static const std::vector<std::string> mono{"Liberation Mono", "DejaVu Sans Mono"};
    static const std::map<std::string, const std::vector<std::string>*> table{
        {"arial", &sans}, {"arial unicode ms", &sans}, {"helvetica", &sans}, {"tahoma", &sans},
        {"microsoft sans serif", &sans}, {"ms sans serif", &sans}, {"segoe ui", &sans},
        {"verdana", &wide},
        {"times new roman", &serif}, {"times", &serif}, {"georgia", &serif},
        {"courier new", &mono}, {"courier", &mono}, {"lucida console", &mono}, {"consolas", &mono},
    };
    auto it = table.find(Lower(face));
    return it == table.end() ? nullptr : it->second;
}

bool Resolve(const FontRequest& request, Resolved* out)
{
    if (FindAdded(request.face, request.weight, request.italic, out) ||
        FindInstalled(request.face, request.weight, request.italic, true, out))
        return true;
    if (const auto* names = Equivalents(request.face)) {
        for (const std::string& name : *names)
            if (FindAdded(name, request.weight, request.italic, out) ||
                FindInstalled(name, request.weight, request.italic, true, out))
                return true;
    }
    if (FindInstalled(request.face, request.weight, request.italic, false, out))
        return true;
    // Nothing installed answers: any added font is better than none.
    const auto& added = Lib().added;
    if (!added.empty())
        return FindAdded(added.front().family, request.weight, request.italic, out);
    return false;
}

int RoundUp26(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }
int Round26(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

} // namespace

struct SystemFont::Face
{
    struct Glyph
    {
        int left = 0;
        int top = 0; // rows above the baseline
        int width = 0;
        int rows = 0;
        int advance = 0;
        std::vector<uint8_t> coverage;
    };

    ~Face()
    {
        std::lock_guard<std::recursive_mutex> lock(Lib().mutex);
        if (face)
            FT_Done_Face(face);
    }

    // The caller holds the library lock.
    const Glyph& GlyphFor(uint32_t code)
    {
        auto it = glyphs.find(code);
        if (it != glyphs.end())
            return it->second;
        if (glyphs.size() >= kMaxCachedGlyphs)
            glyphs.clear();
        Glyph& g = glyphs[code];
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 && symbolMap && code < 0x100)
            index = FT_Get_Char_Index(face, 0xF000 + code);
        FT_Int32 flags = FT_LOAD_DEFAULT;
        if (FT_IS_SCALABLE(face))
            flags |= FT_LOAD_NO_BITMAP;
        if (FT_Load_Glyph(face, index, flags) != 0)
            return g;
        FT_GlyphSlot slot = face->glyph;
        if (oblique)
            FT_GlyphSlot_Oblique(slot);
        if (embolden)
            FT_GlyphSlot_Embolden(slot);
        g.advance = Round26(slot->advance.x);
        // A broken font may put an outline's points far outside the em: such a glyph
        // keeps its advance but is not drawn, so that no bitmap can grow without bound.
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            const FT_Pos limit = (kMaxGlyphSideEms * FT_Pos(face->size->metrics.y_ppem) + 64) * 64;
            if (box.xMax - box.xMin > limit || box.yMax - box.yMin > limit)
                return g;
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return g;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
        for (int y = 0; y < g.rows; ++y) {
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            uint8_t* dst = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
            for (int x = 0; x < g.width; ++x) {
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays == 256)
                    dst[x] = row[x];
                else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays > 1)
                    dst[x] = static_cast<uint8_t>(row[x] * 255 / (bm.num_grays - 1));
                else
                    dst[x] = 0;
            }
        }
        return g;
    }

    FT_Face face = nullptr;
    std::shared_ptr<const std::vector<uint8_t>> bytes; // keeps a memory font's data alive
    std::string family;
    std::string source;
    bool embolden = false;
    bool oblique = false;
    bool symbolMap = false;
    int ascent = 0;
    int descent = 0;
    int underlinePosition = 1; // rows below the baseline
    int underlineThickness = 1;
    std::unordered_map<uint32_t, Glyph> glyphs;
};

namespace {

std::shared_ptr<SystemFont::Face> OpenFace(const Resolved& r, int pixelHeight)
{
    Library& lib = Lib();
    const std::string key = r.source + '\n' + std::to_string(r.faceIndex) + '\n' + std::to_string(pixelHeight) +
                            (r.embolden ? "b" : "") + (r.oblique ? "i" : "");
    auto it = lib.faces.find(key);
    if (it != lib.faces.end())
        if (auto shared = it->second.lock())
            return shared;

    auto f = std::make_shared<SystemFont::Face>();
    f->bytes = r.bytes;
    f->family = r.family;
    f->source = r.source;
    f->embolden = r.embolden;
    f->oblique = r.oblique;
    FT_Error error = r.bytes ? FT_New_Memory_Face(lib.ft, r.bytes->data(), static_cast<FT_Long>(r.bytes->size()),
                                   r.faceIndex, &f->face)
                             : FT_New_Face(lib.ft, r.source.c_str(), r.faceIndex, &f->face);
    if (error != 0) {
        f->face = nullptr;
        DebugOutput("Cannot open the font " + r.source + "\n");
        return nullptr;
    }
    FT_Face face = f->face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0)
        f->symbolMap = true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0 &&
        (face->num_fixed_sizes == 0 || FT_Select_Size(face, 0) != 0)) {
        DebugOutput("The font " + r.source + " has no usable size\n");
        return nullptr;
    }

    // Cell metrics from the face's own line extents, as the system metrics are defined;
    // the ascent rounds up so that the tallest glyphs stay inside the cell.
    const FT_Size_Metrics& m = face->size->metrics;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (FT_IS_SCALABLE(face) && os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        f->ascent = RoundUp26(FT_MulFix(os2->usWinAscent, m.y_scale));
        f->descent = Round26(FT_MulFix(os2->usWinDescent, m.y_scale));
    } else {
        f->ascent = RoundUp26(m.ascender);
        f->descent = Round26(-m.descender);
    }
    f->ascent = std::max(f->ascent, 1);
    f->descent = std::max(f->descent, 0);
    if (FT_IS_SCALABLE(face)) {
        f->underlinePosition = std::max(1, Round26(FT_MulFix(-face->underline_position, m.y_scale)));
        f->underlineThickness = std::max(1, Round26(FT_MulFix(face->underline_thickness, m.y_scale)));
    }
    for (auto stale = lib.faces.begin(); stale != lib.faces.end();)
        stale = stale->second.expired() ? lib.faces.erase(stale) : std::next(stale);
    lib.faces[key] = f;
    return f;
}

bool IsControl(wchar_t c) { return c < 0x20 || c == 0x7F; }

// Straight-alpha "over": the glyph's coverage in the text colour over the pixel.
inline void Composite(uint32_t& pixel, uint32_t alpha, uint32_t rgb)
{
    uint32_t da = pixel >> 24;
    if (alpha == 255 || da == 0) {
        pixel = (alpha << 24) | rgb;
        return;
    }
    uint32_t keep = da * (255 - alpha); // destination weight, scaled by 255
    uint32_t total = alpha * 255 + keep;
    uint32_t out = ((total + 127) / 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t s = (rgb >> shift) & 0xFF;
        uint32_t d = (pixel >> shift) & 0xFF;
        uint32_t c = (s * alpha * 255 + d * keep + total / 2) / total;
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    pixel = out;
}

} // namespace

SystemFont::SystemFont(const FontRequest& request, std::shared_ptr<Face> face)
    : mRequest(request), mFace(std::move(face))
{
}

SystemFont::~SystemFont() = default;

std::unique_ptr<SystemFont> SystemFont::Create(const FontRequest& request)
{
    Library& lib = Lib();
    std::lock_guard<std::recursive_mutex> lock(lib.mutex);
    if (!lib.ft)
        return nullptr;
    FontRequest r = request;
    r.pixelHeight = std::clamp(r.pixelHeight, kMinPixelHeight, kMaxPixelHeight);
    Resolved resolved;
    if (!Resolve(r, &resolved)) {
        DebugOutput("No font can be found for the face \"" + request.face + "\"\n");
        return nullptr;
    }
    auto face = OpenFace(resolved, r.pixelHeight);
    if (!face)
        return nullptr;
    return std::unique_ptr<SystemFont>(new SystemFont(r, std::move(face)));
}

std::unique_ptr<SystemFont> SystemFont::Clone() const
{
    return std::unique_ptr<SystemFont>(new SystemFont(mRequest, mFace));
}

const FontRequest& SystemFont::Request() const { return mRequest; }
const std::string& SystemFont::FamilyName() const { return mFace->family; }
const std::string& SystemFont::FilePath() const { return mFace->source; }
int SystemFont::Ascent() const { return mFace->ascent; }
int SystemFont::Descent() const { return mFace->descent; }
int SystemFont::Height() const { return mFace->ascent + mFace->descent; }

int SystemFont::TextWidth(const std::wstring& text) const
{
    std::lock_guard<std::recursive_mutex> lock(Lib().mutex);
    int widest = 0, line = 0;
    for (wchar_t c : text) {
        if (c == L'\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if (!IsControl(c)) {
            line += mFace->GlyphFor(static_cast<uint32_t>(c)).advance;
        }
    }
    return std::max(widest, line);
}

void SystemFont::DrawText(const PixelTarget& target, int x, int top, const std::wstring& text, uint32_t rgb) const
{
    if (!target.pixels || target.width <= 0 || target.height <= 0 || target.pitch < target.width)
        return;
    rgb &= 0xFFFFFF;
    std::lock_guard<std::recursive_mutex> lock(Lib().mutex);
    const int baseline = top + mFace->ascent;
    int pen = x;
    for (wchar_t c : text) {
        if (IsControl(c))
            continue;
        const Face::Glyph& g = mFace->GlyphFor(static_cast<uint32_t>(c));
        const int gx = pen + g.left, gy = baseline - g.top;
        const int x0 = std::max(0, -gx), x1 = std::min(g.width, target.width - gx);
        const int y0 = std::max(0, -gy), y1 = std::min(g.rows, target.height - gy);
        for (int row = y0; row < y1; ++row) {
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(g.width);
            uint32_t* dst = target.pixels + static_cast<ptrdiff_t>(gy + row) * target.pitch + gx;
            for (int col = x0; col < x1; ++col)
                if (cov[col])
                    Composite(dst[col], cov[col], rgb);
        }
        pen += g.advance;
    }
    if (mRequest.underline && pen > x) {
        const int y0 = baseline + mFace->underlinePosition - mFace->underlineThickness / 2;
        for (int row = std::max(0, y0); row < std::min(target.height, y0 + mFace->underlineThickness); ++row)
            for (int col = std::max(0, x); col < std::min(target.width, pen); ++col)
                Composite(target.pixels[static_cast<ptrdiff_t>(row) * target.pitch + col], 255, rgb);
    }
}

int AddFontFile(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(Lib().mutex);
    auto faces = ReadFaces(path, nullptr);
    if (faces.empty()) {
        DebugOutput("Cannot add the font file " + path + "\n");
        return 0;
    }
    int count = static_cast<int>(faces.size());
    for (auto& f : faces)
        Lib().added.push_back(std::move(f));
    return count;
}

bool RemoveFontFile(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(Lib().mutex);
    auto& added = Lib().added;
    auto end = std::remove_if(added.begin(), added.end(),
        [&](const AddedFont& f) { return f.handle == 0 && f.source == path; });
    bool removed = end != added.end();
    added.erase(end, added.end());
    return removed;
}

FontMemoryHandle AddFontMemory(const void* data, size_t size, int* faceCount)
{
    if (faceCount)
        *faceCount = 0;
    if (!data || size == 0)
        return 0;
    Library& lib = Lib();
    std::lock_guard<std::recursive_mutex> lock(lib.mutex);
    const FontMemoryHandle handle = lib.nextHandle;
    auto bytes = std::make_shared<const std::vector<uint8_t>>(
        static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    auto faces = ReadFaces("memory:" + std::to_string(handle), bytes);
    if (faces.empty()) {
        DebugOutput("Cannot add a font from memory: the data is not a font\n");
        return 0;
    }
    ++lib.nextHandle;
    if (faceCount)
        *faceCount = static_cast<int>(faces.size());
    for (auto& f : faces) {
        f.handle = handle;
        lib.added.push_back(std::move(f));
    }
    return handle;
}

bool RemoveFontMemory(FontMemoryHandle handle)
{
    if (handle == 0)
        return false;
    std::lock_guard<std::recursive_mutex> lock(Lib().mutex);
    auto& added = Lib().added;
    auto end = std::remove_if(added.begin(), added.end(), [&](const AddedFont& f) { return f.handle == handle; });
    bool removed = end != added.end();
    added.erase(end, added.end());
    return removed;
}

std::string ResolveFontFile(const FontRequest& request)
{
    std::lock_guard<std::recursive_mutex> lock(Lib().mutex);
    Resolved resolved;
    return Resolve(request, &resolved) ? resolved.source : std::string();
}

std::string SystemFontFamily()
{
    std::lock_guard<std::recursive_mutex> lock(Lib().mutex);
    // The free faces with the old system font's widths first, so text laid out for it
    // still fits; then whatever the desktop takes for sans-serif.
    Resolved resolved;
    for (const std::string& name : *Equivalents("arial"))
        if (FindInstalled(name, kFontWeightNormal, false, true, &resolved) && !resolved.family.empty())
            return resolved.family;
    FontRequest request;
    request.face = "sans-serif";
    if (Resolve(request, &resolved) && !resolved.family.empty())
        return resolved.family;
    return "DejaVu Sans";
}

} // namespace platform
