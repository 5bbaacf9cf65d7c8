// PNG through libpng, read through a callback on our byte source. Every picture
// comes out as 8-bit BGRA: palettes, low-bit grey and tRNS are expanded, 16-bit
// samples are stripped, grey becomes RGB and interlaced files are combined.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "framework/graphics/ImageLib.h"

namespace Brio {
namespace ImageLib {

namespace {

struct PngContext
{
    ByteSource* source;
    char message[256];
};

void ReadCallback(png_structp png, png_bytep data, png_size_t length)
{
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (context->source->Read(data, length) != length)
        png_error(png, "Read Error");
}

void ErrorCallback(png_structp png, png_const_charp message)
{
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "PNG: %s", message ? message : "unreadable data");
    png_longjmp(png, 1);
}

void WarningCallback(png_structp, png_const_charp) {}

// Kept free of C++ objects with destructors: libpng leaves it by longjmp.
bool DecodeRows(png_structp png, png_infop info, PngContext& context, PictureShare& share, uint32_t*& pixels,
    int& outWidth, int& outHeight)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &context, ReadCallback);
    png_set_user_limits(png, kMaxDimension, kMaxDimension);
    // Text, profiles and other metadata are never used: skipping them keeps a hostile
    // file from making libpng inflate megabytes of it.
    static const png_byte kSkipped[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0,
        'i', 'C', 'C', 'P', 0, 's', 'P', 'L', 'T', 0, 'e', 'X', 'I', 'f', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, static_cast<int>(sizeof kSkipped / 5));
    png_set_chunk_malloc_max(png, 1024 * 1024);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int colourType = png_get_color_type(png, info);
    if (!IsSizeAllowed(width, height)) {
        std::snprintf(context.message, sizeof context.message, "PNG: size %ux%u is out of range",
            static_cast<unsigned>(width), static_cast<unsigned>(height));
        return false;
    }
    // Deflate packs at most 1032 bytes into one, so the data left in the file bounds
    // how many pixels it can hold; a header claiming more is refused before the
    // picture's memory is taken.
    int64_t fileSize = context.source->Size(), here = context.source->Tell();
    uint64_t packedBits = uint64_t(width) * height * png_get_bit_depth(png, info) * png_get_channels(png, info);
    if (fileSize >= 0 && here >= 0 && packedBits / 8 > uint64_t(std::max<int64_t>(fileSize - here, 0)) * 1032 + 1024) {
        std::snprintf(context.message, sizeof context.message,
            "PNG: size %ux%u needs more data than the %lld bytes left in the file", static_cast<unsigned>(width),
            static_cast<unsigned>(height), static_cast<long long>(std::max<int64_t>(fileSize - here, 0)));
        return false;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        std::snprintf(context.message, sizeof context.message, "PNG: rows do not come out as 4 bytes per pixel");
        return false;
    }

    const int prefix = std::snprintf(context.message, sizeof context.message, "PNG: ");
    if (!share.Take(width, height, context.message + prefix, sizeof context.message - static_cast<size_t>(prefix)))
        return false;
    context.message[0] = 0;
    size_t count = static_cast<size_t>(width) * height;
    pixels = new uint32_t[count + 1]();
    pixels[count] = kGuardWord;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + static_cast<size_t>(y) * width), nullptr);
    png_read_end(png, nullptr);
    outWidth = static_cast<int>(width);
    outHeight = static_cast<int>(height);
    return true;
}

} // namespace

bool DecodePNG(ByteSource& source, Image& target, std::string* error)
{
    PngContext context{&source, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, ErrorCallback, WarningCallback);
    if (!png) {
        if (error)
            *error = "PNG: libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    PictureShare share;
    bool ok = info && DecodeRows(png, info, context, share, pixels, width, height);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return FinishDecode(ok, pixels, width, height, std::move(share), target, context.message, "PNG: not a readable PNG file", error);
}

} // namespace ImageLib
} // namespace Brio
