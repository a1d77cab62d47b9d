// LoadFile: every format and depth the bridge reads becomes a full 24-bit bottom-up
// picture; damaged, hostile and aborted loads leave the image as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bridge_files.h"
#include "hostile_files.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

using namespace bridge_test;

namespace {

// The plain rule for straight alpha over white.
uint8_t OverWhite(int c, int a) { return uint8_t((c * a + 255 * (255 - a) + 127) / 255); }

// Builds the expected result for one-channel sources by copying `value(x, y)` into all three bytes
// of each pixel, so a grey file must come back with equal blue, green and red.
Picture Grey(int32_t width, int32_t height, const std::function<uint8_t(int, int)>& value) {
    Picture p{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) std::memset(p.Row(y) + 3 * x, value(x, y), 3);
    return p;
}

// Loads a file into a fresh image and returns what the current buffer shows.
Picture LoadPicture(const std::string& path) {
    // A fresh image each time, so nothing left from an earlier load can mask a format that fills
    // only part of the buffer.
    ZOvUrize img;
    // The checks are EXPECT rather than ASSERT, so a failed load still returns whatever `Current`
    // shows and the caller's comparison fails as well, naming the file twice.
    EXPECT_TRUE(img.LoadFile(path)) << path;
    // Row padding must be zero, and every format must come out at 3 bytes per pixel, whatever
    // depth or channel count the file had.
    EXPECT_TRUE(PaddingIsZero(img));
    EXPECT_EQ(img.bytesPerPixel, 3);
    return Current(img);
}

// An image that already holds a picture, to show that failed loads keep it.
struct LoadedImage {
    // The picture is saved and then loaded back, not only set, so `name`, size and buffer are what
    // a real load leaves; `SetCurrent` must come first because `SavePng` writes the image's
    // current picture.
    explicit LoadedImage(const TempDir& dir) : path(dir.path("before.png")) {
        const Picture p = Pattern(5, 3);
        SetCurrent(img, p);
        EXPECT_TRUE(img.SavePng(path));
        EXPECT_TRUE(img.LoadFile(path));
        // `before` is a copy of the content, while `pixels` keeps only the buffer address, so a
        // failed load that swaps in an equal-looking buffer still shows up.
        before = Current(img);
        pixels = img.currentPixels;
    }
    // Checks the buffer address, the 5 x 3 size, the file name and the content; all four must
    // survive a refused or aborted load.
    void ExpectUnchanged() {
        EXPECT_EQ(img.currentPixels, pixels);
        EXPECT_EQ(img.width, 5);
        EXPECT_EQ(img.height, 3);
        EXPECT_EQ(img.name, path);
        EXPECT_EQ(Current(img), before);
    }
    ZOvUrize img;
    std::string path;
    Picture before;
    // An address for comparison only; it is never read through.
    const uint8_t* pixels = nullptr;
};

}  // namespace

// --- formats and depths -------------------------------------------------------------

TEST(BridgeLoad, LosslessFormatsLoadExactlyTheStoredPicture) {
    TempDir dir;
    const Picture p = Pattern(7, 5);  // odd width: 3 padding bytes per row
    const std::vector<uint8_t> rgb = ToRgb(p);
    WritePng(dir.path("a.png"), 7, 5, {}, rgb);
    WritePng(dir.path("i.png"), 7, 5, PngOf(PNG_COLOR_TYPE_RGB, 8, true), rgb);
    WriteTiff(dir.path("a.tif"), 7, 5, {}, rgb);
    TiffSpec strips;
    strips.rowsPerStrip = 2;  // three bands, the last one short
    WriteTiff(dir.path("s.tif"), 7, 5, strips, rgb);
    TiffSpec tiles;
    // 40 x 37 in 16-pixel tiles is 3 x 3 tiles, and the right and bottom ones are partial: 40 = 16
    // + 16 + 8 and 37 = 16 + 16 + 5.
    tiles.tileSize = 16;
    const Picture big = Pattern(40, 37);
    const std::vector<uint8_t> bigRgb = ToRgb(big);
    WriteTiff(dir.path("t.tif"), 40, 37, tiles, bigRgb);
    TiffSpec packed;
    packed.compression = COMPRESSION_PACKBITS;
    // 37 rows in strips of 3 gives 13 strips, the last holding one row.
    packed.rowsPerStrip = 3;
    WriteTiff(dir.path("p.tif"), 40, 37, packed, bigRgb);
    tiles.compression = COMPRESSION_PACKBITS;
    WriteTiff(dir.path("pt.tif"), 40, 37, tiles, bigRgb);
    TiffSpec planar;
    // Each colour is stored as its own plane; with 8 rows per strip, each 37-row plane takes 5
    // strips, the last with 5 rows, all deflate-compressed.
    planar.planar = true;
    planar.rowsPerStrip = 8;
    planar.compression = COMPRESSION_ADOBE_DEFLATE;
    WriteTiff(dir.path("planar.tif"), 40, 37, planar, bigRgb);

    // Every source here is lossless, so equality is exact, byte for byte, including the partial
    // tiles and short strips.
    EXPECT_EQ(LoadPicture(dir.path("a.png")), p);
    EXPECT_EQ(LoadPicture(dir.path("i.png")), p);
    EXPECT_EQ(LoadPicture(dir.path("a.tif")), p);
    EXPECT_EQ(LoadPicture(dir.path("s.tif")), p);
    EXPECT_EQ(LoadPicture(dir.path("t.tif")), big);
    EXPECT_EQ(LoadPicture(dir.path("p.tif")), big);
    EXPECT_EQ(LoadPicture(dir.path("pt.tif")), big);
    EXPECT_EQ(LoadPicture(dir.path("planar.tif")), big);
}

TEST(BridgeLoad, BmpDepthsAndRowOrders) {
    TempDir dir;
    // 3 x 2 picture; palette entries are blue, green, red, 0.
    const std::vector<uint8_t> palette = {10, 20, 30, 0, 200, 100, 50, 0, 1, 2, 3, 0, 90, 80, 70, 0};
    // The same four colours in blue, green, red order, which is both the palette order and the
    // byte order of `Picture`.
    const uint8_t c[4][3] = {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}, {90, 80, 70}};
    // Top row indices 0 1 2, bottom row 3 2 1.
    const int top[3] = {0, 1, 2}, bottom[3] = {3, 2, 1};
    Picture expected{3, 2, std::vector<uint8_t>(18)};
    for (int x = 0; x < 3; ++x) {
        std::memcpy(expected.Row(0) + 3 * x, c[top[x]], 3);
        std::memcpy(expected.Row(1) + 3 * x, c[bottom[x]], 3);
    }
    struct Case {
        const char* name;
        int bits;
        bool topDown;
        std::vector<uint8_t> palette;
        std::vector<uint8_t> rows;  // stored rows, padded to 4 bytes
    };
    // Stored rows for 24- and 32-bit files: the first stored row is the top one only when
    // `topDown` is set; 32-bit pixels get a fourth byte of 0x77 the loader must drop; each row is
    // padded to a multiple of 4, so 3 pixels of 3 bytes (9) become 12.
    auto direct = [&](int bytes, bool topDown) {
        std::vector<uint8_t> rows;
        for (int r = 0; r < 2; ++r) {
            // For r = 0 and a bottom-up file this is true == false, so the bottom indices are
            // written first, as the format stores them.
            const int* idx = (r == 0) == topDown ? top : bottom;
            for (int x = 0; x < 3; ++x) {
                rows.insert(rows.end(), c[idx[x]], c[idx[x]] + 3);
                if (bytes == 4) rows.push_back(0x77);
            }
            while (rows.size() % 4) rows.push_back(0);
        }
        return rows;
    };
    // The palette rows are stored bottom-up: 8-bit rows are 3 2 1 then 0 1 2, each padded from 3
    // bytes to 4; 4-bit rows pack two indices per byte, high nibble first, so 0x32 0x10 is 3 2 1
    // and 0x01 0x20 is 0 1 2; 1-bit rows are 1 0 0 and then 0 1 1.
    const std::vector<Case> cases = {
        {"24-bit bottom-up", 24, false, {}, direct(3, false)},
        {"24-bit top-down", 24, true, {}, direct(3, true)},
        {"32-bit", 32, false, {}, direct(4, false)},
        {"8-bit", 8, false, palette, {3, 2, 1, 0, 0, 1, 2, 0}},
        {"4-bit", 4, false, palette, {0x32, 0x10, 0, 0, 0x01, 0x20, 0, 0}},
        {"1-bit", 1, false, {10, 20, 30, 0, 200, 100, 50, 0}, {0b10000000, 0, 0, 0, 0b01100000, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.path(std::string(k.name) + ".bmp");
        // A negative height is how a BMP header marks rows stored top-down.
        WriteAllBytes(path, MakeBmp(3, k.topDown ? -2 : 2, k.bits, k.palette, k.rows));
        Picture want = expected;
        // The 1-bit palette holds only the first two colours, so the expected picture follows the
        // stored bits, 0 1 1 on top and 1 0 0 below, rather than `expected`.
        if (k.bits == 1) {
            // Two colours only: index 0 and 1 of the short palette.
            const int topBits[3] = {0, 1, 1}, bottomBits[3] = {1, 0, 0};
            for (int x = 0; x < 3; ++x) {
                std::memcpy(want.Row(0) + 3 * x, c[topBits[x]], 3);
                std::memcpy(want.Row(1) + 3 * x, c[bottomBits[x]], 3);
            }
        }
        EXPECT_EQ(LoadPicture(path), want);
    }
}

TEST(BridgeLoad, PngOfEveryColourTypeBecomesTwentyFourBit) {
    TempDir dir;
    const int32_t w = 9, h = 4;
    // Both formulas wrap at 256 (alpha at x = 8, y = 3 is 428, stored as 172), which spreads the
    // samples over the whole range.
    auto value = [](int x, int y) { return uint8_t(x * 25 + y * 7); };
    auto alpha = [](int x, int y) { return uint8_t(x * 31 + y * 60); };
    struct Case {
        const char* name;
        PngLayout layout;
        std::vector<uint8_t> raw;
        Picture expected;
    };
    std::vector<Case> cases;
    {
        Case k{"grey 8", PngOf(PNG_COLOR_TYPE_GRAY, 8), {}, Grey(w, h, value)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) k.raw.push_back(value(x, y));
        cases.push_back(k);
    }
    {
        // 2-bit grey expands 0..3 to 0, 85, 170, 255.
        Case k{"grey 2", PngOf(PNG_COLOR_TYPE_GRAY, 2), {}, Grey(w, h, [](int x, int) { return uint8_t(x % 4 * 85); })};
        // Four pixels per byte, the first in the top two bits: pixel x goes to byte x / 4 at shift
        // 6 - 2 * (x % 4), so 9 pixels need 3 bytes and x = 2 adds 2 << 2 = 8.
        for (int y = 0; y < h; ++y) {
            std::vector<uint8_t> row(3, 0);
            for (int x = 0; x < w; ++x) row[size_t(x / 4)] |= uint8_t((x % 4) << (6 - 2 * (x % 4)));
            k.raw.insert(k.raw.end(), row.begin(), row.end());
        }
        cases.push_back(k);
    }
    {
        // 16-bit samples v * 257 scale back to exactly v.
        Case k{"rgb 16", PngOf(PNG_COLOR_TYPE_RGB, 16), {}, Picture{w, h, std::vector<uint8_t>(w * h * 3)}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t rgb[3] = {value(x, y), uint8_t(255 - value(x, y)), uint8_t(x * 3)};
                for (int i = 0; i < 3; ++i) {
                    k.raw.push_back(rgb[i]);  // big-endian v * 257: both bytes v
                    k.raw.push_back(rgb[i]);
                    // Samples are stored red first but `Picture` holds blue first, so sample i
                    // lands at offset 2 - i.
                    k.expected.Row(y)[3 * x + 2 - i] = rgb[i];
                }
            }
        cases.push_back(k);
    }
    {
        Case k{"rgba 8", PngOf(PNG_COLOR_TYPE_RGB_ALPHA, 8), {}, Picture{w, h, std::vector<uint8_t>(w * h * 3)}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t rgb[3] = {value(x, y), 20, 240};
                k.raw.insert(k.raw.end(), rgb, rgb + 3);
                k.raw.push_back(alpha(x, y));
                // Each channel is composed over white with the rounding of `OverWhite`: alpha 0
                // gives (0 + 255 * 255 + 127) / 255 = 255, pure white, and alpha 255 gives the
                // colour itself.
                for (int i = 0; i < 3; ++i) k.expected.Row(y)[3 * x + 2 - i] = OverWhite(rgb[i], alpha(x, y));
            }
        cases.push_back(k);
    }
    {
        Case k{"grey alpha 16", PngOf(PNG_COLOR_TYPE_GRAY_ALPHA, 16), {}, Picture{w, h, std::vector<uint8_t>(w * h * 3)}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Both bytes of each 16-bit sample are equal, so value and alpha scale back to
                // exactly v and a before they are composed over white.
                const uint8_t bytes[4] = {value(x, y), value(x, y), alpha(x, y), alpha(x, y)};
                k.raw.insert(k.raw.end(), bytes, bytes + 4);
                std::memset(k.expected.Row(y) + 3 * x, OverWhite(value(x, y), alpha(x, y)), 3);
            }
        cases.push_back(k);
    }
    {
        // Palette with a transparent and a half-transparent entry (tRNS).
        Case k{"palette tRNS", PngOf(PNG_COLOR_TYPE_PALETTE, 4), {}, Picture{w, h, std::vector<uint8_t>(w * h * 3)}};
        k.layout.palette = {{255, 0, 0}, {0, 128, 0}, {10, 20, 30}};
        // Only the first two entries have a tRNS value; the third has none and is fully opaque,
        // hence the 255 in `alphaOf`.
        k.layout.transparency = {0, 128};
        const uint8_t alphaOf[3] = {0, 128, 255};
        for (int y = 0; y < h; ++y) {
            std::vector<uint8_t> row(5, 0);
            for (int x = 0; x < w; ++x) {
                // Indices run 0, 1, 2 diagonally and are packed two to a byte, the even pixel in
                // the high nibble; 9 pixels take 5 bytes.
                const int i = (x + y) % 3;
                row[size_t(x / 2)] |= uint8_t(i << (x % 2 ? 0 : 4));
                const png_color& e = k.layout.palette[size_t(i)];
                uint8_t* px = k.expected.Row(y) + 3 * x;
                px[0] = OverWhite(e.blue, alphaOf[i]);
                px[1] = OverWhite(e.green, alphaOf[i]);
                px[2] = OverWhite(e.red, alphaOf[i]);
            }
            k.raw.insert(k.raw.end(), row.begin(), row.end());
        }
        cases.push_back(k);
    }
    for (const Case& k : cases) {
        // Every colour type is checked both plain and interlaced, and the "i" suffix keeps the two
        // files apart.
        for (bool interlace : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (interlace ? " interlaced" : ""));
            PngLayout layout = k.layout;
            layout.interlace = interlace;
            const std::string path = dir.path(std::string(k.name) + (interlace ? "i" : "") + ".png");
            WritePng(path, w, h, layout, k.raw);
            EXPECT_EQ(LoadPicture(path), k.expected);
        }
    }
}

TEST(BridgeLoad, GreyAndCmykJpegsBecomeTwentyFourBit) {
    TempDir dir;
    const int32_t w = 21, h = 11;
    std::vector<uint8_t> grey(size_t(w) * h);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(i * 5);
    WriteJpeg(dir.path("grey.jpg"), w, h, 1, JCS_GRAYSCALE, grey, 90);
    // JPEG is lossy, so the expectation is libjpeg's own decode of the file, replicated into three
    // channels, not the samples that were written.
    const std::vector<uint8_t> reference = DecodeJpeg(dir.path("grey.jpg"), JCS_GRAYSCALE, 1);
    EXPECT_EQ(LoadPicture(dir.path("grey.jpg")),
              Grey(w, h, [&](int x, int y) { return reference[size_t(y) * w + x]; }));

    // Inverted (Adobe) CMYK as libjpeg writes it: left half pure red, right half a
    // mix; the colour comes back as c * k / 255 per channel.
    std::vector<uint8_t> cmyk;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t red[4] = {255, 0, 0, 255};
            const uint8_t mix[4] = {200, 150, 100, 128};
            // w / 2 is 10, so columns 0 to 9 are pure red and columns 10 to 20 the mix.
            const uint8_t* v = x < w / 2 ? red : mix;
            cmyk.insert(cmyk.end(), v, v + 4);
        }
    WriteJpeg(dir.path("cmyk.jpg"), w, h, 4, JCS_CMYK, cmyk, 100);
    const std::vector<uint8_t> inks = DecodeJpeg(dir.path("cmyk.jpg"), JCS_CMYK, 4);
    Picture expected{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const uint8_t* v = inks.data() + 4 * i;
        // The decoded inks come back inverted, as stored, so each channel is ink times k over 255,
        // rounded, and written blue first: the red entry 255, 0, 0, 255 gives red (255 * 255 +
        // 127) / 255 = 255 and 0 for green and blue.
        expected.bgr[3 * i] = uint8_t((v[2] * v[3] + 127) / 255);
        expected.bgr[3 * i + 1] = uint8_t((v[1] * v[3] + 127) / 255);
        expected.bgr[3 * i + 2] = uint8_t((v[0] * v[3] + 127) / 255);
    }
    const Picture loaded = LoadPicture(dir.path("cmyk.jpg"));
    EXPECT_EQ(loaded, expected);
    // Row 5, column 1 is in the red half; the looser check shows the formula really gives red, not
    // just a match with the decode.
    const uint8_t* redPixel = loaded.Row(5) + 3;
    EXPECT_NEAR(redPixel[2], 255, 2);
    EXPECT_NEAR(redPixel[1], 0, 2);
    EXPECT_NEAR(redPixel[0], 0, 2);
}

TEST(BridgeLoad, TiffKindsBecomeTwentyFourBit) {
    TempDir dir;
    const int32_t w = 6, h = 4;
    auto value = [](int x, int y) { return uint8_t(x * 40 + y * 9); };
    struct Case {
        const char* name;
        TiffSpec layout;
        std::vector<uint8_t> raw;  // stored order
        Picture expected;
    };
    std::vector<Case> cases;
    {
        Case k{"grey", TiffOf(1, 8, PHOTOMETRIC_MINISBLACK), {}, Grey(w, h, value)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) k.raw.push_back(value(x, y));
        cases.push_back(k);
    }
    {
        // Stored bottom row first: the loader must turn it upright.
        Case k{"grey bottom-left", TiffOf(1, 8, PHOTOMETRIC_MINISBLACK), {}, Grey(w, h, value)};
        k.layout.orientation = ORIENTATION_BOTLEFT;
        k.layout.rowsPerStrip = 1;
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) k.raw.push_back(value(x, y));
        cases.push_back(k);
    }
    {
        Case k{"palette", TiffOf(1, 8, PHOTOMETRIC_PALETTE), {}, Picture{w, h, std::vector<uint8_t>(w * h * 3)}};
        k.layout.colormap.assign(3 * 256, 0);
        for (int i = 0; i < 256; ++i) {
            k.layout.colormap[size_t(i)] = uint16_t(i * 257);                // red
            k.layout.colormap[256 + size_t(i)] = uint16_t((255 - i) * 257);  // green
            k.layout.colormap[512 + size_t(i)] = uint16_t(77 * 257);         // blue
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                k.raw.push_back(value(x, y));
                uint8_t* px = k.expected.Row(y) + 3 * x;
                px[0] = 77;
                px[1] = uint8_t(255 - value(x, y));
                px[2] = value(x, y);
            }
        cases.push_back(k);
    }
    {
        Case k{"rgb 16", TiffOf(3, 16, PHOTOMETRIC_RGB), {}, Picture{w, h, std::vector<uint8_t>(w * h * 3)}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t rgb[3] = {value(x, y), 3, uint8_t(250 - x)};
                for (int i = 0; i < 3; ++i) {
                    k.raw.push_back(rgb[i]);
                    k.raw.push_back(rgb[i]);
                    k.expected.Row(y)[3 * x + 2 - i] = rgb[i];
                }
            }
        cases.push_back(k);
    }
    {
        // Unassociated alpha of 0 or 255 only: white or the colour, nothing between.
        Case k{"rgba", TiffOf(4, 8, PHOTOMETRIC_RGB), {}, Picture{w, h, std::vector<uint8_t>(w * h * 3)}};
        k.layout.hasExtra = true;
        k.layout.extraSample = EXTRASAMPLE_UNASSALPHA;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t a = (x + y) % 2 ? 255 : 0;
                const uint8_t rgba[4] = {value(x, y), 100, 9, a};
                k.raw.insert(k.raw.end(), rgba, rgba + 4);
                uint8_t* px = k.expected.Row(y) + 3 * x;
                px[0] = a ? 9 : 255;
                px[1] = a ? 100 : 255;
                px[2] = a ? value(x, y) : 255;
            }
        cases.push_back(k);
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.path(std::string(k.name) + ".tif");
        WriteTiff(path, w, h, k.layout, k.raw);
        EXPECT_EQ(LoadPicture(path), k.expected);
    }
}

TEST(BridgeLoad, JpegWithoutItsEndMarkerLoadsWhole) {
    TempDir dir;
    ZOvUrize source;
    SetCurrent(source, Pattern(64, 48));
    ASSERT_TRUE(source.SaveJpeg(dir.path("full.jpg")));
    std::vector<uint8_t> f = ReadAllBytes(dir.path("full.jpg"));
    // A JPEG ends with the marker 0xFF 0xD9, so the last byte must be 0xD9 before the two marker
    // bytes are dropped.
    ASSERT_EQ(f[f.size() - 1], 0xD9);
    f.resize(f.size() - 2);
    WriteAllBytes(dir.path("open.jpg"), f);
    // Without the end marker, the entropy data is still complete and the picture must match the
    // untouched file exactly.
    EXPECT_EQ(LoadPicture(dir.path("open.jpg")), LoadPicture(dir.path("full.jpg")));
    // One byte of entropy data less is a damaged file.
    f.pop_back();
    WriteAllBytes(dir.path("cut.jpg"), f);
    ZOvUrize img;
    EXPECT_FALSE(img.LoadFile(dir.path("cut.jpg")));
}

// --- hostile files ------------------------------------------------------------------

TEST(BridgeLoad, DamagedAndHostileFilesFailAndKeepThePreviousImage) {
    TempDir dir;
    const Picture p = Smooth(40, 24);
    ZOvUrize source;
    SetCurrent(source, p);
    ASSERT_TRUE(source.SaveJpeg(dir.path("ok.jpg")));
    ASSERT_TRUE(source.SavePng(dir.path("ok.png")));
    // The source picture is the same for all four formats, so each damaged case differs from a
    // loadable file only by the change made below.
    ASSERT_TRUE(source.SaveFile(dir.path("ok.bmp"), 1));
    const std::vector<uint8_t> jpeg = ReadAllBytes(dir.path("ok.jpg"));
    const std::vector<uint8_t> png = ReadAllBytes(dir.path("ok.png"));
    const std::vector<uint8_t> bmp = ReadAllBytes(dir.path("ok.bmp"));
    WriteTiff(dir.path("ok.tif"), 40, 24, {}, ToRgb(p));
    const std::vector<uint8_t> tiff = ReadAllBytes(dir.path("ok.tif"));
    // A planar file whose green plane does not inflate: the other planes do, and the
    // load must still fail rather than show what the buffers held.
    TiffSpec planar;
    planar.planar = true;
    planar.compression = COMPRESSION_ADOBE_DEFLATE;
    WriteTiff(dir.path("planar.tif"), 40, 24, planar, ToRgb(p));
    std::vector<uint8_t> badPlane = ReadAllBytes(dir.path("planar.tif"));
    {
        TIFF* tif = TIFFOpen(dir.path("planar.tif").c_str(), "r");
        ASSERT_NE(tif, nullptr);
        // libtiff reports where strip or tile 1 lies; filling it with 0xFF leaves an invalid
        // deflate stream there while the other strips stay as written, and the ASSERT keeps the
        // fill inside the file.
        const uint64_t at = TIFFGetStrileOffset(tif, 1), count = TIFFGetStrileByteCount(tif, 1);
        TIFFClose(tif);
        ASSERT_LE(at + count, badPlane.size());
        std::fill(badPlane.begin() + std::ptrdiff_t(at), badPlane.begin() + std::ptrdiff_t(at + count), 0xFF);
    }
    // A progressive file without the scans that code DC coefficients: libjpeg only
    // warns and shows grey, but a few AC scans of run-length codes can claim any
    // number of blocks.
    WriteJpeg(dir.path("p.jpg"), 40, 24, 3, JCS_RGB, ToRgb(p), 90, true);
    std::vector<uint8_t> acOnly;
    {
        const std::vector<uint8_t> f = ReadAllBytes(dir.path("p.jpg"));
        // Walks the markers from just after the start-of-image marker, copying every segment
        // except the scans that start at coefficient 0, until the end marker or the data runs out.
        size_t at = 2, kept = 0;
        acOnly.assign(f.begin(), f.begin() + 2);
        while (at + 4 <= f.size() && f[at] == 0xFF && f[at + 1] != 0xD9) {
            // The big-endian length counts itself but not the two marker bytes, hence at + 2 +
            // length.
            size_t end = at + 2 + (size_t(f[at + 2]) << 8 | f[at + 3]);
            // In a scan header the byte at at + 4 is the component count n, and after n pairs of
            // component bytes comes the first coefficient of the scan; with 3 components that is
            // at + 11, and 0 there means a DC scan.
            const bool dcScan = f[at + 1] == 0xDA && f[at + 5 + 2 * f[at + 4]] == 0;
            if (f[at + 1] == 0xDA)  // the entropy data runs to the next marker
                while (end + 1 < f.size() && (f[end] != 0xFF || f[end + 1] == 0 || (f[end + 1] & 0xF8) == 0xD0)) ++end;
            if (!dcScan) acOnly.insert(acOnly.end(), f.begin() + std::ptrdiff_t(at), f.begin() + std::ptrdiff_t(end));
            kept += !dcScan && f[at + 1] == 0xDA;
            at = end;
        }
        // The walk stops before the end marker, so it is added back; the ASSERT makes sure at
        // least one AC scan was kept.
        acOnly.insert(acOnly.end(), {0xFF, 0xD9});
        ASSERT_GT(kept, 0u);
    }

    auto half = [](std::vector<uint8_t> f) { f.resize(f.size() / 2); return f; };
    auto withSofSize = [&](uint16_t width, uint16_t height) { return WithJpegSize(jpeg, width, height); };
    auto withPngSize = [&](uint32_t width, uint32_t height) { return WithPngSize(png, width, height); };
    // The TIFF is little-endian: IFD0's offset is in bytes 4 to 7, its entry count in the next two
    // bytes, then 12-byte entries; tag 256 is the image width, rewritten as a LONG holding
    // `width`.
    auto withTiffWidth = [&](uint32_t width) {
        std::vector<uint8_t> f = tiff;  // little-endian, written by libtiff
        const uint32_t ifd = uint32_t(f[4]) | f[5] << 8 | f[6] << 16 | uint32_t(f[7]) << 24;
        const int count = f[ifd] | f[ifd + 1] << 8;
        for (int e = 0; e < count; ++e) {
            const size_t at = ifd + 2 + size_t(e) * 12;
            if ((f[at] | f[at + 1] << 8) == 256) {
                PutLe(f, at + 2, 4, 2);  // LONG
                PutLe(f, at + 8, width, 4);
            }
        }
        return f;
    };
    auto withBmpSize = [&](int32_t width, int32_t height) {
        std::vector<uint8_t> f = bmp;
        // The info header starts at byte 14 after the file header, so width sits at 18 and height
        // at 22, both signed little-endian.
        PutLe(f, 18, uint32_t(width), 4);
        PutLe(f, 22, uint32_t(height), 4);
        return f;
    };
    std::vector<uint8_t> jpegNoData(jpeg.begin(), jpeg.end());
    for (size_t i = 2; i + 1 < jpegNoData.size(); ++i)
        if (jpegNoData[i] == 0xFF && jpegNoData[i + 1] == 0xDA) {
            // Keeps the scan marker and 18 bytes after it, the scan header and the first entropy
            // bytes, and nothing more.
            jpegNoData.resize(i + 20);  // the scan header and a few bytes of data
            break;
        }
    const std::string gif = "GIF89a\x01\x00\x01\x00";

    // Every case is written to the same path, so each write replaces the bytes of the one before.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"wrong magic", std::vector<uint8_t>(gif.begin(), gif.end())},
        {"one JPEG byte", {0xFF}},
        {"JPEG cut in half", half(jpeg)},
        {"JPEG cut after the scan header", jpegNoData},
        {"JPEG 40000 wide", withSofSize(40000, 24)},
        {"JPEG 30000 x 1000 without data", withSofSize(30000, 1000)},
        {"JPEG 0 high", withSofSize(40, 0)},
        {"progressive JPEG without DC scans", acOnly},
        {"PNG cut in half", half(png)},
        {"PNG 40000 wide", withPngSize(40000, 24)},
        {"PNG 30000 x 1000 without data", withPngSize(30000, 1000)},
        {"PNG bad CRC", [&] { auto f = png; f[30] ^= 0xFF; return f; }()},
        {"TIFF cut in half", half(tiff)},
        {"TIFF 40000 wide", withTiffWidth(40000)},
        {"TIFF planar with a damaged plane", badPlane},
        {"BMP cut in half", half(bmp)},
        {"BMP 40000 wide", withBmpSize(40000, 24)},
        {"BMP 30000 x 30000 in a small file", withBmpSize(30000, 30000)},
        {"BMP 0 high", withBmpSize(40, 0)},
        {"BMP negative width", withBmpSize(-40, 24)},
        {"BMP header only", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 20)},
    };
    // One image serves every case, so each `ExpectUnchanged` also shows that no earlier refusal
    // left a trace.
    LoadedImage loaded(dir);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir.path("hostile.bin");
        WriteAllBytes(path, bytes);
        EXPECT_FALSE(loaded.img.LoadFile(path));
        loaded.ExpectUnchanged();
    }
    EXPECT_FALSE(loaded.img.LoadFile(dir.path("missing.jpg")));
    EXPECT_FALSE(loaded.img.LoadFile(dir.path("")));  // a folder
    loaded.ExpectUnchanged();
}

// Every kind of file whose header declares more than its data can fill is refused
// before a buffer of the picture's size is allocated; beyond the size limits the
// refusal names the declared size, within them the file is simply damaged.
TEST(BridgeLoad, FilesThatCannotFillTheirPictureAreRefusedBeforeAllocating) {
    TempDir dir;
    const std::string path = dir.path("declaring.bin");
    struct Size {
        uint32_t width, height;
        bool beyondLimits;
    };
    const Size sizes[] = {
        {30000, 30000, true},   // nine times the pixel limit
        {16384, 16385, true},   // one row past it
        {16384, 16384, false},  // at the limit
        {3000, 2000, false},    // a photo's size, as a header of a few hundred bytes
    };
    LoadedImage loaded(dir);
    for (const Size& size : sizes) {
        // Within the limits the refusal must be the empty string; `refusal` starts as "not set",
        // so the load has to write it on every path, not just when the size is too large.
        const std::string expected =
            size.beyondLimits ? ZOvUrize::TooLargeMessage(size.width, size.height) : std::string();
        // One file per kind the loader reads, each declaring this size but carrying far too little
        // data to fill it.
        for (const DeclaredFile& file : FilesDeclaring(dir, size.width, size.height)) {
            SCOPED_TRACE(file.name + " of " + std::to_string(size.width) + " x " + std::to_string(size.height));
            WriteAllBytes(path, file.bytes);
            // What is held before the load is taken as the baseline and the peak is reset, so any
            // pixel buffer allocated during the failed load, even one freed again, raises the peak
            // above `held`.
            const size_t held = PixelBytesHeld();
            ResetPixelBytesPeak();
            std::string refusal = "not set";
            EXPECT_FALSE(loaded.img.LoadFile(path, &refusal));
            EXPECT_EQ(PixelBytesPeak(), held);
            EXPECT_EQ(refusal, expected);
            loaded.ExpectUnchanged();
        }
    }
}

// Flat pictures coded as tightly as their coders go lie close to the bounds the
// readers hold files to, and must still open.
TEST(BridgeLoad, FlatPicturesAtTheirCodersTightestOpen) {
    TempDir dir;
    const int32_t w = 2000, h = 1500;
    const uint8_t rgb[3] = {40, 160, 220};
    std::vector<uint8_t> flat;
    // 2000 x 1500 is 3,000,000 pixels of one RGB colour, 9,000,000 bytes, which each coder packs
    // into very little data.
    for (int32_t i = 0; i < w * h; ++i) flat.insert(flat.end(), rgb, rgb + 3);
    // The same colour in the blue-first order that `Picture` holds.
    const Picture expected{w, h, [&] {
        std::vector<uint8_t> bgr;
        for (int32_t i = 0; i < w * h; ++i) bgr.insert(bgr.end(), {rgb[2], rgb[1], rgb[0]});
        return bgr;
    }()};
    const std::vector<uint8_t> grey(size_t(w) * h, 90);

    struct Case {
        std::string name;
        int tolerance;  // lossy coders
        std::function<void(const std::string&)> write;
    };
    std::vector<Case> cases = {
        {"JPEG progressive", 2, [&](const std::string& f) { WriteJpeg(f, w, h, 3, JCS_RGB, flat, 90, true); }},
        {"JPEG grey progressive", 2,
         [&](const std::string& f) { WriteJpeg(f, w, h, 1, JCS_GRAYSCALE, grey, 90, true); }},
        {"PNG", 0, [&](const std::string& f) { WritePng(f, w, h, {}, flat); }},
        {"PNG palette 1-bit", 0,
         [&](const std::string& f) {
             // A 1-bit palette whose entry 0 is the colour: all-zero rows of (2000 + 7) / 8 = 250
             // bytes paint every pixel with it.
             PngLayout layout = PngOf(PNG_COLOR_TYPE_PALETTE, 1);
             layout.palette = {{rgb[0], rgb[1], rgb[2]}, {0, 0, 0}};
             WritePng(f, w, h, layout, std::vector<uint8_t>(size_t((w + 7) / 8) * h, 0));
         }},
    };
    // Six TIFF cases, three compressions in strips and in 512-pixel tiles; 2000 = 3 * 512 + 464
    // and 1500 = 2 * 512 + 476, so edge tiles are partial.
    for (uint16_t compression : {COMPRESSION_PACKBITS, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE})
        for (bool tiled : {false, true}) {
            TiffSpec layout;
            layout.compression = compression;
            layout.tileSize = tiled ? 512 : 0;
            // `layout` is captured by value because the loop variable is gone by the time the
            // writer runs.
            cases.push_back({"TIFF " + std::to_string(compression) + (tiled ? " tiled" : ""), 0,
                             [&, layout](const std::string& f) { WriteTiff(f, w, h, layout, flat); }});
        }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.path("flat.bin");
        k.write(path);
        const Picture loaded = LoadPicture(path);
        // The grey case is matched by its name; it is the only one whose picture is all 90, not
        // the RGB colour.
        if (k.name.find("grey") != std::string::npos)
            EXPECT_LE(MaxDifference(loaded, Grey(w, h, [](int, int) { return uint8_t(90); })), k.tolerance);
        else
            EXPECT_LE(MaxDifference(loaded, expected), k.tolerance);
    }
}

// A 96-megapixel photo (a flat colour here) opens whole.
TEST(BridgeLoad, NinetySixMegapixelJpegOpens) {
    TempDir dir;
    const std::string path = dir.path("large.jpg");
    const int32_t w = 12000, h = 8000;
    std::vector<uint8_t> row;
    for (int32_t x = 0; x < w; ++x) row.insert(row.end(), {200, 120, 40});
    WriteJpeg(path, w, h, 3, JCS_RGB, row, 75);
    ZOvUrize img;
    std::string refusal;
    ASSERT_TRUE(img.LoadFile(path, &refusal));
    EXPECT_TRUE(refusal.empty());
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    for (const int32_t x : {0, w / 2, w - 1})
        for (const int32_t y : {0, h / 2, h - 1}) {
            // Nine points at the corners, the edge middles and the centre, read straight from the
            // buffer through `Stride`; the picture is flat, so row order does not matter here, and
            // bytes are blue first.
            const uint8_t* px = img.currentPixels + size_t(y) * size_t(img.Stride()) + 3 * size_t(x);
            EXPECT_NEAR(px[0], 40, 2);
            EXPECT_NEAR(px[1], 120, 2);
            EXPECT_NEAR(px[2], 200, 2);
        }
}

// --- progress and abort -------------------------------------------------------------

TEST(BridgeLoad, PollsOncePerRowAndAbortKeepsThePreviousImage) {
    TempDir dir;
    ZOvUrize source;
    SetCurrent(source, Smooth(64, 48));
    ASSERT_TRUE(source.SaveJpeg(dir.path("photo.jpg")));
    ASSERT_TRUE(source.SaveFile(dir.path("photo.bmp"), 1));

    for (const char* file : {"photo.jpg", "photo.bmp"}) {
        SCOPED_TRACE(file);
        {
            RecordingHost host;
            ZOvUrize img;
            ASSERT_TRUE(img.LoadFile(dir.path(file)));
            // 48 pumps for a 48-row picture: one per row, for JPEG and BMP alike, with no message
            // on success.
            EXPECT_EQ(host.pumps, 48);
            EXPECT_TRUE(host.messages.empty());
        }
        // Aborts at the first, second, a middle and the very last row; even the last one must
        // discard the finished decode.
        for (int abortAt : {1, 2, 30, 48}) {
            SCOPED_TRACE(abortAt);
            LoadedImage loaded(dir);
            RecordingHost host;
            // Makes the host end the load after `abortAt` pumps; the pump count below shows no row
            // is pumped after that.
            host.clearBusyAfterPumps = abortAt;
            EXPECT_FALSE(loaded.img.LoadFile(dir.path(file)));
            EXPECT_EQ(host.pumps, abortAt);
            // Exactly one message, the abort text, whichever row the abort came on.
            EXPECT_EQ(host.messages, std::vector<std::string>{"処理を中止しました。"});
            loaded.ExpectUnchanged();
        }
    }
}

TEST(BridgeLoad, LoadReplacesOnlyTheCurrentBufferAndSize) {
    TempDir dir;
    ZOvUrize source;
    const Picture p = Pattern(3, 2);
    SetCurrent(source, p);
    ASSERT_TRUE(source.SavePng(dir.path("small.png")));

    LoadedImage loaded(dir);
    ZOvUrize& img = loaded.img;
    // The base buffer is filled before the load, so the checks below can show that a load leaves
    // it alone.
    img.CopyToBase();
    const uint8_t* base = img.basePixels;
    ASSERT_TRUE(img.LoadFile(dir.path("small.png")));
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.name, dir.path("small.png"));
    EXPECT_EQ(Current(img), p);
    // The pointer is compared, not the content: the base keeps the earlier 5 x 3 buffer while
    // current and size become 3 x 2.
    EXPECT_EQ(img.basePixels, base);  // the caller rebuilds the other layers
    EXPECT_FALSE(img.dibHandle);
}
