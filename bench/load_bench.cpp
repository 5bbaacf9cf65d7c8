// Image decoding through our loaders against the bare libraries on the same bytes in
// memory, for a 1024x768 and a 256x256 picture in every format. The pictures are
// encoded here with the libraries' own encoders; TGA, which has no library, is
// compared with memcpy of its pixel bytes.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <openjpeg.h>
#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "framework/graphics/ImageLib.h"

using namespace Brio;
using Bytes = std::vector<uint8_t>;

namespace {

// A picture with gradients, soft shapes and a little noise, so that it compresses
// like real art rather than like a flat fill.
std::vector<uint32_t> Art(int w, int h)
{
    std::vector<uint32_t> p(static_cast<size_t>(w * h));
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            int noise = int((seed >> 16) & 7);
            float d = std::hypot(x - w * 0.4f, y - h * 0.5f) / (w * 0.5f);
            int r = std::min(255, int(120 + 100 * std::sin(x * 0.02f)) + noise);
            int g = std::min(255, int(255 * (1 - std::min(d, 1.0f))) + noise);
            int b = std::min(255, int((x * 255) / w + (y * 64) / h) / 2 + noise);
            int a = d < 0.6f ? 255 : std::max(0, int(255 * (1 - (d - 0.6f) / 0.4f)));
            p[static_cast<size_t>(y * w + x)] = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    return p;
}

Bytes EncodeTGA(const std::vector<uint32_t>& px, int w, int h)
{
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 32, 0x28};
    size_t at = b.size();
    b.resize(at + px.size() * 4);
    std::memcpy(b.data() + at, px.data(), px.size() * 4);
    return b;
}

Bytes EncodePNG(const std::vector<uint32_t>& px, int w, int h)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
    }, nullptr);
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_bgr(png);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&px[static_cast<size_t>(y * w)]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes EncodeJPEG(const std::vector<uint32_t>& px, int w, int h)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 4;
    c.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(&px[size_t(c.next_scanline) * size_t(w)]));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

Bytes EncodeGIF(const std::vector<uint32_t>& px, int w, int h)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* data, int n) {
        auto* o = static_cast<Bytes*>(g->UserData);
        o->insert(o->end(), data, data + n);
        return n;
    }, &error);
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {GifByteType((i >> 5) * 255 / 7), GifByteType(((i >> 2) & 7) * 255 / 7), GifByteType((i & 3) * 85)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, w, h, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = px[static_cast<size_t>(y * w + x)];
            line[static_cast<size_t>(x)] = GifPixelType(((p >> 21) & 7) << 5 | ((p >> 13) & 7) << 2 | ((p >> 6) & 3));
        }
        EGifPutLine(gif, line.data(), w);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

struct MemStream
{
    Bytes* bytes;
    const Bytes* in;
    size_t pos;
};

// Skipping and seeking only move the position, the same whether writing or reading.
void SetSkipAndSeek(opj_stream_t* stream)
{
    opj_stream_set_skip_function(stream, [](OPJ_OFF_T n, void* u) -> OPJ_OFF_T {
        static_cast<MemStream*>(u)->pos += size_t(n);
        return n;
    });
    opj_stream_set_seek_function(stream, [](OPJ_OFF_T n, void* u) -> OPJ_BOOL {
        static_cast<MemStream*>(u)->pos = size_t(n);
        return OPJ_TRUE;
    });
}

Bytes EncodeJ2K(const std::vector<uint32_t>& px, int w, int h)
{
    opj_image_cmptparm_t parms[3];
    std::memset(parms, 0, sizeof parms);
    for (auto& p : parms) {
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(w);
        p.h = OPJ_UINT32(h);
        p.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, parms, OPJ_CLRSPC_SRGB);
    image->x1 = OPJ_UINT32(w);
    image->y1 = OPJ_UINT32(h);
    for (size_t i = 0; i < px.size(); ++i)
        for (int c = 0; c < 3; ++c)
            image->comps[c].data[i] = OPJ_INT32((px[i] >> (16 - 8 * c)) & 0xFF);
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    params.tcp_rates[0] = 20; // 20:1, the lossy setting art is usually stored with
    params.irreversible = 1;
    params.cp_disto_alloc = 1;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &params, image);
    Bytes out;
    MemStream ms{&out, nullptr, 0};
    opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_FALSE);
    opj_stream_set_user_data(stream, &ms, nullptr);
    opj_stream_set_write_function(stream, [](void* buf, OPJ_SIZE_T n, void* u) -> OPJ_SIZE_T {
        auto* m = static_cast<MemStream*>(u);
        if (m->bytes->size() < m->pos + n)
            m->bytes->resize(m->pos + n);
        std::memcpy(m->bytes->data() + m->pos, buf, n);
        m->pos += n;
        return n;
    });
    SetSkipAndSeek(stream);
    opj_start_compress(codec, image, stream);
    opj_encode(codec, stream);
    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return out;
}

enum Format { kTGA, kPNG, kJPEG, kGIF, kJ2K };

const Bytes& Encoded(Format f, int w)
{
    static std::map<std::pair<int, int>, Bytes> cache;
    auto key = std::make_pair(int(f), w);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    int h = w == 1024 ? 768 : w;
    std::vector<uint32_t> px = Art(w, h);
    Bytes b;
    switch (f) {
    case kTGA: b = EncodeTGA(px, w, h); break;
    case kPNG: b = EncodePNG(px, w, h); break;
    case kJPEG: b = EncodeJPEG(px, w, h); break;
    case kGIF: b = EncodeGIF(px, w, h); break;
    case kJ2K: b = EncodeJ2K(px, w, h); break;
    }
    return cache[key] = std::move(b);
}

using Decoder = bool (*)(ImageLib::ByteSource&, ImageLib::Image&, std::string*);

void Ours(benchmark::State& state, Format f, Decoder decode)
{
    int w = int(state.range(0));
    const Bytes& bytes = Encoded(f, w);
    for (auto _ : state) {
        ImageLib::MemorySource source(bytes.data(), bytes.size());
        ImageLib::Image image;
        if (!decode(source, image, nullptr)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image.mBits.get());
    }
    state.SetItemsProcessed(state.iterations() * w * (w == 1024 ? 768 : w));
}

// --- the bare libraries on the same bytes

bool BareTGA(const Bytes& b, std::vector<uint32_t>& out)
{
    out.resize((b.size() - 18) / 4);
    std::memcpy(out.data(), b.data() + 18, out.size() * 4);
    return true;
}

bool BarePNG(const Bytes& b, std::vector<uint32_t>& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data(), b.size()))
        return false;
    image.format = PNG_FORMAT_BGRA;
    out.resize(size_t(image.width) * image.height);
    return png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
}

// Pixels left as the allocator gives them: a decoder that writes every row needs no
// cleared buffer, and neither does ours.
template <class T>
struct Uninitialised : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = Uninitialised<U>;
    };
    Uninitialised() = default;
    template <class U>
    Uninitialised(const Uninitialised<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
};
using RawPixels = std::vector<uint32_t, Uninitialised<uint32_t>>;

template <class Pixels>
bool BareJPEG(const Bytes& b, Pixels& out)
{
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, b.data(), static_cast<unsigned long>(b.size()));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&c);
    out.resize(size_t(c.output_width) * c.output_height);
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(&out[size_t(c.output_scanline) * c.output_width]);
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return true;
}

bool BareGIF(const Bytes& b, std::vector<uint32_t>& out)
{
    MemStream ms{nullptr, &b, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&ms, [](GifFileType* g, GifByteType* buf, int n) {
        auto* m = static_cast<MemStream*>(g->UserData);
        size_t k = std::min(size_t(n), m->in->size() - m->pos);
        std::memcpy(buf, m->in->data() + m->pos, k);
        m->pos += k;
        return int(k);
    }, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK)
        return false;
    const SavedImage& im = gif->SavedImages[0];
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
    size_t n = size_t(im.ImageDesc.Width) * size_t(im.ImageDesc.Height);
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const GifColorType& c = map->Colors[im.RasterBits[i]];
        out[i] = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
    }
    DGifCloseFile(gif, &error);
    return true;
}

bool BareJ2K(const Bytes& b, std::vector<uint32_t>& out)
{
    MemStream ms{nullptr, &b, 0};
    opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_TRUE);
    opj_stream_set_user_data(stream, &ms, nullptr);
    opj_stream_set_user_data_length(stream, b.size());
    opj_stream_set_read_function(stream, [](void* buf, OPJ_SIZE_T n, void* u) -> OPJ_SIZE_T {
        auto* m = static_cast<MemStream*>(u);
        size_t k = std::min(size_t(n), m->in->size() - m->pos);
        if (k == 0)
            return OPJ_SIZE_T(-1);
        std::memcpy(buf, m->in->data() + m->pos, k);
        m->pos += k;
        return k;
    });
    SetSkipAndSeek(stream);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    opj_setup_decoder(codec, &params);
    opj_image_t* image = nullptr;
    bool ok = opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image)
        && opj_end_decompress(codec, stream);
    if (ok) {
        size_t n = size_t(image->comps[0].w) * image->comps[0].h;
        out.resize(n);
        const OPJ_INT32 *r = image->comps[0].data, *g = image->comps[1].data, *bl = image->comps[2].data;
        for (size_t i = 0; i < n; ++i)
            out[i] = 0xFF000000u | uint32_t(std::clamp(r[i], 0, 255)) << 16 | uint32_t(std::clamp(g[i], 0, 255)) << 8
                | uint32_t(std::clamp(bl[i], 0, 255));
    }
    opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    return ok;
}

template <class Pixels>
void Bare(benchmark::State& state, Format f, bool (*decode)(const Bytes&, Pixels&))
{
    int w = int(state.range(0));
    const Bytes& bytes = Encoded(f, w);
    for (auto _ : state) {
        Pixels out;
        if (!decode(bytes, out)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * w * (w == 1024 ? 768 : w));
    state.counters["bytes"] = double(bytes.size());
}

} // namespace

#define SIZES ->Arg(1024)->Arg(256)->Unit(benchmark::kMicrosecond)
BENCHMARK_CAPTURE(Ours, TGA, kTGA, ImageLib::DecodeTGA) SIZES;
BENCHMARK_CAPTURE(Bare, TGA_memcpy, kTGA, BareTGA) SIZES;
BENCHMARK_CAPTURE(Ours, PNG, kPNG, ImageLib::DecodePNG) SIZES;
BENCHMARK_CAPTURE(Bare, PNG_libpng, kPNG, BarePNG) SIZES;
BENCHMARK_CAPTURE(Ours, JPEG, kJPEG, ImageLib::DecodeJPEG) SIZES;
BENCHMARK_CAPTURE(Bare, JPEG_libjpeg, kJPEG, BareJPEG<RawPixels>) SIZES;
BENCHMARK_CAPTURE(Ours, GIF, kGIF, ImageLib::DecodeGIF) SIZES;
BENCHMARK_CAPTURE(Bare, GIF_giflib, kGIF, BareGIF) SIZES;
BENCHMARK_CAPTURE(Ours, J2K, kJ2K, ImageLib::DecodeJ2K) SIZES;
BENCHMARK_CAPTURE(Bare, J2K_openjpeg, kJ2K, BareJ2K) SIZES;

// --- the demo's "Game" group: the resource manager loading it from main.pak against
// the bare libraries decoding the same files read from main.pak, and a 2,000-entry manifest
// read by the manager against TinyXML reading and walking the same file.

#include "framework/app/BrioAppBase.h"
#include "framework/app/PakInterface.h"
#include "framework/graphics/SharedImageMap.h"
#include "framework/resources/ResourceManager.h"

#include <fstream>
#include <tinyxml.h>

namespace {

const char kManifest[] = "Data\\Properties\\resources.xml";

BrioAppBase& BenchApp()
{
    static PakInterface pak; // published first, so every pak-aware open finds the archive
    static bool added = pak.AddPakFile(BRIO_MAIN_PAK);
    static BrioAppBase app;
    (void)added;
    return app;
}

// A member read whole through the pak layer, the way a program without our loaders
// would get the bytes for the bare libraries.
Bytes PakMember(const std::string& name)
{
    Bytes bytes;
    PFILE* file = PakFOpen(name.c_str(), "rb");
    if (!file)
        return bytes;
    PakFSeek(file, 0, SEEK_END);
    long size = PakFTell(file);
    PakFSeek(file, 0, SEEK_SET);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (PakFRead(bytes.data(), 1, bytes.size(), file) != bytes.size())
        bytes.clear();
    PakFClose(file);
    return bytes;
}

void GameGroup_ResourceManager(benchmark::State& state)
{
    BrioAppBase& app = BenchApp();
    for (auto _ : state) {
        state.PauseTiming();
        app.SharedImages().Clear();
        auto resources = std::make_unique<ResourceManager>(&app);
        if (!resources->ParseResourceManifest(kManifest)) {
            state.SkipWithError(resources->GetErrorText().c_str());
            break;
        }
        state.ResumeTiming();
        if (!resources->LoadResources("Game")) {
            state.SkipWithError(resources->GetErrorText().c_str());
            break;
        }
        state.PauseTiming();
        resources.reset();
        state.ResumeTiming();
    }
}

// The bare libraries on the group's eight files, each read from main.pak in the loop
// as the manager must.
void GameGroup_BareLibraries(benchmark::State& state)
{
    BenchApp();
    const std::pair<const char*, bool (*)(const Bytes&, std::vector<uint32_t>&)> files[] = {
        {"data/images/game/bread.png", BarePNG}, {"data/images/game/cake.tga", BareTGA},
        {"data/images/game/croissant.gif", BareGIF}, {"data/images/game/counter.jpg", BareJPEG<std::vector<uint32_t>>},
        {"data/images/game/counter_alpha.png", BarePNG}, {"data/images/game/plate.j2k", BareJ2K},
        {"data/images/game/sparkle.png", BarePNG}, {"data/images/game/sparkle_grid.png", BarePNG},
    };
    for (const auto& file : files) {
        if (PakMember(file.first).empty()) {
            state.SkipWithError((std::string("not in main.pak: ") + file.first).c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (const auto& [name, decode] : files) {
            std::vector<uint32_t> out;
            if (!decode(PakMember(name), out)) {
                state.SkipWithError("decode failed");
                return;
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}

std::string LargeManifest()
{
    static const std::string path = [] {
        std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/brio_bench_manifest.xml";
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n<ResourceManifest>\n";
        for (int group = 0; group < 20; ++group) {
            out << "  <Resources id=\"Group" << group << "\">\n"
                << "    <SetDefaults path=\"Data\\Images\\Group" << group << "\" idprefix=\"IMAGE_\"/>\n";
            for (int i = 0; i < 100; ++i)
                out << "    <Image id=\"ITEM_" << group << "_" << i << "\" path=\"item" << i << ".png\" cols=\"4\""
                    << (i % 3 ? " anim=\"loop\" framedelay=\"80\"" : " nopal=\"1\"") << "/>\n";
            out << "  </Resources>\n";
        }
        out << "</ResourceManifest>\n";
        return file;
    }();
    return path;
}

void Manifest2000_ResourceManager(benchmark::State& state)
{
    std::string path = LargeManifest();
    for (auto _ : state) {
        ResourceManager resources(nullptr);
        if (!resources.ParseResourceManifest(path) || resources.GetNumResources("") != 2000) {
            state.SkipWithError(resources.GetErrorText().c_str());
            break;
        }
    }
}

void Manifest2000_TinyXML(benchmark::State& state)
{
    std::string path = LargeManifest();
    for (auto _ : state) {
        TiXmlDocument doc;
        if (!doc.LoadFile(path.c_str())) {
            state.SkipWithError("TinyXML failed");
            break;
        }
        size_t attributes = 0;
        for (TiXmlElement* group = doc.RootElement()->FirstChildElement(); group; group = group->NextSiblingElement())
            for (TiXmlElement* entry = group->FirstChildElement(); entry; entry = entry->NextSiblingElement())
                for (TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next())
                    attributes += std::strlen(a->Value());
        benchmark::DoNotOptimize(attributes);
    }
}

} // namespace

BENCHMARK(GameGroup_ResourceManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameGroup_BareLibraries)->Unit(benchmark::kMicrosecond);
BENCHMARK(Manifest2000_ResourceManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(Manifest2000_TinyXML)->Unit(benchmark::kMicrosecond);

namespace {
// The same files through the image library alone (pak reads, extension and alpha-file
// search, decoding): what the manager adds is the difference to the first benchmark.
void GameGroup_ImageLibOnly(benchmark::State& state)
{
    BenchApp();
    const char* names[] = {"data/images/game/bread.png", "data/images/game/cake", "data/images/game/croissant",
        "data/images/game/counter", "data/images/game/counter_alpha.png", "data/images/game/plate.j2k",
        "data/images/game/sparkle", "data/images/game/sparkle_grid.png"};
    for (auto _ : state)
        for (const char* name : names)
            benchmark::DoNotOptimize(ImageLib::GetImage(name, true));
}
} // namespace
BENCHMARK(GameGroup_ImageLibOnly)->Unit(benchmark::kMicrosecond);
