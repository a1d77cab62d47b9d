// The savers: formats and options as written in the files, the options seam, the
// progress of SaveFile and SaveMaskFile, and saves that fail without harming the file
// they would replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "bridge_files.h"
#include "image/ImagingLibrary.h"
#include "image/ZOvUrize.h"
#include "support/RecordingHost.h"
#include "support/TempDir.h"

using namespace bridge_test;
namespace fs = std::filesystem;

namespace {

// Answers the save-option questions as told and counts them; installs itself.
struct FakeOptions : SaveOptionsSource {
    // The constructor installs this object as the save-options source and the destructor clears
    // it, so a source is active only while the object lives. The cancel test depends on this: once
    // its block ends, no source is installed.
    FakeOptions() { setSaveOptionsSource(this); }
    ~FakeOptions() override { setSaveOptionsSource(nullptr); }
    // Each question raises asked, whatever the answer. An empty optional is the answer the savers
    // treat as a cancel.
    std::optional<JpegSaveOptions> AskJpegOptions() override { ++asked; return jpeg; }
    std::optional<bool> AskPngInterlace() override { ++asked; return interlace; }
    std::optional<TiffCompression> AskTiffCompression() override { ++asked; return tiff; }

    std::optional<JpegSaveOptions> jpeg;
    std::optional<bool> interlace;
    std::optional<TiffCompression> tiff;
    int asked = 0;
};

// Byte 28 is the interlace byte of the PNG IHDR chunk: 8 signature bytes, 8 bytes of chunk length
// and type, then width, height, depth, colour type, compression and filter take offsets 16 to 27.
// Files of 28 bytes or fewer give -1, so a check fails instead of reading out of range.
int PngInterlaceFlag(const std::vector<uint8_t>& f) { return f.size() > 28 ? f[28] : -1; }

// The names are sorted because directory_iterator gives no set order, and the tests compare
// against fixed lists.
std::vector<std::string> FolderContents(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// EXPECT_TRUE rather than ASSERT lets the test go on after a failed load. The caller then compares
// whatever Current returns, which reports the mismatch.
Picture LoadBack(const std::string& path) {
    ZOvUrize img;
    EXPECT_TRUE(img.LoadFile(path)) << path;
    return Current(img);
}

}  // namespace

// The result savers take no questions. FakeOptions is installed only so that any question they did
// ask would show up in its count.
TEST(BridgeSave, ResultSaversWriteQuality100BaselineJpegAndPlainPng) {
    TempDir dir;
    FakeOptions options;  // must never be asked
    ZOvUrize img;
    const Picture current = Smooth(37, 23);
    Picture over = current;
    for (uint8_t& v : over.bgr) v = uint8_t(255 - v);
    SetCurrent(img, current);
    img.overPixels = NewBuffer(over);

    ASSERT_TRUE(img.SaveJpeg(dir.path("c.jpg")));
    ASSERT_TRUE(img.SaveOverJpeg(dir.path("o.jpg")));
    ASSERT_TRUE(img.SavePng(dir.path("c.png")));
    ASSERT_TRUE(img.SaveOverPng(dir.path("o.png")));
    EXPECT_EQ(options.asked, 0);
    // A save that succeeds leaves no bitmap handle behind.
    EXPECT_FALSE(img.dibHandle);

    for (const char* name : {"c.jpg", "o.jpg"}) {
        const JpegMarkers m = ReadJpegMarkers(ReadAllBytes(dir.path(name)));
        EXPECT_TRUE(m.baseline) << name;
        EXPECT_FALSE(m.progressive) << name;
        EXPECT_EQ(m.firstQuantValue, 1) << name;  // quality 100
    }
    // The loader gives exactly what a plain decode gives; that is close to the source.
    const Picture jpegBack = LoadBack(dir.path("c.jpg"));
    // JPEG is lossy, so the loaded picture must match a reference decode exactly and the source
    // only within 6 levels.
    EXPECT_EQ(jpegBack, DecodeJpegPicture(dir.path("c.jpg"), 37, 23));
    EXPECT_LE(MaxDifference(jpegBack, current), 6);
    EXPECT_LE(MaxDifference(LoadBack(dir.path("o.jpg")), over), 6);
    EXPECT_GT(MaxDifference(LoadBack(dir.path("o.jpg")), current), 40);

    // PNG is lossless, so both PNGs must load back equal to their sources.
    EXPECT_EQ(PngInterlaceFlag(ReadAllBytes(dir.path("c.png"))), 0);
    EXPECT_EQ(LoadBack(dir.path("c.png")), current);
    EXPECT_EQ(LoadBack(dir.path("o.png")), over);
}

// Each case gives the answers the options source returns, how many questions the save must ask,
// and a check on the written file. In the cases, a non-mask PNG asks nothing and is never
// interlaced, while a mask PNG asks and follows the answer. BMP asks nothing in either saver.
TEST(BridgeSave, SaveFileAndSaveMaskFileWriteTheOptionsTheyAreGiven) {
    TempDir dir;
    const Picture current = Smooth(30, 17);
    const Picture mask = Pattern(30, 17);
    struct Case {
        const char* name;
        bool mask;
        int32_t type;
        std::optional<JpegSaveOptions> jpeg;
        std::optional<bool> interlace;
        std::optional<TiffCompression> tiff;
        int asked;
        std::function<void(const std::string&)> check;
    };
    auto jpegIs = [](bool progressive, int firstQuant) {
        return [=](const std::string& path) {
            const JpegMarkers m = ReadJpegMarkers(ReadAllBytes(path));
            EXPECT_EQ(m.progressive, progressive);
            EXPECT_EQ(m.baseline, !progressive);
            EXPECT_EQ(m.firstQuantValue, firstQuant);
        };
    };
    auto pngInterlace = [](int flag) {
        return [=](const std::string& path) { EXPECT_EQ(PngInterlaceFlag(ReadAllBytes(path)), flag); };
    };
    auto tiffScheme = [](uint16_t scheme) {
        return [=](const std::string& path) { EXPECT_EQ(TiffCompressionOf(path), scheme); };
    };
    auto bmp = [](const std::string& path) {
        const std::vector<uint8_t> f = ReadAllBytes(path);
        // A row of 30 pixels at 3 bytes is 90 bytes, padded to a multiple of 4, giving 92. 54
        // header bytes plus 92 × 17 rows gives the size. Offset 28 is the bit count of the info
        // header.
        ASSERT_EQ(f.size(), 54u + 92u * 17u);  // stride of 30 pixels: 92 bytes
        EXPECT_EQ(f[28], 24);
    };
    // Standard luminance table element 0 is 16: quality 75 halves it, 10 makes it
    // five times larger, 0 (taken as 1) clamps it to 255.
    const std::vector<Case> cases = {
        {"jpeg 75 progressive", false, 0, JpegSaveOptions{75, true}, {}, {}, 1, jpegIs(true, 8)},
        {"jpeg 10", false, 0, JpegSaveOptions{10, false}, {}, {}, 1, jpegIs(false, 80)},
        {"jpeg 0", false, 0, JpegSaveOptions{0, false}, {}, {}, 1, jpegIs(false, 255)},
        {"bmp", false, 1, {}, {}, {}, 0, bmp},
        {"png", false, 2, {}, true, {}, 0, pngInterlace(0)},
        {"tiff none", false, 3, {}, {}, TiffCompression::None, 1, tiffScheme(COMPRESSION_NONE)},
        {"tiff packbits", false, 3, {}, {}, TiffCompression::PackBits, 1, tiffScheme(COMPRESSION_PACKBITS)},
        {"mask jpeg", true, 0, JpegSaveOptions{100, true}, {}, {}, 1, jpegIs(true, 1)},
        {"mask bmp", true, 1, {}, {}, {}, 0, bmp},
        {"mask png interlaced", true, 2, {}, true, {}, 1, pngInterlace(1)},
        {"mask png", true, 2, {}, false, {}, 1, pngInterlace(0)},
        {"mask tiff", true, 3, {}, {}, TiffCompression::PackBits, 1, tiffScheme(COMPRESSION_PACKBITS)},
    };
    // Each case gets a fresh image and a fresh options source, so counts and held handles do not
    // carry between cases.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ZOvUrize img;
        SetCurrent(img, current);
        img.maskPixels = NewBuffer(mask);
        FakeOptions options;
        options.jpeg = k.jpeg;
        options.interlace = k.interlace;
        options.tiff = k.tiff;
        // The .out suffix shows that the type argument, not the file extension, picks the format.
        const std::string path = dir.path(std::string(k.name) + ".out");
        ASSERT_TRUE(k.mask ? img.SaveMaskFile(path, k.type) : img.SaveFile(path, k.type));
        EXPECT_EQ(options.asked, k.asked);
        EXPECT_FALSE(img.dibHandle);
        k.check(path);
        const Picture& source = k.mask ? mask : current;
        const Picture back = LoadBack(path);
        // Type 0 is JPEG and cannot match its source exactly, so it is checked against a reference
        // decode.
        if (k.type == 0)
            EXPECT_EQ(back, DecodeJpegPicture(path, 30, 17));
        else
            EXPECT_EQ(back, source);
    }
}

// With the host not visible, the save still opens a progress range of 0 to the picture height, but
// it sets no positions and leaves the frame enabled.
TEST(BridgeSave, SaveFileAndSaveMaskFileReportStatusAndProgress) {
    TempDir dir;
    ZOvUrize img;
    SetCurrent(img, Pattern(4, 6));
    img.maskPixels = NewBuffer(Pattern(4, 6));
    const std::string path = dir.path("a.bmp");
    {
        RecordingHost host;
        host.visible = false;
        ASSERT_TRUE(img.SaveFile(path, 1));
        EXPECT_EQ(host.beginProgress, 1);
        // The status text is the fixed prefix followed by the path inside the quotation marks
        // shown.
        EXPECT_EQ(host.status, "保存　：　”" + path + "”");
        EXPECT_EQ(host.rangeLow, 0);
        EXPECT_EQ(host.rangeHigh, 6);
        EXPECT_EQ(host.positionsSet, 0);
        EXPECT_FALSE(host.frameDisabled);
    }
    {
        RecordingHost host;
        // With the host visible, the mask save moves the progress once per row and disables the
        // frame.
        ASSERT_TRUE(img.SaveMaskFile(path, 1));
        EXPECT_EQ(host.beginProgress, 1);
        EXPECT_EQ(host.status, "マスクを保存　：　”" + path + "”");
        EXPECT_EQ(host.rangeHigh, 6);
        EXPECT_EQ(host.positionsSet, 6);  // one step per row of the mask
        EXPECT_EQ(host.pos, 6);
        EXPECT_TRUE(host.frameDisabled);
    }
}

TEST(BridgeSave, CancelAndUnknownTypesWriteNothing) {
    TempDir dir;
    ZOvUrize img;
    SetCurrent(img, Pattern(4, 3));
    img.maskPixels = NewBuffer(Pattern(4, 3));
    const std::string path = dir.path("never");
    {
        // The five calls below each ask one question: JPEG quality, TIFF compression, and for the
        // mask also PNG interlace. That gives the expected count of 5.
        FakeOptions cancelling;  // every answer empty
        EXPECT_FALSE(img.SaveFile(path, 0));
        EXPECT_FALSE(img.SaveFile(path, 3));
        EXPECT_FALSE(img.SaveMaskFile(path, 0));
        EXPECT_FALSE(img.SaveMaskFile(path, 2));
        EXPECT_FALSE(img.SaveMaskFile(path, 3));
        EXPECT_EQ(cancelling.asked, 5);
    }
    // No source installed answers as a cancel.
    EXPECT_FALSE(img.SaveFile(path, 0));
    EXPECT_FALSE(img.SaveMaskFile(path, 2));
    // Types outside 0 to 3 fail at once, and they leave no handle.
    for (int32_t type : {7, 4, -1}) {
        EXPECT_FALSE(img.SaveFile(path, type)) << type;
        EXPECT_FALSE(img.dibHandle) << type;
        EXPECT_FALSE(img.SaveMaskFile(path, type)) << type;
    }
    // The folder must stay empty, which rules out leftover temporary files as well as the target.
    EXPECT_TRUE(FolderContents(dir.path("")).empty());
}

TEST(BridgeSave, FailedSaveLeavesTheTargetIntact) {
    TempDir dir;
    const std::vector<uint8_t> previous = {'o', 'l', 'd'};
    // JPEG cannot hold more than 65500 columns: the encoder fails after the
    // temporary file exists.
    ZOvUrize tooWide;
    // 70000 columns is over the JPEG limit of 65500, so this save fails only after its temporary
    // file is written.
    SetCurrent(tooWide, Smooth(70000, 1));
    ZOvUrize empty;
    ZOvUrize fine;
    SetCurrent(fine, Pattern(3, 3));

    WriteAllBytes(dir.path("target.jpg"), previous);
    EXPECT_FALSE(tooWide.SaveJpeg(dir.path("target.jpg")));
    EXPECT_TRUE(tooWide.dibHandle);  // held until the next load or save
    // An image with no picture set cannot be saved in either format.
    EXPECT_FALSE(empty.SaveJpeg(dir.path("target.jpg")));
    EXPECT_FALSE(empty.SavePng(dir.path("target.jpg")));
    EXPECT_FALSE(fine.SaveJpeg(dir.path("no such folder/target.jpg")));
    EXPECT_EQ(ReadAllBytes(dir.path("target.jpg")), previous);

    // A folder where the file would go.
    fs::create_directory(dir.path("folder.png"));
    WriteAllBytes(dir.path("folder.png/inside"), previous);
    // The target path is a folder, so the save must fail and leave that folder's contents alone.
    EXPECT_FALSE(fine.SavePng(dir.path("folder.png")));
    EXPECT_EQ(ReadAllBytes(dir.path("folder.png/inside")), previous);

    // Only the two entries made by the test remain, so no temporary file was left behind.
    EXPECT_EQ(FolderContents(dir.path("")), (std::vector<std::string>{"folder.png", "target.jpg"}));

    // The next save releases the held bitmap.
    EXPECT_TRUE(tooWide.SaveFile(dir.path("wide.bmp"), 1));
    EXPECT_FALSE(tooWide.dibHandle);
}

TEST(BridgeSave, ReplacingAFileKeepsItsPermissionsAndLinks) {
    TempDir dir;
    ZOvUrize img;
    SetCurrent(img, Pattern(5, 4));
    const std::string target = dir.path("t.png");
    WriteAllBytes(target, {'x'});
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    fs::create_symlink(target, dir.path("link.png"));

    // Saving through the link writes into its target. The link stays a link, and the target keeps
    // mode 0640.
    ASSERT_TRUE(img.SavePng(dir.path("link.png")));
    EXPECT_TRUE(fs::is_symlink(dir.path("link.png")));
    EXPECT_EQ(LoadBack(target), Pattern(5, 4));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Names as long as the folder takes (255 bytes, in letters and in Japanese) save and
// replace an old file of that name; a save that fails under such a name leaves the
// old file byte for byte; no temporary stays beside them. A new file gets the mode
// the user's umask gives.
TEST(BridgeSave, NamesOfTheLongestLengthSaveAndReplace) {
    TempDir dir;
    // The test is skipped when this file system limits names to fewer than 255 bytes.
    if (pathconf(dir.path("").c_str(), _PC_NAME_MAX) < 255) GTEST_SKIP() << "this folder takes shorter names";
    std::string japanese;
    // 83 characters of 3 bytes give 249 bytes, and "01.png" brings the name to 255. The ASCII name
    // is 251 + 4 = 255 bytes.
    for (int i = 0; i < 83; ++i) japanese += "髪";  // 3 bytes each
    const std::vector<std::string> names = {std::string(251, 'a') + ".png", japanese + "01.png"};
    ZOvUrize first, second, tooWide;
    SetCurrent(first, Pattern(5, 4));
    SetCurrent(second, Smooth(3, 6));
    SetCurrent(tooWide, Smooth(70000, 1));  // more columns than JPEG holds
    // umask can only be read by setting it, so it is put back at once. The old value gives the
    // expected mode of a new file.
    const mode_t mask = umask(022);
    umask(mask);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(name.size(), 255u);
        const std::string path = dir.path(name);
        ASSERT_TRUE(first.SavePng(path));
        EXPECT_EQ(LoadBack(path), Pattern(5, 4));
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // For example, a umask of 022 gives 0666 & ~022 = 0644.
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);

        ASSERT_TRUE(second.SavePng(path));
        EXPECT_EQ(LoadBack(path), Smooth(3, 6));
        const std::vector<uint8_t> saved = ReadAllBytes(path);
        EXPECT_FALSE(tooWide.SaveJpeg(path));
        EXPECT_EQ(ReadAllBytes(path), saved);
        // Only the one name remains, so the failed JPEG left no temporary file under such a long
        // name.
        EXPECT_EQ(FolderContents(dir.path("")), std::vector<std::string>{name});
        // The file is removed so the next name's folder check sees only that name's own file.
        fs::remove(path);
    }
}
