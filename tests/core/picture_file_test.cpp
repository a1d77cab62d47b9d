// Picture files are looked at before they are read: a file larger than the picture
// its header declares can need, or one whose first bytes begin no picture format, is
// refused at once, unread, with why; every picture file a writer makes still opens,
// the most its picture can need included. What a read costs follows the picture and
// the bytes its decoder needs, never the file's size: the decoders read the open file
// where they need it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "bridge_files.h"
#include "image/Codec.h"
#include "image/PictureFile.h"
#include "image/ZOvUrize.h"
#include "platform/FileProblem.h"
#include "resources/Strings.h"
#include "support/TempDir.h"

using namespace bridge_test;
namespace fs = std::filesystem;

namespace {

using Encoder = std::function<bool(std::FILE*, ConstImageView)>;

struct Format {
    const char* name;
    Encoder encode;
    // The bound comes from the header's picture (else there is none).
    bool ownBound;
};

const std::vector<Format>& Formats() {
    static const std::vector<Format> formats = {
        {"baseline.jpg", [](std::FILE* f, ConstImageView v) { return codec::EncodeJpeg(f, v, {100, false}); }, true},
        {"progressive.jpg", [](std::FILE* f, ConstImageView v) { return codec::EncodeJpeg(f, v, {75, true}); }, true},
        {"plain.png", [](std::FILE* f, ConstImageView v) { return codec::EncodePng(f, v, false); }, true},
        {"interlaced.png", [](std::FILE* f, ConstImageView v) { return codec::EncodePng(f, v, true); }, true},
        {"picture.bmp", [](std::FILE* f, ConstImageView v) { return codec::EncodeBmp(f, v); }, true},
        {"packbits.tif",
         [](std::FILE* f, ConstImageView v) { return codec::EncodeTiff(f, v, TiffCompression::PackBits); }, false},
    };
    return formats;
}

// Noise: what costs every coding the most.
Picture Noise(int32_t width, int32_t height, unsigned seed) {
    Picture p{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    std::mt19937 random(seed);
    for (uint8_t& b : p.bgr) b = uint8_t(random());
    return p;
}

std::vector<uint8_t> Encoded(const Format& format, const Picture& picture) {
    uint8_t* buffer = NewBuffer(picture);
    const ConstImageView view{buffer, picture.width, picture.height, ZOvUrize::StrideOf(picture.width), true};
    // A real file: the TIFF writer seeks back to its header.
    std::FILE* stream = std::tmpfile();
    const bool encoded = stream && format.encode(stream, view) && std::fflush(stream) == 0;
    delete[] buffer;
    std::vector<uint8_t> bytes;
    if (encoded) {
        std::fseek(stream, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(stream)));
        std::rewind(stream);
        if (std::fread(bytes.data(), 1, bytes.size(), stream) != bytes.size()) bytes.clear();
    }
    if (stream) std::fclose(stream);
    return bytes;
}

uint64_t LargestFor(const std::vector<uint8_t>& file) {
    const std::unique_ptr<codec::ByteSource> source = codec::BorrowedSource(file);
    return codec::LargestFileFor(*source);
}

void Resize(const std::string& path, uint64_t size) { ASSERT_EQ(truncate(path.c_str(), off_t(size)), 0) << path; }

}  // namespace

// Each format at the most its picture can need opens as it did; a byte more is refused
// with the file's size and that limit, before anything is read.
TEST(PictureFile, AByteBeyondWhatThePictureNeedsIsRefusedUnread) {
    TempDir dir;
    const Picture picture = Pattern(37, 23);
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.name);
        const std::vector<uint8_t> bytes = Encoded(format, picture);
        ASSERT_FALSE(bytes.empty());
        const uint64_t limit = LargestFor(bytes);
        EXPECT_EQ(limit == codec::kNoBound, !format.ownBound) << limit;
        const std::string path = dir.path(format.name);
        WriteAllBytes(path, bytes);
        ZOvUrize opened;
        ASSERT_TRUE(opened.LoadFile(path));
        const Picture expected = Current(opened);
        // Reading at the limit costs its 64 MiB of room for metadata: two formats show it.
        if (format.name == std::string("baseline.jpg") || format.name == std::string("plain.png")) {
            Resize(path, limit);
            ZOvUrize atLimit;
            ASSERT_TRUE(atLimit.LoadFile(path));
            EXPECT_EQ(Current(atLimit), expected);
        }
        for (const uint64_t size : {limit + 1, uint64_t(6) << 30}) {
            if (size <= limit) continue;
            Resize(path, size);
            ZOvUrize image;
            SetCurrent(image, Pattern(3, 2));
            std::string refusal;
            FileProblem problem;
            EXPECT_FALSE(image.LoadFile(path, &refusal, &problem));
            EXPECT_EQ(problem.kind, FileProblem::TooLarge);
            EXPECT_EQ(problem.size, size);
            EXPECT_EQ(problem.limit, limit);
            EXPECT_EQ(refusal, kMsgCannotOpenPhoto + ("\n" + FileProblemText(problem)));
            EXPECT_NE(refusal.find(kMsgFileTooLargeBytes), std::string::npos);
            EXPECT_EQ(Current(image), Pattern(3, 2)) << "the image stays as it was";
            EXPECT_EQ(OpenPictureFile(path), nullptr);
        }
    }
}

// The bound of each coding, without the room for metadata, still holds the costliest
// picture its writers make: noise, at the largest settings.
TEST(PictureFile, TheCodingsBoundHoldsNoise) {
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{9, 7}, std::pair{600, 400}}) {
        const Picture noise = Noise(width, height, unsigned(width * 31 + height));
        for (const Format& format : Formats()) {
            if (!format.ownBound) continue;
            SCOPED_TRACE(std::string(format.name) + " " + std::to_string(width) + "x" + std::to_string(height));
            const std::vector<uint8_t> bytes = Encoded(format, noise);
            ASSERT_FALSE(bytes.empty());
            EXPECT_GE(LargestFor(bytes) - codec::kOtherFileData, bytes.size());
        }
    }
}

// The frame header of a JPEG lies behind any number of segments (an ICC profile
// split over hundreds of them), stray bytes and fill bytes, as the decoder finds it.
TEST(PictureFile, JpegFrameFoundBehindLongSegments) {
    const Format& baseline = Formats()[0];
    const std::vector<uint8_t> plain = Encoded(baseline, Pattern(50, 30));
    std::vector<uint8_t> padded(plain.begin(), plain.begin() + 2);
    const std::vector<uint8_t> segment = [] {
        std::vector<uint8_t> s = {0xFF, 0xE2, 0xFF, 0xFF};  // APP2 of 65533 bytes of data
        s.resize(2 + 0xFFFF, 0x5A);
        return s;
    }();
    for (int i = 0; i < 300; ++i) padded.insert(padded.end(), segment.begin(), segment.end());
    padded.insert(padded.end(), {0x00, 0x11, 0x22, 0xFF, 0xFF});  // stray bytes, then fill bytes
    padded.insert(padded.end(), plain.begin() + 2, plain.end());
    EXPECT_EQ(LargestFor(padded), LargestFor(plain));
    EXPECT_NE(LargestFor(plain), codec::kNoBound);

    TempDir dir;
    WriteAllBytes(dir.path("a.jpg"), plain);
    WriteAllBytes(dir.path("b.jpg"), padded);
    ZOvUrize a, b;
    ASSERT_TRUE(a.LoadFile(dir.path("a.jpg")));
    ASSERT_TRUE(b.LoadFile(dir.path("b.jpg")));
    EXPECT_EQ(Current(a), Current(b));
}

// A file whose first bytes begin no format is refused unread, whatever its size;
// files that are no files say so.
TEST(PictureFile, WhatIsNoPictureFileIsRefusedUnread) {
    TempDir dir;
    WriteAllBytes(dir.path("empty.jpg"), {});
    WriteAllBytes(dir.path("text.jpg"), {'h', 'e', 'l', 'l', 'o'});
    WriteAllBytes(dir.path("zeros.jpg"), {});
    Resize(dir.path("zeros.jpg"), uint64_t(40) << 30);
    ASSERT_TRUE(fs::create_directory(dir.path("folder.jpg")));
    struct Case {
        std::string path;
        FileProblem::Kind kind;
    };
    const std::vector<Case> cases = {
        {dir.path("empty.jpg"), FileProblem::NotAPicture},  {dir.path("text.jpg"), FileProblem::NotAPicture},
        {dir.path("zeros.jpg"), FileProblem::NotAPicture},  {dir.path("missing.jpg"), FileProblem::Missing},
        {dir.path("folder.jpg"), FileProblem::Folder},      {"/dev/zero", FileProblem::NotRegular},
        {dir.path("empty.jpg/x"), FileProblem::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileProblem problem;
        EXPECT_EQ(OpenPictureFile(c.path, &problem), nullptr);
        EXPECT_EQ(problem.kind, c.kind);
        ZOvUrize image;
        std::string refusal;
        EXPECT_FALSE(image.LoadFile(c.path, &refusal, &problem));
        EXPECT_EQ(problem.kind, c.kind);
        EXPECT_EQ(refusal, "") << "the callers' own message says it";
    }
}

namespace {

// What the process read from files (every read and pread) and held at its peak
// between its construction and Stop: the peak from the resident set the kernel
// counts, reset at the start (where the kernel lets a process reset it).
class ReadCost {
public:
    ReadCost() {
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            peakReset_ = std::fputs("5", f) >= 0;
            peakReset_ = std::fclose(f) == 0 && peakReset_;
        }
        residentAtStart_ = Status("VmRSS:");
        readAtStart_ = BytesRead();
    }
    uint64_t bytesRead() const { return BytesRead() - readAtStart_; }
    // The rise of the peak over the resident set at the start; 0 where it could not
    // be reset.
    uint64_t peakRise() const {
        const uint64_t peak = Status("VmHWM:");
        return peakReset_ && peak > residentAtStart_ ? peak - residentAtStart_ : 0;
    }

private:
    static uint64_t Field(const char* file, const std::string& name, uint64_t unit) {
        std::FILE* f = std::fopen(file, "r");
        if (!f) return 0;
        char line[256];
        uint64_t value = 0;
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, name.c_str(), name.size()) == 0) value = std::strtoull(line + name.size(), nullptr, 10);
        std::fclose(f);
        return value * unit;
    }
    static uint64_t BytesRead() { return Field("/proc/self/io", "rchar:", 1); }
    static uint64_t Status(const char* name) { return Field("/proc/self/status", name, 1024); }

    bool peakReset_ = false;
    uint64_t residentAtStart_ = 0;
    uint64_t readAtStart_ = 0;
};

constexpr uint64_t kPadded = uint64_t(6) << 30;
// Far below any of the padded files: the headers, the picture's own data and the
// decoders' buffers.
constexpr uint64_t kMostRead = uint64_t(4) << 20;
constexpr uint64_t kMostHeld = uint64_t(100) << 20;

// A 64 x 48 RGB TIFF built by hand whose one strip lies at `stripAt`, behind a hole.
void WriteTiffWithFarStrip(const std::string& path, const Picture& picture, uint32_t stripAt) {
    const std::vector<uint8_t> rgb = ToRgb(picture);
    std::vector<uint8_t> f(8 + 2 + 9 * 12 + 4 + 6);
    f[0] = f[1] = 'I';
    PutLe(f, 2, 42, 2);
    PutLe(f, 4, 8, 4);
    PutLe(f, 8, 9, 2);
    const uint32_t bitsAt = uint32_t(f.size() - 6);
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const Entry entries[] = {
        {256, 3, 1, uint32_t(picture.width)}, {257, 3, 1, uint32_t(picture.height)}, {258, 3, 3, bitsAt},
        {259, 3, 1, 1},  // no compression
        {262, 3, 1, 2},  // RGB
        {273, 4, 1, stripAt}, {277, 3, 1, 3}, {278, 3, 1, uint32_t(picture.height)},
        {279, 4, 1, uint32_t(rgb.size())},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        const size_t at = 10 + i * 12;
        PutLe(f, at, entries[i].tag, 2);
        PutLe(f, at + 2, entries[i].type, 2);
        PutLe(f, at + 4, entries[i].count, 4);
        PutLe(f, at + 8, entries[i].value, entries[i].type == 3 && entries[i].count == 1 ? 2 : 4);
    }
    for (int c = 0; c < 3; ++c) PutLe(f, bitsAt + 2 * size_t(c), 8, 2);
    WriteAllBytes(path, f);
    std::FILE* out = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(fseeko(out, off_t(stripAt), SEEK_SET), 0);
    ASSERT_EQ(std::fwrite(rgb.data(), 1, rgb.size(), out), rgb.size());
    ASSERT_EQ(std::fclose(out), 0);
}

}  // namespace

// Files of 6 GB whose headers give no bound are answered from their headers and the
// picture's own bytes: a picture followed by padding opens, a header past the limits,
// a coding the decoder lacks, a JPEG without a frame and a BMP header of no known
// size are refused; none of them is read or held beyond a few megabytes.
TEST(PictureFile, APaddedFileCostsWhatItsPictureCosts) {
    TempDir dir;
    const Picture picture = Pattern(64, 48);
    const auto encoded = [&](const char* name) {
        for (const Format& f : Formats())
            if (f.name == std::string(name)) return Encoded(f, picture);
        return std::vector<uint8_t>{};
    };
    std::vector<uint8_t> lossless = encoded("baseline.jpg");
    for (size_t i = 2; i + 1 < lossless.size(); ++i)
        if (lossless[i] == 0xFF && lossless[i + 1] == 0xC0) {
            lossless[i + 1] = 0xC3;
            break;
        }
    std::vector<uint8_t> shortBmpHeader = encoded("picture.bmp");
    PutLe(shortBmpHeader, 14, 20, 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"picture.tif", encoded("packbits.tif"), true, ""},
        {"huge.png", WithPngSize(encoded("plain.png"), 100000, 100000), false,
         ZOvUrize::TooLargeMessage(100000, 100000)},
        {"lossless.jpg", lossless, false, ""},
        {"noframe.jpg", {0xFF, 0xD8, 0xFF, 0xD9}, false, ""},
        {"header20.bmp", shortBmpHeader, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path(c.name);
        WriteAllBytes(path, c.bytes);
        Resize(path, kPadded);
        ZOvUrize image;
        SetCurrent(image, Pattern(3, 2));
        std::string refusal;
        FileProblem problem;
        const ReadCost cost;
        EXPECT_EQ(image.LoadFile(path, &refusal, &problem), c.opens);
        EXPECT_LT(cost.bytesRead(), kMostRead);
        EXPECT_LT(cost.peakRise(), kMostHeld);
        EXPECT_EQ(problem.kind, FileProblem::None);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(Current(image), c.opens ? picture : Pattern(3, 2));
    }

    // The strips of a TIFF may lie anywhere: behind 3.5 GB of nothing, the picture is
    // read from where they are.
    const std::string far = dir.path("far.tif");
    WriteTiffWithFarStrip(far, picture, 0xE0000000u);
    ZOvUrize image;
    const ReadCost cost;
    ASSERT_TRUE(image.LoadFile(far));
    EXPECT_LT(cost.bytesRead(), kMostRead);
    EXPECT_EQ(Current(image), picture);
}

// A file that shrinks after it was opened, while its decoder reads it, is a damaged
// picture: the rows past the cut fail cleanly. (A progressive JPEG has read all its
// scans when it opens.)
TEST(PictureFile, AFileCutWhileItIsReadFailsCleanly) {
    TempDir dir;
    const Picture picture = Noise(600, 400, 5);
    for (const Format& format : Formats()) {
        if (format.name == std::string("progressive.jpg")) continue;
        SCOPED_TRACE(format.name);
        const std::string path = dir.path(format.name);
        const std::vector<uint8_t> bytes = Encoded(format, picture);
        WriteAllBytes(path, bytes);
        std::unique_ptr<codec::ByteSource> file = OpenPictureFile(path);
        ASSERT_NE(file, nullptr);
        std::unique_ptr<codec::ImageDecoder> decoder = codec::OpenImageDecoder(std::move(file));
        ASSERT_NE(decoder, nullptr);
        Resize(path, bytes.size() / 3);
        std::vector<uint8_t> row(size_t(decoder->width()) * 3);
        bool whole = true;
        for (int32_t y = 0; y < decoder->height() && whole; ++y) whole = decoder->ReadRow(row.data());
        EXPECT_FALSE(whole);
    }
}
