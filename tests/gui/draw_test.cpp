// The image's draw operations, drawn offscreen into a QImage and compared pixel by
// pixel with a plain reading of the sampling rules.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "image/ZOvUrize.h"
#include "support/RecordingHost.h"

namespace {

// A colour no draw produces from the test images (their bytes are all even).
const QRgb kUntouched = qRgb(1, 3, 5);

// Channels are kept in buffer order, blue first, so a buffer pixel and a canvas pixel compare with
// the defaulted equality, and gtest prints them as plain numbers.
struct Bgr {
    int b, g, r;
    friend bool operator==(const Bgr&, const Bgr&) = default;
};

// Every pixel different: bytes from row, column and channel, all even.
uint8_t* PatternBuffer(int32_t w, int32_t h, int salt) {
    // Rows are laid out with the image's own stride, and the value-initialising () leaves any
    // padding bytes at 0. The caller owns the new[] buffer.
    const int32_t stride = ZOvUrize::StrideOf(w);
    auto* p = new uint8_t[size_t(stride) * h]();
    // Each byte is 2 * (n % 128), so it is even and lies in 0..254 and can never equal
    // kUntouched's odd bytes. With salt 0, (0,0) blue is 0, (0,1) blue is 22 and (0,0) green is
    // 10.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p[size_t(y) * stride + x * 3 + c] = uint8_t(2 * ((y * 37 + x * 11 + c * 5 + salt) % 128));
    return p;
}

// Reads one pixel by buffer row as stored, not by displayed row, so callers flip rows themselves
// (3 - y for a 4-row picture).
Bgr At(const uint8_t* buffer, int32_t w, int32_t row, int32_t col) {
    const uint8_t* p = buffer + size_t(row) * ZOvUrize::StrideOf(w) + col * 3;
    return {p[0], p[1], p[2]};
}

// Converts an RGB32 canvas pixel into the same blue, green, red order as At.
Bgr Pixel(const QImage& canvas, int x, int y) {
    const QRgb c = canvas.pixel(x, y);
    return {qBlue(c), qGreen(c), qRed(c)};
}

// Sets the image fields directly as a 24-bit, 3-byte picture whose current buffer is the salt-0
// pattern. Tests that need base, over or mask buffers assign them afterwards.
struct Picture : ZOvUrize {
    Picture(int32_t w, int32_t h) {
        width = w;
        height = h;
        bytesPerPixel = 3;
        bitCount = 24;
        currentPixels = PatternBuffer(w, h, 0);
    }
};

// Every pixel starts as kUntouched, so any pixel a draw writes shows as changed.
QImage Canvas(int w, int h) {
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(kUntouched);
    return canvas;
}

// The painter is ended before the canvas is returned, so all drawing has reached the image when
// the caller inspects it.
template <class F>
QImage Paint(int w, int h, F draw) {
    QImage canvas = Canvas(w, h);
    QPainter dc(&canvas);
    draw(dc);
    dc.end();
    return canvas;
}

// The sampling rules read plainly: the reduced size and, for every destination pixel
// counted from the top, the buffer row and column it shows.
struct Reference {
    // dW and dH are the displayed size; pixels at or beyond them must stay untouched.
    int dW, dH;
    int32_t row(int y, int32_t height, float z) const {
        // Below zoom 1 a row is r / z. Otherwise it is r * height / dH in 64-bit. For 5x3 at 1.5
        // (dH 4), y 0 gives r 3 and buffer row 3 * 3 / 4 = 2, the top row.
        const int r = dH - 1 - y;  // rows are counted bottom-up
        return z < 1.0f ? int32_t(float(r) / z) : int32_t(int64_t(r) * height / dH);
    }
    int32_t col(int x, int32_t width, float z) const {
        return z < 1.0f ? int32_t(float(x) / z) : int32_t(int64_t(x) * width / dW);
    }
};

// The size is truncated, so 5 * 1.5 = 7.5 gives 7 and 5 * 0.5 = 2.5 gives 2.
Reference ReferenceOf(int32_t w, int32_t h, float z) { return {int(float(w) * z), int(float(h) * z)}; }

// True only when no pixel at all was written.
bool CanvasUntouched(const QImage& canvas) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != kUntouched) return false;
    return true;
}

}  // namespace

// At 0.5 the picture is 2 x 1. Column 1 maps to int(1 / 0.5) = 2, and the single row is buffer row
// 0, the bottom one.
TEST(Draw, HalfZoomOfFiveByThreeSamplesBottomLeftPixels) {
    Picture img(5, 3);
    const QImage canvas = Paint(8, 8, [&](QPainter& dc) { img.Draw(dc, 0.5f); });
    // 2 x 1 pixels: the one row is buffer row 0, columns 0 and 2.
    EXPECT_EQ(Pixel(canvas, 0, 0), At(img.currentPixels, 5, 0, 0));
    EXPECT_EQ(Pixel(canvas, 1, 0), At(img.currentPixels, 5, 0, 2));
    EXPECT_EQ(canvas.pixel(2, 0), kUntouched);
    EXPECT_EQ(canvas.pixel(0, 1), kUntouched);
}

// At 1.5 the picture is 7 x 4. Canvas (6, 3) gives r 0 and column 6 * 5 / 7 = 4, the bottom-right
// buffer pixel.
TEST(Draw, OneAndAHalfZoomOfFiveByThreeCoversSevenByFour) {
    Picture img(5, 3);
    const QImage canvas = Paint(10, 10, [&](QPainter& dc) { img.Draw(dc, 1.5f); });
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(canvas.pixel(x, y) != kUntouched, x < 7 && y < 4) << x << "," << y;
    // The corners show the picture's corners, top row at the top.
    EXPECT_EQ(Pixel(canvas, 0, 0), At(img.currentPixels, 5, 2, 0));
    EXPECT_EQ(Pixel(canvas, 6, 3), At(img.currentPixels, 5, 0, 4));
}

// Every zoom and size against the plain reading, reductions and stretches alike,
// including sizes where a trunc lands exactly on a boundary.
TEST(Draw, SamplingMatchesPlainRulesOverSizesAndZooms) {
    // 1x1 at 0.05 gives a 0 x 0 size, so the whole canvas must stay untouched.
    const int sizes[][2] = {{1, 1}, {2, 2}, {5, 3}, {3, 5}, {7, 4}, {13, 11}, {64, 3}};
    const float zooms[] = {0.05f, 0.1f, 0.25f, 1.0f / 3.0f, 0.5f, 0.7f, 0.99f, 1.0f, 1.5f, 2.0f, 3.7f};
    for (auto [w, h] : sizes) {
        for (float z : zooms) {
            Picture img(w, h);
            const Reference ref = ReferenceOf(w, h, z);
            // The 260 x 60 canvas holds the largest case, 64 x 3 or 13 x 11 at 3.7, which is at
            // most 236 x 40, so the untouched margin is always checked.
            const QImage canvas = Paint(260, 60, [&](QPainter& dc) { img.Draw(dc, z); });
            for (int y = 0; y < canvas.height(); ++y) {
                for (int x = 0; x < canvas.width(); ++x) {
                    if (x < ref.dW && y < ref.dH) {
                        ASSERT_EQ(Pixel(canvas, x, y),
                                  At(img.currentPixels, w, ref.row(y, h, z), ref.col(x, w, z)))
                            << w << "x" << h << " zoom " << z << " at " << x << "," << y;
                    } else {
                        ASSERT_EQ(canvas.pixel(x, y), kUntouched) << w << "x" << h << " zoom " << z;
                    }
                }
            }
        }
    }
}

// Each layer draw at 1:1 must show its own buffer, top row first, and not the current buffer or
// another layer.
TEST(Draw, LayerDrawsShowTheirOwnBuffers) {
    Picture img(6, 4);
    img.basePixels = PatternBuffer(6, 4, 1);
    img.overPixels = PatternBuffer(6, 4, 2);
    img.maskPixels = PatternBuffer(6, 4, 3);
    struct Case {
        void (ZOvUrize::*draw)(QPainter&, float);
        uint8_t* ZOvUrize::*buffer;
    } cases[] = {{&ZOvUrize::DrawBase, &ZOvUrize::basePixels},
                 {&ZOvUrize::DrawOver, &ZOvUrize::overPixels},
                 {&ZOvUrize::DrawMask, &ZOvUrize::maskPixels}};
    for (const Case& c : cases) {
        const QImage canvas = Paint(6, 4, [&](QPainter& dc) { (img.*c.draw)(dc, 1.0f); });
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) ASSERT_EQ(Pixel(canvas, x, y), At(img.*c.buffer, 6, 3 - y, x));
    }
}

// 5x3 at 0.1 truncates to 0 x 0. Zero, negative and NaN zooms must draw nothing. The layer draws
// run with no base or over buffer assigned.
TEST(Draw, NothingWithoutBufferOrWithDegenerateZoom) {
    Picture img(5, 3);
    for (float z : {0.0f, -1.0f, 0.1f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(CanvasUntouched(Paint(8, 8, [&](QPainter& dc) { img.Draw(dc, z); }))) << z;
    EXPECT_TRUE(CanvasUntouched(Paint(8, 8, [&](QPainter& dc) { img.DrawBase(dc, 1.0f); })));
    EXPECT_TRUE(CanvasUntouched(Paint(8, 8, [&](QPainter& dc) { img.DrawOverRect(dc, CRect(0, 0, 5, 3)); })));
}

// The rectangle is cut to the picture's 0..3 by 0..2, and the part left is drawn at picture
// coordinates, not at the rectangle's corner.
TEST(DrawRect, ClipsToTheImageAndDrawsAtItsOwnPlace) {
    Picture img(5, 3);
    const QImage canvas = Paint(8, 8, [&](QPainter& dc) { img.DrawRect(dc, CRect(-10, -10, 3, 2)); });
    // Picture rows 0 and 1 (buffer rows 2 and 1), columns 0..2, at (0, 0).
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (x < 3 && y < 2)
                EXPECT_EQ(Pixel(canvas, x, y), At(img.currentPixels, 5, 2 - y, x));
            else
                EXPECT_EQ(canvas.pixel(x, y), kUntouched);
        }
    }
}

// Columns 2..3 and picture rows 1..2, which are buffer rows 1 and 0, land at canvas (2, 1).
TEST(DrawRect, InnerRectangleLandsAtItsPictureCoordinates) {
    Picture img(5, 3);
    const QImage canvas = Paint(8, 8, [&](QPainter& dc) { img.DrawRect(dc, CRect(2, 1, 4, 3)); });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (x >= 2 && x < 4 && y >= 1 && y < 3)
                EXPECT_EQ(Pixel(canvas, x, y), At(img.currentPixels, 5, 2 - y, x));
            else
                EXPECT_EQ(canvas.pixel(x, y), kUntouched);
        }
}

// Each rectangle lies beyond an edge of the 5 x 3 picture or has zero width, as 3..3 does.
TEST(DrawRect, WhollyOutsideDrawsNothing) {
    Picture img(5, 3);
    for (CRect r : {CRect(5, 0, 9, 3), CRect(-4, -4, 0, 0), CRect(0, 3, 5, 6), CRect(3, 1, 3, 2)})
        EXPECT_TRUE(CanvasUntouched(Paint(12, 12, [&](QPainter& dc) { img.DrawRect(dc, r); })));
}

// The mask flag stays set, which shows this draw shows the over buffer as is and does not
// composite it.
TEST(DrawRect, OverRectDrawsTheOverLayerWithoutCompositing) {
    Picture img(5, 3);
    img.basePixels = PatternBuffer(5, 3, 1);
    img.overPixels = PatternBuffer(5, 3, 2);
    img.maskPixels = PatternBuffer(5, 3, 3);
    img.maskChanged = 1;
    const QImage canvas = Paint(5, 3, [&](QPainter& dc) { img.DrawOverRect(dc, CRect(0, 0, 5, 3)); });
    EXPECT_EQ(Pixel(canvas, 4, 0), At(img.overPixels, 5, 2, 4));
    EXPECT_EQ(img.maskChanged, 1);
}

// The arguments span columns 1..3 and buffer rows 1..2, drawn at the canvas origin with buffer row
// 2 on top.
TEST(DrawPreview, BufferRowsAtOneToOneHighestRowOnTop) {
    Picture img(5, 3);
    const QImage canvas = Paint(8, 8, [&](QPainter& dc) { img.DrawPreview(dc, 1, 1, 4, 3); });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (x < 3 && y < 2)
                EXPECT_EQ(Pixel(canvas, x, y), At(img.currentPixels, 5, 2 - y, 1 + x));
            else
                EXPECT_EQ(canvas.pixel(x, y), kUntouched);
        }
}

// Buffer row 3 and columns 5..6 lie outside the 5 x 3 picture and come out white. The 4 x 2
// preview leaves canvas column 4 untouched.
TEST(DrawPreview, PixelsOutsideTheImageShowWhite) {
    Picture img(5, 3);
    const QImage canvas = Paint(8, 8, [&](QPainter& dc) { img.DrawPreview(dc, 3, 2, 7, 4); });
    // Rows 2 and 3 of the buffer, columns 3..6: only (row 2, columns 3 and 4) exist.
    EXPECT_EQ(Pixel(canvas, 0, 1), At(img.currentPixels, 5, 2, 3));
    EXPECT_EQ(Pixel(canvas, 1, 1), At(img.currentPixels, 5, 2, 4));
    EXPECT_EQ(canvas.pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(4, 0), kUntouched);
}

// Draws of the current buffer recomposite first when a layer changed, but only when
// base, over and mask all exist; the flags are cleared only then.
TEST(DrawRecomposite, FlagsRule) {
    // The mask flag says whether a mask buffer is made. Without one the recomposite must not
    // happen.
    struct Case {
        const char* name;
        bool mask;
        void (*draw)(ZOvUrize&, QPainter&);
    } cases[] = {
        {"Draw", true, [](ZOvUrize& i, QPainter& dc) { i.Draw(dc, 1.0f); }},
        {"DrawRect", true, [](ZOvUrize& i, QPainter& dc) { i.DrawRect(dc, CRect(0, 0, 4, 2)); }},
        {"DrawPreview", true, [](ZOvUrize& i, QPainter& dc) { i.DrawPreview(dc, 0, 0, 4, 2); }},
        {"Draw without mask", false, [](ZOvUrize& i, QPainter& dc) { i.Draw(dc, 1.0f); }},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        Picture img(4, 2);
        // Base is all 0, over is all 254 and mask is all 128, so a recomposite gives one
        // predictable grey everywhere.
        img.basePixels = new uint8_t[img.BufferSize()];
        img.overPixels = new uint8_t[img.BufferSize()];
        std::memset(img.basePixels, 0, img.BufferSize());
        std::memset(img.overPixels, 254, img.BufferSize());
        if (c.mask) {
            img.maskPixels = new uint8_t[img.BufferSize()];
            std::memset(img.maskPixels, 128, img.BufferSize());
        }
        const Bgr before = At(img.currentPixels, 4, 0, 0);
        img.overChanged = 1;
        const QImage canvas = Paint(4, 2, [&](QPainter& dc) { c.draw(img, dc); });
        if (c.mask) {
            // (0 * 127 + 254 * 128) / 255 = 127
            EXPECT_EQ(Pixel(canvas, 0, 1), (Bgr{127, 127, 127})) << c.name;
            EXPECT_EQ(img.overChanged, 0) << c.name;
            // The recording host's pos value is 2 after a recomposite and stays 0 without one, as
            // the other branch checks.
            EXPECT_EQ(host.pos, 2) << c.name;
        } else {
            // Canvas (0, 1) is buffer row 0 of this 2-row picture, still the untouched pattern
            // byte.
            EXPECT_EQ(Pixel(canvas, 0, 1), before) << c.name;
            EXPECT_EQ(img.overChanged, 1) << c.name;
            EXPECT_EQ(host.pos, 0) << c.name;
        }
    }
}

// A large picture at 1:1 into a small, scrolled window builds only what shows, and
// shows exactly the right pixels.
TEST(DrawVisible, ScrolledPainterShowsTheMatchingPart) {
    // With the painter shifted by (-100, -60), canvas (x, y) shows picture pixel (100 + x, 60 +
    // y), which is buffer row 199 - (60 + y).
    Picture img(300, 200);
    const QImage canvas = Paint(50, 40, [&](QPainter& dc) {
        dc.translate(-100, -60);
        img.Draw(dc, 1.0f);
    });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(Pixel(canvas, x, y), At(img.currentPixels, 300, 199 - (60 + y), 100 + x));
}

TEST(DrawVisible, PainterClipLimitsTheDraw) {
    Picture img(20, 10);
    const QImage canvas = Paint(20, 10, [&](QPainter& dc) {
        // At zoom 2 the 40 x 20 picture covers the whole canvas, so only the clip bounds what is
        // drawn.
        dc.setClipRect(QRect(5, 2, 4, 3));
        img.Draw(dc, 2.0f);
    });
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 9 && y >= 2 && y < 5;
            EXPECT_EQ(canvas.pixel(x, y) != kUntouched, inside) << x << "," << y;
        }
    const Reference ref = ReferenceOf(20, 10, 2.0f);
    // For (6, 3) at zoom 2, r = 19 - 3 = 16 gives buffer row 16 * 10 / 20 = 8, and the column is 6
    // * 20 / 40 = 3.
    EXPECT_EQ(Pixel(canvas, 6, 3), At(img.currentPixels, 20, ref.row(3, 10, 2.0f), ref.col(6, 20, 2.0f)));
}

// On a device with two device pixels per logical pixel, one image pixel still covers
// one device pixel.
TEST(DrawVisible, HighDensityDeviceKeepsOneToOne) {
    Picture img(5, 3);
    QImage canvas = Canvas(12, 12);
    // The 12 x 12 image spans only 6 x 6 logical pixels, yet the draw must still land on device
    // pixels 1..4 by 1..2, one device pixel per image pixel.
    canvas.setDevicePixelRatio(2.0);
    {
        QPainter dc(&canvas);
        img.DrawRect(dc, CRect(1, 1, 5, 3));
    }
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            if (x >= 1 && x < 5 && y >= 1 && y < 3)
                EXPECT_EQ(Pixel(canvas, x, y), At(img.currentPixels, 5, 2 - y, x));
            else
                EXPECT_EQ(canvas.pixel(x, y), kUntouched) << x << "," << y;
        }
}
