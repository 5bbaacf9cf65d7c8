#pragma once
// Fonts of the system, chosen by face name, height and style, measured and rendered
// with anti-aliasing into 32-bit pixels. Faces are looked up first among the fonts the
// program added itself (from files or from memory), then among the installed fonts;
// the faces the game's data names resolve to free faces with the same metrics.
//
// All fonts share one FreeType library and are safe to use from any thread: every
// call that touches a face holds one lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightBold = 700;

struct FontRequest
{
    std::string face;     // family name as the data gives it, e.g. "Arial"
    int pixelHeight = 12; // character height (the em) in pixels
    int weight = kFontWeightNormal;
    bool italic = false;
    bool underline = false;
};

// 32-bit pixels 0xAARRGGBB with straight (not premultiplied) alpha, rows pitch pixels
// apart.
struct PixelTarget
{
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class SystemFont
{
public:
    // Null when no face at all can be opened (no fonts installed); the reason is logged.
    static std::unique_ptr<SystemFont> Create(const FontRequest& request);
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // A second font for the same request that shares this one's face and glyph cache.
    std::unique_ptr<SystemFont> Clone() const;

    const FontRequest& Request() const;
    // The face the request resolved to: its family and file ("memory:N" for a font
    // added from memory).
    const std::string& FamilyName() const;
    const std::string& FilePath() const;

    int Ascent() const;  // pixels above the baseline
    int Descent() const; // pixels below it
    int Height() const;  // ascent + descent

    // The width of the widest line ('\n' separates lines; control characters have no
    // width). Every other character, '&' included, is measured as itself.
    int TextWidth(const std::wstring& text) const;

    // Draws one line with the top of its character cell at (x, top) in the colour
    // 0xRRGGBB, compositing each glyph's coverage over what the target holds. Pixels
    // outside the target are skipped.
    void DrawText(const PixelTarget& target, int x, int top, const std::wstring& text, uint32_t rgb) const;

    struct Face;

private:
    SystemFont(const FontRequest& request, std::shared_ptr<Face> face);

    FontRequest mRequest;
    std::shared_ptr<Face> mFace;
};

// Fonts the program adds for itself. A font added from a file or from memory is found
// by its family name before any installed font; fonts already created from it keep
// working after it is removed.
// Number of faces the file holds (0 when it is not a font file it can read).
int AddFontFile(const std::string& path);
bool RemoveFontFile(const std::string& path);

using FontMemoryHandle = uint64_t; // 0 = none
// Copies the bytes; *faceCount (optional) receives the number of faces added.
FontMemoryHandle AddFontMemory(const void* data, size_t size, int* faceCount = nullptr);
bool RemoveFontMemory(FontMemoryHandle handle);

// The file a request would be drawn with (empty when none), for diagnostics.
std::string ResolveFontFile(const FontRequest& request);

// The installed free face that stands for the system font (the sans face with its
// widths, else the desktop's sans-serif, else "DejaVu Sans"): what widgets without a
// font of their own draw with.
std::string SystemFontFamily();

} // namespace platform
