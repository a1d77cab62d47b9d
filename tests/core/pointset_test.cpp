// Point-set file: the exact bytes, the round trip, and hostile files that must be
// refused with the outline kept.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hair/PointSet.h"
#include "platform/FileError.h"
#include "resources/Strings.h"
#include "support/TempDir.h"

namespace {

// Three points, one far off any photo, with distinct colours: 41 bytes.
const std::vector<CPoint> kPoints{{10, 20}, {-5, 70000}, {INT_MAX, INT_MIN}};
const std::vector<uint8_t> kRed{1, 2, 3}, kGreen{0x80, 0x81, 0x82}, kBlue{0xFD, 0xFE, 0xFF};
const std::vector<uint8_t> kGolden{
    'Z',  'U',  'V',  'O',  0x03, 0x00, 0x00, 0x00,               // magic, n = 3
    0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,               // (10, 20)
    0xFB, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00,               // (-5, 70000)
    0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80,               // (INT_MAX, INT_MIN)
    0x01, 0x02, 0x03, 0x80, 0x81, 0x82, 0xFD, 0xFE, 0xFF,         // red, green, blue
};

PointSet GoldenSet() { return PointSet{kPoints, kRed, kGreen, kBlue}; }

// A set that a failed load must leave alone.
PointSet Sentinel() { return PointSet{{{7, 7}}, {9}, {9}, {9}}; }

std::vector<uint8_t> Header(const char* magic, int32_t n) {
    std::vector<uint8_t> b(magic, magic + 4);
    for (int shift = 0; shift < 32; shift += 8) b.push_back(uint8_t(static_cast<uint32_t>(n) >> shift));
    return b;
}

std::vector<uint8_t> WithLength(std::vector<uint8_t> b, size_t size) {
    b.resize(size, 0x5A);
    return b;
}

std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(PointSet, ThreePointsEncodeAsTheFortyOneByteFileAndDecodeBack) {
    EXPECT_EQ(EncodePointSet(kPoints, kRed, kGreen, kBlue), kGolden);

    PointSet got;
    ASSERT_EQ(DecodePointSet(kGolden, got), PointSetStatus::Ok);
    EXPECT_EQ(got, GoldenSet());

    TempDir dir;
    WriteAllBytes(dir.path("golden.pts"), kGolden);
    PointSet loaded;
    LoadPointSetFile(dir.path("golden.pts"), loaded);
    EXPECT_EQ(loaded, GoldenSet());
}

TEST(PointSet, FilesRoundTripThroughSaveAndLoad) {
    TempDir dir;
    std::vector<PointSet> sets{PointSet{}, GoldenSet()};
    PointSet many;
    for (int i = 0; i < 1000; ++i) {
        many.points.push_back({i * 7 - 300, 5000 - i * 13});
        many.red.push_back(uint8_t(i));
        many.green.push_back(uint8_t(i * 3));
        many.blue.push_back(uint8_t(255 - i));
    }
    sets.push_back(many);
    for (const PointSet& set : sets) {
        const std::string path = dir.path("outline.pts");
        SavePointSetFile(path, set.points, set.red, set.green, set.blue);
        EXPECT_EQ(ReadAllBytes(path).size(), 8 + 11 * set.points.size());
        PointSet back = Sentinel();
        LoadPointSetFile(path, back);
        EXPECT_EQ(back, set) << set.points.size();
    }
    // Saving over a file replaces it and leaves no temporary behind.
    EXPECT_EQ(Listing(dir.path("")), std::vector<std::string>{"outline.pts"});
}

// A name as long as the folder takes (255 bytes of Japanese) saves and loads back.
TEST(PointSet, TheLongestNameSavesAndLoads) {
    TempDir dir;
    std::string name;
    for (int i = 0; i < 83; ++i) name += "点";  // 3 bytes each
    name += "_1.pts";
    ASSERT_EQ(name.size(), 255u);
    SavePointSetFile(dir.path(name), GoldenSet().points, GoldenSet().red, GoldenSet().green, GoldenSet().blue);
    PointSet back = Sentinel();
    LoadPointSetFile(dir.path(name), back);
    EXPECT_EQ(back, GoldenSet());
    EXPECT_EQ(Listing(dir.path("")), std::vector<std::string>{name});
}

// Every reader of the format sees the same verdict: the pure parser and the file
// loader, which checks the length before reading the body.
TEST(PointSet, HostileFilesAreRefusedAndTheOutlineIsKept) {
    const struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        PointSetStatus status;
    } cases[] = {
        {"empty file", {}, PointSetStatus::Invalid},
        {"magic only", {'Z', 'U', 'V', 'O'}, PointSetStatus::Invalid},
        {"seven bytes", WithLength(Header("ZUVO", 0), 7), PointSetStatus::Invalid},
        {"wrong magic", WithLength(Header("ZUVA", 3), 41), PointSetStatus::Invalid},
        {"magic in lower case", WithLength(Header("zuvo", 3), 41), PointSetStatus::Invalid},
        {"negative count", WithLength(Header("ZUVO", -1), 41), PointSetStatus::Invalid},
        {"most negative count", WithLength(Header("ZUVO", INT_MIN), 41), PointSetStatus::Invalid},
        // 8 + 11 n wraps to 15 in 32 bits: only a 64-bit check sees the file is short.
        {"count wrapping 32 bits", WithLength(Header("ZUVO", 390451573), 41), PointSetStatus::Invalid},
        {"largest count", WithLength(Header("ZUVO", INT_MAX), 41), PointSetStatus::Invalid},
        {"one byte short", std::vector<uint8_t>(kGolden.begin(), kGolden.end() - 1), PointSetStatus::Invalid},
        {"colours missing", std::vector<uint8_t>(kGolden.begin(), kGolden.begin() + 32), PointSetStatus::Invalid},
        {"count above the cap",
         WithLength(Header("ZUVO", kMaxPointSetPoints + 1), 8 + 11 * size_t(kMaxPointSetPoints + 1)),
         PointSetStatus::TooManyPoints},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet parsed = Sentinel();
        EXPECT_EQ(DecodePointSet(c.bytes, parsed), c.status);
        EXPECT_EQ(parsed, Sentinel());

        const std::string path = dir.path("bad.pts");
        WriteAllBytes(path, c.bytes);
        PointSet loaded = Sentinel();
        try {
            LoadPointSetFile(path, loaded);
            ADD_FAILURE() << "loaded";
        } catch (const CFileException& e) {
            EXPECT_STREQ(e.what(), PointSetMessage(c.status));
        }
        EXPECT_EQ(loaded, Sentinel());
    }
    EXPECT_STREQ(PointSetMessage(PointSetStatus::Invalid), "ファイル形式が無効です。");
}

TEST(PointSet, EdgeFilesThatLoad) {
    const struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t points;
    } cases[] = {
        // An empty outline is a file of its own: loading it empties the outline.
        {"no points", Header("ZUVO", 0), 0},
        // Bytes after what the count promises are ignored.
        {"trailing bytes", WithLength(kGolden, kGolden.size() + 5), 3},
        {"count at the cap", WithLength(Header("ZUVO", kMaxPointSetPoints), 8 + 11 * size_t(kMaxPointSetPoints)),
         size_t(kMaxPointSetPoints)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet parsed = Sentinel();
        ASSERT_EQ(DecodePointSet(c.bytes, parsed), PointSetStatus::Ok);
        EXPECT_EQ(parsed.points.size(), c.points);
        EXPECT_EQ(parsed.red.size(), c.points);
        EXPECT_EQ(parsed.blue.size(), c.points);

        WriteAllBytes(dir.path("edge.pts"), c.bytes);
        PointSet loaded = Sentinel();
        LoadPointSetFile(dir.path("edge.pts"), loaded);
        EXPECT_EQ(loaded, parsed);
    }
    PointSet trailing;
    ASSERT_EQ(DecodePointSet(WithLength(kGolden, kGolden.size() + 5), trailing), PointSetStatus::Ok);
    EXPECT_EQ(trailing, GoldenSet());
}

TEST(PointSet, UnreadableAndUnwritablePathsRaiseAndChangeNothing) {
    TempDir dir;
    PointSet out = Sentinel();
    EXPECT_THROW(LoadPointSetFile(dir.path("missing.pts"), out), CFileException);
    // A folder is refused as a missing file is.
    std::filesystem::create_directory(dir.path("folder.pts"));
    EXPECT_THROW(LoadPointSetFile(dir.path("folder.pts"), out), CFileException);
    EXPECT_EQ(out, Sentinel());

    try {
        SavePointSetFile(dir.path("no/such/folder.pts"), kPoints, kRed, kGreen, kBlue);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.what(), std::string(kMsgFileMissing) + "\n" + dir.path("no/such/folder.pts"));
    }
    // A folder is not replaced: it stays, and no temporary is left.
    EXPECT_THROW(SavePointSetFile(dir.path("folder.pts"), kPoints, kRed, kGreen, kBlue), CFileException);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("folder.pts")));
    EXPECT_EQ(Listing(dir.path("")), std::vector<std::string>{"folder.pts"});

    // A failed save leaves the earlier file whole.
    WriteAllBytes(dir.path("kept.pts"), kGolden);
    const std::vector<CPoint> tooMany(size_t(kMaxPointSetPoints) + 1);
    EXPECT_THROW(SavePointSetFile(dir.path("kept.pts"), tooMany, {}, {}, {}), CFileException);
    EXPECT_EQ(ReadAllBytes(dir.path("kept.pts")), kGolden);
}
