// Picture files are looked at before they are read: a file larger than the picture
// its header declares can need, or one whose first bytes begin no picture format, is
// refused at once, unread, with why; every picture file a writer makes still opens,
// the most its picture can need included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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
    // The bound comes from the header's picture (else it is the general one).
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
    return codec::LargestFileFor([&](uint64_t offset, uint8_t* into, size_t n) -> size_t {
        if (offset >= file.size()) return 0;
        const size_t got = std::min<size_t>(n, file.size() - size_t(offset));
        std::memcpy(into, file.data() + offset, got);
        return got;
    });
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
        EXPECT_EQ(limit == codec::kLargestPictureFile, !format.ownBound) << limit;
        const std::string path = dir.path(format.name);
        WriteAllBytes(path, bytes);
        ZOvUrize opened;
        ASSERT_TRUE(opened.LoadFile(path));
        const Picture expected = Current(opened);
        // Reading at the limit costs its 64 MiB of room for metadata: two formats show it
        // (the general bound is too large to read here).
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
            std::vector<uint8_t> read = {7};
            EXPECT_FALSE(ReadPictureFile(path, read));
            EXPECT_EQ(read, std::vector<uint8_t>{7}) << "nothing was read";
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
    EXPECT_NE(LargestFor(plain), codec::kLargestPictureFile);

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
        std::vector<uint8_t> read;
        FileProblem problem;
        EXPECT_FALSE(ReadPictureFile(c.path, read, &problem));
        EXPECT_EQ(problem.kind, c.kind);
        EXPECT_TRUE(read.empty());
        ZOvUrize image;
        std::string refusal;
        EXPECT_FALSE(image.LoadFile(c.path, &refusal, &problem));
        EXPECT_EQ(problem.kind, c.kind);
        EXPECT_EQ(refusal, "") << "the callers' own message says it";
    }
}
