#include "framework/graphics/ImageLib.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/app/PakInterface.h"
#include "framework/app/StringUtils.h"
#include "platform/system/DebugOutput.h"

namespace Brio {
namespace ImageLib {

bool IsSizeAllowed(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxDimension && height <= kMaxDimension
        && width * height <= kMaxPixels;
}

std::unique_ptr<uint32_t[]> AllocatePixels(int width, int height)
{
    if (!IsSizeAllowed(width, height))
        return nullptr;
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint32_t[]> bits(new uint32_t[n + 1]());
    bits[n] = kGuardWord;
    return bits;
}

namespace {

std::atomic<int64_t> g_pictureBytes{0};
std::atomic<int64_t> g_pictureBudget{kPictureBudgetBytes};

// A size for a message: whole KiB below a MiB, whole MiB from there, rounded up.
std::string Amount(int64_t bytes)
{
    if (bytes < (int64_t(1) << 20))
        return std::to_string((bytes + 1023) >> 10) + " KiB";
    return std::to_string((bytes + (int64_t(1) << 20) - 1) >> 20) + " MiB";
}

} // namespace

PictureShare& PictureShare::operator=(PictureShare&& other) noexcept
{
    if (this != &other) {
        Release();
        mBytes = other.mBytes;
        other.mBytes = 0;
    }
    return *this;
}

bool PictureShare::Take(int64_t width, int64_t height, char* message, size_t capacity)
{
    Release();
    const int64_t bytes = IsSizeAllowed(width, height) ? width * height * 4 : INT64_MAX / 2;
    const int64_t budget = g_pictureBudget.load();
    int64_t held = g_pictureBytes.load();
    do {
        if (bytes > budget - held) {
            std::snprintf(message, capacity, "a picture of %lldx%lld (%s) is past the picture budget: %s of %s are held",
                static_cast<long long>(width), static_cast<long long>(height), Amount(bytes).c_str(),
                Amount(held).c_str(), Amount(budget).c_str());
            return false;
        }
    } while (!g_pictureBytes.compare_exchange_weak(held, held + bytes));
    mBytes = bytes;
    return true;
}

void PictureShare::Release()
{
    if (mBytes)
        g_pictureBytes.fetch_sub(mBytes);
    mBytes = 0;
}

int64_t PictureBytesHeld() { return g_pictureBytes.load(); }

int64_t SetPictureBudget(int64_t bytes) { return g_pictureBudget.exchange(bytes); }

Image::~Image() = default;

void Image::AdoptPixels(int width, int height, std::unique_ptr<uint32_t[]> bits, PictureShare share)
{
    mBits = std::move(bits);
    mWidth = width;
    mHeight = height;
    mPictureShare = std::move(share);
}

bool FinishDecode(bool ok, uint32_t* pixels, int width, int height, PictureShare share, Image& target,
                  const char* message, const char* fallback, std::string* error)
{
    std::unique_ptr<uint32_t[]> owned(pixels);
    if (!ok) {
        if (error)
            *error = message[0] ? message : fallback;
        return false;
    }
    target.AdoptPixels(width, height, std::move(owned), std::move(share));
    return true;
}

std::unique_ptr<uint32_t[]> Image::ReleasePixels(PictureShare* share)
{
    mWidth = 0;
    mHeight = 0;
    if (share)
        *share = std::move(mPictureShare);
    else
        mPictureShare.Release();
    return std::move(mBits);
}

size_t MemorySource::Read(void* buffer, size_t count)
{
    size_t n = std::min(count, m_size - m_pos);
    if (n)
        std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    return n;
}

bool MemorySource::Seek(int64_t position)
{
    if (position < 0 || static_cast<uint64_t>(position) > m_size)
        return false;
    m_pos = static_cast<size_t>(position);
    return true;
}

namespace {

// Every image file is read through the pak layer, which falls back to the file
// system (with its name resolution) for names no pak holds.
class PakSource : public ByteSource
{
public:
    explicit PakSource(PFILE* file) : m_file(file) {}
    ~PakSource() override { PakFClose(m_file); }
    size_t Read(void* buffer, size_t count) override { return count ? PakFRead(buffer, 1, count, m_file) : 0; }
    bool Seek(int64_t position) override
    {
        return position >= 0 && position <= INT32_MAX && PakFSeek(m_file, static_cast<long>(position), SEEK_SET) == 0;
    }
    int64_t Tell() override { return PakFTell(m_file); }
    int64_t Size() override
    {
        long here = PakFTell(m_file);
        if (PakFSeek(m_file, 0, SEEK_END) != 0)
            return -1;
        long size = PakFTell(m_file);
        PakFSeek(m_file, here, SEEK_SET);
        return size;
    }

private:
    PFILE* m_file;
};

} // namespace

std::unique_ptr<ByteSource> OpenImageFile(const std::string& path)
{
    PFILE* file = PakFOpen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    return std::make_unique<PakSource>(file);
}

bool FileExists(const std::string& path) { return OpenImageFile(path) != nullptr; }

namespace {

using Decoder = bool (*)(ByteSource&, Image&, std::string*);

// Opens the names one image search tries (its extensions, then the alpha names): each
// name from the archives' directory first, then from the data folder's index, so no
// name tried costs a folder listing.
class NameSearch
{
public:
    std::unique_ptr<ByteSource> Open(const std::string& path) { return OpenImageFile(path); }
};

// Decodes one opened file. A file that is not there fails quietly (names are tried
// in turn); one that is there but cannot be decoded is logged by name.
bool DecodeFile(std::unique_ptr<ByteSource> source, Decoder decode, const std::string& path, Image& target)
{
    if (!source)
        return false;
    std::string error;
    if (decode(*source, target, &error))
        return true;
    platform::DebugOutput(StrFormat("Failed to load image \"%s\": %s\n", path.c_str(), error.c_str()));
    return false;
}

bool LoadWith(Decoder decode, const std::string& path, Image& target)
{
    return DecodeFile(OpenImageFile(path), decode, path, target);
}

bool LoadWith(NameSearch& search, Decoder decode, const std::string& path, Image& target)
{
    return DecodeFile(search.Open(path), decode, path, target);
}

struct NamedDecoder
{
    const char* extension;
    Decoder decode;
};

constexpr NamedDecoder kTgaFirst[] = {{".tga", DecodeTGA}, {".jpg", DecodeJPEG}, {".png", DecodePNG},
    {".gif", DecodeGIF}, {".j2k", DecodeJ2K}, {".jp2", DecodeJ2K}};
constexpr NamedDecoder kPngFirst[] = {{".png", DecodePNG}, {".jpg", DecodeJPEG}, {".tga", DecodeTGA},
    {".gif", DecodeGIF}, {".j2k", DecodeJ2K}, {".jp2", DecodeJ2K}};

void SplitName(const std::string& path, std::string& base, std::string& extension)
{
    size_t sep = path.find_last_of("\\/");
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
        base = path.substr(0, dot);
        extension = path.substr(dot);
    } else {
        base = path;
        extension.clear();
    }
}

template <size_t N>
bool LoadByName(NameSearch& search, const NamedDecoder (&order)[N], const std::string& path, Image& target)
{
    std::string base, extension;
    SplitName(path, base, extension);
    extension = StringToLower(extension);
    for (const NamedDecoder& d : order) {
        if (!extension.empty() && extension != d.extension)
            continue;
        if (LoadWith(search, d.decode, base + d.extension, target))
            return true;
    }
    return false;
}

std::string FirstAlphaName(const std::string& path)
{
    size_t sep = path.find_last_of("\\/");
    if (sep == std::string::npos)
        return "_" + path;
    return path.substr(0, sep + 1) + "_" + path.substr(sep + 1);
}

std::unique_ptr<Image> LoadImage(NameSearch& search, const std::string& path)
{
    auto image = std::make_unique<Image>();
    if (!LoadByName(search, kTgaFirst, path, *image))
        return nullptr;
    return image;
}

std::unique_ptr<Image> LoadAlphaImage(NameSearch& search, const std::string& path)
{
    std::unique_ptr<Image> alpha = LoadImage(search, FirstAlphaName(path));
    if (!alpha)
        alpha = LoadImage(search, path + "_");
    return alpha;
}

size_t PixelCount(const Image& image) { return static_cast<size_t>(image.mWidth) * static_cast<size_t>(image.mHeight); }

// Merges a separate alpha picture into the colour picture (same size only), or
// lets the alpha picture stand for the colour one when there is none.
bool MergeAlpha(NameSearch& search, Image* colour, bool haveColour, const std::string& path, Image& target)
{
    std::unique_ptr<Image> alpha = LoadAlphaImage(search, path);
    if (!alpha)
        return haveColour;
    if (haveColour) {
        if (alpha->mWidth == colour->mWidth && alpha->mHeight == colour->mHeight)
            CopyAlphaChannel(colour->mBits.get(), alpha->mBits.get(), PixelCount(*colour));
        return true;
    }
    CopyAlphaChannel(alpha->mBits.get(), alpha->mBits.get(), PixelCount(*alpha));
    int w = alpha->mWidth, h = alpha->mHeight;
    PictureShare share;
    std::unique_ptr<uint32_t[]> bits = alpha->ReleasePixels(&share);
    target.AdoptPixels(w, h, std::move(bits), std::move(share));
    return true;
}

} // namespace

bool GetTGAImage(const std::string& path, Image& target) { return LoadWith(DecodeTGA, path, target); }
bool GetPNGImage(const std::string& path, Image& target) { return LoadWith(DecodePNG, path, target); }
bool GetJPEGImage(const std::string& path, Image& target) { return LoadWith(DecodeJPEG, path, target); }
bool GetGIFImage(const std::string& path, Image& target) { return LoadWith(DecodeGIF, path, target); }
bool GetJ2KImage(const std::string& path, Image& target) { return LoadWith(DecodeJ2K, path, target); }

std::unique_ptr<Image> GetImage(const std::string& path, bool lookForAlpha)
{
    NameSearch search;
    auto image = std::make_unique<Image>();
    bool have = LoadByName(search, kTgaFirst, path, *image);
    if (lookForAlpha)
        have = MergeAlpha(search, image.get(), have, path, *image);
    if (!have)
        return nullptr;
    return image;
}

bool GetImageAlt(Image* target, const std::string& path, bool lookForAlpha)
{
    if (!target)
        return false;
    NameSearch search;
    bool have = LoadByName(search, kPngFirst, path, *target);
    if (lookForAlpha)
        have = MergeAlpha(search, target, have, path, *target);
    return have;
}

bool ImageFileExists(const std::string& path, bool checkAlphaNames)
{
    NameSearch search;
    std::string base, extension;
    SplitName(path, base, extension);
    for (const NamedDecoder& d : kTgaFirst)
        if (search.Open(base + d.extension))
            return true;
    if (checkAlphaNames)
        return search.Open(FirstAlphaName(path)) || search.Open(path + "_");
    return false;
}

void CopyAlphaChannel(uint32_t* destination, const uint32_t* source, size_t count)
{
    if (!destination || !source)
        return;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i out = _mm_or_si128(_mm_and_si128(d, colour), _mm_slli_epi32(_mm_and_si128(s, low), 24));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), out);
    }
#endif
    for (; i < count; ++i)
        destination[i] = (destination[i] & 0x00FFFFFF) | ((source[i] & 0xFF) << 24);
}

} // namespace ImageLib
} // namespace Brio
