// The JPEG 2000 codec library over OpenJPEG. A picture is read whole through the
// caller's callbacks, its header parsed at open time and its pixels decoded into
// the caller's buffer as 32-bit BGRA words.
#include "platform/j2k/J2KCodec.h"

#include "platform/file/ReadFile.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pictures larger than this are refused before any pixel memory is taken.
constexpr int64_t kMaxPixels = int64_t(64) * 1024 * 1024;
constexpr size_t kMaxFileBytes = size_t(256) * 1024 * 1024;

// Static TLS: the library is loaded and unloaded at run time, and a dynamic TLS block
// of an unloaded library is left in every thread's table, where leak checkers that
// walk those tables trip over it.
thread_local int g_lastError __attribute__((tls_model("initial-exec"))) = J2K_OK;

int SetError(int code)
{
    g_lastError = code;
    return code;
}


struct MemoryStream
{
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    size_t left = s->bytes->size() - s->pos;
    if (left == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    size_t n = std::min<size_t>(count, left);
    std::memcpy(buffer, s->bytes->data() + s->pos, n);
    s->pos += n;
    return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    int64_t target = static_cast<int64_t>(s->pos) + count;
    target = std::clamp<int64_t>(target, 0, static_cast<int64_t>(s->bytes->size()));
    OPJ_OFF_T moved = static_cast<OPJ_OFF_T>(target - static_cast<int64_t>(s->pos));
    s->pos = static_cast<size_t>(target);
    return moved;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T position, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (position < 0 || static_cast<uint64_t>(position) > s->bytes->size())
        return OPJ_FALSE;
    s->pos = static_cast<size_t>(position);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

struct CodecDeleter
{
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter
{
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter
{
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};

// One decoding session over the picture's bytes: codec, stream and header.
struct Session
{
    MemoryStream memory;
    std::unique_ptr<opj_codec_t, CodecDeleter> codec;
    std::unique_ptr<opj_stream_t, StreamDeleter> stream;
    std::unique_ptr<opj_image_t, ImageDeleter> image;

    bool Start(const std::vector<uint8_t>& bytes, OPJ_CODEC_FORMAT format, int reduce)
    {
        memory = {&bytes, 0};
        codec.reset(opj_create_decompress(format));
        if (!codec)
            return false;
        opj_set_info_handler(codec.get(), Quiet, nullptr);
        opj_set_warning_handler(codec.get(), Quiet, nullptr);
        opj_set_error_handler(codec.get(), Quiet, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        parameters.cp_reduce = static_cast<OPJ_UINT32>(std::max(reduce, 0));
        if (!opj_setup_decoder(codec.get(), &parameters))
            return false;
        stream.reset(opj_stream_create(64 * 1024, OPJ_TRUE));
        if (!stream)
            return false;
        opj_stream_set_user_data(stream.get(), &memory, nullptr);
        opj_stream_set_user_data_length(stream.get(), bytes.size());
        opj_stream_set_read_function(stream.get(), StreamRead);
        opj_stream_set_skip_function(stream.get(), StreamSkip);
        opj_stream_set_seek_function(stream.get(), StreamSeek);
        opj_image_t* header = nullptr;
        if (!opj_read_header(stream.get(), codec.get(), &header))
            return false;
        image.reset(header);
        return true;
    }
};

struct Picture
{
    std::vector<uint8_t> bytes;
    OPJ_CODEC_FORMAT format = OPJ_CODEC_J2K;
    int width = 0, height = 0, components = 0;
    // The session that read the header at open time, kept for the first full-size decode.
    std::unique_ptr<Session> opened;
};

bool DetectFormat(const std::vector<uint8_t>& b, OPJ_CODEC_FORMAT& format)
{
    static const uint8_t kCodestream[4] = {0xFF, 0x4F, 0xFF, 0x51};
    static const uint8_t kJp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    if (b.size() >= 4 && std::memcmp(b.data(), kCodestream, 4) == 0) {
        format = OPJ_CODEC_J2K;
        return true;
    }
    if (b.size() >= 12 && std::memcmp(b.data(), kJp2, 12) == 0) {
        format = OPJ_CODEC_JP2;
        return true;
    }
    return false;
}

int ParseOption(const char* options, const char* name, int fallback)
{
    if (!options)
        return fallback;
    std::string text(options);
    std::string key = std::string(name) + "=";
    size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
        if (at == 0 || text[at - 1] == ',')
            return std::atoi(text.c_str() + at + key.size());
        at += key.size();
    }
    return fallback;
}

// A component sample scaled to 8 bits.
uint8_t Sample(const opj_image_comp_t& c, int x, int y)
{
    int cx = std::min<int>(x / static_cast<int>(std::max<OPJ_UINT32>(c.dx, 1)), static_cast<int>(c.w) - 1);
    int cy = std::min<int>(y / static_cast<int>(std::max<OPJ_UINT32>(c.dy, 1)), static_cast<int>(c.h) - 1);
    if (cx < 0 || cy < 0)
        return 0;
    int64_t v = c.data[static_cast<size_t>(cy) * c.w + static_cast<size_t>(cx)];
    if (c.sgnd)
        v += int64_t(1) << (c.prec - 1);
    int prec = static_cast<int>(c.prec);
    if (prec > 8)
        v >>= (prec - 8);
    else if (prec < 8 && prec > 0)
        v = (v * 255) / ((int64_t(1) << prec) - 1);
    return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned J2K_getVersion(void) { return J2K_CODEC_VERSION; }

__attribute__((visibility("default"))) void* J2K_OpenCustom(void* handle, const J2K_Callbacks* callbacks)
{
    if (!callbacks || !callbacks->read) {
        SetError(J2K_ERR_ARGUMENT);
        return nullptr;
    }
    auto picture = std::make_unique<Picture>();
    if (callbacks->seek)
        callbacks->seek(handle, 0);
    uint8_t chunk[64 * 1024];
    for (;;) {
        int n = callbacks->read(chunk, static_cast<int>(sizeof chunk), handle);
        if (n <= 0)
            break;
        if (picture->bytes.size() + static_cast<size_t>(n) > kMaxFileBytes) {
            SetError(J2K_ERR_SIZE);
            return nullptr;
        }
        picture->bytes.insert(picture->bytes.end(), chunk, chunk + n);
    }
    if (callbacks->close)
        callbacks->close(handle);
    if (!DetectFormat(picture->bytes, picture->format)) {
        SetError(J2K_ERR_FORMAT);
        return nullptr;
    }
    auto session = std::make_unique<Session>();
    if (!session->Start(picture->bytes, picture->format, 0)) {
        SetError(J2K_ERR_FORMAT);
        return nullptr;
    }
    const opj_image_t* image = session->image.get();
    int64_t w = int64_t(image->x1) - image->x0, h = int64_t(image->y1) - image->y0;
    if (w < 1 || h < 1 || w * h > kMaxPixels || image->numcomps < 1) {
        SetError(J2K_ERR_SIZE);
        return nullptr;
    }
    picture->width = static_cast<int>(w);
    picture->height = static_cast<int>(h);
    picture->components = static_cast<int>(image->numcomps);
    picture->opened = std::move(session);
    SetError(J2K_OK);
    return picture.release();
}

__attribute__((visibility("default"))) void* J2K_OpenFile(const char* path)
{
    // Opened as every file is read: a FIFO or device is refused without waiting on it.
    platform::ReadableFile opened;
    std::FILE* file = path && opened.Open(path, {}) ? opened.ReleaseToStream("rb") : nullptr;
    if (!file) {
        SetError(J2K_ERR_READ);
        return nullptr;
    }
    J2K_Callbacks callbacks;
    callbacks.seek = [](void* h, int64_t pos) { return std::fseek(static_cast<std::FILE*>(h), static_cast<long>(pos), SEEK_SET); };
    callbacks.read = [](void* buffer, int count, void* h) {
        return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), static_cast<std::FILE*>(h)));
    };
    callbacks.close = nullptr;
    void* picture = J2K_OpenCustom(file, &callbacks);
    std::fclose(file);
    return picture;
}

__attribute__((visibility("default"))) void J2K_Close(void* image) { delete static_cast<Picture*>(image); }

__attribute__((visibility("default"))) int J2K_GetInfo(void* image, int* width, int* height, int* components)
{
    auto* picture = static_cast<Picture*>(image);
    if (!picture)
        return SetError(J2K_ERR_ARGUMENT);
    if (width)
        *width = picture->width;
    if (height)
        *height = picture->height;
    if (components)
        *components = picture->components;
    return SetError(J2K_OK);
}

__attribute__((visibility("default"))) int J2K_GetResolutionDimensions(void* image, int level, int* width, int* height)
{
    auto* picture = static_cast<Picture*>(image);
    if (!picture || level < 0 || level > 31)
        return SetError(J2K_ERR_ARGUMENT);
    int w = picture->width, h = picture->height;
    for (int i = 0; i < level; ++i) {
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return SetError(J2K_OK);
}

__attribute__((visibility("default"))) int J2K_Decode(void* image, unsigned char** buffer, int* size,
    const char* options, int* pitch)
{
    auto* picture = static_cast<Picture*>(image);
    if (!picture || !buffer || !*buffer || !size || !pitch)
        return SetError(J2K_ERR_ARGUMENT);
    if (ParseOption(options, "bpp", 4) != 4)
        return SetError(J2K_ERR_ARGUMENT);
    int reduce = ParseOption(options, "rl", 0);

    std::unique_ptr<Session> session;
    if (reduce == 0 && picture->opened)
        session = std::move(picture->opened);
    else {
        session = std::make_unique<Session>();
        if (!session->Start(picture->bytes, picture->format, reduce))
            return SetError(J2K_ERR_FORMAT);
    }
    if (!opj_decode(session->codec.get(), session->stream.get(), session->image.get())
        || !opj_end_decompress(session->codec.get(), session->stream.get()))
        return SetError(J2K_ERR_DECODE);

    const opj_image_t* decoded = session->image.get();
    if (decoded->numcomps < 1 || !decoded->comps[0].data)
        return SetError(J2K_ERR_DECODE);
    int w = picture->width, h = picture->height;
    for (int i = 0; i < reduce; ++i) {
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    if (int64_t(*pitch) < int64_t(w) * 4 || int64_t(*size) < int64_t(*pitch) * h)
        return SetError(J2K_ERR_SIZE);
    for (OPJ_UINT32 i = 0; i < decoded->numcomps; ++i)
        if (!decoded->comps[i].data)
            return SetError(J2K_ERR_DECODE);

    const opj_image_comp_t* comps = decoded->comps;
    bool colour = decoded->numcomps >= 3;
    // The common cases: three or four full-size 8-bit planes (colour, then alpha).
    OPJ_UINT32 planes = decoded->numcomps == 3 || decoded->numcomps == 4 ? decoded->numcomps : 0;
    bool plain = colour && planes != 0;
    for (OPJ_UINT32 i = 0; plain && i < planes; ++i)
        plain = comps[i].dx == 1 && comps[i].dy == 1 && comps[i].prec == 8 && !comps[i].sgnd
            && int(comps[i].w) >= w && int(comps[i].h) >= h;
    if (plain) {
        for (int y = 0; y < h; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(*buffer + static_cast<size_t>(y) * static_cast<size_t>(*pitch));
            const OPJ_INT32* r = comps[0].data + static_cast<size_t>(y) * comps[0].w;
            const OPJ_INT32* g = comps[1].data + static_cast<size_t>(y) * comps[1].w;
            const OPJ_INT32* b = comps[2].data + static_cast<size_t>(y) * comps[2].w;
            const OPJ_INT32* a = planes == 4 ? comps[3].data + static_cast<size_t>(y) * comps[3].w : nullptr;
            for (int x = 0; x < w; ++x)
                row[x] = (a ? uint32_t(std::clamp(a[x], 0, 255)) << 24 : 0xFF000000u)
                    | uint32_t(std::clamp(r[x], 0, 255)) << 16 | uint32_t(std::clamp(g[x], 0, 255)) << 8
                    | uint32_t(std::clamp(b[x], 0, 255));
        }
        return SetError(J2K_OK);
    }
    bool alpha = decoded->numcomps == 2 || decoded->numcomps >= 4;
    const opj_image_comp_t& a = comps[colour ? 3 : 1];
    for (int y = 0; y < h; ++y) {
        uint8_t* row = *buffer + static_cast<size_t>(y) * static_cast<size_t>(*pitch);
        for (int x = 0; x < w; ++x) {
            uint8_t r = Sample(comps[0], x, y);
            uint8_t g = colour ? Sample(comps[1], x, y) : r;
            uint8_t b = colour ? Sample(comps[2], x, y) : r;
            row[4 * x + 0] = b;
            row[4 * x + 1] = g;
            row[4 * x + 2] = r;
            row[4 * x + 3] = alpha ? Sample(a, x, y) : 0xFF;
        }
    }
    return SetError(J2K_OK);
}

__attribute__((visibility("default"))) int J2K_getLastError(void) { return g_lastError; }

__attribute__((visibility("default"))) const char* J2K_getErrorStr(int code)
{
    switch (code) {
    case J2K_OK: return "no error";
    case J2K_ERR_ARGUMENT: return "bad argument";
    case J2K_ERR_READ: return "the file could not be read";
    case J2K_ERR_FORMAT: return "not a JPEG 2000 file";
    case J2K_ERR_DECODE: return "the picture data is damaged";
    case J2K_ERR_SIZE: return "the picture is too large";
    case J2K_ERR_MEMORY: return "out of memory";
    default: return "unknown error";
    }
}

} // extern "C"
