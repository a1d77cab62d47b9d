// The parameter dialogs' pane geometry: thumbnail scale, red frame and drag clamping.
#include <gtest/gtest.h>

#include "effects/FrameGeometry.h"

namespace {

// The expected scale is the smaller of the two ratios. For a 640 x 480 picture in a 332 x 308
// pane, 332/640 is 0.51875 and 308/480 is about 0.64, so the width limits; a zero side gives 0.
TEST(FrameGeometry, ThumbnailScaleTakesTheSmallerRatioInSinglePrecision) {
    struct Case {
        int tw, th, w, h;
        float scale;
    };
    const Case cases[] = {
        {332, 308, 640, 480, 332.0f / 640.0f},  // width limits
        {332, 308, 300, 600, 308.0f / 600.0f},  // height limits
        {200, 100, 400, 200, 0.5f},             // equal ratios
        {200, 100, 1, 1, 100.0f},               // tiny image, enlarged
        {200, 100, 0, 5, 0.0f},                 // empty image
        {200, 100, 5, 0, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(frame::ThumbnailScale(c.tw, c.th, c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// Rows count bottom-up and the scaled coordinates truncate. With scale 0.51875 and a picture
// height of 480, py 11 and ph 40 give a top of 429 × 0.51875 ≈ 222.5, truncated to 222. The left,
// 37 × 0.51875 ≈ 19.2, becomes 19 plus one, so 20.
TEST(FrameGeometry, RedFrameTruncatesAndClipsToThePicture) {
    struct Case {
        const char* name;
        int px, py, pw, ph, w, h;
        float s;
        CRect frame;
    };
    const Case cases[] = {
        {"bottom-left start", 0, 0, 100, 80, 400, 300, 0.5f, CRect(1, 110, 49, 149)},
        {"moved up and right", 120, 100, 100, 80, 400, 300, 0.5f, CRect(61, 60, 109, 99)},
        {"fractional scale", 37, 11, 50, 40, 640, 480, 0.51875f, CRect(20, 222, 44, 242)},
        {"region larger than image", 0, 0, 160, 120, 120, 90, 1.0f, CRect(1, 0, 120, 89)},
        {"empty image", 0, 0, 100, 80, 0, 0, 0.0f, CRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame::RedFrame(c.px, c.py, c.pw, c.ph, c.w, c.h, c.s), c.frame) << c.name;
}

TEST(FrameGeometry, RegionIsClippedToTheImage) {
    EXPECT_EQ(frame::Region(10, 20, 100, 80, 400, 300), CRect(10, 20, 110, 100));
    EXPECT_EQ(frame::Region(0, 0, 160, 120, 120, 90), CRect(0, 0, 120, 90));
}

// The thumbnail's right and bottom edges are exclusive: (209, 169) starts a drag, while (210, 100)
// and (100, 170) do not.
TEST(FrameGeometry, DragStartsOnlyInsideTheThumbnail) {
    const CRect thumb(10, 20, 210, 170);
    EXPECT_TRUE(frame::StartsDrag(thumb, {10, 20}));
    EXPECT_TRUE(frame::StartsDrag(thumb, {209, 169}));
    EXPECT_FALSE(frame::StartsDrag(thumb, {210, 100}));
    EXPECT_FALSE(frame::StartsDrag(thumb, {100, 170}));
    EXPECT_FALSE(frame::StartsDrag(thumb, {9, 100}));
}

// The mouse maps to the picture through (mouse − topLeft)/scale, and y is then flipped. At 0.7,
// (13, 120) gives x = 3/0.7, truncated to 4, and y = 300 − 142 = 158. The results are clamped to
// at most w − 100 and h − 80, and never below 0.
TEST(FrameGeometry, DragOriginMarksTheBottomLeftCornerAndStaysInside) {
    struct Case {
        const char* name;
        CPoint mouse;
        int w, h;
        float s;
        CPoint origin;
    };
    const CPoint topLeft{10, 20};
    const Case cases[] = {
        {"inside", {40, 70}, 400, 300, 0.5f, {60, 200}},
        {"right of the thumbnail", {260, 100}, 400, 300, 0.5f, {300, 140}},
        {"above the thumbnail", {40, 10}, 400, 300, 0.5f, {60, 220}},
        {"left of the thumbnail", {0, 70}, 400, 300, 0.5f, {0, 200}},
        {"below the picture", {40, 220}, 400, 300, 0.5f, {60, 0}},
        {"image smaller than the region", {60, 60}, 50, 40, 2.0f, {0, 0}},
        {"fractional scale truncates", {13, 120}, 400, 300, 0.7f, {4, 158}},
        {"scale 0", {40, 70}, 0, 0, 0.0f, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame::DragOrigin(c.mouse, topLeft, c.s, c.w, c.h, 100, 80), c.origin) << c.name;
}

}  // namespace
