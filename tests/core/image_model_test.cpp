// The image type: buffer layout, construction, copies, fills and mask ramps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "effects/Parallel.h"
#include "image/ImagingLibrary.h"
#include "image/ZOvUrize.h"

namespace {

std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// Every byte distinct-ish, padding included, so a copy that skips the padding or
// shifts a row shows.
uint8_t* NewPatternBuffer(size_t size, uint8_t seed) {
    uint8_t* buffer = new uint8_t[size];
    // Stepping by 7, an odd number, makes neighbouring bytes differ, and the seed shifts the whole
    // pattern so that two buffers of one size differ byte for byte.
    for (size_t i = 0; i < size; ++i) buffer[i] = uint8_t(seed + 7 * i);
    return buffer;
}

// The weight of each buffer row (or column) of the mask, checking that all three
// bytes of every pixel in it agree and that the padding stays 0.
std::vector<int> RowWeights(const ZOvUrize& img) {
    std::vector<int> weights;
    const int stride = img.Stride();
    // Each row's 3 * width pixel bytes must all equal its first byte, and the rest up to the
    // stride must be 0. The row's weight is that first byte.
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.maskPixels + size_t(y) * stride;
        for (int i = 0; i < 3 * img.width; ++i) EXPECT_EQ(row[i], row[0]) << "row " << y;
        for (int i = 3 * img.width; i < stride; ++i) EXPECT_EQ(row[i], 0) << "padding of row " << y;
        weights.push_back(row[0]);
    }
    return weights;
}

std::vector<int> ColumnWeights(const ZOvUrize& img) {
    std::vector<int> weights;
    const int stride = img.Stride();
    for (int x = 0; x < img.width; ++x) {
        // Every byte of column x, in every row and channel, must match the top row's first byte of
        // that column, which becomes the column's weight.
        for (int y = 0; y < img.height; ++y)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(img.maskPixels[size_t(y) * stride + 3 * x + c], img.maskPixels[3 * x])
                    << "column " << x << " row " << y;
        weights.push_back(img.maskPixels[3 * x]);
    }
    return weights;
}

}  // namespace

TEST(ImageModel, StrideIsTheRowPaddedToFourBytes) {
    const int expected[] = {0, 4, 8, 12, 12, 16, 20, 24, 24};
    // The stride is 3 * width rounded up to a multiple of 4. Width 1 gives 3, so 4; width 5 gives
    // 15, so 16; width 4 gives exactly 12.
    for (int w = 0; w <= 8; ++w) EXPECT_EQ(ZOvUrize::StrideOf(w), expected[w]) << "width " << w;
    EXPECT_EQ(ZOvUrize::StrideOf(30000), 90000);

    ZOvUrize img;
    img.width = 5;
    img.height = 2;
    EXPECT_EQ(img.BufferSize(), 32u);
    img.width = 30000;
    img.height = 30000;
    EXPECT_EQ(img.BufferSize(), 2700000000u);  // past 2^31: computed in 64 bits
}

TEST(ImageModel, PlainImageHoldsNothing) {
    // A default-constructed image has no layers, no current buffer and no library image. Its sizes
    // and offsets are zero, its change flags clear, its name empty and its rectangle empty.
    ZOvUrize img;
    EXPECT_TRUE(img.IsBaseEmpty());
    EXPECT_TRUE(img.IsOverEmpty());
    EXPECT_TRUE(img.IsMaskEmpty());
    EXPECT_EQ(img.currentPixels, nullptr);
    EXPECT_EQ(img.dibHandle, nullptr);
    EXPECT_EQ(img.width, 0);
    EXPECT_EQ(img.height, 0);
    EXPECT_EQ(img.bytesPerPixel, 0);
    EXPECT_EQ(img.bitCount, 0);
    EXPECT_EQ(img.maskChanged + img.overChanged + img.baseChanged, 0);
    EXPECT_EQ(img.drawOffsetX, 0);
    EXPECT_EQ(img.drawOffsetY, 0);
    EXPECT_EQ(img.name, "");
    EXPECT_EQ(img.GetRect(), CRect(0, 0, 0, 0));
}

TEST(ImageModel, SolidColourFillsTheBaseBlueGreenRed) {
    ZOvUrize red(2, 1, 255, 0, 0);
    // The colour constructor takes red, green, blue but stores blue, green, red. So (255, 0, 0)
    // gives 0, 0, 0xFF per pixel, and the 6-byte row of two pixels is padded with two zeros to 8.
    EXPECT_EQ(Bytes(red.basePixels, 8), (std::vector<uint8_t>{0, 0, 0xFF, 0, 0, 0xFF, 0, 0}));
    EXPECT_EQ(red.currentPixels, nullptr);
    EXPECT_TRUE(red.IsOverEmpty());
    EXPECT_TRUE(red.IsMaskEmpty());
    EXPECT_EQ(red.bytesPerPixel, 3);
    EXPECT_EQ(red.bitCount, 24);
    EXPECT_EQ(red.name, "ベタ画像");
    EXPECT_EQ(red.GetRect(), CRect(0, 0, 2, 1));

    ZOvUrize mixed(3, 2, 10, 20, 30);
    const std::vector<uint8_t> row = {30, 20, 10, 30, 20, 10, 30, 20, 10, 0, 0, 0};
    EXPECT_EQ(Bytes(mixed.basePixels, 12), row);
    EXPECT_EQ(Bytes(mixed.basePixels + 12, 12), row);
}

TEST(ImageModel, CopiesMoveEveryByteIncludingPaddingAndSetNoFlag) {
    using Member = void (ZOvUrize::*)();
    struct Case {
        const char* name;
        Member copy;
        uint8_t* ZOvUrize::*source;
        uint8_t* ZOvUrize::*target;
    };
    // Each case pairs a copy member with pointers to its source and target fields, so one body,
    // calling through the member pointer, checks all six copies.
    const Case cases[] = {
        {"CopyToBase", &ZOvUrize::CopyToBase, &ZOvUrize::currentPixels, &ZOvUrize::basePixels},
        {"CopyToOver", &ZOvUrize::CopyToOver, &ZOvUrize::currentPixels, &ZOvUrize::overPixels},
        {"CopyToMask", &ZOvUrize::CopyToMask, &ZOvUrize::currentPixels, &ZOvUrize::maskPixels},
        {"CopyBaseToOver", &ZOvUrize::CopyBaseToOver, &ZOvUrize::basePixels, &ZOvUrize::overPixels},
        {"CopyOverToBase", &ZOvUrize::CopyOverToBase, &ZOvUrize::overPixels, &ZOvUrize::basePixels},
        {"CopyOverToCurrent", &ZOvUrize::CopyOverToCurrent, &ZOvUrize::overPixels,
         &ZOvUrize::currentPixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZOvUrize img;
        img.width = 5;
        img.height = 2;
        const size_t size = img.BufferSize();

        // Missing source: the target stays as it is (here: absent).
        (img.*c.copy)();
        EXPECT_EQ(img.*c.target, nullptr);

        img.*c.source = NewPatternBuffer(size, 1);
        img.*c.target = NewPatternBuffer(size, 99);  // an old buffer to be replaced
        (img.*c.copy)();
        ASSERT_NE(img.*c.target, nullptr);
        EXPECT_NE(img.*c.target, img.*c.source);
        EXPECT_EQ(Bytes(img.*c.target, size), Bytes(img.*c.source, size));
        EXPECT_EQ(img.maskChanged + img.overChanged + img.baseChanged, 0);

        // A source that exists with no target yet makes a new one.
        img.FreeBase();
        img.FreeOver();
        img.FreeMask();
        if (!(img.*c.source)) img.*c.source = NewPatternBuffer(size, 3);
        (img.*c.copy)();
        EXPECT_EQ(Bytes(img.*c.target, size), Bytes(img.*c.source, size));
    }
}

TEST(ImageModel, CopyBaseToOverOverwritesAnExistingOverInPlace) {
    ZOvUrize img(5, 2, 1, 2, 3);
    img.overPixels = NewPatternBuffer(img.BufferSize(), 50);
    uint8_t* const over = img.overPixels;
    // The base is copied into the over buffer already there. The pointer stays, and all 32 bytes,
    // padding included, match.
    img.CopyBaseToOver();
    EXPECT_EQ(img.overPixels, over);
    EXPECT_EQ(Bytes(img.overPixels, 32), Bytes(img.basePixels, 32));
}

TEST(ImageModel, FreesReleaseAndForget) {
    ZOvUrize img(4, 3, 0, 0, 0);
    img.SetMask(5);
    img.CopyBaseToOver();
    img.FreeBase();
    img.FreeOver();
    img.FreeMask();
    EXPECT_TRUE(img.IsBaseEmpty());
    EXPECT_TRUE(img.IsOverEmpty());
    EXPECT_TRUE(img.IsMaskEmpty());
    img.FreeBase();  // nothing left: nothing happens
    img.FreeOver();
    img.FreeMask();
}

TEST(ImageModel, DestructorReleasesEverythingItHolds) {
    // Leaks show under the sanitizer build.
    auto img = std::make_unique<ZOvUrize>(3, 3, 1, 1, 1);
    img->currentPixels = NewPatternBuffer(img->BufferSize(), 0);
    img->CopyToOver();
    img->SetMask(1);
    // dibHandle is a unique_ptr member, so it goes with the image. Resetting img must release the
    // layers and the current buffer as well.
    img->dibHandle = std::make_unique<LibraryImage>();
    img->dibHandle->bits.assign(100, 0);
    img.reset();
}

TEST(ImageModel, FillBaseWritesPixelsAndLeavesPaddingZero) {
    ZOvUrize img;
    img.width = 5;
    img.height = 2;
    img.basePixels = NewPatternBuffer(img.BufferSize(), 9);
    // Unlike the colour constructor, FillBase stores its three values in the order given, 1, 2, 3
    // per pixel. It overwrites the pattern's padding with 0 and sets no change flag.
    img.FillBase(1, 2, 3);
    std::vector<uint8_t> row;
    for (int x = 0; x < 5; ++x) row.insert(row.end(), {1, 2, 3});
    row.push_back(0);
    EXPECT_EQ(Bytes(img.basePixels, 16), row);
    EXPECT_EQ(Bytes(img.basePixels + 16, 16), row);
    EXPECT_EQ(img.maskChanged + img.overChanged + img.baseChanged, 0);
}

TEST(ImageModel, SetMaskWritesPixelBytesOnlyAndFlagsTheMask) {
    ZOvUrize img;
    img.width = 5;
    img.height = 2;
    // SetMask creates the missing mask and writes 200 into the 15 pixel bytes of each 16-byte row.
    // Bytes 15 and 31, the padding, stay 0, and maskChanged is set.
    img.SetMask(200);
    EXPECT_EQ(RowWeights(img), (std::vector<int>{200, 200}));
    EXPECT_EQ(img.maskPixels[15], 0);
    EXPECT_EQ(img.maskPixels[31], 0);
    EXPECT_EQ(img.maskChanged, 1);

    ZOvUrize empty;
    empty.width = 4;
    // Even with height 0, and so a zero-size buffer, the mask counts as present and is flagged.
    empty.SetMask(7);  // height 0
    EXPECT_FALSE(empty.IsMaskEmpty());
    EXPECT_EQ(empty.maskChanged, 1);
}

TEST(ImageModel, VerticalRampRunsFromStartRowToEndRow) {
    struct Case {
        int height, s, e, from, to;
        std::vector<int> rows;
    };
    // The cases fit the sum (from * (e - y) + to * (y - s)) / (e - s), truncated, and held at from
    // or to outside s..e. For s = -2, e = 5, from 0 and to 70, row 0 gets 70 * 2 / 7 = 20 and row
    // 3 gets 70 * 5 / 7 = 50.
    const Case cases[] = {
        {4, 0, 3, 0, 255, {0, 85, 170, 255}},
        {4, 3, 0, 0, 255, {255, 170, 85, 0}},
        {4, 1, 2, 10, 20, {10, 10, 20, 20}},       // held beyond both ends
        {4, 2, 1, 10, 20, {20, 20, 10, 10}},       // reversed ends: the far side gets `from`
        {3, 0, 2, 0, 255, {0, 127, 255}},          // 127.5 truncated, not rounded
        {3, 0, 2, 255, 0, {255, 127, 0}},
        {4, -2, 5, 0, 70, {20, 30, 40, 50}},       // ends outside the image
        {5, 1, 3, 200, 200, {200, 200, 200, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "s=" << c.s << " e=" << c.e << " " << c.from << "->" << c.to);
        ZOvUrize img;
        img.width = 2;
        img.height = c.height;
        img.SetMaskGradationV(c.s, c.e, uint8_t(c.from), uint8_t(c.to));
        EXPECT_EQ(RowWeights(img), c.rows);
        EXPECT_EQ(img.maskChanged, 1);
    }
}

TEST(ImageModel, HorizontalRampRunsOverColumnsInEveryRow) {
    struct Case {
        int width, s, e, from, to;
        std::vector<int> columns;
    };
    // Columns follow the same truncated sum. For width 5, s 0, e 4, from 255, to 0, column 1 is
    // 255 * 3 / 4 = 191.25, so 191. Column 3 of the first case is (100 + 50) / 2 = 75.
    const Case cases[] = {
        {7, 2, 4, 100, 50, {100, 100, 100, 75, 50, 50, 50}},
        {7, 4, 2, 100, 50, {50, 50, 50, 75, 100, 100, 100}},
        {4, 0, 3, 0, 255, {0, 85, 170, 255}},
        {5, 0, 4, 255, 0, {255, 191, 127, 63, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "s=" << c.s << " e=" << c.e);
        ZOvUrize img;
        img.width = c.width;
        img.height = 3;
        img.SetMaskGradationH(c.s, c.e, uint8_t(c.from), uint8_t(c.to));
        EXPECT_EQ(ColumnWeights(img), c.columns);
        for (int y = 0; y < 3; ++y)
            for (int i = 3 * c.width; i < img.Stride(); ++i)
                EXPECT_EQ(img.maskPixels[size_t(y) * img.Stride() + i], 0);
        EXPECT_EQ(img.maskChanged, 1);
    }
}

// The mask fills run on the row-band runner: the same bytes at 1, 3 and 8 threads, on
// sizes where the bands meet the rows unevenly, and at 8 threads the rows are shared.
TEST(ImageModel, MaskFillsGiveTheSameBytesAtAnyThreadCount) {
    struct Fill {
        const char* name;
        void (*run)(ZOvUrize&);
    };
    const Fill fills[] = {
        {"up", [](ZOvUrize& im) { im.SetMaskGradationV(0, im.height - 1, 0, 255); }},
        {"down", [](ZOvUrize& im) { im.SetMaskGradationV(im.height - 1, 0, 0, 255); }},
        {"right", [](ZOvUrize& im) { im.SetMaskGradationH(0, im.width - 1, 0, 255); }},
        {"inside", [](ZOvUrize& im) { im.SetMaskGradationH(2, im.width - 3, 30, 200); }},
        {"flat", [](ZOvUrize& im) { im.SetMask(77); }},
    };
    // Sizes from 1x1 to 301x1031 include single rows, single columns and heights that do not
    // divide evenly among 3 or 8 bands.
    const std::pair<int, int> sizes[] = {{1, 1}, {5, 1}, {1, 7}, {7, 2}, {97, 61}, {301, 1031}};
    for (const Fill& f : fills)
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(testing::Message() << f.name << " " << w << "x" << h);
            std::vector<std::vector<uint8_t>> masks;
            for (int threads : {1, 3, 8}) {
                effect::SetParallelThreads(threads);
                const int64_t sharedBefore = effect::detail::RowsRunInParallel();
                ZOvUrize img;
                img.width = w;
                img.height = h;
                // A flat 9 is written first, so each fill overwrites an existing mask and any byte
                // it fails to reach would keep 9.
                img.SetMask(9);
                f.run(img);
                masks.push_back(Bytes(img.maskPixels, img.BufferSize()));
                // Only the 1031-row size is checked for rows run in parallel; the shorter sizes
                // are compared on bytes alone.
                if (threads == 8 && h > 64) {
                    EXPECT_GT(effect::detail::RowsRunInParallel(), sharedBefore);
                }
            }
            // After the three runs the thread count goes back to 0, and the 3- and 8-thread masks
            // must equal the 1-thread one byte for byte.
            effect::SetParallelThreads(0);
            EXPECT_EQ(masks[1], masks[0]);
            EXPECT_EQ(masks[2], masks[0]);
        }
}

TEST(ImageModel, RampWithEqualEndsChangesNothing) {
    ZOvUrize absent;
    absent.width = 3;
    absent.height = 3;
    // With s equal to e the ramp has no span, so it neither creates a mask nor sets the flag.
    absent.SetMaskGradationV(10, 10, 0, 255);
    absent.SetMaskGradationH(1, 1, 0, 255);
    EXPECT_TRUE(absent.IsMaskEmpty());
    EXPECT_EQ(absent.maskChanged, 0);

    ZOvUrize present;
    present.width = 3;
    present.height = 3;
    present.SetMask(40);
    // The flag from SetMask is cleared first, so a 0 afterwards shows the equal-end ramps set
    // none. The pointer and the weight 40 stay.
    present.maskChanged = 0;
    uint8_t* const mask = present.maskPixels;
    present.SetMaskGradationV(2, 2, 0, 255);
    present.SetMaskGradationH(0, 0, 0, 255);
    EXPECT_EQ(present.maskPixels, mask);
    EXPECT_EQ(RowWeights(present), (std::vector<int>{40, 40, 40}));
    EXPECT_EQ(present.maskChanged, 0);
}

TEST(ImageModel, InvertMaskFlipsPixelBytesOnly) {
    ZOvUrize none;
    none.width = 2;
    none.height = 2;
    none.InvertMask();
    EXPECT_TRUE(none.IsMaskEmpty());
    EXPECT_EQ(none.maskChanged, 0);

    ZOvUrize img;
    img.width = 2;  // stride 8: 6 pixel bytes, 2 padding
    img.height = 2;
    img.maskPixels = NewPatternBuffer(img.BufferSize(), 3);
    const std::vector<uint8_t> before = Bytes(img.maskPixels, 16);
    img.InvertMask();
    for (int i = 0; i < 16; ++i) {
        const bool padding = i % 8 >= 6;
        // Pixel bytes become 255 minus their old value, while the two padding bytes of each 8-byte
        // row keep the pattern.
        EXPECT_EQ(img.maskPixels[i], padding ? before[i] : 255 - before[i]) << "byte " << i;
    }
    EXPECT_EQ(img.maskChanged, 1);
}
