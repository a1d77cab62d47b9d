// The BMP encoder's rows: the file holds the header and every picture row bottom row
// first with zero padding, whatever the buffer's padding holds, for pictures whose rows
// need padding and those whose do not, over more rows than one write takes, and from
// views of either row order; a row hook that says stop ends the encoding.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "image/Codec.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A buffer of `height` rows of `stride` bytes: every byte set, the padding too.
Bytes Filled(int32_t height, ptrdiff_t stride) {
    Bytes b(size_t(stride) * size_t(height));
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7 + i / 1000);
    return b;
}

// The plain file: the pixel rows of picture row height - 1 down to 0, each padded
// with zeros to a multiple of 4 bytes, after the 54 header bytes.
Bytes ExpectedPixels(ConstImageView v) {
    const size_t fileRow = (size_t(v.width) * 3 + 3) / 4 * 4;
    Bytes out;
    for (int32_t i = 0; i < v.height; ++i) {
        const uint8_t* row = codec::PictureRow(v, v.height - 1 - i);
        out.insert(out.end(), row, row + size_t(v.width) * 3);
        out.insert(out.end(), fileRow - size_t(v.width) * 3, 0);
    }
    return out;
}

Bytes Encode(const TempDir& dir, ConstImageView v, const codec::RowHook& hook, bool* ok) {
    const std::string path = dir.path("out.bmp");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    *ok = codec::EncodeBmp(f, v, hook);
    std::fclose(f);
    return ReadAllBytes(path);
}

}  // namespace

TEST(BridgeBmpWrite, RowsGoOutBottomFirstWithZeroPadding) {
    TempDir dir;
    struct Case {
        int32_t width, height;
        int extraStride;  // bytes beyond the packed row
        bool bottomUp;
    };
    const Case cases[] = {
        {4, 3, 0, true},        {5, 3, 1, true},  {5, 3, 1, false}, {4, 3, 8, true},
        {4, 100000, 0, true},   // no padding, more rows than one write takes
        {5, 70000, 1, true},    // padding, more rows than one write takes
        {4, 90000, 0, false},   // top-down view of unpadded rows
        {1, 1, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height) + (k.bottomUp ? " up" : " down"));
        const ptrdiff_t stride = ptrdiff_t(k.width) * 3 + k.extraStride;
        const Bytes pixels = Filled(k.height, stride);
        const ConstImageView v{pixels.data(), k.width, k.height, stride, k.bottomUp};
        int rows = 0;
        bool ok = false;
        const Bytes file = Encode(dir, v, [&] { return ++rows > 0; }, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(rows, k.height);
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[10], 54);
        EXPECT_TRUE(Bytes(file.begin() + 54, file.end()) == ExpectedPixels(v));
    }
}

TEST(BridgeBmpWrite, HookThatSaysStopEndsTheEncoding) {
    TempDir dir;
    const Bytes pixels = Filled(10, 12);
    const ConstImageView v{pixels.data(), 4, 10, 12, true};
    int rows = 0;
    bool ok = true;
    Encode(dir, v, [&] { return ++rows < 5; }, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rows, 5);
}
