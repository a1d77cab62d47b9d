// The colour kernels' fast paths against plain loops, at the widths where their
// blocks and the plain tails meet.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/colour/ColourKernels.h"
#include "image/Random.h"

namespace {

// A padded image of three-byte pixels filled from a seeded generator; the stride w * 3 + 5 leaves
// five spare bytes after each row, and since tests compare the whole byte vector, any write into
// that padding shows up as a mismatch.
struct Buffer {
    int width, height;
    ptrdiff_t stride;
    std::vector<uint8_t> bytes;
    Buffer(int w, int h, uint32_t seed) : width(w), height(h), stride(w * 3 + 5), bytes(stride * h) {
        EffectRandom random(seed);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random.Next() >> 4);
    }
    ImageView View() { return {bytes.data(), width, height, stride, true}; }
};

colour::ChannelTable RandomTable(uint32_t seed) {
    colour::ChannelTable t{};
    EffectRandom random(seed);
    for (uint8_t& v : t) v = static_cast<uint8_t>(random.Next() >> 3);
    return t;
}

// Width 1 is all tail; 15, 16, 17 and 63, 64, 65 sit one pixel either side of 16 and 64; 130 and
// 200 run several blocks before a tail.
const int kWidths[] = {1, 15, 16, 17, 63, 64, 65, 130, 200};

TEST(ApplyTables, MatchesThePlainLoopForEveryChannelSelection) {
    const colour::ChannelTable tables[3] = {RandomTable(1), RandomTable(2), RandomTable(3)};
    for (int w : kWidths)
        for (int selection = 0; selection < 8; ++selection)
            for (bool inPlace : {false, true}) {
                // Each bit of selection picks one table (bit 0 red, bit 1 green, bit 2 blue), so
                // the eight values cover every subset; for example, 5 maps red and blue and leaves
                // green as it was.
                const colour::ChannelTable* red = selection & 1 ? &tables[0] : nullptr;
                const colour::ChannelTable* green = selection & 2 ? &tables[1] : nullptr;
                const colour::ChannelTable* blue = selection & 4 ? &tables[2] : nullptr;
                Buffer src(w, 3, 10 + w), dst(w, 3, 20 + w);
                // A copy of the buffer that will be written, so channels without a table keep what
                // out held before: the source bytes in place, otherwise dst's own seeded bytes.
                Buffer expected = inPlace ? src : dst;
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < w; ++x) {
                        uint8_t* e = &expected.bytes[y * expected.stride + 3 * x];
                        const uint8_t* s = &src.bytes[y * src.stride + 3 * x];
                        // Bytes run blue, green, red at offsets 0, 1, 2 of each pixel.
                        if (blue) e[0] = (*blue)[s[0]];
                        if (green) e[1] = (*green)[s[1]];
                        if (red) e[2] = (*red)[s[2]];
                    }
                Buffer& out = inPlace ? src : dst;
                int steps = 0;
                // The kernel reports progress through this callback; the three-row buffer must add
                // up to exactly 3.
                auto count = [&steps](int step) { steps += step; };
                colour::ApplyTables(src.View(), out.View(), red, green, blue, count);
                ASSERT_EQ(out.bytes, expected.bytes) << "width " << w << " selection " << selection;
                EXPECT_EQ(steps, 3);
            }
}

TEST(ChannelMeans, MatchesPlainSumsAcrossBlocksAndTails) {
    for (int w : {1, 15, 16, 17, 300}) {
        Buffer b(w, 4, w);
        // Sums are 64-bit and the mean truncates; a channel summing to 10 over 4 pixels expects 2.
        uint64_t sums[3] = {0, 0, 0};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) sums[c] += b.bytes[y * b.stride + 3 * x + c];
        const colour::ChannelAmounts m = colour::ChannelMeans(b.View());
        EXPECT_EQ(m.blue, static_cast<int>(sums[0] / (4 * w))) << w;
        EXPECT_EQ(m.green, static_cast<int>(sums[1] / (4 * w))) << w;
        EXPECT_EQ(m.red, static_cast<int>(sums[2] / (4 * w))) << w;
    }
}

TEST(ChannelMeans, WideRowsOfWhiteDoNotOverflowTheLanes) {
    // Width 9603 is 600 blocks of 16 plus a tail of 3; the green sum, 2 * 9603 * 255 = 4,897,530,
    // is far past what 16 bits hold, so the mean stays exact only if the sums are wide enough.
    Buffer b(16 * 600 + 3, 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < b.width * 3; ++i) b.bytes[y * b.stride + i] = i % 3 == 1 ? 255 : 254;
    const colour::ChannelAmounts m = colour::ChannelMeans(b.View());
    EXPECT_EQ(m.green, 255);
    EXPECT_EQ(m.red, 254);
    EXPECT_EQ(m.blue, 254);
}

// The brackets fix the order of the double additions, and the kernels must match this order to the
// last unit.
double GreyLuma(const uint8_t* p) { return (0.11 * p[0] + 0.59 * p[1]) + 0.3 * p[2]; }

// Every colour once: the greyscale and two-level kernels against the double luma
// (0.11 B + 0.59 G) + 0.3 R they must reproduce to the last unit.
TEST(GreyKernels, MatchTheDoubleLumaForEveryColour) {
    const int w = 4096, h = 4096;
    std::vector<uint8_t> src(size_t(w) * h * 3), dst(src.size());
    // 4096 * 4096 = 2^24 pixels, so pixel i carries its low, middle and high bytes as blue, green
    // and red: every 24-bit colour exactly once.
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        src[3 * i] = static_cast<uint8_t>(i);
        src[3 * i + 1] = static_cast<uint8_t>(i >> 8);
        src[3 * i + 2] = static_cast<uint8_t>(i >> 16);
    }
    const ConstImageView in{src.data(), w, h, w * 3, true};
    const ImageView out{dst.data(), w, h, w * 3, true};
    // The first colour that comes out wrong, or -1.
    const auto firstWrong = [&](const std::function<int(const uint8_t*)>& expected) -> long {
        for (size_t i = 0; i < size_t(w) * h; ++i) {
            const int e = expected(&src[3 * i]);
            if (dst[3 * i] != e || dst[3 * i + 1] != e || dst[3 * i + 2] != e) return static_cast<long>(i);
        }
        return -1;
    };
    colour::Greyscale(in, out);
    EXPECT_EQ(firstWrong([](const uint8_t* p) {
                  const double y = GreyLuma(p);
                  // A luma of 255 or more gives 255; anything lower is truncated.
                  return y >= 255 ? 255 : static_cast<int>(y);
              }),
              -1);
    // Threshold -1 makes every pixel 255, because luma is never negative.
    for (int threshold : {-1, 0, 128, 255}) {
        colour::TwoTone(in, out, threshold);
        EXPECT_EQ(firstWrong([threshold](const uint8_t* p) { return GreyLuma(p) > threshold ? 255 : 0; }), -1)
            << "threshold " << threshold;
    }
}

TEST(GreyKernels, InPlaceAcrossBlocksAndTails) {
    for (int w : kWidths)
        for (int threshold : {-5, 100, 300}) {
            Buffer b(w, 3, w), expected = b;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < w; ++x) {
                    // b.stride serves both buffers because the copy keeps the same stride.
                    uint8_t* e = &expected.bytes[y * b.stride + 3 * x];
                    const double luma = GreyLuma(e);
                    e[0] = e[1] = e[2] = luma > threshold ? 255 : 0;
                }
            colour::TwoTone(b.View(), b.View(), threshold);
            ASSERT_EQ(b.bytes, expected.bytes) << "width " << w << " threshold " << threshold;
        }
}

}  // namespace
