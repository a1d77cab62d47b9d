// BMP input: picture, over layer and mask readers, their messages and progress, and
// hostile files.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

namespace {

using Bgr = std::array<uint8_t, 3>;

// A null buffer yields an empty vector, so snapshots of absent buffers compare as empty instead of
// reading through null.
std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// Writes in little-endian order, the byte order of BMP header fields.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Padded file rows, bottom row first; pixel (x, y) with y a buffer row.
std::vector<uint8_t> Rows24(int w, int h, const std::function<Bgr(int, int)>& px, uint8_t pad = 0) {
    // Each file row is rounded up to a multiple of four bytes. For 5 pixels, 15 bytes give a
    // stride of (120 + 31) / 32 * 4 = 16, and the extra byte takes the value pad.
    const int stride = ((w * 24 + 31) / 32) * 4;
    std::vector<uint8_t> rows(size_t(stride) * h, pad);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Bgr c = px(x, y);
            std::copy(c.begin(), c.end(), rows.begin() + y * stride + 3 * x);
        }
    return rows;
}
std::vector<uint8_t> Rows8(int w, int h, const std::function<uint8_t(int, int)>& index, uint8_t pad = 0) {
    // The same rounding applies at one byte per pixel: width 5 gives (40 + 31) / 32 * 4 = 8, and
    // width 3 gives 4.
    const int stride = ((w * 8 + 31) / 32) * 4;
    std::vector<uint8_t> rows(size_t(stride) * h, pad);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rows[y * stride + x] = index(x, y);
    return rows;
}
// Entry i holds blue, green and red all equal to i plus a zero reserved byte, so index i reads as
// grey level i.
std::vector<uint8_t> GreyTable() {
    std::vector<uint8_t> table;
    for (int i = 0; i < 256; ++i) table.insert(table.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
    return table;
}

// A BMP file: 14-byte file header, 40-byte info header, colour table, rows.
std::vector<uint8_t> MakeBmp(int w, int h, int bits, const std::vector<uint8_t>& rows,
                             const std::vector<uint8_t>& table = {}) {
    // Fields written: file size at 2, row offset at 10, info header size 40 at 14, width at 18,
    // height at 22, one plane at 26, bit count at 28 and row bytes at 34. Compression at 30 and
    // colours used at 46 stay zero, which means uncompressed with a full table.
    std::vector<uint8_t> b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(54 + table.size() + rows.size()));
    Put32(b, 10, uint32_t(54 + table.size()));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    Put32(b, 22, uint32_t(h));
    Put16(b, 26, 1);
    Put16(b, 28, uint16_t(bits));
    Put32(b, 34, uint32_t(rows.size()));
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// A grey 24-bit or 8-bit mask file whose weight at (x, y) is `weight(x, y)`.
std::vector<uint8_t> GreyMask24(int w, int h, const std::function<uint8_t(int, int)>& weight) {
    // Each weight goes into all three channels, so the 24-bit mask is grey.
    return MakeBmp(w, h, 24, Rows24(w, h, [&](int x, int y) {
        const uint8_t v = weight(x, y);
        return Bgr{v, v, v};
    }));
}
std::vector<uint8_t> GreyMask8(int w, int h, const std::function<uint8_t(int, int)>& weight) {
    return MakeBmp(w, h, 8, Rows8(w, h, weight), GreyTable());
}

// An image of w x h with a base, an over layer, a mask of `maskWeight` and a current
// buffer, all with recognisable bytes.
void MakeCompositing(ZOvUrize& img, int w, int h, uint8_t maskWeight = 100) {
    // Sets the fields directly, fills the base with one colour, copies it to the over layer and
    // sets a uniform mask. maskChanged is then cleared so tests can see whether a reader sets it.
    img.width = w;
    img.height = h;
    img.bytesPerPixel = 3;
    img.FillBase(10, 20, 30);
    img.CopyBaseToOver();
    img.SetMask(maskWeight);
    img.maskChanged = 0;
    // Each byte of the current buffer holds its index mod 256, so any write or shift shows up in a
    // comparison.
    img.currentPixels = new uint8_t[img.BufferSize()];
    for (size_t i = 0; i < img.BufferSize(); ++i) img.currentPixels[i] = uint8_t(i);
}

// Records the size, the four buffer pointers, copies of their bytes and maskChanged. ExpectSame
// then checks that no buffer was replaced and no byte or flag changed.
struct Snapshot {
    explicit Snapshot(const ZOvUrize& img)
        : w(img.width), h(img.height), ptrs{img.basePixels, img.currentPixels, img.overPixels, img.maskPixels},
          bytes{Bytes(img.basePixels, img.BufferSize()), Bytes(img.currentPixels, img.BufferSize()),
                Bytes(img.overPixels, img.BufferSize()), Bytes(img.maskPixels, img.BufferSize())},
          maskChanged(img.maskChanged) {}
    void ExpectSame(const ZOvUrize& img) const {
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        const uint8_t* now[4] = {img.basePixels, img.currentPixels, img.overPixels, img.maskPixels};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(now[i], ptrs[i]) << "buffer " << i;
            EXPECT_EQ(Bytes(now[i], bytes[i].size()), bytes[i]) << "buffer " << i;
        }
        EXPECT_EQ(img.maskChanged, maskChanged);
    }
    int w, h;
    const uint8_t* ptrs[4];
    std::vector<uint8_t> bytes[4];
    uint8_t maskChanged;
};

// Each test gets a fresh temporary directory for its files and a RecordingHost, whose messages and
// progress fields the tests check after each call.
class BmpInput : public testing::Test {
protected:
    // Writes the bytes into the temporary directory and returns the path; the name lets one test
    // keep several files side by side.
    std::string Write(const std::vector<uint8_t>& file, const std::string& name = "f.bmp") {
        const std::string path = dir.path(name);
        WriteAllBytes(path, file);
        return path;
    }
    TempDir dir;
    RecordingHost host;
};

}  // namespace

// The 2 x 2 image starts with a 16-byte current buffer (rows of 6 bytes rounded to 8, twice). The
// load must leave that pointer and its zeros alone, while base, over and mask take the file's 5 x
// 3 size of 48 bytes.
TEST_F(BmpInput, BitmapFileFillsBaseWhiteOverAndHalfMask) {
    // 5 pixels wide: 15 pixel bytes and one padding byte per row, read as they stand.
    const auto rows = Rows24(5, 3, [](int x, int y) { return Bgr{uint8_t(x), uint8_t(y), uint8_t(10 * x + y)}; }, 0xCD);
    const std::string path = Write(MakeBmp(5, 3, 24, rows));
    ZOvUrize img;
    img.width = 2;
    img.height = 2;
    img.currentPixels = new uint8_t[16]();
    uint8_t* const current = img.currentPixels;

    img.LoadBitmapFile(path);
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 3);
    EXPECT_EQ(img.bytesPerPixel, 3);
    // The base receives the file rows as they stand, 0xCD padding included, bottom row first.
    EXPECT_EQ(Bytes(img.basePixels, 48), rows);
    for (int y = 0; y < 3; ++y) {
        for (int i = 0; i < 15; ++i) {
            // Over and mask set only the 15 pixel bytes of each 16-byte row; the padding byte
            // stays zero in both.
            EXPECT_EQ(img.overPixels[16 * y + i], 0xFF);
            EXPECT_EQ(img.maskPixels[16 * y + i], 128);
        }
        EXPECT_EQ(img.overPixels[16 * y + 15], 0);
        EXPECT_EQ(img.maskPixels[16 * y + 15], 0);
    }
    // The picture reader marks the mask as changed, sets no progress position and shows no
    // message.
    EXPECT_EQ(img.maskChanged, 1);
    EXPECT_EQ(img.currentPixels, current);
    EXPECT_EQ(Bytes(img.currentPixels, 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(host.positionsSet, 0);
    EXPECT_TRUE(host.messages.empty());
}

// Entry 7 starts at byte 28 of the table. Pixel 0 uses it and pixel 1 uses the all-zero entry 0,
// and the 6-byte row is padded to 8.
TEST_F(BmpInput, BitmapFileReadsEightBitPicturesThroughTheirTable) {
    std::vector<uint8_t> table(1024, 0);
    table[4 * 7 + 0] = 1;  // entry 7: blue 1, green 2, red 3
    table[4 * 7 + 1] = 2;
    table[4 * 7 + 2] = 3;
    const std::string path = Write(MakeBmp(2, 1, 8, Rows8(2, 1, [](int x, int) { return uint8_t(x == 0 ? 7 : 0); }), table));
    ZOvUrize img;
    img.LoadBitmapFile(path);
    EXPECT_EQ(Bytes(img.basePixels, 8), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(BmpInput, EightBitMaskRowsAreFourBytePadded) {
    // 5 wide: 8-byte file rows. Give each pixel the weight 10 * row + column.
    const auto file = GreyMask8(5, 3, [](int x, int y) { return uint8_t(10 * y + x); });
    // The offset is 54 header bytes, 1024 table bytes and two 8-byte rows, then column 2, whose
    // weight is 10 * 2 + 2 = 22.
    ASSERT_EQ(file[54 + 1024 + 2 * 8 + 2], 22);  // third pixel of row 2
    const std::string path = Write(file);
    ZOvUrize img;
    MakeCompositing(img, 5, 3);
    EXPECT_TRUE(img.LoadMaskFile(path));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(img.maskPixels[16 * y + 3 * x + c], 10 * y + x);
    EXPECT_EQ(img.maskPixels[16 * 2 + 3 * 2], 22);
    // Loading a mask file leaves maskChanged as it was, unlike loading a picture.
    EXPECT_EQ(img.maskChanged, 0);
}

// Index 1 selects bytes 4 to 7 of the table. The first three are copied in file order, the
// reserved 99 is dropped, and the fourth mask byte is row padding.
TEST_F(BmpInput, ColourTableGivesBlueGreenRedInOrder) {
    std::vector<uint8_t> table(1024, 0);
    table[4] = 11;  // entry 1
    table[5] = 22;
    table[6] = 33;
    table[7] = 99;  // reserved byte, unused
    const std::string path = Write(MakeBmp(1, 1, 8, Rows8(1, 1, [](int, int) { return uint8_t(1); }), table));
    ZOvUrize img;
    MakeCompositing(img, 1, 1);
    EXPECT_TRUE(img.LoadMaskFile(path));
    EXPECT_EQ(Bytes(img.maskPixels, 4), (std::vector<uint8_t>{11, 22, 33, 0}));
}

// A 3 x 2 checkerboard of 0 and 255; its mask rows are 9 bytes padded to 12.
TEST_F(BmpInput, TwentyFourBitMaskKeepsItsLevels) {
    const std::string path = Write(GreyMask24(3, 2, [](int x, int y) { return uint8_t((x + y) % 2 ? 255 : 0); }));
    ZOvUrize img;
    MakeCompositing(img, 3, 2);
    host.visible = false;
    host.pos = 0;
    EXPECT_TRUE(img.LoadMaskFile(path));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(img.maskPixels[12 * y + 3 * x + c], (x + y) % 2 ? 255 : 0);
    // Progress shows the expected status text, a range of 0 to the 2 rows, a position at the end,
    // at least one progress session begun and the frame disabled.
    EXPECT_EQ(host.status, "マスクを開く");
    EXPECT_EQ(host.rangeLow, 0);
    EXPECT_EQ(host.rangeHigh, 2);
    EXPECT_EQ(host.pos, 2);
    EXPECT_GE(host.beginProgress, 1);
    EXPECT_TRUE(host.frameDisabled);
}

// Union (intersect false) keeps the larger byte and intersection the smaller one: 100 and 40 give
// 100 or 40, while 100 and 255 give 255 or 100.
TEST_F(BmpInput, CombineTakesTheSmallerOrLargerByte) {
    struct Case {
        bool intersect;
        int mask, file, expected;
    };
    const Case cases[] = {
        {false, 100, 255, 255}, {true, 100, 0, 0}, {false, 100, 40, 100},
        {true, 100, 40, 40},    {true, 100, 255, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "intersect " << c.intersect << " mask " << c.mask << " file " << c.file);
        // Both file depths must give the same bytes, since the mask holds grey weights either way.
        for (int bits : {8, 24}) {
            const auto weight = [&](int, int) { return uint8_t(c.file); };
            const std::string path = Write(bits == 8 ? GreyMask8(5, 4, weight) : GreyMask24(5, 4, weight));
            ZOvUrize img;
            MakeCompositing(img, 5, 4, uint8_t(c.mask));
            host.pos = 0;
            EXPECT_TRUE(img.CombineMaskFile(path, c.intersect));
            for (int y = 0; y < 4; ++y)
                for (int i = 0; i < 15; ++i) ASSERT_EQ(img.maskPixels[16 * y + i], c.expected);
            EXPECT_EQ(host.rangeHigh, 8);
            EXPECT_EQ(host.pos, 8);  // one step per row reading, one per row combining
            EXPECT_EQ(img.maskChanged, 0);
        }
    }
}

// Byte 15 is the padding of the 16-byte mask row, and the file's padding is zero, so the two
// results below show that combining touches padding bytes too.
TEST_F(BmpInput, CombineWorksOnWholeRowsPaddingIncluded) {
    const std::string path = Write(GreyMask24(5, 1, [](int, int) { return uint8_t(9); }));
    ZOvUrize img;
    MakeCompositing(img, 5, 1);
    img.maskPixels[15] = 50;
    EXPECT_TRUE(img.CombineMaskFile(path, false));
    EXPECT_EQ(img.maskPixels[15], 50);  // max(50, 0)
    EXPECT_TRUE(img.CombineMaskFile(path, true));
    EXPECT_EQ(img.maskPixels[15], 0);  // min(50, 0)
}

// With the mask freed, both modes give the file's weights (60 times the column, checked on the
// green byte). Progress still counts two steps per row, which is 4 for 2 rows.
TEST_F(BmpInput, CombineWithoutAMaskTakesTheFileAsIs) {
    const std::string path = Write(GreyMask24(3, 2, [](int x, int) { return uint8_t(60 * x); }));
    for (bool intersect : {false, true}) {
        ZOvUrize img;
        MakeCompositing(img, 3, 2);
        img.FreeMask();
        host.pos = 0;
        EXPECT_TRUE(img.CombineMaskFile(path, intersect));
        ASSERT_FALSE(img.IsMaskEmpty());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(img.maskPixels[12 * y + 3 * x + 1], 60 * x);
        EXPECT_EQ(host.pos, 4);
    }
}

TEST_F(BmpInput, OverFileReplacesTheOverLayerAndComposites) {
    // Each depth is read as the new over layer, with the weight 250 in every byte.
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        const auto weight = [](int, int) { return uint8_t(250); };
        const std::string path = Write(bits == 8 ? GreyMask8(3, 2, weight) : GreyMask24(3, 2, weight));
        ZOvUrize img;
        MakeCompositing(img, 3, 2, 255);
        host.pos = 0;
        img.LoadOverFile(path);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(img.overPixels[i], 250);
        EXPECT_EQ(img.currentPixels[0], 250);  // mask 255: the composite shows the over layer
        EXPECT_EQ(host.pos, 2);                // the composite's steps
        // The over reader moves the position without beginning a progress session.
        EXPECT_EQ(host.beginProgress, 0);
        EXPECT_TRUE(host.messages.empty());

        // Without a mask there is nothing to composite.
        ZOvUrize bare;
        MakeCompositing(bare, 3, 2);
        bare.FreeMask();
        const std::vector<uint8_t> current = Bytes(bare.currentPixels, bare.BufferSize());
        bare.LoadOverFile(path);
        // Byte 4 is the green byte of pixel 1, so the layer is still replaced; only the composite
        // is skipped.
        EXPECT_EQ(bare.overPixels[4], 250);
        EXPECT_EQ(Bytes(bare.currentPixels, bare.BufferSize()), current);
    }
}

// The plain bottom-up 24-bit mask supplies the bytes that the top-down and long-header variants
// must reproduce.
TEST_F(BmpInput, TopDownShortTableAndLongHeaderFilesAreReadCorrectly) {
    const auto weight = [](int x, int y) { return uint8_t(40 * y + x); };
    ZOvUrize expected;
    MakeCompositing(expected, 3, 3);
    ASSERT_TRUE(expected.LoadMaskFile(Write(GreyMask24(3, 3, weight), "plain.bmp")));

    // Top-down: a negative height, rows stored top row first.
    std::vector<uint8_t> topDown = MakeBmp(3, -3, 24, Rows24(3, 3, [&](int x, int y) {
        // File row y of a top-down file is buffer row 2 - y, so flipping the weight gives the same
        // picture as the plain file.
        const uint8_t v = weight(x, 2 - y);
        return Bgr{v, v, v};
    }));
    // A 2-entry table (colours used 2): indexes 0 and 1 only.
    std::vector<uint8_t> table = {0, 0, 0, 0, 200, 200, 200, 0};
    std::vector<uint8_t> shortTable = MakeBmp(3, 3, 8, Rows8(3, 3, [](int x, int) { return uint8_t(x % 2); }), table);
    // Offset 46 holds the colours-used count, so only the 8-byte, two-entry table comes before the
    // rows, and the row offset written by MakeBmp already points past it.
    Put32(shortTable, 46, 2);
    // A 108-byte info header: the table follows it, the rows follow the table.
    std::vector<uint8_t> longHeader = GreyMask8(3, 3, weight);
    // Inserting 68 zero bytes after the 40-byte info header makes it 108 bytes. The header size
    // and the row offset (14 + 108 + 1024) are rewritten to match.
    longHeader.insert(longHeader.begin() + 54, 68, 0);
    Put32(longHeader, 14, 108);
    Put32(longHeader, 10, 14 + 108 + 1024);

    ZOvUrize img;
    MakeCompositing(img, 3, 3);
    ASSERT_TRUE(img.LoadMaskFile(Write(topDown, "topdown.bmp")));
    EXPECT_EQ(Bytes(img.maskPixels, 36), Bytes(expected.maskPixels, 36));
    ASSERT_TRUE(img.LoadMaskFile(Write(longHeader, "long.bmp")));
    EXPECT_EQ(Bytes(img.maskPixels, 36), Bytes(expected.maskPixels, 36));
    ASSERT_TRUE(img.LoadMaskFile(Write(shortTable, "short.bmp")));
    // Pixels 0 and 2 use index 0 and pixel 1 uses index 1, grey 200; the last three bytes pad the
    // 9-byte row to 12.
    EXPECT_EQ(Bytes(img.maskPixels, 12), (std::vector<uint8_t>{0, 0, 0, 200, 200, 200, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(host.messages.empty());
}

// A 4 x 3 file is tried against 5 x 3 and 4 x 2 images. A mismatch in either dimension must be
// refused with one message, no progress session and no change to any buffer.
TEST_F(BmpInput, OtherSizeIsRefusedWith61449BeforeAnythingIsRead) {
    const std::string path = Write(GreyMask24(4, 3, [](int, int) { return uint8_t(1); }));
    using Reader = std::function<bool(ZOvUrize&)>;
    const std::pair<const char*, Reader> readers[] = {
        {"LoadMaskFile", [&](ZOvUrize& i) { return i.LoadMaskFile(path); }},
        {"CombineMaskFile", [&](ZOvUrize& i) { return i.CombineMaskFile(path, true); }},
        {"LoadOverFile", [&](ZOvUrize& i) { i.LoadOverFile(path); return false; }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        for (auto [w, h] : {std::pair{5, 3}, std::pair{4, 2}}) {
            ZOvUrize img;
            MakeCompositing(img, w, h);
            const Snapshot before(img);
            host.messages.clear();
            host.beginProgress = 0;
            EXPECT_FALSE(read(img));
            before.ExpectSame(img);
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0], "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。");
            EXPECT_EQ(host.beginProgress, 0);
        }
    }
}

// Each spoiled file goes to LoadBitmapFile on a 2 x 2 image, and to the three mask and over
// readers on a matching 5 x 3 image. Every reader must refuse it with one message and leave the
// image as it was.
TEST_F(BmpInput, HostileOrUnsupportedFilesAreRefusedAndChangeNothing) {
    // Each case starts from a valid 5 x 3 file (24-bit, or 8-bit where it says so).
    // The picture reader answers 61450, or names a size beyond the limits.
    struct Case {
        const char* name;
        int bits;
        std::function<void(std::vector<uint8_t>&)> spoil;
        bool sizeStillMatches = true;  // false: the mask readers answer 61449 first
        std::string pictureMessage = kMsgUnsupportedFormat;
    };
    // For the 24-bit 5 x 3 file the rows take 48 bytes from offset 54, 102 bytes in all, so an
    // offset of 60 leaves them 6 bytes short. 16384 x 16384 pixels is at the limit and fails only
    // for missing rows. One more row, 30001 in either dimension, or 30000 x 30000 is over the
    // limit.
    const Case cases[] = {
        {"empty file", 24, [](auto& f) { f.clear(); }},
        {"headers cut", 24, [](auto& f) { f.resize(40); }},
        {"last row cut by a byte", 24, [](auto& f) { f.pop_back(); }},
        {"colour table cut", 8, [](auto& f) { f.resize(54 + 500); }},
        {"rows start past the end", 24, [](auto& f) { Put32(f, 10, 0x7FFFFFF0); }},
        {"rows start inside the header", 24, [](auto& f) { Put32(f, 10, 20); }},
        {"rows start too late for all rows", 24, [](auto& f) { Put32(f, 10, 60); }},
        {"16 bits", 24, [](auto& f) { Put16(f, 28, 16); }},
        {"32 bits", 24, [](auto& f) { Put16(f, 28, 32); }},
        {"1 bit", 8, [](auto& f) { Put16(f, 28, 1); }},
        {"run-length compressed", 8, [](auto& f) { Put32(f, 30, 1); }},
        {"bit fields", 24, [](auto& f) { Put32(f, 30, 3); }},
        {"core header", 24, [](auto& f) { Put32(f, 14, 12); }},
        {"header size past the file", 24, [](auto& f) { Put32(f, 14, 0xFFFFFFF0); }},
        {"table of 300 colours", 8, [](auto& f) { Put32(f, 46, 300); }},
        {"width past the limit", 24, [](auto& f) { Put32(f, 18, 30001); }, false,
         ZOvUrize::TooLargeMessage(30001, 3)},
        {"height past the limit", 24, [](auto& f) { Put32(f, 22, 30001); }, false,
         ZOvUrize::TooLargeMessage(5, 30001)},
        {"pixels past the limit", 24, [](auto& f) { Put32(f, 18, 16384), Put32(f, 22, 16385); }, false,
         ZOvUrize::TooLargeMessage(16384, 16385)},
        {"pixels at the limit, rows missing", 24, [](auto& f) { Put32(f, 18, 16384), Put32(f, 22, 16384); },
         false},
        {"huge both", 24, [](auto& f) { Put32(f, 18, 0x7FFFFFFF), Put32(f, 22, 0x7FFFFFFF); }, false,
         ZOvUrize::TooLargeMessage(0x7FFFFFFF, 0x7FFFFFFF)},
        {"most negative height", 24, [](auto& f) { Put32(f, 22, 0x80000000u); }, false,
         ZOvUrize::TooLargeMessage(5, int64_t{1} << 31)},
        {"negative width", 24, [](auto& f) { Put32(f, 18, uint32_t(-5)); }, false},
        {"zero height", 24, [](auto& f) { Put32(f, 22, 0); }, false},
        {"width and height that overflow 32 bits", 24,
         [](auto& f) { Put32(f, 18, 30000), Put32(f, 22, 30000); }, false, ZOvUrize::TooLargeMessage(30000, 30000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto weight = [](int x, int y) { return uint8_t(x + y); };
        std::vector<uint8_t> file = c.bits == 8 ? GreyMask8(5, 3, weight) : GreyMask24(5, 3, weight);
        c.spoil(file);
        const std::string path = Write(file);

        ZOvUrize picture;
        MakeCompositing(picture, 2, 2);
        const Snapshot pictureBefore(picture);
        host.messages.clear();
        // Reading the held bytes and resetting the peak first means any pixel buffer the reader
        // allocates, even one it frees again, lifts the peak above the held amount.
        const size_t held = PixelBytesHeld();
        ResetPixelBytesPeak();
        picture.LoadBitmapFile(path);
        EXPECT_EQ(PixelBytesPeak(), held);  // refused before any buffer
        pictureBefore.ExpectSame(picture);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], c.pictureMessage);

        // The mask readers check size first, so a changed width or height gives the mismatch
        // message. A file under 54 bytes has no readable header, so it gets the format message
        // either way.
        const char* expected = c.sizeStillMatches ? kMsgUnsupportedFormat : kMsgSizeMismatch;
        if (file.size() < 54) expected = kMsgUnsupportedFormat;
        ZOvUrize img;
        MakeCompositing(img, 5, 3);
        const Snapshot before(img);
        host.messages.clear();
        EXPECT_FALSE(img.LoadMaskFile(path));
        EXPECT_FALSE(img.CombineMaskFile(path, false));
        img.LoadOverFile(path);
        before.ExpectSame(img);
        // There is one message per reader, three in all, each the same.
        ASSERT_EQ(host.messages.size(), 3u);
        for (const std::string& m : host.messages) EXPECT_EQ(m, expected);
    }
}

// Opening a missing file throws CFileException from all four readers, and neither buffers nor
// messages change.
TEST_F(BmpInput, MissingFileRaisesAFileException) {
    const std::string path = dir.path("missing.bmp");
    ZOvUrize img;
    MakeCompositing(img, 2, 2);
    const Snapshot before(img);
    EXPECT_THROW(img.LoadBitmapFile(path), CFileException);
    EXPECT_THROW(img.LoadOverFile(path), CFileException);
    EXPECT_THROW(img.LoadMaskFile(path), CFileException);
    EXPECT_THROW(img.CombineMaskFile(path, true), CFileException);
    before.ExpectSame(img);
    EXPECT_TRUE(host.messages.empty());
}
