// The first picture of a GIF file through giflib. Animation, looping and positions
// on the logical screen are ignored; the graphic control block before the picture
// may name a transparent index, which decodes as transparent black.
#include <gif_lib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/graphics/ImageLib.h"

namespace Brio {
namespace ImageLib {

namespace {

int ReadCallback(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* source = static_cast<ByteSource*>(gif->UserData);
    return count > 0 ? static_cast<int>(source->Read(buffer, static_cast<size_t>(count))) : 0;
}

struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

std::string GifText(int code)
{
    const char* text = GifErrorString(code);
    return text ? text : "unreadable data";
}

std::string GifError(int code) { return "GIF: " + GifText(code); }

// The most pixels LZW data of this many bytes can stand for. The k-th code after a
// clear is about log2(k) bits wide and stands for at most k pixels, never more than
// the 4096 of a full table in 12 bits, so no bit stands for more than 4096 / 12
// pixels; 512 leaves room to spare.
uint64_t MostPixelsIn(int64_t bytes) { return uint64_t(std::max<int64_t>(bytes, 0)) * 8 * 512; }

} // namespace

bool DecodeGIF(ByteSource& source, Image& target, std::string* error)
{
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadCallback, &code));
    if (!gif)
        return Fail(error, "GIF: not a GIF file (" + GifText(code) + ")");

    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return Fail(error, GifError(gif->Error));
        if (record == TERMINATE_RECORD_TYPE)
            return Fail(error, "GIF: the file holds no picture");
        if (record == EXTENSION_RECORD_TYPE) {
            int label = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &label, &block) == GIF_ERROR)
                return Fail(error, GifError(gif->Error));
            std::vector<GifByteType> last;
            while (block) {
                last.assign(block + 1, block + 1 + block[0]);
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return Fail(error, GifError(gif->Error));
            }
            if (label == GRAPHICS_EXT_FUNC_CODE && last.size() >= 4 && (last[0] & 1))
                transparent = last[3];
            continue;
        }
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
    }

    if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return Fail(error, GifError(gif->Error));
    int width = gif->Image.Width, height = gif->Image.Height;
    if (!IsSizeAllowed(width, height))
        return Fail(error, "GIF: picture size is out of range");
    int64_t fileSize = source.Size(), here = source.Tell();
    if (fileSize >= 0 && here >= 0 && uint64_t(width) * uint64_t(height) > MostPixelsIn(fileSize - here))
        return Fail(error, "GIF: picture size " + std::to_string(width) + "x" + std::to_string(height)
            + " needs more data than the " + std::to_string(fileSize - here) + " bytes left in the file");
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0)
        return Fail(error, "GIF: picture has no colour table");

    // Every index maps to a pixel word; indices past the table read as opaque black.
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        if (i < map->ColorCount) {
            const GifColorType& c = map->Colors[i];
            palette[i] = 0xFF000000u | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
        } else {
            palette[i] = 0xFF000000u;
        }
    }
    if (transparent >= 0)
        palette[transparent] = 0;

    PictureShare share;
    char budget[160];
    if (!share.Take(width, height, budget, sizeof budget))
        return Fail(error, std::string("GIF: ") + budget);
    std::unique_ptr<uint32_t[]> bits = AllocatePixels(width, height);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    auto storeRow = [&](int y) {
        uint32_t* row = bits.get() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            row[x] = palette[line[static_cast<size_t>(x)]];
    };
    // A picture whose data is cut short or damaged keeps the rows decoded before the
    // fault; the rows after it stay transparent black.
    if (gif->Image.Interlace) {
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        bool more = true;
        for (int pass = 0; pass < 4 && more; ++pass)
            for (int y = kStart[pass]; y < height && more; y += kStep[pass]) {
                more = DGifGetLine(gif.get(), line.data(), width) != GIF_ERROR;
                if (more)
                    storeRow(y);
            }
    } else {
        for (int y = 0; y < height; ++y) {
            if (DGifGetLine(gif.get(), line.data(), width) == GIF_ERROR)
                break;
            storeRow(y);
        }
    }
    target.AdoptPixels(width, height, std::move(bits), std::move(share));
    return true;
}

} // namespace ImageLib
} // namespace Brio
