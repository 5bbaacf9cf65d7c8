// Fuzzes the drawing entry with every format and flag, odd and negative pitches, clip
// rectangles beyond the destination and vertices that are NaN, huge or slivers. The
// destination sits in a guard band: no byte outside the clip box may change, and the
// vertices and texels are heap copies of exactly their size, so any overread shows.
#include "swtri/SWTri.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    uint8_t U8() { return at < size ? data[at++] : 0; }
    int16_t I16()
    {
        const uint16_t lo = U8(), hi = U8();
        return static_cast<int16_t>(lo | (hi << 8));
    }
    uint32_t U32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(U8()) << (8 * i);
        return v;
    }
    float RawFloat()
    {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    Reader in{data, size};
    static const int32_t kFormats[] = {SWTriFormat8888, SWTriFormat888, SWTriFormat565, SWTriFormat555, 0x4444};
    const int32_t format = kFormats[in.U8() % 5];
    const uint8_t flags = in.U8();
    SWTriColor colour;
    colour.a = static_cast<int8_t>(in.U8()) * 3;
    colour.r = static_cast<int8_t>(in.U8()) * 3;
    colour.g = static_cast<int8_t>(in.U8()) * 3;
    colour.b = static_cast<int8_t>(in.U8()) * 3;
    if (flags & 0x80)
        colour = {255, 255, 255, 255};
    const SWTriRect clip{in.I16(), in.I16(), in.I16(), in.I16()};
    const int32_t width = in.U8() % 64, height = in.U8() % 64;
    const int32_t pitch = in.I16() % 1024; // odd, negative, short of a row or beyond it
    const int32_t texWidth = in.U8() % 32, texHeight = in.U8() % 32;

    // Texels: random alphas and colours, or one value for all.
    const size_t texelCount = static_cast<size_t>(texWidth) * texHeight;
    std::unique_ptr<uint32_t[]> texels(new uint32_t[texelCount ? texelCount : 1]);
    const uint32_t seed = in.U32();
    for (size_t i = 0; i < texelCount; ++i)
        texels[i] = (flags & 0x20) ? seed : seed * static_cast<uint32_t>(2654435761u * (i + 1));
    SWTriTexture texture{texelCount ? texels.get() : nullptr, texWidth, texHeight, (flags & 8) != 0, (flags & 16) != 0};

    std::vector<SWTriInputVertex> parsed;
    while (in.at + 20 <= in.size && parsed.size() < 64) {
        SWTriInputVertex v;
        if (flags & 0x40) { // raw floats: NaN, infinities, huge and tiny values
            v.x = in.RawFloat();
            v.y = in.RawFloat();
            v.u = in.RawFloat();
            v.v = in.RawFloat();
        } else { // positions on a 1/16 pixel grid around the destination
            v.x = in.I16() / 16.0f;
            v.y = in.I16() / 16.0f;
            in.I16();
            in.I16();
            v.u = in.I16() / 4096.0f;
            v.v = in.I16() / 4096.0f;
            in.I16();
            in.I16();
        }
        v.color = in.U32();
        parsed.push_back(v);
    }
    std::unique_ptr<SWTriInputVertex[]> vertices(new SWTriInputVertex[parsed.empty() ? 1 : parsed.size()]);
    std::copy(parsed.begin(), parsed.end(), vertices.get());

    // The destination's rows, pitch rounded towards zero to whole pixels, inside a guard band.
    const int32_t bpp = (format == SWTriFormat565 || format == SWTriFormat555) ? 2 : 4;
    const int64_t rowStep = static_cast<int64_t>(pitch / bpp) * bpp;
    const int64_t lowest = rowStep < 0 ? rowStep * (height > 0 ? height - 1 : 0) : 0;
    const int64_t highest = (rowStep > 0 ? rowStep * (height > 0 ? height - 1 : 0) : 0) + static_cast<int64_t>(width) * bpp;
    constexpr int64_t kGuard = 64;
    const size_t bytes = static_cast<size_t>(highest - lowest + 2 * kGuard);
    std::vector<uint8_t> buffer(bytes), before(bytes);
    for (size_t i = 0; i < bytes; ++i)
        buffer[i] = static_cast<uint8_t>(seed + i * 7);
    before = buffer;
    uint8_t* origin = buffer.data() + kGuard - lowest;

    SWTriDrawTriangles(vertices.get(), static_cast<int32_t>(parsed.size()), (flags & 4) ? &texture : nullptr, colour,
                       static_cast<int32_t>(flags), clip, origin, pitch, width, height, format, (flags & 1) != 0,
                       (flags & 2) != 0);

    // Only bytes of pixels inside the clip rectangle and the destination may change.
    std::vector<bool> allowed(bytes, false);
    const int64_t x0 = std::max<int64_t>(clip.x, 0), y0 = std::max<int64_t>(clip.y, 0);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(clip.x) + clip.width, width);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(clip.y) + clip.height, height);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t b = x0 * bpp; b < x1 * bpp; ++b)
            allowed[static_cast<size_t>(kGuard - lowest + y * rowStep + b)] = true;
    for (size_t i = 0; i < bytes; ++i)
        if (!allowed[i] && buffer[i] != before[i])
            std::abort();
    return 0;
}
