// Uncompressed 32-bit TGA with the origin at the top left, the only kind the game's
// data uses.
#include <algorithm>
#include <cstring>
#include <string>

#include "framework/graphics/ImageLib.h"

namespace Brio {
namespace ImageLib {

namespace {
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

bool DecodeTGA(ByteSource& source, Image& target, std::string* error)
{
    uint8_t header[18];
    if (!source.ReadFully(header, sizeof header))
        return Fail(error, "TGA: header is cut short");
    uint8_t idLength = header[0], colourMapType = header[1], imageType = header[2];
    int width = Le16(header + 12), height = Le16(header + 14);
    uint8_t bitsPerPixel = header[16], descriptor = header[17];
    if (bitsPerPixel != 32 || descriptor != 0x28)
        return Fail(error, "TGA: not 32 bits per pixel with 8 alpha bits and a top-left origin");
    if (imageType != 2 || colourMapType != 0)
        return Fail(error, "TGA: not an uncompressed true-colour picture");
    if (!IsSizeAllowed(width, height))
        return Fail(error, "TGA: size is out of range");
    // The picture's id text, when there is one, sits between the header and the pixels.
    uint8_t skip[255];
    if (idLength && !source.ReadFully(skip, idLength))
        return Fail(error, "TGA: id field is cut short");

    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The pixels are stored plainly, so a file too short for them is refused before
    // a header's size is taken as a request for memory.
    int64_t size = source.Size(), here = source.Tell();
    if (size >= 0 && here >= 0 && size - here < static_cast<int64_t>(count * 4))
        return Fail(error, "TGA: " + std::to_string(width) + "x" + std::to_string(height)
            + " pixels need more data than the " + std::to_string(std::max<int64_t>(size - here, 0))
            + " bytes left in the file");
    PictureShare share;
    char budget[160];
    if (!share.Take(width, height, budget, sizeof budget))
        return Fail(error, std::string("TGA: ") + budget);
    std::unique_ptr<uint32_t[]> bits = AllocatePixels(width, height);
    // The stored byte order blue, green, red, alpha is the pixel word's own on
    // little-endian machines.
    static_assert(sizeof(uint32_t) == 4, "pixel words are 32 bits");
    if (!source.ReadFully(bits.get(), count * 4))
        return Fail(error, "TGA: pixel data is cut short");
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (size_t i = 0; i < count; ++i)
        bits[i] = __builtin_bswap32(bits[i]);
#endif
    target.AdoptPixels(width, height, std::move(bits), std::move(share));
    return true;
}

} // namespace ImageLib
} // namespace Brio
