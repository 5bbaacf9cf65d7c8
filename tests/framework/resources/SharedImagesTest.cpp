// Images shared by path: one decode per normalised path and variant, pictures the
// program draws itself, files that cannot be read, removal, and the path keys.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/SharedImageMap.h"
#include "framework/graphics/display/DDImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

TEST(SharedImages, OnePicturePerNormalisedPathAndVariant)
{
    BrioAppBase app;
    bool created = false;
    std::shared_ptr<Image> first = app.GetSharedImage("Fixtures\\Picture.PNG", "", &created);
    ASSERT_TRUE(first);
    EXPECT_TRUE(created);
    EXPECT_EQ(first->GetWidth(), 4);
    EXPECT_NE(dynamic_cast<DDImage*>(first.get()), nullptr);
    created = false;
    EXPECT_EQ(app.GetSharedImage("fixtures//picture.png/", "", &created), first);
    EXPECT_FALSE(created);
    std::shared_ptr<Image> variant = app.GetSharedImage("fixtures/picture.png", "other", &created);
    EXPECT_TRUE(created);
    EXPECT_NE(variant, first);

    // "!" names a picture the program draws: made empty once, then shared.
    std::shared_ptr<Image> canvas = app.GetSharedImage("!Canvas", "", &created);
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(created);
    EXPECT_EQ(canvas->GetWidth(), 0);
    EXPECT_EQ(app.GetSharedImage("!canvas"), canvas);

    // A file that cannot be read is remembered as nothing, and not tried again.
    EXPECT_FALSE(app.GetSharedImage("fixtures/absent.png", "", &created));
    EXPECT_TRUE(created);
    created = false;
    EXPECT_FALSE(app.GetSharedImage("fixtures/absent.png", "", &created));
    EXPECT_FALSE(created);
    EXPECT_FALSE(app.GetSharedImage(""));

    // Removing a path forgets every variant; callers keep what they hold.
    app.RemoveSharedImages({"FIXTURES\\picture.png"});
    SharedImageRef found;
    EXPECT_FALSE(app.SharedImages().Find("fixtures/picture.png", "", &found));
    EXPECT_FALSE(app.SharedImages().Find("fixtures/picture.png", "other", &found));
    EXPECT_EQ(first->GetWidth(), 4);
    EXPECT_NE(app.GetSharedImage("fixtures/picture.png"), first);

    EXPECT_EQ(app.GetFont("FONT_DEFAULT"), nullptr); // no resource manager yet
}

TEST(SharedImages, CopiesKeepTheCelGrid)
{
    BrioAppBase app;
    std::unique_ptr<DDImage> image = app.GetImage("fixtures/picture.png");
    ASSERT_TRUE(image);
    image->mNumCols = 2;
    std::unique_ptr<DDImage> copy = app.CopyImageRect(image.get(), Rect(1, 1, 3, 1));
    ASSERT_EQ(copy->GetWidth(), 3);
    ASSERT_EQ(copy->GetHeight(), 1);
    // Drawn onto a clear canvas, so each channel may round by one step.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
                return false;
        return true;
    };
    EXPECT_TRUE(near(copy->GetBits()[0], image->GetBits()[5]));
    EXPECT_EQ(copy->mNumCols, 2);
    EXPECT_TRUE(near(app.CopyImage(image.get())->GetBits()[7], image->GetBits()[7]));
}

TEST(SharedImages, PathKeys)
{
    EXPECT_EQ(NormalizeImagePath("Images\\Foo.PNG"), "images/foo.png");
    EXPECT_EQ(NormalizeImagePath("images///foo.png/"), "images//foo.png");
    EXPECT_EQ(NormalizeImagePath("\\Data\\x", true), "data/x");
    EXPECT_EQ(NormalizeImagePath(""), "");

    struct Case
    {
        const wchar_t* in;
        bool lower, trailing, leading;
        const wchar_t* out;
    } cases[] = {
        {L"Data/Resources//Config.xml", false, false, false, L"Data\\Resources\\Config.xml"},
        {L"/Data\\Saves\\", true, true, true, L"data\\saves"},
        {L"a///b", false, false, false, L"a\\\\b"},
        {L"", true, true, true, L""},
    };
    for (const Case& c : cases) {
        std::wstring path = c.in;
        EXPECT_TRUE(NormalizePathW(path, c.lower, c.trailing, c.leading));
        EXPECT_EQ(path, c.out) << c.in;
    }
}

} // namespace
} // namespace Brio
