// Compositing: the blend of base and over layer through the mask, its progress, and
// the rule by which the draws recomposite.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effects/Parallel.h"
#include "image/ZOvUrize.h"
#include "support/RecordingHost.h"

namespace {

// The plain formula, byte by byte.
uint8_t ReferenceBlend(int b, int o, int m) { return uint8_t((b * (255 - m) + o * m) / 255); }

// An image whose base, over and mask are `width` x `height` and filled by `fill(i)`
// for byte index i of the buffer (padding included).
template <typename Fill>
void MakeLayers(ZOvUrize& img, int width, int height, Fill fill) {
    // Width, height and bytesPerPixel are set before BufferSize() is read, because the size is the
    // padded stride times the height; all three layers get that full size, so fill reaches the
    // padding bytes too.
    img.width = width;
    img.height = height;
    img.bytesPerPixel = 3;
    const size_t size = img.BufferSize();
    img.basePixels = new uint8_t[size];
    img.overPixels = new uint8_t[size];
    img.maskPixels = new uint8_t[size];
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = 0, o = 0, m = 0;
        fill(i, b, o, m);
        img.basePixels[i] = b;
        img.overPixels[i] = o;
        img.maskPixels[i] = m;
    }
}

}  // namespace

TEST(Composite, BlendsEachByteByTheMaskWeight) {
    struct Case {
        int b, o, m, expected;
    };
    // The blend truncates. {255, 0, 128} gives 255 * 127 / 255 = 127. {200, 100, 1} gives (200 *
    // 254 + 100) / 255 = 199.6, so 199. {1, 0, 254} gives 1 / 255 = 0.
    const Case cases[] = {
        {0, 255, 128, 128}, {255, 0, 128, 127}, {10, 20, 255, 20}, {10, 20, 0, 10},
        {200, 100, 1, 199}, {0, 255, 254, 254}, {255, 255, 77, 255}, {1, 0, 254, 0},
    };
    for (const Case& c : cases) {
        ZOvUrize img;
        MakeLayers(img, 1, 1, [&](size_t, uint8_t& b, uint8_t& o, uint8_t& m) {
            b = uint8_t(c.b);
            o = uint8_t(c.o);
            m = uint8_t(c.m);
        });
        img.Composite();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(img.currentPixels[i], c.expected) << c.b << " " << c.o << " " << c.m;
        // With width 1 the stride is 4, so byte 3 is padding. The layers hold values there too,
        // yet it reads 0, since Composite allocates the missing current buffer with zero padding
        // and writes pixel bytes only.
        EXPECT_EQ(img.currentPixels[3], 0) << "padding is not computed";
    }
}

TEST(Composite, MatchesThePlainFormulaForEveryByteTripleAtEveryThreadCount) {
    // One buffer byte per (b, o, m) triple: 2^24 bytes in rows of 3 * 1001 bytes, so
    // rows have padding and the vector loop meets odd tails on every row. The rows go
    // to the row-band runner: the bytes must not depend on the number of threads.
    constexpr int kWidth = 1001;
    // StrideOf(1001) is 3003 rounded up to 3004, so each row ends in one padding byte. 5586 + 1 =
    // 5587 rows give 5587 * 3003 = 16,777,761 pixel bytes, just over 2^24, as the assert below
    // checks.
    const int stride = ZOvUrize::StrideOf(kWidth);
    const int height = int((size_t(1) << 24) / (3 * kWidth)) + 1;
    ZOvUrize img;
    uint32_t triple = 0;
    MakeLayers(img, kWidth, height, [&](size_t i, uint8_t& b, uint8_t& o, uint8_t& m) {
        // The padding byte holds 0xEE in all three layers. A blend of it would give 238, not the
        // 0x5A left there, so any write into padding shows as a mismatch.
        if (i % stride >= size_t(3 * kWidth)) {
            b = o = m = 0xEE;  // padding
            return;
        }
        // The counter's low, middle and high bytes become b, o and m, so the first 2^24 pixel
        // bytes cover each (b, o, m) triple once. Later bytes wrap and repeat triples.
        b = uint8_t(triple);
        o = uint8_t(triple >> 8);
        m = uint8_t(triple >> 16);
        ++triple;
    });
    ASSERT_GE(triple, 1u << 24);
    img.currentPixels = new uint8_t[img.BufferSize()];
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        // Current is refilled with 0x5A before each run, so a result left from the previous thread
        // count cannot pass, and padding is expected to keep 0x5A.
        std::memset(img.currentPixels, 0x5A, img.BufferSize());
        effect::SetParallelThreads(threads);
        const int64_t parallelBefore = effect::detail::RowsRunInParallel();
        img.Composite();
        effect::SetParallelThreads(0);
        EXPECT_EQ(effect::detail::RowsRunInParallel() > parallelBefore, threads > 1);

        size_t mismatches = 0;
        for (int y = 0; y < height; ++y) {
            const size_t row = size_t(y) * stride;
            for (int i = 0; i < stride; ++i) {
                const size_t at = row + i;
                const uint8_t expected = i < 3 * kWidth ? ReferenceBlend(img.basePixels[at], img.overPixels[at],
                                                                         img.maskPixels[at])
                                                        : 0x5A;  // padding left alone
                if (img.currentPixels[at] != expected && ++mismatches <= 5)
                    ADD_FAILURE() << "b=" << int(img.basePixels[at]) << " o=" << int(img.overPixels[at])
                                  << " m=" << int(img.maskPixels[at]) << " gave " << int(img.currentPixels[at]);
            }
        }
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(Composite, AllocatesAMissingCurrentBufferWithZeroPadding) {
    ZOvUrize img;
    MakeLayers(img, 5, 3, [](size_t, uint8_t& b, uint8_t& o, uint8_t& m) { b = 9, o = 9, m = 9; });
    img.Composite();
    ASSERT_NE(img.currentPixels, nullptr);
    for (int y = 0; y < 3; ++y) {
        // 5 pixels take 15 bytes, padded to a 16-byte stride. The blend of 9, 9, 9 is (9 * 246 + 9
        // * 9) / 255 = 9, and byte 15 of each row is 0.
        for (int i = 0; i < 15; ++i) EXPECT_EQ(img.currentPixels[16 * y + i], 9);
        EXPECT_EQ(img.currentPixels[16 * y + 15], 0);
    }
}

TEST(Composite, AdvancesThePositionOncePerRowAndNothingElse) {
    RecordingHost host;
    host.visible = false;
    host.pos = 10;
    ZOvUrize img;
    MakeLayers(img, 4, 7, [](size_t, uint8_t& b, uint8_t& o, uint8_t& m) { b = 1, o = 2, m = 3; });
    img.Composite();
    // Seven rows move the position from 10 to 17 with seven set calls. The host sees no pumping,
    // no progress start, no frame disabling and no wait cursor.
    EXPECT_EQ(host.pos, 17);
    EXPECT_EQ(host.positionsSet, 7);
    EXPECT_EQ(host.pumps, 0);
    EXPECT_EQ(host.beginProgress, 0);
    EXPECT_FALSE(host.frameDisabled);
    EXPECT_FALSE(host.waitCursor);

    ZOvUrize flat;
    MakeLayers(flat, 4, 0, [](size_t, uint8_t&, uint8_t&, uint8_t&) {});
    flat.Composite();
    EXPECT_EQ(host.pos, 17);
}

TEST(Composite, RecompositesOnlyWhenALayerChangedAndAllLayersExist) {
    struct Case {
        const char* name;
        bool mask, base, over;
        uint8_t maskChanged, overChanged, baseChanged;
        bool composites;
    };
    const Case cases[] = {
        {"mask changed", true, true, true, 1, 0, 0, true},
        {"over changed", true, true, true, 0, 1, 0, true},
        {"base changed", true, true, true, 0, 0, 1, true},
        {"nothing changed", true, true, true, 0, 0, 0, false},
        {"over changed, no mask", false, true, true, 0, 1, 0, false},
        {"mask changed, no base", true, false, true, 1, 0, 0, false},
        {"mask changed, no over", true, true, false, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZOvUrize img;
        // With base 0, over 255 and mask 128 the blend is 128. The current buffer starts zeroed,
        // so byte 0 tells whether a composite ran.
        MakeLayers(img, 2, 2, [](size_t, uint8_t& b, uint8_t& o, uint8_t& m) { b = 0, o = 255, m = 128; });
        if (!c.mask) img.FreeMask();
        if (!c.base) img.FreeBase();
        if (!c.over) img.FreeOver();
        img.currentPixels = new uint8_t[img.BufferSize()]();
        img.maskChanged = c.maskChanged;
        img.overChanged = c.overChanged;
        img.baseChanged = c.baseChanged;

        // It returns true only when a flag is set and all three layers exist, and then clears all
        // three flags; otherwise it leaves them as they were.
        EXPECT_EQ(img.RecompositeIfChanged(), c.composites);
        EXPECT_EQ(img.currentPixels[0], c.composites ? 128 : 0);
        if (c.composites) {
            EXPECT_EQ(img.maskChanged + img.overChanged + img.baseChanged, 0);
        } else {
            EXPECT_EQ(img.maskChanged, c.maskChanged);
            EXPECT_EQ(img.overChanged, c.overChanged);
            EXPECT_EQ(img.baseChanged, c.baseChanged);
        }
    }
}

TEST(Composite, CopyToMaskAloneDoesNotAskForARecomposite) {
    ZOvUrize img;
    MakeLayers(img, 2, 2, [](size_t, uint8_t& b, uint8_t& o, uint8_t& m) { b = 0, o = 255, m = 0; });
    img.currentPixels = new uint8_t[img.BufferSize()]();
    // CopyToMask raises no change flag, so nothing recomposites. SetMask(255) does set
    // maskChanged, and the blend then takes the over layer's 255 whole.
    img.CopyToMask();
    EXPECT_FALSE(img.RecompositeIfChanged());
    img.SetMask(255);
    EXPECT_TRUE(img.RecompositeIfChanged());
    EXPECT_EQ(img.currentPixels[0], 255);
}
