#pragma once
// The decoded picture every image is built on, and the image file loaders.
// Pixels are 32-bit 0xAARRGGBB words, rows top to bottom with no padding, followed
// by one guard word that the display images rely on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Brio {
namespace ImageLib {

constexpr uint32_t kGuardWord = 0x4BEEFADE;
// Largest picture a loader accepts: no side above 32767 and at most 64 Mpixel, so
// width * height * 4 always fits in 32 bits and a hostile header cannot ask for
// gigabytes.
constexpr int kMaxDimension = 32767;
constexpr int64_t kMaxPixels = int64_t(64) * 1024 * 1024;

// True when width by height is a size a picture may have (both at least 1).
bool IsSizeAllowed(int64_t width, int64_t height);

// Every decoded picture takes its four bytes a pixel from one budget for the run, from
// the moment its decoder has read its size until the picture that holds it is gone.
// The whole demo holds at most 67 MiB at once; a data folder of pictures each within the
// size bound above cannot take more than this, about 90 MiB beyond the demo's. A picture past the budget is refused before
// its pixels are allocated or decoded.
constexpr int64_t kPictureBudgetBytes = int64_t(160) << 20;

// One picture's part of the budget; given back when it is destroyed.
class PictureShare
{
public:
    PictureShare() = default;
    ~PictureShare() { Release(); }
    PictureShare(PictureShare&& other) noexcept : mBytes(other.mBytes) { other.mBytes = 0; }
    PictureShare& operator=(PictureShare&& other) noexcept;
    PictureShare(const PictureShare&) = delete;
    PictureShare& operator=(const PictureShare&) = delete;

    // Takes the part of a width by height picture (giving back any held before). False
    // when the budget cannot hold it, with the reason in message (no C++ object is
    // left behind, so decoders that leave by longjmp may call it).
    bool Take(int64_t width, int64_t height, char* message, size_t capacity);
    void Release();
    int64_t Bytes() const { return mBytes; }

private:
    int64_t mBytes = 0;
};

// Bytes the pictures alive now hold, and the budget (settable so that tests can meet
// it with small pictures; the previous budget is returned).
int64_t PictureBytesHeld();
int64_t SetPictureBudget(int64_t bytes);

// width * height zeroed pixel words plus the guard word; null when the size is
// not allowed.
std::unique_ptr<uint32_t[]> AllocatePixels(int width, int height);

class Image
{
public:
    Image() = default;
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual int GetWidth() { return mWidth; }
    virtual int GetHeight() { return mHeight; }
    virtual uint32_t* GetBits() { return mBits.get(); }

    // Takes the pixels (sized as AllocatePixels makes them) and frees any it held;
    // with their part of the picture budget when they were decoded from a file.
    void AdoptPixels(int width, int height, std::unique_ptr<uint32_t[]> bits, PictureShare share = PictureShare());
    // Hands the pixels over and leaves the picture empty (0 by 0); its budget part
    // goes with them into *share, or back to the budget without one.
    std::unique_ptr<uint32_t[]> ReleasePixels(PictureShare* share = nullptr);

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::unique_ptr<uint32_t[]> mBits;
    // The decoded file's part of the picture budget, held as long as the picture is:
    // a display picture built from a decoded one takes it over.
    PictureShare mPictureShare;
};

// A source of bytes for the loaders: a file opened through the pak layer or a
// block of memory. Reads return the number of bytes delivered.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual bool Seek(int64_t position) = 0; // absolute, from the start
    virtual int64_t Tell() = 0;
    virtual int64_t Size() = 0;
    // Reads exactly count bytes or reports false.
    bool ReadFully(void* buffer, size_t count) { return Read(buffer, count) == count; }
};

class MemorySource : public ByteSource
{
public:
    MemorySource(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
    size_t Read(void* buffer, size_t count) override;
    bool Seek(int64_t position) override;
    int64_t Tell() override { return static_cast<int64_t>(m_pos); }
    int64_t Size() override { return static_cast<int64_t>(m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Opens a file for reading through the pak layer (the file system when no pak
// holds it); null when it cannot be opened.
std::unique_ptr<ByteSource> OpenImageFile(const std::string& path);
bool FileExists(const std::string& path);

// Decoders on an open source. On success the target takes the new pixels (freeing
// any it held); on failure it is left as it was and the reason is in *error.
bool DecodeTGA(ByteSource& source, Image& target, std::string* error = nullptr);
bool DecodePNG(ByteSource& source, Image& target, std::string* error = nullptr);
bool DecodeJPEG(ByteSource& source, Image& target, std::string* error = nullptr);
bool DecodeGIF(ByteSource& source, Image& target, std::string* error = nullptr);
bool DecodeJ2K(ByteSource& source, Image& target, std::string* error = nullptr);

// The end of a decode run inside a C library's error jump: the target takes the rows
// when it succeeded; otherwise they are freed and *error gets the library's message,
// or the fallback when the library gave none.
bool FinishDecode(bool ok, uint32_t* pixels, int width, int height, PictureShare share, Image& target,
                  const char* message, const char* fallback, std::string* error);

// The same by file name; a failure is logged with the file's name.
bool GetTGAImage(const std::string& path, Image& target);
bool GetPNGImage(const std::string& path, Image& target);
bool GetJPEGImage(const std::string& path, Image& target);
bool GetGIFImage(const std::string& path, Image& target);
bool GetJ2KImage(const std::string& path, Image& target);

// Loads by extension, or tries ".tga", ".jpg", ".png", ".gif", ".j2k", ".jp2"
// when the name has none; with lookForAlpha a separate "_name" or "name_" file
// supplies the alpha channel. Null when nothing could be read.
std::unique_ptr<Image> GetImage(const std::string& path, bool lookForAlpha = true);
// The same into a target (".png" first); false for a null target or no pixels.
bool GetImageAlt(Image* target, const std::string& path, bool lookForAlpha = true);
bool ImageFileExists(const std::string& path, bool checkAlphaNames = true);

// The JPEG 2000 codec is a shared library beside the program ("libj2k-codec.so"),
// opened at run time; the first JPEG 2000 load opens it when nobody did before.
bool InitJ2KCodec();
void CloseJ2KCodec();
bool IsJ2KCodecLoaded();
// Where InitJ2KCodec looks (an absolute path; empty for the program's folder).
void SetJ2KCodecPath(const std::string& absolutePath);
std::string J2KCodecPath();

// Each destination pixel's alpha byte = the source pixel's blue byte.
void CopyAlphaChannel(uint32_t* destination, const uint32_t* source, size_t count);

} // namespace ImageLib
} // namespace Brio
