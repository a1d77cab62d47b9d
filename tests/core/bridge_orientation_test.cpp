// EXIF orientation: a JPEG stored sideways, mirrored or upside down with a tag that
// says how to turn it loads upright through LoadFile; a malformed tag is ignored and
// the picture loads as stored. The reader of the tag is checked on its own too.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bridge_files.h"
#include "image/Codec.h"
#include "image/ExifOrientation.h"
#include "image/ZOvUrize.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

using namespace bridge_test;

namespace {

// --- pictures and the plain turns they are compared with ---------------------------

Picture Blank(int32_t width, int32_t height) {
    return Picture{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
}

const uint8_t* Pixel(const Picture& p, int32_t x, int32_t y) { return p.Row(y) + 3 * x; }
void SetPixel(Picture& p, int32_t x, int32_t y, const uint8_t* bgr) { std::memcpy(p.Row(y) + 3 * x, bgr, 3); }

Picture MirrorLeftRight(const Picture& p) {
    Picture q = Blank(p.width, p.height);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) SetPixel(q, p.width - 1 - x, y, Pixel(p, x, y));
    return q;
}

Picture MirrorTopBottom(const Picture& p) {
    Picture q = Blank(p.width, p.height);
    for (int32_t y = 0; y < p.height; ++y) std::memcpy(q.Row(p.height - 1 - y), p.Row(y), size_t(p.width) * 3);
    return q;
}

// A quarter turn clockwise: the left column becomes the top row.
Picture TurnClockwise(const Picture& p) {
    Picture q = Blank(p.height, p.width);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) SetPixel(q, p.height - 1 - y, x, Pixel(p, x, y));
    return q;
}

Picture Turn(const Picture& p, int quarters) {
    Picture q = p;
    for (int i = 0; i < quarters; ++i) q = TurnClockwise(q);
    return q;
}

// What is seen of a picture stored with `orientation`, in the words of the EXIF
// standard: the operations that bring it upright.
Picture Viewed(const Picture& stored, int orientation) {
    switch (orientation) {
    case 2: return MirrorLeftRight(stored);
    case 3: return Turn(stored, 2);
    case 4: return MirrorTopBottom(stored);
    case 5: return Turn(MirrorLeftRight(stored), 3);
    case 6: return Turn(stored, 1);
    case 7: return Turn(MirrorLeftRight(stored), 1);
    case 8: return Turn(stored, 3);
    default: return stored;
    }
}

// How a camera stores an upright picture under `orientation`: the inverse of Viewed.
Picture StoredAs(const Picture& upright, int orientation) {
    switch (orientation) {
    case 6: return Turn(upright, 3);
    case 8: return Turn(upright, 1);
    default: return Viewed(upright, orientation);  // the others undo themselves
    }
}

// 5 x 3 cells of 8 x 8 pixels (one JPEG block each), every cell its own colour: a
// uniform block survives quality 100 with full-resolution colour, and any turn or
// mirror moves a colour to a cell where it does not belong.
constexpr int32_t kCell = 8;
constexpr int32_t kCellsAcross = 5, kCellsDown = 3;

void CellColour(int cx, int cy, uint8_t* bgr) {
    const int i = cy * kCellsAcross + cx;
    bgr[0] = uint8_t(20 + 15 * i);
    bgr[1] = uint8_t(240 - 70 * cy);
    bgr[2] = uint8_t(30 + 50 * cx);
}

Picture Cells() {
    Picture p = Blank(kCellsAcross * kCell, kCellsDown * kCell);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) CellColour(x / kCell, y / kCell, p.Row(y) + 3 * x);
    return p;
}

// --- JPEG and Exif bytes -------------------------------------------------------------

// A JPEG of `samples` (top row first, `components` per pixel) held in memory, every
// component at full resolution.
std::vector<uint8_t> EncodeJpegBytes(int32_t width, int32_t height, int components, J_COLOR_SPACE space,
                                     const std::vector<uint8_t>& samples, bool progressive = false) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

std::vector<uint8_t> EncodePicture(const Picture& p, bool progressive = false) {
    return EncodeJpegBytes(p.width, p.height, 3, JCS_EXT_BGR, p.bgr, progressive);
}

// One IFD entry as it stands in the file; `value` is the 4-byte value field (a
// SHORT in its first two bytes).
struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};
constexpr uint16_t kShort = 3, kLong = 4, kAscii = 2, kRational = 5;

// A TIFF structure as cameras write it into the Exif segment: header, IFD0 at 8
// with Make, Orientation, XResolution and the Exif IFD pointer, then the data the
// entries point to, then the Exif IFD.
struct Tiff {
    bool bigEndian = false;
    uint32_t ifd0 = 8;
    std::vector<Entry> entries;
    int32_t claimedCount = -1;  // the entry count word, when it is not the truth
    uint32_t nextIfd = 0;

    static Tiff Camera(bool bigEndian, uint16_t orientation) {
        Tiff t;
        t.bigEndian = bigEndian;
        const uint32_t data = 8 + 2 + 4 * 12 + 4;  // after IFD0
        t.entries = {{0x010F, kAscii, 6, data},
                     {0x0112, kShort, 1, uint32_t(orientation)},
                     {0x011A, kRational, 1, data + 6},
                     {0x8769, kLong, 1, data + 14}};
        return t;
    }

    void Put(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) const {
        if (b.size() < at + size_t(bytes)) b.resize(at + size_t(bytes));
        for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * (bigEndian ? bytes - 1 - i : i)));
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b;
        b.push_back(bigEndian ? 'M' : 'I');
        b.push_back(bigEndian ? 'M' : 'I');
        Put(b, 2, 42, 2);
        Put(b, 4, ifd0, 4);
        Put(b, 8, claimedCount >= 0 ? uint32_t(claimedCount) : uint32_t(entries.size()), 2);
        size_t at = 10;
        for (const Entry& e : entries) {
            Put(b, at, e.tag, 2);
            Put(b, at + 2, e.type, 2);
            Put(b, at + 4, e.count, 4);
            if (e.type == kShort && e.count == 1) {
                Put(b, at + 8, e.value, 2);
                Put(b, at + 10, 0, 2);
            } else {
                Put(b, at + 8, e.value, 4);
            }
            at += 12;
        }
        Put(b, at, nextIfd, 4);
        // The data: "Canon\0", a rational 72/1 and an Exif IFD with one entry.
        for (char c : std::string("Canon", 6)) b.push_back(uint8_t(c));
        const size_t rational = b.size();
        Put(b, rational, 72, 4);
        Put(b, rational + 4, 1, 4);
        const size_t exifIfd = b.size();
        Put(b, exifIfd, 1, 2);
        Put(b, exifIfd + 2, 0x9000, 2);  // ExifVersion, UNDEFINED x 4, "0232"
        Put(b, exifIfd + 4, 7, 2);
        Put(b, exifIfd + 6, 4, 4);
        for (char c : std::string("0232")) b.push_back(uint8_t(c));
        Put(b, b.size(), 0, 4);
        return b;
    }
};

// An APP1 segment: marker, length, `header` (normally "Exif\0\0"), `tiff`.
std::vector<uint8_t> App1(const std::vector<uint8_t>& tiff, const std::string& header = std::string("Exif\0\0", 6)) {
    const size_t length = 2 + header.size() + tiff.size();
    std::vector<uint8_t> s(2 + length);
    s[0] = 0xFF;
    s[1] = 0xE1;
    s[2] = uint8_t(length >> 8);
    s[3] = uint8_t(length);
    std::copy(header.begin(), header.end(), s.begin() + 4);
    std::copy(tiff.begin(), tiff.end(), s.begin() + 4 + std::ptrdiff_t(header.size()));
    return s;
}

std::vector<uint8_t> ExifSegment(bool bigEndian, uint16_t orientation) {
    return App1(Tiff::Camera(bigEndian, orientation).Bytes());
}

// The JPEG with `segments` inserted after its first segment (the JFIF APP0 or, for
// CMYK, the Adobe APP14 that libjpeg writes) or, with `first`, straight after the
// start-of-image marker.
std::vector<uint8_t> WithSegments(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& segments,
                                  bool first = false) {
    size_t at = 2;
    if (!first) {
        EXPECT_TRUE(jpeg[3] == 0xE0 || jpeg[3] == 0xEE) << int(jpeg[3]);
        at += 2 + (size_t(jpeg[4]) << 8 | jpeg[5]);
    }
    std::vector<uint8_t> f(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(at));
    f.insert(f.end(), segments.begin(), segments.end());
    f.insert(f.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.end());
    return f;
}

// --- loading ----------------------------------------------------------------------

bool Load(const TempDir& dir, const std::vector<uint8_t>& file, Picture& out) {
    const std::string path = dir.path("photo.jpg");
    WriteAllBytes(path, file);
    ZOvUrize img;
    if (!img.LoadFile(path)) return false;
    EXPECT_TRUE(PaddingIsZero(img));
    out = Current(img);
    return true;
}

Picture Load(const TempDir& dir, const std::vector<uint8_t>& file) {
    Picture p;
    EXPECT_TRUE(Load(dir, file, p));
    return p;
}

int Orientation(const std::vector<uint8_t>& file) { return codec::ReadExifOrientation(file.data(), file.size()); }

}  // namespace

// --- the oracle itself ------------------------------------------------------------

TEST(BridgeOrientation, TheTurnsOfTheTestAreThoseOfTheStandard) {
    // A 2 x 1 picture, left pixel a, right pixel b; where each orientation puts them.
    Picture p = Blank(2, 1);
    const uint8_t a[3] = {1, 1, 1}, b[3] = {2, 2, 2};
    SetPixel(p, 0, 0, a);
    SetPixel(p, 1, 0, b);
    auto at = [](const Picture& q, int32_t x, int32_t y) { return int(Pixel(q, x, y)[0]); };
    EXPECT_EQ(at(Viewed(p, 2), 0, 0), 2);
    EXPECT_EQ(at(Viewed(p, 3), 0, 0), 2);
    EXPECT_EQ(at(Viewed(p, 4), 0, 0), 1);
    // Stored row 0 becomes: column 0 top down (5), column 1 top down (6), column 1
    // bottom up (7), column 0 bottom up (8).
    for (int o : {5, 6, 7, 8}) {
        const Picture v = Viewed(p, o);
        ASSERT_EQ(v.width, 1);
        ASSERT_EQ(v.height, 2);
    }
    EXPECT_EQ(at(Viewed(p, 5), 0, 0), 1);
    EXPECT_EQ(at(Viewed(p, 6), 0, 0), 1);
    EXPECT_EQ(at(Viewed(p, 7), 0, 0), 2);
    EXPECT_EQ(at(Viewed(p, 8), 0, 0), 2);
    const Picture cells = Cells();
    for (int o = 1; o <= 8; ++o) EXPECT_EQ(Viewed(StoredAs(cells, o), o), cells) << o;
}

// --- the row turn against the plain turns -----------------------------------------

TEST(BridgeOrientation, OrientedRowsMatchThePlainTurnsAtEdgeSizes) {
    for (auto [w, h] : {std::pair{1, 1}, {1, 4}, {4, 1}, {2, 3}, {7, 5}, {16, 9}}) {
        const Picture stored = Pattern(w, h);
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " orientation " + std::to_string(o));
            const Picture want = Viewed(stored, o);
            Picture got = Blank(codec::SwapsSides(o) ? h : w, codec::SwapsSides(o) ? w : h);
            ASSERT_EQ(got.width, want.width);
            ASSERT_EQ(got.height, want.height);
            for (int32_t y = 0; y < got.height; ++y) codec::OrientedRow(stored.bgr.data(), w, h, o, y, got.Row(y));
            EXPECT_EQ(got, want);
        }
    }
}

// --- the eight orientations through LoadFile --------------------------------------

TEST(BridgeOrientation, EveryOrientationLoadsUpright) {
    TempDir dir;
    const Picture upright = Cells();
    const Picture plain = Load(dir, EncodePicture(upright));
    ASSERT_EQ(plain.width, 40);
    ASSERT_EQ(plain.height, 24);
    // Uniform blocks at quality 100 come back within the colour conversion's rounding.
    EXPECT_LE(MaxDifference(plain, upright), 2);

    for (int o = 1; o <= 8; ++o) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(o) + (bigEndian ? " MM" : " II"));
            const std::vector<uint8_t> file =
                WithSegments(EncodePicture(StoredAs(upright, o)), ExifSegment(bigEndian, uint16_t(o)), o % 2 == 0);
            EXPECT_EQ(Orientation(file), o);
            // The same upright picture from every one of them, to the byte.
            EXPECT_EQ(Load(dir, file), plain);
        }
    }
}

TEST(BridgeOrientation, TurnedLoadIsTheStoredDecodeTurnedExactly) {
    // Fine detail this time, so every pixel is checked: the oriented load equals the
    // load of the same file without the tag, turned by the plain rule. Progressive,
    // grey and CMYK files go the same way.
    TempDir dir;
    const Picture detail = Pattern(13, 6);
    std::vector<uint8_t> grey(size_t(11) * 7);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t(i * 9);
    std::vector<uint8_t> cmyk;
    for (int i = 0; i < 9 * 5; ++i) {
        const uint8_t v[4] = {uint8_t(i * 5), uint8_t(255 - i * 3), uint8_t(i * 11), uint8_t(100 + i)};
        cmyk.insert(cmyk.end(), v, v + 4);
    }
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"baseline", EncodePicture(detail)},
        {"progressive", EncodePicture(detail, true)},
        {"grey", EncodeJpegBytes(11, 7, 1, JCS_GRAYSCALE, grey)},
        {"cmyk", EncodeJpegBytes(9, 5, 4, JCS_CMYK, cmyk)},
    };
    for (const auto& [name, jpeg] : files) {
        const Picture stored = Load(dir, jpeg);
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(std::string(name) + " orientation " + std::to_string(o));
            EXPECT_EQ(Load(dir, WithSegments(jpeg, ExifSegment(o >= 5, uint16_t(o)))), Viewed(stored, o));
        }
    }
}

TEST(BridgeOrientation, TurnedPhotoPollsOncePerRowAndAbortKeepsThePreviousImage) {
    TempDir dir;
    const std::vector<uint8_t> file = WithSegments(EncodePicture(Smooth(48, 64)), ExifSegment(false, 6));
    const std::string path = dir.path("turned.jpg");
    WriteAllBytes(path, file);
    {
        RecordingHost host;
        ZOvUrize img;
        ASSERT_TRUE(img.LoadFile(path));
        EXPECT_EQ(img.width, 64);
        EXPECT_EQ(img.height, 48);
        EXPECT_EQ(host.pumps, 48);
    }
    for (int abortAt : {1, 2, 48}) {
        SCOPED_TRACE(abortAt);
        ZOvUrize img;
        SetCurrent(img, Pattern(5, 3));
        const Picture before = Current(img);
        RecordingHost host;
        host.clearBusyAfterPumps = abortAt;
        EXPECT_FALSE(img.LoadFile(path));
        EXPECT_EQ(img.width, 5);
        EXPECT_EQ(img.height, 3);
        EXPECT_EQ(Current(img), before);
    }
}

TEST(BridgeOrientation, DamagedTurnedPhotosStillFail) {
    TempDir dir;
    const std::vector<uint8_t> jpeg = EncodePicture(Smooth(40, 24));
    for (int o : {3, 6}) {
        SCOPED_TRACE(o);
        const std::vector<uint8_t> file = WithSegments(jpeg, ExifSegment(true, uint16_t(o)));
        Picture p;
        // Cut in the entropy data, and one byte short of the last block.
        EXPECT_FALSE(Load(dir, std::vector<uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(file.size() * 3 / 4)), p));
        EXPECT_FALSE(Load(dir, std::vector<uint8_t>(file.begin(), file.end() - 3), p));
        // Without its end marker it is whole.
        EXPECT_TRUE(Load(dir, std::vector<uint8_t>(file.begin(), file.end() - 2), p));
        EXPECT_EQ(p, Load(dir, file));
    }
}

TEST(BridgeOrientation, RefusalBeyondTheLimitsNamesTheUprightSize) {
    TempDir dir;
    const std::string path = dir.path("huge.jpg");
    const std::vector<uint8_t> stored = WithJpegSize(EncodePicture(Smooth(30, 20)), 20000, 14000);
    for (const auto& [orientation, named] : {std::pair{1, ZOvUrize::TooLargeMessage(20000, 14000)},
                                             std::pair{8, ZOvUrize::TooLargeMessage(14000, 20000)}}) {
        SCOPED_TRACE(orientation);
        WriteAllBytes(path, WithSegments(stored, ExifSegment(false, uint16_t(orientation))));
        ZOvUrize img;
        std::string refusal;
        EXPECT_FALSE(img.LoadFile(path, &refusal));
        EXPECT_EQ(refusal, named);
    }
}

// --- malformed tags load as stored ------------------------------------------------

TEST(BridgeOrientation, MalformedTagsAreIgnored) {
    TempDir dir;
    const std::vector<uint8_t> jpeg = EncodePicture(Pattern(13, 6));
    const Picture stored = Load(dir, jpeg);

    // Each case spoils a good tag that says 6 (a quarter turn), so a reader that
    // still believed it would turn the picture.
    auto spoilt = [](bool bigEndian, const std::function<void(Tiff&)>& change) {
        Tiff t = Tiff::Camera(bigEndian, 6);
        change(t);
        return App1(t.Bytes());
    };
    auto orientation = [](Tiff& t) -> Entry& { return t.entries[1]; };
    std::vector<uint8_t> cutIfd = Tiff::Camera(false, 6).Bytes();
    cutIfd.resize(8 + 2 + 2 * 12 + 6);  // the count says 4 entries; 2.5 are there
    std::vector<uint8_t> headerOnly = Tiff::Camera(true, 6).Bytes();
    headerOnly.resize(8);
    std::vector<uint8_t> shortHeader = {'I', 'I', 42, 0, 8};

    // IFD0 links to itself as its next IFD, and the Exif IFD pointer points back at
    // IFD0: a reader that followed links without a guard would never end.
    auto loop = [](Tiff& t) {
        t.entries.erase(t.entries.begin() + 1);
        t.entries.back().value = 8;
        t.nextIfd = 8;
    };

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"IFD0 offset past the segment", spoilt(false, [](Tiff& t) { t.ifd0 = 4000; })},
        {"IFD0 offset 0xFFFFFFFF", spoilt(true, [](Tiff& t) { t.ifd0 = 0xFFFFFFFF; })},
        {"IFD0 offset into the header", spoilt(false, [](Tiff& t) { t.ifd0 = 2; })},
        {"IFD0 at the segment's last byte", spoilt(false, [](Tiff& t) { t.ifd0 = uint32_t(t.Bytes().size() - 1); })},
        {"entry count huge", spoilt(false, [](Tiff& t) { t.claimedCount = 0xFFFF; })},
        {"orientation count huge", spoilt(true, [&](Tiff& t) { orientation(t).count = 0xFFFFFFFF; })},
        {"orientation count 2", spoilt(false, [&](Tiff& t) { orientation(t).count = 2; })},
        {"orientation count 0", spoilt(false, [&](Tiff& t) { orientation(t).count = 0; })},
        {"orientation as LONG", spoilt(false, [&](Tiff& t) { orientation(t).type = kLong; })},
        {"orientation as ASCII", spoilt(true, [&](Tiff& t) { orientation(t).type = kAscii; })},
        {"orientation 0", spoilt(false, [&](Tiff& t) { orientation(t).value = 0; })},
        {"orientation 9", spoilt(true, [&](Tiff& t) { orientation(t).value = 9; })},
        {"orientation 0xFFFF", spoilt(false, [&](Tiff& t) { orientation(t).value = 0xFFFF; })},
        {"IFD cut short", App1(cutIfd)},
        {"TIFF header only", App1(headerOnly)},
        {"TIFF header cut", App1(shortHeader)},
        {"nothing after Exif", App1({})},
        {"byte order IM", [] { auto b = Tiff::Camera(false, 6).Bytes(); b[1] = 'M'; return App1(b); }()},
        {"TIFF magic 43", [] { auto b = Tiff::Camera(false, 6).Bytes(); b[2] = 43; return App1(b); }()},
        {"APP1 not Exif", App1(Tiff::Camera(false, 6).Bytes(), "http://ns.adobe.com/xap/1.0/" + std::string(1, '\0'))},
        {"Exif header misspelt", App1(Tiff::Camera(false, 6).Bytes(), std::string("Exif\0\1", 6))},
        {"Exif in APP2", [] { auto s = ExifSegment(false, 6); s[1] = 0xE2; return s; }()},
        {"orientation only in a looping IFD chain", spoilt(false, loop)},
        {"second Exif segment (the first decides)", [&] {
             auto s = spoilt(false, [](Tiff& t) { t.entries.erase(t.entries.begin() + 1); });
             const auto second = ExifSegment(false, 6);
             s.insert(s.end(), second.begin(), second.end());
             return s;
         }()},
    };
    for (const auto& [name, segment] : cases) {
        for (bool first : {false, true}) {
            SCOPED_TRACE(std::string(name) + (first ? ", first segment" : ", after JFIF"));
            const std::vector<uint8_t> file = WithSegments(jpeg, segment, first);
            EXPECT_EQ(Orientation(file), 1);
            EXPECT_EQ(Load(dir, file), stored);
        }
    }
}

// --- the reader on its own ----------------------------------------------------------

TEST(ExifOrientationReader, FindsTheTagPastOtherSegmentsAndStopsAtTheScan) {
    const std::vector<uint8_t> jpeg = EncodePicture(Pattern(9, 9));
    EXPECT_EQ(Orientation(jpeg), 1);  // no Exif at all
    // A comment, an XMP APP1 and fill bytes before the Exif segment.
    std::vector<uint8_t> before = {0xFF, 0xFE, 0x00, 0x05, 'h', 'i', '!'};
    const auto xmp = App1({'<', 'x', '/', '>'}, "http://ns.adobe.com/xap/1.0/" + std::string(1, '\0'));
    before.insert(before.end(), xmp.begin(), xmp.end());
    before.push_back(0xFF);  // a fill byte before the next marker
    const auto exif = ExifSegment(true, 7);
    before.insert(before.end(), exif.begin(), exif.end());
    EXPECT_EQ(Orientation(WithSegments(jpeg, before)), 7);

    // After the scan header the walk ends: a segment there is not read.
    std::vector<uint8_t> late = jpeg;
    size_t sos = 0;
    for (size_t i = 2; i + 1 < late.size(); ++i)
        if (late[i] == 0xFF && late[i + 1] == 0xDA) {
            sos = i;
            break;
        }
    ASSERT_GT(sos, 0u);
    late.insert(late.begin() + std::ptrdiff_t(sos) + 2 + (size_t(late[sos + 2]) << 8 | late[sos + 3]),
                exif.begin(), exif.end());
    EXPECT_EQ(Orientation(late), 1);

    // Not a JPEG; nothing at all.
    const auto tiff = Tiff::Camera(false, 6).Bytes();
    EXPECT_EQ(codec::ReadExifOrientation(tiff.data(), tiff.size()), 1);
    EXPECT_EQ(codec::ReadExifOrientation(nullptr, 0), 1);
    EXPECT_EQ(codec::ReadExifOrientation(jpeg.data(), 0), 1);
}

TEST(ExifOrientationReader, EveryPrefixOfTheFileIsReadWithinItsBounds) {
    // Each prefix is copied into a buffer of exactly its size, so a read past the end
    // shows under AddressSanitizer. The tag counts only once its segment is whole.
    const std::vector<uint8_t> file = WithSegments(EncodePicture(Pattern(8, 8)), ExifSegment(false, 6));
    const size_t app0End = 2 + 2 + (size_t(file[4]) << 8 | file[5]);
    const size_t exifEnd = app0End + ExifSegment(false, 6).size();
    for (size_t n = 0; n <= file.size(); ++n) {
        const std::vector<uint8_t> prefix(file.begin(), file.begin() + std::ptrdiff_t(n));
        EXPECT_EQ(codec::ReadExifOrientation(prefix.data(), prefix.size()), n >= exifEnd ? 6 : 1) << n;
    }
}

TEST(ExifOrientationReader, EveryByteOfTheSegmentChangedStaysInRange) {
    // Each byte of the Exif segment set to each of a few values: the answer is 6, or
    // 1 where the change spoilt it, or the new value where it fell on the value's
    // field; never anything outside 1..8.
    const std::vector<uint8_t> good = WithSegments(EncodePicture(Pattern(8, 8)), ExifSegment(true, 6), true);
    const size_t end = 2 + ExifSegment(true, 6).size();
    for (size_t i = 2; i < end; ++i)
        for (uint8_t v : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x08), uint8_t(0x7F), uint8_t(0xFF)}) {
            std::vector<uint8_t> f = good;
            f[i] = v;
            const int o = Orientation(f);
            EXPECT_GE(o, 1) << i;
            EXPECT_LE(o, 8) << i;
        }
}
