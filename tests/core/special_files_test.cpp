// Names of things that are not regular files, given where a file is read: a named
// pipe (which nobody writes), a folder named like a picture and a device. Every reader
// refuses each at once, exactly as it refuses a missing file, and leaves the image as
// it was; regular files, and links to them, read as before.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bridge_files.h"
#include "hair/PointSet.h"
#include "image/PictureFile.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"
#include "resources/Strings.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"
#include "tools/MosaicRun.h"

using namespace bridge_test;
namespace fs = std::filesystem;

namespace {

// What a reader gave: "true", "false", or the message it raised.
using Reader = std::function<std::string(const std::string& path, ZOvUrize& image)>;

template <class F>
std::string Raised(F read) {
    try {
        read();
        return "returned";
    } catch (const CFileException& e) {
        return e.what();
    }
}

std::string Said(bool result) { return result ? "true" : "false"; }

// Every buffer's bytes and the size: what a refused read must leave.
std::vector<std::vector<uint8_t>> Held(const ZOvUrize& image) {
    std::vector<std::vector<uint8_t>> held{{uint8_t(image.width), uint8_t(image.height)}};
    for (const uint8_t* buffer : {image.currentPixels, image.basePixels, image.overPixels, image.maskPixels})
        held.push_back(buffer ? std::vector<uint8_t>(buffer, buffer + image.BufferSize()) : std::vector<uint8_t>());
    return held;
}

// An image with all four layers, as compositing mode holds it.
void Prepare(ZOvUrize& image) {
    SetCurrent(image, Pattern(4, 3));
    image.CopyToBase();
    image.CopyToOver();
    image.SetMask(128);
}

struct ReaderCase {
    const char* name;
    Reader read;
    std::string refusal;  // what a missing file gets
};

std::vector<ReaderCase> Readers() {
    const std::string cannotOpen = kMsgFileOpenFailed;
    return {
        {"LoadFile", [](const std::string& p, ZOvUrize& im) { return Said(im.LoadFile(p)); }, "false"},
        {"LoadBitmapFile", [](const std::string& p, ZOvUrize& im) { return Raised([&] { im.LoadBitmapFile(p); }); }, cannotOpen},
        {"LoadMaskFile", [](const std::string& p, ZOvUrize& im) { return Raised([&] { im.LoadMaskFile(p); }); }, cannotOpen},
        {"CombineMaskFile", [](const std::string& p, ZOvUrize& im) { return Raised([&] { im.CombineMaskFile(p, true); }); }, cannotOpen},
        {"LoadOverFile", [](const std::string& p, ZOvUrize& im) { return Raised([&] { im.LoadOverFile(p); }); }, cannotOpen},
        {"LoadTempFile", [](const std::string& p, ZOvUrize& im) { return Raised([&] { im.LoadTempFile(p); }); }, cannotOpen},
        {"LoadTempFileToBase", [](const std::string& p, ZOvUrize& im) { return Raised([&] { im.LoadTempFileToBase(p); }); }, cannotOpen},
        {"GetTempFileWidth", [](const std::string& p, ZOvUrize&) { return Raised([&] { ZOvUrize::GetTempFileWidth(p); }); }, cannotOpen},
        {"LoadBaseFile", [](const std::string& p, ZOvUrize& im) { return Raised([&] { im.LoadBaseFile(p); }); }, cannotOpen},
        {"LoadPointSetFile",
         [](const std::string& p, ZOvUrize&) {
             PointSet points;
             return Raised([&] { LoadPointSetFile(p, points); });
         },
         cannotOpen},
        {"mosaic frame",
         [](const std::string& p, ZOvUrize& im) {
             std::string refusal;
             const bool loaded = tools::LoadFramesFrom({p})(0, im, &refusal);
             return Said(loaded) + (refusal.rfind(p, 0) == 0 ? " named" : " " + refusal);
         },
         "false named"},
    };
}

}  // namespace

TEST(SpecialFiles, EveryReaderRefusesAPipeAFolderAndADeviceAsAMissingFile) {
    TempDir dir;
    const std::string pipe = dir.path("pipe.jpg");
    ASSERT_TRUE(MakeFifo(pipe));
    ASSERT_TRUE(fs::create_directory(dir.path("x.jpg")));
    std::vector<std::string> others = {pipe, dir.path("x.jpg")};
    if (fs::is_character_file("/dev/zero")) others.push_back("/dev/zero");

    for (const ReaderCase& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        ZOvUrize missing;
        Prepare(missing);
        ASSERT_EQ(reader.read(dir.path("missing.jpg"), missing), reader.refusal);
        for (const std::string& path : others) {
            SCOPED_TRACE(path);
            ZOvUrize image;
            Prepare(image);
            const auto before = Held(image);
            PipeRescue rescue(pipe);
            EXPECT_EQ(reader.read(path, image), reader.refusal);
            EXPECT_FALSE(rescue.Rescued()) << "the reader waited on the pipe";
            EXPECT_EQ(Held(image), before);
        }
    }
}

TEST(SpecialFiles, RegularFilesAndLinksToThemReadWhole) {
    TempDir dir;
    const std::vector<uint8_t> bytes = {'B', 'M', 0, 1, 2, 255};
    WriteAllBytes(dir.path("file.bmp"), bytes);
    fs::create_symlink(dir.path("file.bmp"), dir.path("link.bmp"));
    for (const char* name : {"file.bmp", "link.bmp"}) {
        const std::unique_ptr<codec::ByteSource> file = OpenPictureFile(dir.path(name));
        ASSERT_NE(file, nullptr) << name;
        std::vector<uint8_t> got(file->size());
        EXPECT_EQ(file->ReadAt(0, got.data(), got.size()), bytes.size()) << name;
        EXPECT_EQ(got, bytes) << name;
    }

    // A picture behind a link opens as a photo does.
    ZOvUrize picture;
    SetCurrent(picture, Pattern(5, 4));
    ASSERT_TRUE(picture.SavePng(dir.path("p.png")));
    fs::create_symlink(dir.path("p.png"), dir.path("p-link.png"));
    ZOvUrize loaded;
    ASSERT_TRUE(loaded.LoadFile(dir.path("p-link.png")));
    EXPECT_EQ(Current(loaded), Pattern(5, 4));

    // The stream reads from the start, blocking as a file does.
    std::FILE* stream = OpenRegularFileStream(dir.path("link.bmp"));
    ASSERT_NE(stream, nullptr);
    std::vector<uint8_t> head(2);
    EXPECT_EQ(std::fread(head.data(), 1, 2, stream), 2u);
    EXPECT_EQ(head, (std::vector<uint8_t>{'B', 'M'}));
    std::fclose(stream);

    // A folder says so; a link to a folder is refused as the folder is.
    fs::create_directory_symlink(dir.path(""), dir.path("folder-link.bmp"));
    for (const char* name : {"", "folder-link.bmp"}) {
        errno = 0;
        EXPECT_EQ(OpenRegularFile(dir.path(name)), -1) << name;
        EXPECT_EQ(errno, EISDIR) << name;
    }
}
