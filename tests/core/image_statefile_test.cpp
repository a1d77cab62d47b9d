// State files and the base-rows scratch file: exact bytes, round trips, and files
// that do not hold what they claim.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

namespace {

std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) {
    return std::vector<uint8_t>(data, data + size);
}

void AppendInt32(std::vector<uint8_t>& out, int32_t v) {
    // v is written low byte first, as the state file header holds it: 640 becomes 0x80, 0x02, 0,
    // 0.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// A w x h image whose current buffer counts up from `seed`, padding included.
void GiveCurrent(ZOvUrize& img, int w, int h, uint8_t seed) {
    img.width = w;
    img.height = h;
    img.bytesPerPixel = 3;
    ReleaseBuffer(img.currentPixels);
    img.currentPixels = new uint8_t[img.BufferSize()];
    // The current buffer holds seed + i, wrapping past 255, across the whole padded size.
    for (size_t i = 0; i < img.BufferSize(); ++i) img.currentPixels[i] = uint8_t(seed + i);
}

// Everything a failed load must leave as it was.
struct Snapshot {
    explicit Snapshot(const ZOvUrize& img)
        : width(img.width), height(img.height), current(img.currentPixels), base(img.basePixels),
          currentBytes(img.currentPixels ? Bytes(img.currentPixels, img.BufferSize()) : std::vector<uint8_t>()),
          baseBytes(img.basePixels ? Bytes(img.basePixels, img.BufferSize()) : std::vector<uint8_t>()) {}
    // Both the buffer pointers and their bytes are compared. A failed load that swapped in a new
    // buffer or wrote into the old one is caught either way; bytes are compared only for buffers
    // that existed.
    void ExpectSame(const ZOvUrize& img) const {
        EXPECT_EQ(img.width, width);
        EXPECT_EQ(img.height, height);
        EXPECT_EQ(img.currentPixels, current);
        EXPECT_EQ(img.basePixels, base);
        if (current) {
            EXPECT_EQ(Bytes(img.currentPixels, currentBytes.size()), currentBytes);
        }
        if (base) {
            EXPECT_EQ(Bytes(img.basePixels, baseBytes.size()), baseBytes);
        }
    }
    int width, height;
    const uint8_t* current;
    const uint8_t* base;
    std::vector<uint8_t> currentBytes, baseBytes;
};

}  // namespace

TEST(StateFile, FiveByTwoImageGivesFortyExactBytes) {
    TempDir dir;
    ZOvUrize img;
    GiveCurrent(img, 5, 2, 1);
    img.SaveTempFile(dir.path("pvlsx_temp_0.tmp"));

    // The header is width then height as 32-bit little-endian values. 5 pixels pad to a 16-byte
    // stride, so 8 + 2 * 16 = 40 bytes.
    std::vector<uint8_t> expected = {5, 0, 0, 0, 2, 0, 0, 0};
    for (int i = 0; i < 32; ++i) expected.push_back(uint8_t(1 + i));  // bottom row first, padding too
    EXPECT_EQ(ReadAllBytes(dir.path("pvlsx_temp_0.tmp")), expected);
}

TEST(StateFile, RoundTripRestoresSizeAndEveryByte) {
    TempDir dir;
    const std::string path = dir.path("s.tmp");
    // Widths 1 to 4 give every remainder of 3 * width modulo 4, so each amount of row padding
    // makes a round trip.
    for (int w : {1, 2, 3, 4, 5, 17}) {
        ZOvUrize saved;
        GiveCurrent(saved, w, 3, uint8_t(w));
        saved.SaveTempFile(path);
        EXPECT_EQ(ZOvUrize::GetTempFileWidth(path), w);
        EXPECT_EQ(ZOvUrize::GetTempFileHeight(path), 3);

        ZOvUrize loaded;
        loaded.LoadTempFile(path);
        EXPECT_EQ(loaded.width, w);
        EXPECT_EQ(loaded.height, 3);
        EXPECT_EQ(loaded.bytesPerPixel, 3);
        EXPECT_EQ(Bytes(loaded.currentPixels, loaded.BufferSize()), Bytes(saved.currentPixels, saved.BufferSize()));
        EXPECT_TRUE(loaded.IsBaseEmpty());

        ZOvUrize toBase;
        GiveCurrent(toBase, 2, 2, 0);
        // LoadTempFileToBase takes the file's size and puts its rows into the base, not the
        // current buffer.
        toBase.LoadTempFileToBase(path);
        EXPECT_EQ(toBase.width, w);
        // Another size: no current buffer of the old one is left.
        EXPECT_TRUE(toBase.currentPixels == nullptr);
        EXPECT_EQ(Bytes(toBase.basePixels, toBase.BufferSize()), Bytes(saved.currentPixels, saved.BufferSize()));
    }
}

TEST(StateFile, SavingPumpsOncePerRowWithoutProgress) {
    RecordingHost host;
    TempDir dir;
    ZOvUrize img;
    GiveCurrent(img, 3, 6, 0);
    img.SaveTempFile(dir.path("s.tmp"));
    // Six rows give six message pumps, with no progress position set and the frame left enabled.
    EXPECT_EQ(host.pumps, 6);
    EXPECT_EQ(host.positionsSet, 0);
    EXPECT_FALSE(host.frameDisabled);
}

TEST(StateFile, EmptyImageGivesEightZeroBytesAndLoadsBack) {
    TempDir dir;
    const std::string path = dir.path("empty.tmp");
    ZOvUrize empty;
    empty.SaveTempFile(path);
    // A 0x0 image writes only its header, both values zero. Loading that file shrinks a 4x4 image
    // to an empty buffer.
    EXPECT_EQ(ReadAllBytes(path), std::vector<uint8_t>(8, 0));

    ZOvUrize img;
    GiveCurrent(img, 4, 4, 0);
    img.LoadTempFile(path);
    EXPECT_EQ(img.width, 0);
    EXPECT_EQ(img.height, 0);
    EXPECT_EQ(img.BufferSize(), 0u);
}

// Undo across a size change: layers made at one size must not outlive it, or the next
// composite reads past their end.
TEST(StateFile, LoadingAnotherSizeReleasesTheLayersOfTheOldSize) {
    TempDir dir;
    const std::string path = dir.path("s.tmp");
    const std::string same = dir.path("same.tmp");
    ZOvUrize other;
    GiveCurrent(other, 7, 1, 0);
    other.SaveTempFile(path);
    ZOvUrize square;
    GiveCurrent(square, 2, 2, 5);
    square.SaveTempFile(same);

    const auto layered = [] {
        auto img = std::make_unique<ZOvUrize>(2, 2, 1, 2, 3);
        GiveCurrent(*img, 2, 2, 0);
        img->SetMask(9);
        img->CopyBaseToOver();
        return img;
    };
    auto img = layered();
    img->LoadTempFile(path);
    EXPECT_EQ(img->width, 7);
    EXPECT_EQ(img->height, 1);
    EXPECT_EQ(Bytes(img->currentPixels, img->BufferSize()), Bytes(other.currentPixels, other.BufferSize()));
    // A 7x1 file replaces the 2x2 size, so base, over and mask are all released.
    EXPECT_TRUE(img->IsBaseEmpty());
    EXPECT_TRUE(img->IsOverEmpty());
    EXPECT_TRUE(img->IsMaskEmpty());

    // The same size keeps them.
    img = layered();
    uint8_t* const base = img->basePixels;
    img->LoadTempFile(same);
    // A 2x2 file matches the size, so the base keeps even its pointer, and over and mask remain.
    EXPECT_EQ(img->basePixels, base);
    EXPECT_FALSE(img->IsOverEmpty());
    EXPECT_FALSE(img->IsMaskEmpty());
}

TEST(StateFile, SavingOverAnOldFileReplacesItWhole) {
    TempDir dir;
    const std::string path = dir.path("s.tmp");
    WriteAllBytes(path, std::vector<uint8_t>(1000, 0xAB));
    ZOvUrize img;
    GiveCurrent(img, 1, 1, 0);
    img.SaveTempFile(path);
    // A 1x1 image writes 8 header bytes plus one 4-byte row, so the 1000-byte old file is cut down
    // to 12.
    EXPECT_EQ(ReadAllBytes(path).size(), 12u);
}

TEST(StateFile, SizeIsReadFromTheFirstEightBytesOnly) {
    TempDir dir;
    const std::string path = dir.path("h.tmp");
    std::vector<uint8_t> header;
    AppendInt32(header, 640);
    AppendInt32(header, 480);  // no rows at all
    WriteAllBytes(path, header);
    // Only the header is read, so a file with no rows still reports 640 by 480. A 3-byte file or a
    // missing file throws CFileException.
    EXPECT_EQ(ZOvUrize::GetTempFileWidth(path), 640);
    EXPECT_EQ(ZOvUrize::GetTempFileHeight(path), 480);

    WriteAllBytes(path, {1, 2, 3});
    EXPECT_THROW(ZOvUrize::GetTempFileWidth(path), CFileException);
    EXPECT_THROW(ZOvUrize::GetTempFileHeight(dir.path("missing.tmp")), CFileException);
}

TEST(StateFile, BadFilesAreRefusedBeforeTheImageChanges) {
    struct Case {
        const char* name;
        int32_t w, h;
        size_t rowBytesWritten;  // after the header; SIZE_MAX: all that the header promises
        size_t headerBytes = 8;
    };
    const size_t all = SIZE_MAX;
    // For 3x3 the stride is 12 and 36 row bytes are promised, so 24 leaves out a whole row and 35
    // one byte. The limits reject 30001 on either side and 16384 by 16385 with no rows written,
    // and 30000 by 30000 promises 2,700,000,000 bytes against 16 written.
    const Case cases[] = {
        {"empty file", 0, 0, 0, 0},
        {"half a header", 3, 3, 0, 6},
        {"one row short", 3, 3, 24},
        {"one byte short", 3, 3, 35},
        {"negative width", -3, 3, all},
        {"negative height", 3, -3, all},
        {"zero width, rows", 0, 5, all},
        {"width beyond the limit", 30001, 1, 0},
        {"height beyond the limit", 1, 30001, 0},
        {"pixels beyond the limit", 16384, 16385, 0},
        {"huge both", 0x7FFFFFFF, 0x7FFFFFFF, 0},
        {"stride times height past 32 bits", 30000, 30000, 16},
    };
    TempDir dir;
    const std::string path = dir.path("bad.tmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file;
        AppendInt32(file, c.w);
        AppendInt32(file, c.h);
        // Resizing to headerBytes cuts the header to 0 or 6 bytes for the first two cases and
        // keeps all 8 otherwise.
        file.resize(c.headerBytes);
        size_t rows = c.rowBytesWritten;
        // When width and height are both above zero, the full stride times height is written;
        // otherwise 64 filler bytes follow.
        if (rows == all) rows = c.w > 0 && c.h > 0 ? size_t(ZOvUrize::StrideOf(c.w)) * c.h : 64;
        file.resize(file.size() + rows, 0x11);
        WriteAllBytes(path, file);

        ZOvUrize img;
        GiveCurrent(img, 2, 2, 5);
        img.FillBase(1, 2, 3);
        const Snapshot before(img);
        // The peak is reset to the bytes held now, so an unchanged peak after both loads shows
        // neither allocated a pixel buffer before refusing.
        const size_t held = PixelBytesHeld();
        ResetPixelBytesPeak();
        EXPECT_THROW(img.LoadTempFile(path), CFileException);
        before.ExpectSame(img);
        EXPECT_THROW(img.LoadTempFileToBase(path), CFileException);
        before.ExpectSame(img);
        EXPECT_EQ(PixelBytesPeak(), held);  // refused before any buffer
    }
}

TEST(StateFile, MissingFileRaisesWithAMessage) {
    TempDir dir;
    ZOvUrize img;
    GiveCurrent(img, 2, 2, 5);
    const Snapshot before(img);
    try {
        img.LoadTempFile(dir.path("missing.tmp"));
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        // The exception carries the path that failed to open and a non-empty message. The image is
        // untouched, and saving into a missing folder throws too.
        EXPECT_EQ(e.path(), dir.path("missing.tmp"));
        EXPECT_STRNE(e.what(), "");
    }
    before.ExpectSame(img);
    EXPECT_THROW(img.SaveTempFile(dir.path("no/such/folder.tmp")), CFileException);
}

TEST(StateFile, DeleteRemovesAFileAndIgnoresAMissingOne) {
    TempDir dir;
    const std::string path = dir.path("d.tmp");
    WriteAllBytes(path, {1});
    ZOvUrize::DeleteTempFile(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NO_THROW(ZOvUrize::DeleteTempFile(path));
}

TEST(BaseRowsFile, RoundTripStepsOncePerRowEachWay) {
    RecordingHost host;
    TempDir dir;
    const std::string path = dir.path("pvlsx_temp_-1.tmp");
    ZOvUrize img(5, 4, 0, 0, 0);
    for (size_t i = 0; i < img.BufferSize(); ++i) img.basePixels[i] = uint8_t(3 * i);
    const std::vector<uint8_t> saved = Bytes(img.basePixels, img.BufferSize());

    img.SaveBaseFile(path);
    // 5x4 with a 16-byte stride gives 64 bytes, written as they lie in the base. Each of the four
    // rows steps the position once: 4 after saving, 8 after loading.
    EXPECT_EQ(host.pos, 4);
    EXPECT_EQ(ReadAllBytes(path), saved);  // rows only, no header

    std::memset(img.basePixels, 0, img.BufferSize());
    uint8_t* const base = img.basePixels;
    img.LoadBaseFile(path);
    EXPECT_EQ(host.pos, 8);
    EXPECT_EQ(img.basePixels, base);  // read into the existing buffer
    EXPECT_EQ(Bytes(img.basePixels, img.BufferSize()), saved);
    // The host records that the frame was disabled during the load.
    EXPECT_TRUE(host.frameDisabled);
}

TEST(BaseRowsFile, ShortOrMissingFileLeavesTheBaseAlone) {
    RecordingHost host;
    TempDir dir;
    const std::string path = dir.path("short.tmp");
    ZOvUrize img(5, 4, 7, 7, 7);
    const Snapshot before(img);
    // Four 16-byte rows need 64 bytes. 63 are refused, as is a missing file, before any row is
    // read, so the base and the position stay as they were.
    WriteAllBytes(path, std::vector<uint8_t>(63, 1));  // 64 needed
    EXPECT_THROW(img.LoadBaseFile(path), CFileException);
    EXPECT_THROW(img.LoadBaseFile(dir.path("missing.tmp")), CFileException);
    before.ExpectSame(img);
    EXPECT_EQ(host.pos, 0);
}

TEST(BaseRowsFile, SavingWithoutABaseRaisesInsteadOfReadingNothing) {
    TempDir dir;
    ZOvUrize img;
    GiveCurrent(img, 3, 3, 0);
    EXPECT_THROW(img.SaveBaseFile(dir.path("b.tmp")), CFileException);
    EXPECT_FALSE(std::filesystem::exists(dir.path("b.tmp")));

    // Loading into an image without a base gives it one.
    ZOvUrize withBase(3, 3, 4, 5, 6);
    withBase.SaveBaseFile(dir.path("b.tmp"));
    // Loading a 3x3 base file into the 3x3 image without a base gives it a base holding the file's
    // bytes.
    img.LoadBaseFile(dir.path("b.tmp"));
    ASSERT_FALSE(img.IsBaseEmpty());
    EXPECT_EQ(Bytes(img.basePixels, img.BufferSize()), Bytes(withBase.basePixels, withBase.BufferSize()));
}
