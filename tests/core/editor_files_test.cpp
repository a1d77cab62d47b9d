// The editor's image files without a window: the format a save-as name names, the
// picture "画像を追加" makes of a BMP and of the other formats, refusals of damaged and
// hostile files, and the new solid image.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge_files.h"
#include "commands/EditorFiles.h"
#include "hostile_files.h"
#include "image/ZOvUrize.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

using namespace bridge_test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(const ZOvUrize& im, const uint8_t* p) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

// A buffer of the image layout whose colour bytes are `value` and whose row padding
// is 0.
Bytes Uniform(int32_t w, int32_t h, uint8_t value) {
    const int32_t stride = ZOvUrize::StrideOf(w);
    Bytes b(size_t(stride) * h, 0);
    for (int32_t y = 0; y < h; ++y) std::fill_n(b.begin() + ptrdiff_t(y) * stride, 3 * w, value);
    return b;
}

// The stored rows of a 24-bit bottom-up BMP of `p` (rows padded to 4 bytes).
Bytes BmpRows(const Picture& p) {
    const int32_t stride = ZOvUrize::StrideOf(p.width);
    Bytes rows(size_t(stride) * p.height, 0);
    for (int32_t y = 0; y < p.height; ++y)
        std::copy_n(p.Row(p.height - 1 - y), 3 * p.width, rows.begin() + ptrdiff_t(y) * stride);
    return rows;
}

// The layers "画像を追加" gives picture `p` (in the image layout as `buffer`): base the
// picture, over white, mask 128, current their composite.
void ExpectAddedLayout(const ZOvUrize& im, const Bytes& buffer) {
    ASSERT_EQ(buffer.size(), im.BufferSize());
    EXPECT_EQ(Of(im, im.basePixels), buffer);
    const Bytes white = Uniform(im.width, im.height, 255);
    EXPECT_EQ(Of(im, im.overPixels), white);
    EXPECT_EQ(Of(im, im.maskPixels), Uniform(im.width, im.height, 128));
    Bytes composite(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) composite[i] = uint8_t((buffer[i] * 127 + white[i] * 128) / 255);
    EXPECT_EQ(Of(im, im.currentPixels), composite);
    EXPECT_EQ(im.bytesPerPixel, 3);
}

}  // namespace

// The extension after the last dot of the file's own name, in any case; anything else
// names no format.
TEST(EditorFiles, SaveTypeComesFromTheExtensionInAnyCase) {
    const std::pair<const char*, int> cases[] = {
        {"/a/photo.jpg", 0},  {"/a/photo.JPG", 0},  {"x.Jpeg", 0},       {"x.bmp", 1},       {"x.BMP", 1},
        {"x.png", 2},         {"x.Png", 2},         {"x.tif", 3},        {"x.TIFF", 3},      {"x.tar.png", 2},
        {"x.gif", -1},        {"x.jpgx", -1},       {"x.", -1},          {"noextension", -1}, {"/a.jpg/name", -1},
        {"x.jp g", -1},       {"", -1},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(SaveTypeOfName(name), type) << name;
}

// A 24-bit BMP and the same picture as PNG and as a 24-bit TIFF: one layout, the
// picture's bytes in the base; an 8-bit BMP through its colour table.
TEST(EditorFiles, AddedImageIsTheCompositeOverWhite) {
    TempDir dir;
    RecordingHost host;
    const Picture p = Pattern(13, 7);  // a width whose rows need padding
    const Bytes rows = BmpRows(p);

    const std::string bmp = dir.path("a.bmp");
    WriteAllBytes(bmp, MakeBmp(p.width, p.height, 24, {}, rows));
    const std::string png = dir.path("a.png");
    WritePng(png, p.width, p.height, PngOf(PNG_COLOR_TYPE_RGB, 8), ToRgb(p));
    const std::string tif = dir.path("a.TIF");
    WriteTiff(tif, p.width, p.height, TiffOf(3, 8, PHOTOMETRIC_RGB), ToRgb(p));
    for (const std::string& path : {bmp, png, tif}) {
        SCOPED_TRACE(path);
        std::string message = "stale";
        const std::unique_ptr<ZOvUrize> im = ReadAddedImage(path, &message);
        ASSERT_NE(im, nullptr);
        EXPECT_EQ(message, "");
        EXPECT_EQ(im->width, p.width);
        EXPECT_EQ(im->height, p.height);
        ExpectAddedLayout(*im, rows);
    }

    // 8 bits: entry i is (i, 255 - i, 2i) as blue, green, red.
    Bytes palette;
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(2 * i), 0});
    Bytes indices = {0, 1, 2, 0, 200, 100, 50, 0};  // 3 x 2, rows padded to 4
    const std::string bmp8 = dir.path("eight.bmp");
    WriteAllBytes(bmp8, MakeBmp(3, 2, 8, palette, indices));
    const std::unique_ptr<ZOvUrize> im = ReadAddedImage(bmp8, nullptr);
    ASSERT_NE(im, nullptr);
    Bytes expected(ZOvUrize::StrideOf(3) * 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const int i = indices[size_t(4 * y + x)];
            uint8_t* px = expected.data() + size_t(y) * ZOvUrize::StrideOf(3) + 3 * x;
            px[0] = uint8_t(i), px[1] = uint8_t(255 - i), px[2] = uint8_t(2 * i);
        }
    ExpectAddedLayout(*im, expected);
    EXPECT_TRUE(host.messages.empty());
}

// A JPEG is decoded as the imaging bridge decodes it, then laid out as a BMP would be.
TEST(EditorFiles, AddedJpegIsLaidOutAsABmp) {
    TempDir dir;
    RecordingHost host;
    const Picture p = Smooth(24, 16);
    const std::string jpg = dir.path("a.jpg");
    WriteJpeg(jpg, p.width, p.height, 3, JCS_RGB, ToRgb(p), 90);
    ZOvUrize decoded;
    ASSERT_TRUE(decoded.LoadFile(jpg));
    const std::unique_ptr<ZOvUrize> im = ReadAddedImage(jpg, nullptr);
    ASSERT_NE(im, nullptr);
    ExpectAddedLayout(*im, Of(decoded, decoded.currentPixels));
}

// Files that give no picture: nothing comes back, and exactly one message is shown or
// to be shown; a stopped decoding says only what the stop said.
TEST(EditorFiles, UnreadableAddedImagesAreRefusedWithOneMessage) {
    TempDir dir;
    const Picture p = Pattern(8, 8);
    const Bytes whole = MakeBmp(p.width, p.height, 24, {}, BmpRows(p));
    struct Case {
        const char* name;
        Bytes bytes;
        bool write = true;
    };
    std::vector<Case> cases = {
        {"missing.bmp", {}, false},
        {"empty.bmp", {}},
        {"truncated.bmp", Bytes(whole.begin(), whole.end() - 20)},
        {"header-only.bmp", Bytes(whole.begin(), whole.begin() + 30)},
        {"text.jpg", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"rle.bmp", [&] {
             Bytes f = whole;
             f[30] = 1;  // BI_RLE8
             return f;
         }()},
    };
    for (DeclaredFile& f : FilesDeclaring(dir, 40000, 40000)) cases.push_back({"declaring", std::move(f.bytes)});
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        RecordingHost host;
        const std::string path = dir.path(k.name);
        if (k.write) WriteAllBytes(path, k.bytes);
        std::string message;
        EXPECT_EQ(ReadAddedImage(path, &message), nullptr);
        EXPECT_EQ(host.messages.size() + (message.empty() ? 0 : 1), 1u) << message;
    }

    // "中止" during the decoding: the stop's own message, nothing more.
    RecordingHost host;
    host.clearBusyAfterPumps = 3;
    const std::string jpg = dir.path("stop.jpg");
    WriteJpeg(jpg, 32, 32, 3, JCS_RGB, ToRgb(Smooth(32, 32)), 90);
    std::string message = "stale";
    EXPECT_EQ(ReadAddedImage(jpg, &message), nullptr);
    EXPECT_EQ(message, "");
    EXPECT_EQ(host.messages, std::vector<std::string>{kMsgAborted});
}

// The fill dialog's colour 0x00BBGGRR: the low byte red. The colour fills base and
// current alike; a size beyond the limits is refused with its size named.
TEST(EditorFiles, SolidImageHoldsItsColourInBaseAndCurrent) {
    std::string message = "stale";
    const std::unique_ptr<ZOvUrize> im = MakeSolidImage(100, 100, 0x204060, &message);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(message, "");
    EXPECT_EQ(im->width, 100);
    EXPECT_EQ(im->height, 100);
    Bytes expected = Uniform(100, 100, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            uint8_t* px = expected.data() + size_t(y) * im->Stride() + 3 * x;
            px[0] = 0x20, px[1] = 0x40, px[2] = 0x60;  // blue, green, red
        }
    EXPECT_EQ(Of(*im, im->basePixels), expected);
    EXPECT_EQ(Of(*im, im->currentPixels), expected);
    EXPECT_TRUE(im->IsOverEmpty());
    EXPECT_TRUE(im->IsMaskEmpty());

    const std::unique_ptr<ZOvUrize> one = MakeSolidImage(1, 1, 0xFF, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(Of(*one, one->currentPixels), (Bytes{0, 0, 255, 0}));

    for (const auto& [w, h] : {std::pair{30000, 30000}, std::pair{0, 10}, std::pair{10, -1}, std::pair{30001, 1}}) {
        EXPECT_EQ(MakeSolidImage(w, h, 0, &message), nullptr) << w << " x " << h;
        EXPECT_NE(message.find(std::to_string(w) + " × " + std::to_string(h)), std::string::npos) << message;
    }
}
