// JPEG through libjpeg, with a source manager on our byte source and libjpeg's
// errors brought back to the loader. Pixels are decoded straight into the picture
// as BGRA words; grey pictures come out grey.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "framework/graphics/ImageLib.h"

namespace Brio {
namespace ImageLib {

namespace {

// The Huffman decoder takes its fast path only while a few kilobytes of input are
// buffered ahead (about 512 bytes a block of the MCU); with a small buffer it ran
// the slow path for most of each refill.
constexpr size_t kBufferSize = 64 * 1024;

struct ErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 8]; // libjpeg's text after "JPEG: "
};

struct SourceManager
{
    jpeg_source_mgr base;
    ByteSource* source;
    JOCTET* buffer;
    bool started;
};

const JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<SourceManager*>(cinfo->src)->started = false; }

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    size_t n = src->source->Read(src->buffer, kBufferSize);
    if (n == 0) {
        if (!src->started)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->base.next_input_byte = kFakeEnd;
        src->base.bytes_in_buffer = 2;
        return TRUE;
    }
    src->started = true;
    src->base.next_input_byte = src->buffer;
    src->base.bytes_in_buffer = n;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    if (count <= 0)
        return;
    while (count > static_cast<long>(src->base.bytes_in_buffer)) {
        count -= static_cast<long>(src->base.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->base.next_input_byte += count;
    src->base.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::snprintf(err->message, sizeof err->message, "JPEG: %s", text);
    longjmp(err->jump, 1);
}

void OutputMessage(j_common_ptr) {} // warnings are not errors; the loader reports failures itself

// Kept free of C++ objects with destructors: libjpeg leaves it by longjmp.
bool DecodeScanlines(jpeg_decompress_struct& cinfo, ErrorManager& err, ByteSource& source, PictureShare& share,
    uint32_t*& pixels, int& outWidth, int& outHeight)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    auto* src = static_cast<SourceManager*>(
        (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(SourceManager)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, kBufferSize));
    src->source = &source;
    src->started = false;
    src->base.init_source = InitSource;
    src->base.fill_input_buffer = FillInputBuffer;
    src->base.skip_input_data = SkipInputData;
    src->base.resync_to_restart = jpeg_resync_to_restart;
    src->base.term_source = TermSource;
    src->base.bytes_in_buffer = 0;
    src->base.next_input_byte = nullptr;
    cinfo.src = &src->base;

    jpeg_read_header(&cinfo, TRUE);
    if (!IsSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(err.message, sizeof err.message, "JPEG: size %ux%u is out of range", cinfo.image_width,
            cinfo.image_height);
        return false;
    }
    // A Huffman-coded picture spends at least one bit on every 8x8 block of its first
    // component, so the bytes left in the file bound its size; a header claiming more
    // is refused before the picture's memory is taken.
    int64_t fileSize = source.Size(), here = source.Tell();
    if (!cinfo.arith_code && fileSize >= 0 && here >= 0) {
        int64_t left = std::max<int64_t>(fileSize - here + static_cast<int64_t>(cinfo.src->bytes_in_buffer), 0);
        uint64_t blocks = uint64_t(cinfo.comp_info[0].width_in_blocks) * cinfo.comp_info[0].height_in_blocks;
        if (blocks > uint64_t(left) * 8 + 64) {
            std::snprintf(err.message, sizeof err.message,
                "JPEG: size %ux%u needs more data than the %lld bytes left in the file", cinfo.image_width,
                cinfo.image_height, static_cast<long long>(left));
            return false;
        }
    }
    const int prefix = std::snprintf(err.message, sizeof err.message, "JPEG: ");
    if (!share.Take(cinfo.image_width, cinfo.image_height, err.message + prefix, sizeof err.message - static_cast<size_t>(prefix)))
        return false;
    err.message[0] = 0;
    cinfo.out_color_space = JCS_EXT_BGRA; // the pixel word's byte order, alpha 255
    jpeg_start_decompress(&cinfo);
    size_t width = cinfo.output_width, height = cinfo.output_height;
    // Not cleared first: every row is written below before the picture is used (the
    // source never suspends, and a failure drops the pixels).
    pixels = new uint32_t[width * height + 1];
    pixels[width * height] = kGuardWord;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo.output_scanline) * width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    outWidth = static_cast<int>(width);
    outHeight = static_cast<int>(height);
    return true;
}

} // namespace

bool DecodeJPEG(ByteSource& source, Image& target, std::string* error)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager err;
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = ErrorExit;
    err.base.output_message = OutputMessage;

    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    PictureShare share;
    bool ok = DecodeScanlines(cinfo, err, source, share, pixels, width, height);
    jpeg_destroy_decompress(&cinfo);
    return FinishDecode(ok, pixels, width, height, std::move(share), target, err.message, "JPEG: not a readable JPEG file", error);
}

} // namespace ImageLib
} // namespace Brio
