// The distortion mesh: batching of its triangles, the picture it draws, point editing
// and the refusals that keep it drawable.
#include "libCore/scenes/DistortionMesh.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Brio;

namespace {

// A destination that records each triangle batch and its translation, then draws it.
class BatchRecorder : public MemoryImage
{
public:
    void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles, const Rect& clipRect,
        const Color& color, int drawMode, float tx, float ty, bool blend) override
    {
        batches.push_back(numTriangles);
        translations.push_back({tx, ty});
        modes.push_back(drawMode);
        MemoryImage::BltTrianglesTex(texture, vertices, numTriangles, clipRect, color, drawMode, tx, ty, blend);
    }
    std::vector<int> batches;
    std::vector<std::pair<float, float>> translations;
    std::vector<int> modes;
};

void Fill(MemoryImage& image, int w, int h, uint32_t left, uint32_t right)
{
    std::vector<uint32_t> bits(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[static_cast<size_t>(y * w + x)] = x < w / 2 ? left : right;
    image.SetBits(bits.data(), w, h, true);
}

TEST(DistortionMesh, DrawsCellsInBatchesOfAHundredAsAStretchedPicture)
{
    MemoryImage picture;
    Fill(picture, 64, 64, 0xFFFF0000u, 0xFF0000FFu);
    BatchRecorder screen;
    Fill(screen, 340, 260, 0xFF000000u, 0xFF000000u);

    DistortionMesh mesh(16, 16);
    ASSERT_TRUE(mesh.SetImage(&picture));
    mesh.SetSize(320, 240);
    mesh.SetPoint(3, 3, 0, 0, 0); // a zero offset leaves the grid as it is
    float x = 0, y = 0;
    mesh.GetPoint(1, 1, x, y, 1);
    EXPECT_NEAR(x, 21.333f, 0.001f);
    EXPECT_FLOAT_EQ(y, 16.0f);

    Graphics g(&screen);
    g.Translate(2, 1);
    EXPECT_TRUE(mesh.Draw(&g, 5.7f, 3.2f));
    EXPECT_EQ(screen.batches, (std::vector<int>{100, 100, 100, 100, 50}));
    EXPECT_EQ(screen.translations.front(), std::make_pair(7.0f, 4.0f));
    // Channels within 2 of the picture: white vertices modulate by 255/256.
    auto near = [&](int px, int py, uint32_t want) {
        uint32_t got = screen.GetBits()[py * 340 + px];
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    EXPECT_TRUE(near(7 + 10, 4 + 120, 0xFFFF0000u));
    EXPECT_TRUE(near(7 + 150, 4 + 230, 0xFFFF0000u));
    EXPECT_TRUE(near(7 + 170, 4 + 10, 0xFF0000FFu));
    EXPECT_TRUE(near(7 + 310, 4 + 120, 0xFF0000FFu));
    EXPECT_TRUE(near(7 + 325, 4 + 120, 0xFF000000u)); // nothing beyond the mesh
    EXPECT_TRUE(near(7 + 10, 4 + 245, 0xFF000000u));

    mesh.SetColor(0xFF808080u); // a grey tint halves every channel
    mesh.Draw(&g, 5.7f, 3.2f);
    EXPECT_TRUE(near(7 + 10, 4 + 120, 0xFF800000u));
    EXPECT_TRUE(near(7 + 310, 4 + 120, 0xFF000080u));
}

TEST(DistortionMesh, PointsMoveByModeAndStayInsideTheMesh)
{
    DistortionMesh mesh(5, 3);
    mesh.SetSize(100, 50); // cells 25 x 25, centre (50, 25)
    struct Case
    {
        int mode;
        float x, y;
        float atX, atY; // where point (2, 1) ends up
    } cases[] = {{0, 3, -4, 53, 21}, {1, 7, 8, 7, 8}, {2, 1, 2, 51, 27}, {5, 9, 9, 9, 9}};
    for (const Case& c : cases)
    {
        mesh.SetPoint(2, 1, c.x, c.y, c.mode);
        float x = 0, y = 0;
        mesh.GetPoint(2, 1, x, y, 1);
        EXPECT_FLOAT_EQ(x, c.atX);
        EXPECT_FLOAT_EQ(y, c.atY);
        if (c.mode <= 2)
        {
            mesh.GetPoint(2, 1, x, y, c.mode);
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        }
    }
    mesh.SetPoint(5, 0, 1, 1, 1);
    mesh.SetPoint(0, 3, 1, 1, 1);
    mesh.SetPoint(-1, 0, 1, 1, 1);
    mesh.SetPointColor(0, 3, 0x12345678u);
    EXPECT_EQ(mesh.GetPointColor(0, 3), 0u);
    EXPECT_EQ(mesh.GetPointColor(4, 2), 0xFFFFFFFFu);

    mesh.SetColor(0x80FFFFFFu); // also undoes every distortion
    float x = 0, y = 0;
    mesh.GetPoint(2, 1, x, y, 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(mesh.GetPointColor(2, 1), 0x80FFFFFFu);
}

TEST(DistortionMesh, RefusesWhatCannotBeDrawn)
{
    DistortionMesh tiny(1, 0);
    EXPECT_EQ(tiny.GetColumns(), 2);
    EXPECT_EQ(tiny.GetRows(), 2);
    tiny.SetSize(10, 10);
    BatchRecorder screen;
    Fill(screen, 16, 16, 0xFF000000u, 0xFF000000u);
    Graphics g(&screen);
    EXPECT_FALSE(tiny.SetImage(nullptr));
    EXPECT_FALSE(tiny.Draw(&g, 0, 0));
    EXPECT_TRUE(screen.batches.empty());

    MemoryImage picture;
    Fill(picture, 8, 8, 0xFFFFFFFFu, 0xFFFFFFFFu);
    ASSERT_TRUE(tiny.SetImage(&picture, Rect(4, 4, 100, 100)));
    float sx, sy, sw, sh;
    tiny.GetSourceRect(sx, sy, sw, sh);
    EXPECT_EQ(sw, 4.0f); // limited to the image
    EXPECT_FALSE(tiny.SetImage(nullptr));
    tiny.SetDrawMode(1);
    EXPECT_TRUE(tiny.Draw(&g, 0, 0)); // the refused null kept the picture
    EXPECT_EQ(screen.batches, (std::vector<int>{2}));
    EXPECT_EQ(screen.modes, (std::vector<int>{1}));
}

} // namespace
