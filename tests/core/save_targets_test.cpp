// What a save is given that is not a plain file name. The one writer every save goes
// through replaces only a regular file: a named pipe, a device, a socket or a folder
// is refused and left exactly as it was, and a link, dangling or not, is written
// through to the name it leads to and kept. Each case runs through a picture's save
// and an outline's, which report a failure in their two ways.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "bridge_files.h"
#include "hair/PointSet.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/FileProblem.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"
#include "support/SaveTargets.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

using namespace bridge_test;
using namespace save_targets;
namespace fs = std::filesystem;

namespace {

const std::vector<CPoint> kOutline = {{1, 2}, {30, 4}, {17, 25}, {3, 19}, {8, 8}, {9, 9}, {10, 12}, {2, 2}};
const std::vector<uint8_t> kShades(kOutline.size(), 200);

struct Saver {
    const char* name;
    Save save;
};

std::vector<Saver> Savers() {
    return {
        {"picture",
         [](const std::string& path) {
             ZOvUrize image;
             SetCurrent(image, Pattern(120, 90));
             FileProblem problem;
             return image.SavePng(path, &problem) ? std::string() : FileProblemMessage(kMsgCannotSave, problem, path);
         }},
        {"outline",
         [](const std::string& path) {
             try {
                 SavePointSetFile(path, kOutline, kShades, kShades, kShades);
                 return std::string();
             } catch (const CFileException& e) {
                 return std::string(kMsgCannotSave) + "\n" + e.what();
             }
         }},
    };
}

// What the save writes into a plain new file.
std::vector<uint8_t> PlainSave(const Saver& saver) {
    TempDir plain;
    EXPECT_EQ(saver.save(plain.path("plain")), "");
    return ReadAllBytes(plain.path("plain"));
}

// Each saver on the target; a refused picture is refused before it is encoded.
void ExpectSaves(const Target& target) {
    SCOPED_TRACE(target.what);
    for (const Saver& saver : Savers()) {
        SCOPED_TRACE(saver.name);
        const Save counted = [&](const std::string& path) {
            RecordingHost host;  // counts the rows the picture's save encodes
            const std::string said = saver.save(path);
            if (target.written.empty()) {
                EXPECT_EQ(host.positionsSet, 0) << "refused only once the picture was encoded";
            }
            return said;
        };
        ExpectSave(target, counted, PlainSave(saver));
    }
}

}  // namespace

TEST(SaveTargets, OnlyARegularFileIsReplacedAndALinkIsWrittenThrough) {
    for (const Target& target : Targets()) ExpectSaves(target);
}

TEST(SaveTargets, ADeviceIsRefusedAndLeftAsItWas) {
    if (geteuid() != 0) GTEST_SKIP() << "making a device node takes root";
    const std::vector<Target> devices = DeviceTargets();
    if (devices.empty()) GTEST_SKIP() << "this system makes no device nodes";
    for (const Target& target : devices) ExpectSaves(target);
}

// The target turns into something else while the picture is written: the writer looks
// again before its rename and leaves what it finds.
TEST(SaveTargets, ATargetThatStopsBeingAFileDuringTheSaveIsNotReplaced) {
    struct SwappingHost : RecordingHost {
        void PumpMessages() override {
            if (swap) std::exchange(swap, nullptr)();
            RecordingHost::PumpMessages();
        }
        std::function<void()> swap;
    };
    struct Swap {
        const char* what;
        fs::file_type type;
        std::function<void(const std::string&)> make;
    };
    const Swap swaps[] = {
        {"pipe", fs::file_type::fifo, [](const std::string& t) { ASSERT_TRUE(MakeFifo(t)); }},
        {"link", fs::file_type::symlink, [](const std::string& t) { fs::create_symlink("elsewhere", t); }},
    };
    for (const Swap& s : swaps) {
        SCOPED_TRACE(s.what);
        TempDir dir;
        const std::string target = dir.path("t.png");
        WriteAllBytes(target, {'o', 'l', 'd'});
        SwappingHost host;
        host.swap = [&] {
            fs::remove(target);
            s.make(target);
        };
        ZOvUrize image;
        SetCurrent(image, Pattern(6, 5));
        FileProblem problem;
        EXPECT_FALSE(image.SavePng(target, &problem));
        EXPECT_EQ(problem.kind, FileProblem::NotRegular);
        EXPECT_EQ(Snapshot(dir.path("")).size(), 1u);  // no temporary, nothing made elsewhere
        EXPECT_EQ(fs::symlink_status(target).type(), s.type);
    }
}

// A write the disk refuses gives the write's own reason. A file-size limit makes
// writes fail with EFBIG: inside the encoder for the picture, whose file passes the
// stream's buffer, and at the final flush for the small outline.
TEST(SaveTargets, AWriteThatFailsSaysWhyAndKeepsTheOldFile) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    for (const Saver& saver : Savers()) {
        SCOPED_TRACE(saver.name);
        TempDir dir;
        const std::string target = dir.path("t");
        WriteAllBytes(target, {'o', 'l', 'd'});
        const auto before = Snapshot(dir.path(""));
        std::string said;
        {
            // Past the limit the kernel sends SIGXFSZ, which would end the test.
            const auto handler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = old;
            small.rlim_cur = 16;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            said = saver.save(target);
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, handler);
        }
        EXPECT_EQ(said, FileProblemMessage(kMsgCannotSave, {FileProblem::TooLarge, EFBIG}, target));
        EXPECT_EQ(Snapshot(dir.path("")), before);
    }
}
