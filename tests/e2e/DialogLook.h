#pragma once
// What a finished dialog looks like in a shot: the front end's cream panel, its header
// line drawn in the header brown, and none of the grey of a dialog or label left to its
// defaults (the dialog's plain box, a label's grey field).
#include "PlayPicture.h"

#include <gtest/gtest.h>

#include <string>

namespace Brio {

constexpr uint32_t kDialogCream = 0xF1DBB5;  // the panel's middle
constexpr uint32_t kHeaderBrown = 0x89390F;  // the header's letters
constexpr uint32_t kPlainDialogGrey = 0x505050;
constexpr uint32_t kLabelFieldGrey = 0x808080;

struct Box
{
    int x, y, w, h;
};

inline int CountNear(const Picture& picture, const Box& box, uint32_t colour, int slack)
{
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            count += picture.Near(x, y, colour, slack);
    return count;
}

// Pixels of a field of the colour in the box (the pixel and its right and lower
// neighbours near it) that are not what stands behind the dialog there: a default grey
// fills an area, while the smoothed edge of the panel's rounded corners over a darkened
// room may blend to a grey pixel or two, and the room may hold a grey of its own.
inline int CountFieldOver(const Picture& picture, const Box& box, uint32_t colour, int slack, const Picture* behind)
{
    auto shows = [&](int x, int y) {
        return picture.Near(x, y, colour, slack) && !(behind && picture.Near(x, y, behind->At(x, y), 2));
    };
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            count += shows(x, y) && shows(x + 1, y) && shows(x, y + 1);
    return count;
}

// The dialog of `rect` in the shot: mostly cream, a header
// of at least a few letters in the band 16 to 48 below its top (`headerTop` moves it), and
// no field of a default grey anywhere in it. `behind` is the picture the dialog stands
// over, when known: its own pixels are not the dialog's.
inline void ExpectFinishedDialog(const Picture& picture, const std::string& what, const Box& rect, int headerTop = 16,
    const Picture* behind = nullptr)
{
    ASSERT_EQ(picture.width, 1024) << what;
    const Box header{rect.x + 20, rect.y + headerTop, rect.w - 40, 32};
    EXPECT_GE(CountNear(picture, header, kHeaderBrown, 10), 60) << what << ": its header is not drawn";
    // Most of it: its texts, buttons and the sparkles of its showing cover the rest.
    EXPECT_GE(CountNear(picture, rect, kDialogCream, 12), rect.w * rect.h / 2) << what << ": no cream panel";
    EXPECT_EQ(CountFieldOver(picture, rect, kPlainDialogGrey, 6, behind), 0) << what << ": the plain grey box";
    EXPECT_EQ(CountFieldOver(picture, rect, kLabelFieldGrey, 6, behind), 0) << what << ": a label's grey field";
}

// Where the tutorial's arrow picture stands in the shot, by three of its inner pixels
// (its shaft, its head's middle and its head's side) and the empty corner beside its
// shaft, which a square would fill; false when it is nowhere.
inline bool FindArrow(const Picture& frame, const Picture& arrow, int& atX, int& atY)
{
    const uint32_t shaft = arrow.At(24, 12), middle = arrow.At(24, 36), side = arrow.At(10, 26);
    for (int y = 0; y + 48 <= frame.height; ++y)
        for (int x = 0; x + 48 <= frame.width; ++x)
            if (frame.Near(x + 24, y + 12, shaft, 8) && frame.Near(x + 24, y + 36, middle, 8)
                && frame.Near(x + 10, y + 26, side, 8) && !frame.Near(x + 4, y + 12, shaft, 40)) {
                atX = x;
                atY = y;
                return true;
            }
    return false;
}

} // namespace Brio
