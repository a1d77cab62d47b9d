// LoadFile of 16-bit BMPs: 5-5-5 without bit fields, 5-6-5, 5-5-5 and other
// contiguous masks with them (after a 40-byte header or inside a V4/V5 header), rows
// padded to 4 bytes, bottom-up or top-down. Each field is scaled to 8 bits by
// rounding, (v * 255 + max / 2) / max. Bad masks and truncated files fail and leave
// the image as it was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "bridge_files.h"
#include "image/ZOvUrize.h"
#include "support/TempDir.h"

using namespace bridge_test;

namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr std::array<uint32_t, 3> k555 = {0x7C00, 0x03E0, 0x001F};  // red, green, blue
constexpr std::array<uint32_t, 3> k565 = {0xF800, 0x07E0, 0x001F};

struct Bmp16 {
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    uint32_t headerSize = 40;  // 40, or 108 (V4) and 124 (V5) with the masks inside
    uint32_t compression = kRgb;
    std::array<uint32_t, 3> masks = {};  // red, green, blue; written with bit fields only
    uint32_t alphaMask = 0;              // written in V4 and V5 headers
    std::vector<uint16_t> pixels;        // top row first
};

// The file as a writer lays it out: masks after a 40-byte header or at offset 40 of
// a longer one, rows padded to 4 bytes with non-zero filler that must be skipped.
std::vector<uint8_t> Build(const Bmp16& b) {
    const bool fields = b.compression == kBitFields;
    const size_t afterHeader = 14 + b.headerSize + (fields && b.headerSize == 40 ? 12 : 0);
    std::vector<uint8_t> f(afterHeader, 0);
    f[0] = 'B';
    f[1] = 'M';
    PutLe(f, 10, uint32_t(afterHeader), 4);
    PutLe(f, 14, b.headerSize, 4);
    PutLe(f, 18, uint32_t(b.width), 4);
    PutLe(f, 22, uint32_t(b.topDown ? -b.height : b.height), 4);
    PutLe(f, 26, 1, 2);
    PutLe(f, 28, 16, 2);
    PutLe(f, 30, b.compression, 4);
    if (fields)
        for (size_t i = 0; i < 3; ++i) PutLe(f, 54 + 4 * i, b.masks[i], 4);
    if (b.headerSize >= 56) PutLe(f, 66, b.alphaMask, 4);
    for (int32_t r = 0; r < b.height; ++r) {
        const int32_t y = b.topDown ? r : b.height - 1 - r;
        for (int32_t x = 0; x < b.width; ++x) {
            const uint16_t p = b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
            f.push_back(uint8_t(p));
            f.push_back(uint8_t(p >> 8));
        }
        while ((f.size() - afterHeader) % 4) f.push_back(0xEE);
    }
    PutLe(f, 2, uint32_t(f.size()), 4);
    return f;
}

Picture LoadPicture(const std::string& path) {
    ZOvUrize img;
    EXPECT_TRUE(img.LoadFile(path)) << path;
    EXPECT_TRUE(PaddingIsZero(img));
    return Current(img);
}

}  // namespace

TEST(BridgeBmp16, DecodesEveryLayoutToTheExpectedBytes) {
    struct Case {
        const char* name;
        Bmp16 bmp;
        std::vector<uint8_t> bgr;  // expected, top row first
    };
    // 5 bits: 1 -> 8, 3 -> 25 (bit replication would give 24), 16 -> 132, 31 -> 255.
    // 6 bits: 1 -> 4, 32 -> 130, 63 -> 255. 4 bits: v * 17.
    // 555: pure red, green, blue; white, r = g = 3 b = 1, the unused top bit alone;
    // 16 in every field, black, the top bit over white.
    const std::vector<uint16_t> pixels555 = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0C61,
                                             0x8000, 0x4210, 0x0000, 0xFFFF};
    const std::vector<uint8_t> expected555 = {0,   0,   255, 0, 255, 0,   255, 0,   0,
                                              255, 255, 255, 8, 25,  25,  0,   0,   0,
                                              132, 132, 132, 0, 0,   0,   255, 255, 255};
    // 565: pure red, green, blue; white, green 32, r = g = b = 1.
    const std::vector<uint16_t> pixels565 = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0400, 0x0821};
    const std::vector<uint8_t> expected565 = {0,   0,   255, 0, 255, 0, 255, 0, 0,
                                              255, 255, 255, 0, 130, 0, 8,   4, 8};
    const std::vector<Case> cases = {
        {"555 BI_RGB, 3 wide: 2 padding bytes", {3, 3, false, 40, kRgb, {}, 0, pixels555}, expected555},
        {"555 BI_RGB top-down", {3, 3, true, 40, kRgb, {}, 0, pixels555}, expected555},
        {"555 BI_RGB, 1 wide",
         {1, 3, false, 40, kRgb, {}, 0, {0x7C00, 0x0C61, 0x001F}},
         {0, 0, 255, 8, 25, 25, 255, 0, 0}},
        {"555 bit fields", {3, 3, false, 40, kBitFields, k555, 0, pixels555}, expected555},
        {"565 bit fields", {3, 2, false, 40, kBitFields, k565, 0, pixels565}, expected565},
        {"565 bit fields top-down", {3, 2, true, 40, kBitFields, k565, 0, pixels565}, expected565},
        {"565 bit fields, 5 wide: 2 padding bytes",
         {5, 1, false, 40, kBitFields, k565, 0, {0xF800, 0x07E0, 0x001F, 0x0400, 0x0821}},
         {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 130, 0, 8, 4, 8}},
        {"V4 header with 565 masks", {3, 2, false, 108, kBitFields, k565, 0, pixels565}, expected565},
        {"V5 header with 565 masks", {3, 2, false, 124, kBitFields, k565, 0, pixels565}, expected565},
        {"V5 header with 1-5-5-5 masks: alpha ignored",
         {3, 3, true, 124, kBitFields, k555, 0x8000, pixels555},
         expected555},
        {"4-4-4 fields, top 4 bits unused",
         {2, 1, false, 40, kBitFields, {0x0F00, 0x00F0, 0x000F}, 0, {0x0F84, 0xF123}},
         {68, 136, 255, 51, 34, 17}},
        {"blue in the top bits (5-6-5 reversed)",
         {3, 1, false, 40, kBitFields, {0x001F, 0x07E0, 0xF800}, 0, {0xF800, 0x001F, 0x0821}},
         {255, 0, 0, 0, 0, 255, 8, 4, 8}},
        // Red 1 bit, green 11 bits (1024 -> 128, 1 -> 0), blue 4 bits.
        {"1-11-4 fields",
         {4, 1, false, 40, kBitFields, {0x8000, 0x7FF0, 0x000F}, 0, {0x8000, 0x4000, 0x0017, 0xFFFF}},
         {0, 0, 255, 0, 128, 0, 119, 0, 0, 255, 255, 255}},
    };
    TempDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.path("p.bmp");
        WriteAllBytes(path, Build(k.bmp));
        EXPECT_EQ(LoadPicture(path), (Picture{k.bmp.width, k.bmp.height, k.bgr}));
    }
}

TEST(BridgeBmp16, EveryFieldWidthScalesZeroToZeroAndFullToWhite) {
    // Red takes 1 to 14 bits; green and blue one bit each below it.
    TempDir dir;
    for (uint32_t bits = 1; bits <= 14; ++bits) {
        SCOPED_TRACE(bits);
        const uint32_t red = ((1u << bits) - 1) << 2;
        Bmp16 b{2, 1, false, 40, kBitFields, {red, 0x2, 0x1}, 0, {0x0000, uint16_t(red | 3)}};
        const std::string path = dir.path("w.bmp");
        WriteAllBytes(path, Build(b));
        EXPECT_EQ(LoadPicture(path), (Picture{2, 1, {0, 0, 0, 255, 255, 255}}));
        // One step above 0, and the largest value below the middle.
        b.pixels = {uint16_t(1u << 2), uint16_t((red >> 1) & red)};
        WriteAllBytes(path, Build(b));
        const Picture p = LoadPicture(path);
        const uint32_t max = (1u << bits) - 1;
        EXPECT_EQ(p.bgr[2], (255 + max / 2) / max);
        EXPECT_EQ(p.bgr[5], ((max >> 1) * 255 + max / 2) / max);
    }
}

TEST(BridgeBmp16, BadMasksAndTruncatedFilesFailAndKeepThePreviousImage) {
    TempDir dir;
    const Bmp16 good{3, 2, false, 40, kBitFields, k565, 0, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0400, 0x0821}};
    auto withMasks = [&](std::array<uint32_t, 3> masks, uint32_t headerSize = 40) {
        Bmp16 b = good;
        b.masks = masks;
        b.headerSize = headerSize;
        return Build(b);
    };
    auto cut = [](std::vector<uint8_t> f, size_t size) {
        f.resize(size);
        return f;
    };
    auto shortByOne = [](std::vector<uint8_t> f) {
        f.pop_back();
        return f;
    };
    Bmp16 topDown = good;
    topDown.topDown = true;
    Bmp16 plain = good;
    plain.compression = kRgb;
    // A 44-byte header is too short to hold masks and there are none after it.
    std::vector<uint8_t> shortHeader = withMasks(k565);
    PutLe(shortHeader, 14, 44, 4);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty green mask", withMasks({0xF800, 0, 0x001F})},
        {"empty masks", withMasks({0, 0, 0})},
        {"red and green overlap", withMasks({0xF800, 0x0FE0, 0x001F})},
        {"blue overlaps red", withMasks({0xF800, 0x07E0, 0x801F})},
        {"blue mask with a gap", withMasks({0xF800, 0x07E0, 0x0015})},
        {"red mask in two runs", withMasks({0xE100, 0x07E0, 0x001F})},
        {"red mask beyond 16 bits", withMasks({0x1F0000, 0x07E0, 0x001F})},
        {"red mask across bit 16", withMasks({0x1F800, 0x07E0, 0x001F})},
        {"bad masks in a V5 header", withMasks({0xF800, 0xF800, 0x001F}, 124)},
        {"44-byte header with bit fields", shortHeader},
        {"masks cut off", cut(Build(good), 14 + 40 + 8)},
        {"header only", cut(Build(good), 14 + 40)},
        {"bit fields: last row's padding missing", shortByOne(Build(good))},
        {"bit fields: one row missing", cut(Build(good), Build(good).size() - 8)},
        {"top-down: last row short", shortByOne(Build(topDown))},
        {"BI_RGB: last row short", shortByOne(Build(plain))},
        {"BI_RGB: cut in half", cut(Build(plain), Build(plain).size() / 2)},
    };

    // The image holds a 16-bit picture beforehand; no failed load may touch it.
    const std::string before = dir.path("before.bmp");
    WriteAllBytes(before, Build(good));
    ZOvUrize img;
    ASSERT_TRUE(img.LoadFile(before));
    const Picture picture = Current(img);
    const uint8_t* pixels = img.currentPixels;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir.path("bad.bmp");
        WriteAllBytes(path, bytes);
        EXPECT_FALSE(img.LoadFile(path));
        EXPECT_EQ(img.currentPixels, pixels);
        EXPECT_EQ(img.name, before);
        EXPECT_EQ(Current(img), picture);
        ZOvUrize fresh;
        EXPECT_FALSE(fresh.LoadFile(path));
        EXPECT_EQ(fresh.currentPixels, nullptr);
        EXPECT_EQ(fresh.width, 0);
    }
}
