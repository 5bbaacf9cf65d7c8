#include "framework/graphics/ImageLib.h"

#include <gtest/gtest.h>
#include <gif_lib.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "framework/app/PakInterface.h"
#include "platform/system/DebugOutput.h"
#include "tests/framework/app/PakTestSupport.h"
#include "tools/pakwriter/PakWriter.h"

namespace Brio {
namespace {

using ImageLib::Image;
namespace fs = std::filesystem;

// The pixel formulas the pictures in pictures/ were made from (make_pictures.py).
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

uint32_t Picture(int x, int y, bool alpha = true)
{
    static const uint32_t alphas[8] = {255, 0, 128, 255, 64, 255, 200, 255};
    return Argb(alpha ? alphas[x] : 255, 30 * x + 10, 60 * y + 5, (x * 37 + y * 71) % 256);
}
uint32_t BinaryAlpha(int x, int y) { return x == 1 ? 0 : Picture(x, y, false); }
uint32_t Tall(int x, int y) { return x == 1 ? 0 : Argb(255, 30 * x + 10, 25 * y + 5, (x * 37 + y * 71) % 256); }
uint32_t Grey(int x, int y)
{
    uint32_t v = 30 * x + 7 * y + 3;
    return Argb(255, v, v, v);
}
const uint32_t kQuadrants[4] = {0xFFC81E28, 0xFF14B43C, 0xFF2832DC, 0xFFFAFAFA};
uint32_t Quadrant(int x, int y) { return kQuadrants[(y / 8) * 2 + x / 8]; }
uint32_t GreyQuadrant(int x, int y)
{
    uint32_t g = (Quadrant(x, y) >> 8) & 0xFF;
    return Argb(255, g, g, g);
}

std::string Fixture(const std::string& name) { return "pictures/" + name; }

struct FormatCase
{
    const char* file;
    int width, height;
    std::function<uint32_t(int, int)> pixel;
    int tolerance;          // per channel, for the lossy formats
    bool colourOfClearKept; // fully transparent pixels keep their colour
};

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST(ImageLoader, EachFormatDecodesTheKnownPicture)
{
    const FormatCase cases[] = {
        {"picture.png", 8, 4, [](int x, int y) { return Picture(x, y); }, 0, true},
        {"picture16.png", 8, 4, [](int x, int y) { return Picture(x, y); }, 0, true},
        {"interlaced.png", 8, 4, [](int x, int y) { return Picture(x, y); }, 0, true},
        {"grey.png", 8, 4, Grey, 0, true},
        {"palette.png", 8, 4, BinaryAlpha, 0, false},
        {"picture.gif", 8, 4, BinaryAlpha, 0, true},
        {"interlaced.gif", 8, 10, Tall, 0, true}, // rows stored 0, 8, 4, 2, 6, 1, 3, 5, 7, 9
        {"picture.jpg", 16, 16, Quadrant, 3, true},
        {"grey.jpg", 16, 16, GreyQuadrant, 3, true},
        {"picture.j2k", 8, 4, [](int x, int y) { return Picture(x, y, false); }, 0, true},
        {"picture.jp2", 8, 4, [](int x, int y) { return Picture(x, y, false); }, 0, true}, // alpha made opaque
    };
    for (const FormatCase& c : cases) {
        std::unique_ptr<Image> image = ImageLib::GetImage(Fixture(c.file), false);
        ASSERT_NE(image, nullptr) << c.file;
        ASSERT_EQ(image->mWidth, c.width) << c.file;
        ASSERT_EQ(image->mHeight, c.height) << c.file;
        EXPECT_EQ(image->mBits[c.width * c.height], ImageLib::kGuardWord) << c.file;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint32_t got = image->mBits[y * c.width + x], want = c.pixel(x, y);
                if (!c.colourOfClearKept && (want >> 24) == 0) {
                    EXPECT_EQ(got >> 24, 0u) << c.file << " at " << x << "," << y;
                    continue;
                }
                EXPECT_TRUE(Near(got, want, c.tolerance))
                    << c.file << " at " << x << "," << y << std::hex << ": 0x" << got << " for 0x" << want;
            }
    }
}

std::vector<uint8_t> TgaBytes(int width, int height, uint8_t bits, uint8_t descriptor, const std::vector<uint32_t>& px,
    uint8_t idLength = 0)
{
    std::vector<uint8_t> b = {idLength, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(width),
        static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), bits,
        descriptor};
    for (int i = 0; i < idLength; ++i)
        b.push_back('i');
    for (uint32_t p : px)
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<uint8_t>(p >> (8 * k)));
    return b;
}

bool DecodeBytes(bool (*decode)(ImageLib::ByteSource&, Image&, std::string*), const std::vector<uint8_t>& bytes,
    Image& target, std::string* error = nullptr)
{
    ImageLib::MemorySource source(bytes.data(), bytes.size());
    return decode(source, target, error);
}

TEST(ImageLoader, TgaTopLeftThirtyTwoBitOnly)
{
    std::vector<uint32_t> pixels = {0x80102030, 0xFF405060, 0x00000000, 0xFFFFFFFF, 0x01020304, 0x7F7F7F7F};
    Image image;
    ASSERT_TRUE(DecodeBytes(ImageLib::DecodeTGA, TgaBytes(3, 2, 32, 0x28, pixels, 5), image));
    EXPECT_EQ(std::vector<uint32_t>(image.mBits.get(), image.mBits.get() + 6), pixels);
    EXPECT_EQ(image.mBits[6], ImageLib::kGuardWord);

    std::string error;
    Image untouched;
    EXPECT_FALSE(DecodeBytes(ImageLib::DecodeTGA, TgaBytes(3, 2, 24, 0x28, pixels), untouched, &error));
    EXPECT_FALSE(DecodeBytes(ImageLib::DecodeTGA, TgaBytes(3, 2, 32, 0x08, pixels), untouched, &error));
    std::vector<uint8_t> shortPixels = TgaBytes(3, 2, 32, 0x28, pixels);
    shortPixels.resize(shortPixels.size() - 1);
    EXPECT_FALSE(DecodeBytes(ImageLib::DecodeTGA, shortPixels, untouched, &error));
    EXPECT_NE(error.find("bytes left in the file"), std::string::npos) << error;
    std::vector<uint8_t> shortHeader(10, 0);
    EXPECT_FALSE(DecodeBytes(ImageLib::DecodeTGA, shortHeader, untouched, &error));
    EXPECT_FALSE(DecodeBytes(ImageLib::DecodeTGA, TgaBytes(0, 2, 32, 0x28, {}), untouched, &error));
    // 65535 by 65535 is refused before any pixel memory is taken.
    EXPECT_FALSE(DecodeBytes(ImageLib::DecodeTGA, TgaBytes(0xFFFF, 0xFFFF, 32, 0x28, {}), untouched, &error));
    EXPECT_EQ(untouched.mBits, nullptr);

    // A successful decode replaces (and frees) the pixels the target held.
    ASSERT_TRUE(DecodeBytes(ImageLib::DecodeTGA, TgaBytes(1, 1, 32, 0x28, {0xFF000001}), image));
    EXPECT_EQ(image.mWidth, 1);
    EXPECT_EQ(image.mBits[0], 0xFF000001u);
}

class TempFolder
{
public:
    TempFolder()
    {
        const char* root = std::getenv("BRIO_TEST_ROOT");
        m_path = fs::path(root ? root : fs::temp_directory_path().string()) / "pictures";
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(m_path / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        return (m_path / name).string();
    }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

std::string ReadAllText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Collects the debug output of a scope.
class CapturedLog
{
public:
    CapturedLog() { m_previous = platform::SetDebugSink([this](const std::string& line) { text += line; }); }
    ~CapturedLog() { platform::SetDebugSink(m_previous); }
    std::string text;

private:
    platform::DebugSink m_previous;
};

std::string FormatOf(const std::string& file)
{
    std::string extension = fs::path(file).extension().string();
    if (extension == ".png")
        return "PNG";
    if (extension == ".gif")
        return "GIF";
    if (extension == ".jpg")
        return "JPEG";
    return "JPEG 2000";
}

TEST(ImageLoader, BrokenFilesFailWithTheirNameLogged)
{
    TempFolder folder;
    const char* files[] = {"picture.png", "interlaced.png", "picture.gif", "picture.jpg", "picture.j2k",
        "picture.jp2"};
    for (const char* file : files) {
        std::vector<uint8_t> bytes = ReadAll(Fixture(file));
        ASSERT_FALSE(bytes.empty()) << file;
        std::vector<std::vector<uint8_t>> broken = {
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)),
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
        };
        std::vector<uint8_t> garbage = bytes;
        for (size_t i = 16; i < garbage.size(); i += 3)
            garbage[i] ^= 0x5A;
        broken.push_back(garbage);
        for (size_t k = 0; k < broken.size(); ++k) {
            std::string name = "broken" + std::to_string(k) + fs::path(file).extension().string();
            std::string path = folder.Write(name, broken[k]);
            CapturedLog log;
            std::unique_ptr<Image> image = ImageLib::GetImage(path, false);
            // Half a GIF keeps the rows decoded so far (checked on its own below).
            bool keepsRows = k == 0 && fs::path(file).extension() == ".gif";
            if ((k < 2 && !keepsRows) || image == nullptr) {
                EXPECT_EQ(image, nullptr) << file << " variant " << k;
                EXPECT_NE(log.text.find(path), std::string::npos) << file << " variant " << k << ": " << log.text;
                // The decoder's own text says which kind of file it could not read.
                EXPECT_NE(log.text.find(FormatOf(file) + ":"), std::string::npos)
                    << file << " variant " << k << ": " << log.text;
            }
        }
    }

    // A GIF whose picture has width 0 fails.
    std::vector<uint8_t> gif = ReadAll(Fixture("picture.gif"));
    size_t desc = 13 + 3 * 32; // header, screen descriptor, 32-entry global table
    while (desc < gif.size() && gif[desc] != 0x2C)
        desc += gif[desc] == 0x21 ? 2 + 1 + gif[desc + 2] + 1 : 1;
    ASSERT_LT(desc + 9, gif.size());
    gif[desc + 5] = gif[desc + 6] = 0;
    std::string zeroWidth = folder.Write("zero.gif", gif);
    EXPECT_EQ(ImageLib::GetImage(zeroWidth, false), nullptr);

    // A file that is not there fails without a word: names are tried in turn.
    CapturedLog quiet;
    EXPECT_EQ(ImageLib::GetImage(folder.Path("missing"), false), nullptr);
    EXPECT_TRUE(quiet.text.empty());
}

uint32_t Crc(const std::string& bytes)
{
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG of one IDAT chunk holding the given filtered rows, packed as tightly as zlib can.
std::vector<uint8_t> PngBytes(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType,
    const std::vector<uint8_t>& rows)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&out](const char* type, const std::string& data) {
        PutBe32(out, static_cast<uint32_t>(data.size()));
        std::string typed = type + data;
        out.insert(out.end(), typed.begin(), typed.end());
        PutBe32(out, Crc(typed));
    };
    std::vector<uint8_t> header;
    PutBe32(header, width);
    PutBe32(header, height);
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
    chunk("IHDR", std::string(header.begin(), header.end()));
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", "");
    return out;
}

// A GIF whose picture claims the given size, followed by dataBlocks full sub-blocks.
std::vector<uint8_t> HugeGif(uint16_t width, uint16_t height, int dataBlocks = 0)
{
    std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, ',',
        0, 0, 0, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(height),
        static_cast<uint8_t>(height >> 8), 0, 2, 2, 0x4C, 0x01};
    for (int i = 0; i < dataBlocks; ++i) {
        b.push_back(255);
        for (int k = 0; k < 255; ++k)
            b.push_back(static_cast<uint8_t>(k * 37 + i));
    }
    b.push_back(0);
    b.push_back(';');
    return b;
}

// A GIF of 256 colours made by giflib's own writer, rows written in the file's storage
// order; by default its pixels pack poorly, so that its data spans many sub-blocks.
std::vector<uint8_t> GifOf(int width, int height, bool interlaced, const std::vector<int>& order,
    const std::function<GifPixelType(int, int)>& pixel = [](int x, int y) {
        return static_cast<GifPixelType>((x * 7919 + y * 104729 + x * y * 31) % 251 + 1);
    })
{
    std::vector<uint8_t> out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* data, int count) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(g->UserData);
        bytes->insert(bytes->end(), data, data + count);
        return count;
    }, &code);
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i), static_cast<GifByteType>(i * 7)};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int y : order) {
        for (int x = 0; x < width; ++x)
            line[static_cast<size_t>(x)] = pixel(x, y);
        EGifPutLine(gif, line.data(), width);
    }
    EGifCloseFile(gif, &code);
    GifFreeMapObject(map);
    return out;
}

TEST(ImageLoader, SizesTheDataCannotHoldAreRefusedBeforeAllocating)
{
    std::vector<uint8_t> jpeg = ReadAll(Fixture("picture.jpg"));
    size_t frame = 0;
    while (frame + 9 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0))
        ++frame;
    ASSERT_LT(frame + 9, jpeg.size());
    jpeg[frame + 5] = 2000 >> 8, jpeg[frame + 6] = 2000 & 0xFF;   // height
    jpeg[frame + 7] = 30000 >> 8, jpeg[frame + 8] = 30000 & 0xFF; // width

    struct Case
    {
        const char* what;
        bool (*decode)(ImageLib::ByteSource&, Image&, std::string*);
        std::vector<uint8_t> bytes;
    };
    // Each header asks for 60 to 240 MB of pixels, with at most 2 KB behind it.
    const Case cases[] = {
        {"tga", ImageLib::DecodeTGA, TgaBytes(4108, 14590, 32, 0x28, {0x01020304})},
        {"png", ImageLib::DecodePNG, PngBytes(30000, 2000, 1, 0, std::vector<uint8_t>(64, 0))},
        {"jpeg", ImageLib::DecodeJPEG, jpeg},
        {"gif", ImageLib::DecodeGIF, HugeGif(30000, 2000)},
        {"gif with 2 KB of data", ImageLib::DecodeGIF, HugeGif(30000, 2000, 8)},
    };
    for (const Case& c : cases) {
        Image untouched;
        std::string error;
        EXPECT_FALSE(DecodeBytes(c.decode, c.bytes, untouched, &error)) << c.what;
        EXPECT_NE(error.find("bytes left in the file"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(untouched.mBits, nullptr) << c.what;
    }

    // The bounds are the packers' best case, so pictures packed as tightly as they can be
    // still load: a 4096 by 1024 PNG of zeros (about 1:1000) and a GIF of one colour.
    std::vector<uint8_t> zeros(static_cast<size_t>(4096 * 4 + 1) * 1024, 0);
    Image blank;
    std::string error;
    ASSERT_TRUE(DecodeBytes(ImageLib::DecodePNG, PngBytes(4096, 1024, 8, 6, zeros), blank, &error)) << error;
    EXPECT_EQ(blank.mWidth, 4096);
    EXPECT_EQ(blank.mBits[4096 * 1024 - 1], 0u);
    std::vector<int> rows(1024);
    for (int y = 0; y < 1024; ++y)
        rows[static_cast<size_t>(y)] = y;
    Image plain;
    ASSERT_TRUE(DecodeBytes(ImageLib::DecodeGIF, GifOf(4096, 1024, false, rows, [](int, int) { return 7; }), plain,
        &error)) << error;
    EXPECT_EQ(plain.mBits[4096 * 1024 - 1], 0xFF07F831u); // entry 7 of the table: 7, 248, 49
}

// Cut at two thirds, a GIF keeps the rows it decoded before the cut, which must be the
// first rows in its storage order; the rest are transparent black.
void ExpectKeptRowsArePrefix(bool interlaced, const std::vector<int>& order)
{
    const int width = 40, height = static_cast<int>(order.size());
    std::vector<uint8_t> bytes = GifOf(width, height, interlaced, order);
    Image whole;
    ASSERT_TRUE(DecodeBytes(ImageLib::DecodeGIF, bytes, whole));
    std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 2 / 3));
    Image part;
    std::string error;
    ASSERT_TRUE(DecodeBytes(ImageLib::DecodeGIF, shortened, part, &error)) << error;
    ASSERT_EQ(part.mWidth, width);
    ASSERT_EQ(part.mHeight, height);
    EXPECT_EQ(part.mBits[width * height], ImageLib::kGuardWord);

    auto rowIs = [&](int y, const uint32_t* want) {
        for (int x = 0; x < width; ++x)
            if (part.mBits[y * width + x] != (want ? want[y * width + x] : 0u))
                return false;
        return true;
    };
    size_t kept = 0;
    while (kept < order.size() && rowIs(order[kept], whole.mBits.get()))
        ++kept;
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, order.size());
    for (size_t i = kept; i < order.size(); ++i)
        EXPECT_TRUE(rowIs(order[i], nullptr)) << "row " << order[i];
}

TEST(ImageLoader, TruncatedGifKeepsTheRowsDecodedSoFar)
{
    std::vector<int> plain(20);
    for (int y = 0; y < 20; ++y)
        plain[static_cast<size_t>(y)] = y;
    ExpectKeptRowsArePrefix(false, plain);
    ExpectKeptRowsArePrefix(true, {0, 8, 16, 4, 12, 2, 6, 10, 14, 18, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19});
}

TEST(ImageLoader, NamesExtensionsAndAlphaFiles)
{
    std::unique_ptr<Image> jpegFirst = ImageLib::GetImage(Fixture("picture"), false);
    ASSERT_NE(jpegFirst, nullptr);
    EXPECT_EQ(jpegFirst->mWidth, 16); // ".tga" is missing, ".jpg" comes before ".png"
    Image alt;
    ASSERT_TRUE(ImageLib::GetImageAlt(&alt, Fixture("picture"), false));
    EXPECT_EQ(alt.mWidth, 8); // ".png" first
    EXPECT_FALSE(ImageLib::GetImageAlt(nullptr, Fixture("picture")));

    std::unique_ptr<Image> upper = ImageLib::GetImage(Fixture("picture.PNG"), false);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->mWidth, 8);
    EXPECT_EQ(ImageLib::GetImage(Fixture("picture.bmp")), nullptr);
    EXPECT_TRUE(ImageLib::ImageFileExists(Fixture("picture.bmp")));
    EXPECT_FALSE(ImageLib::ImageFileExists(Fixture("nothing")));
    // Alpha names are tested exactly as formed, without extensions added.
    EXPECT_TRUE(ImageLib::ImageFileExists(Fixture("alpha/lonely.png"), true));
    EXPECT_FALSE(ImageLib::ImageFileExists(Fixture("alpha/lonely.png"), false));
    EXPECT_FALSE(ImageLib::ImageFileExists(Fixture("alpha/lonely"), true));

    std::unique_ptr<Image> sprite = ImageLib::GetImage(Fixture("alpha/sprite.png"));
    ASSERT_NE(sprite, nullptr);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(sprite->mBits[8 + x], (Picture(x, 1, false) & 0xFFFFFF) | uint32_t(x * 32) << 24) << x;

    std::unique_ptr<Image> odd = ImageLib::GetImage(Fixture("alpha/odd.png"));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->mBits[3], Picture(3, 0, false)); // alpha file of another size is dropped

    std::unique_ptr<Image> lonely = ImageLib::GetImage(Fixture("alpha/lonely"));
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(lonely->mBits[2 * 8 + 5], Argb(105, 5 * 32, 2 * 60, 105));
}

TEST(ImageLoader, AlphaChannelCopy)
{
    std::vector<uint32_t> dest(7, 0x11223344), src = {0x000000AA, 1, 2, 3, 4, 5, 0xFFFFFF06};
    ImageLib::CopyAlphaChannel(dest.data(), src.data(), dest.size());
    EXPECT_EQ(dest[0], 0xAA223344u);
    EXPECT_EQ(dest[6], 0x06223344u);
    ImageLib::CopyAlphaChannel(nullptr, src.data(), 3);
}

TEST(ImageLoader, MissingJpeg2000CodecFailsOnlyJpeg2000)
{
    std::string usual = ImageLib::J2KCodecPath();
    ImageLib::SetJ2KCodecPath("/nonexistent/libj2k-codec.so");
    {
        CapturedLog log;
        EXPECT_EQ(ImageLib::GetImage(Fixture("picture.j2k"), false), nullptr);
        EXPECT_EQ(ImageLib::GetImage(Fixture("picture.jp2"), false), nullptr);
        EXPECT_NE(log.text.find("/nonexistent/libj2k-codec.so"), std::string::npos) << log.text;
        EXPECT_NE(log.text.find("picture.j2k"), std::string::npos) << log.text;
        EXPECT_NE(ImageLib::GetImage(Fixture("picture.png"), false), nullptr);
    }
    ImageLib::SetJ2KCodecPath("");
    EXPECT_EQ(ImageLib::J2KCodecPath(), usual);
    EXPECT_TRUE(ImageLib::InitJ2KCodec());
    EXPECT_NE(ImageLib::GetImage(Fixture("picture.j2k"), false), nullptr);
}

// Decoded pictures share one budget: a picture past it is refused from its header,
// with its file named, and one that is destroyed gives its part back.
TEST(ImageLoader, PicturesPastTheBudgetAreRefusedAndReleasedOnesGiveTheirShareBack)
{
    const char* root = std::getenv("BRIO_TEST_ROOT");
    const std::string tga = std::string(root ? root : "/tmp") + "/budget.tga";
    std::ofstream(tga, std::ios::binary) << std::string(
        [] { auto b = TgaBytes(8, 4, 32, 0x28, std::vector<uint32_t>(32, 0xFF102030)); return std::string(b.begin(), b.end()); }());
    ASSERT_TRUE(ImageLib::InitJ2KCodec());
    const int64_t base = ImageLib::PictureBytesHeld();
    struct Restore
    {
        int64_t budget;
        ~Restore() { ImageLib::SetPictureBudget(budget); }
    } restore{ImageLib::SetPictureBudget(ImageLib::kPictureBudgetBytes)};
    const struct {
        std::string file;
        int width, height;
        const char* kind;
    } cases[] = {
        {Fixture("picture.png"), 8, 4, "PNG: "}, {Fixture("picture.jpg"), 16, 16, "JPEG: "},
        {Fixture("picture.gif"), 8, 4, "GIF: "}, {tga, 8, 4, "TGA: "}, {Fixture("picture.j2k"), 8, 4, "JPEG 2000: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const int64_t bytes = int64_t(c.width) * c.height * 4;
        ImageLib::SetPictureBudget(base + bytes + bytes / 2); // room for one
        std::unique_ptr<Image> first = ImageLib::GetImage(c.file, false);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(ImageLib::PictureBytesHeld(), base + bytes);
        {
            CapturedLog log;
            EXPECT_EQ(ImageLib::GetImage(c.file, false), nullptr);
            EXPECT_EQ(log.text, "Failed to load image \"" + c.file + "\": " + c.kind + "a picture of " + std::to_string(c.width) +
                    "x" + std::to_string(c.height) + " (1 KiB) is past the picture budget: " + std::to_string((base + bytes + 1023) / 1024) +
                    " KiB of " + std::to_string((base + bytes + bytes / 2 + 1023) / 1024) + " KiB are held\n");
        }
        first.reset();
        EXPECT_EQ(ImageLib::PictureBytesHeld(), base);
        std::unique_ptr<Image> second = ImageLib::GetImage(c.file, false);
        EXPECT_NE(second, nullptr);
        // The share goes with the pixels when a picture hands them on.
        Image taker;
        ImageLib::PictureShare share;
        std::unique_ptr<uint32_t[]> bits = second->ReleasePixels(&share);
        taker.AdoptPixels(c.width, c.height, std::move(bits), std::move(share));
        second.reset();
        EXPECT_EQ(ImageLib::PictureBytesHeld(), base + bytes);
    }
    EXPECT_EQ(ImageLib::PictureBytesHeld(), base);
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

TEST(ImageLoader, PicturesAndAlphaFilesComeFromPakArchives)
{
    std::string picture = ReadAllText(fs::absolute(Fixture("picture.png")).string());
    std::string mask = ReadAllText(fs::absolute(Fixture("alpha/_sprite.png")).string());
    ASSERT_FALSE(picture.empty());
    TempFolder folder;
    PakWriter writer;
    ASSERT_TRUE(writer.AddMember("images\\art.png", picture));
    ASSERT_TRUE(writer.AddMember("images\\_art.png", mask));
    ASSERT_TRUE(writer.WriteTo(folder.Path("test.pak")));

    testing_support::CurrentFolder inside(folder.Path(""));
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile("test.pak"));
    EXPECT_FALSE(fs::exists("images/art.png")); // only the archive holds it
    std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage("images\\art");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->mWidth, 8);
    EXPECT_EQ(image->mBits[3], (Picture(3, 0) & 0xFFFFFF) | uint32_t(3 * 32) << 24);
    EXPECT_TRUE(ImageLib::ImageFileExists("images/art"));
}

TEST(ImageLoader, NamesTheArchiveLacksAreStillFoundOnDiskInAnyCaseAndOrder)
{
    std::string png = ReadAllText(fs::absolute(Fixture("picture.png")).string());
    std::string jpeg = ReadAllText(fs::absolute(Fixture("picture.jpg")).string());
    std::string mask = ReadAllText(fs::absolute(Fixture("alpha/_sprite.png")).string());
    TempFolder folder;
    PakWriter writer;
    ASSERT_TRUE(writer.AddMember("images\\art.png", png));
    ASSERT_TRUE(writer.AddMember("images\\other.png", png));
    ASSERT_TRUE(writer.WriteTo(folder.Path("test.pak")));
    testing_support::WriteFile(folder.Path("Images/_ART.png"), mask);
    testing_support::WriteFile(folder.Path("Images/Other.JPG"), jpeg);

    testing_support::CurrentFolder inside(folder.Path(""));
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile("test.pak"));
    // The colour picture from the archive, its alpha file from the disk.
    std::unique_ptr<ImageLib::Image> art = ImageLib::GetImage("images/art");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->mBits[3], (Picture(3, 0) & 0xFFFFFF) | uint32_t(3 * 32) << 24);
    // ".jpg" comes before ".png" wherever each lies.
    std::unique_ptr<ImageLib::Image> other = ImageLib::GetImage("images\\other", false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->mWidth, 16);
    EXPECT_TRUE(ImageLib::ImageFileExists("IMAGES/other.jpg", false));
}

} // namespace
} // namespace Brio
