// What a save is given that is not a plain file name. The one writer every save goes
// through replaces only a regular file: a named pipe, a device, a socket or a folder
// is refused and left exactly as it was, and a link, dangling or not, is written
// through to the name it leads to and kept. Each case runs through a picture's save
// and an outline's, which report a failure in their two ways.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "bridge_files.h"
#include "hair/PointSet.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/FileProblem.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

using namespace bridge_test;
namespace fs = std::filesystem;

namespace {

// Every name below `folder` with what lstat tells of it, a link's text and a regular
// file's bytes: a refused save must leave all of it as it was, and no temporary.
// (The library's recursive walk asks the type of a looping link, and throws.)
void AddSnapshot(const fs::path& folder, const std::string& prefix, std::map<std::string, std::string>& names) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        EXPECT_EQ(lstat(entry.path().c_str(), &st), 0) << entry.path();
        std::string what = std::to_string(st.st_mode) + " inode " + std::to_string(st.st_ino) + " device " +
                           std::to_string(st.st_rdev);
        if (S_ISLNK(st.st_mode)) what += " -> " + fs::read_symlink(entry.path()).string();
        if (S_ISREG(st.st_mode)) {
            const std::vector<uint8_t> bytes = ReadAllBytes(entry.path());
            what += " holding " + std::string(bytes.begin(), bytes.end());
        }
        const std::string name = prefix + entry.path().filename().string();
        names[name] = what;
        if (S_ISDIR(st.st_mode)) AddSnapshot(entry.path(), name + "/", names);
    }
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> names;
    AddSnapshot(folder, "", names);
    return names;
}

std::map<std::string, std::string> Without(std::map<std::string, std::string> names, const std::string& name) {
    names.erase(name);
    return names;
}

const std::vector<CPoint> kOutline = {{1, 2}, {30, 4}, {17, 25}, {3, 19}, {8, 8}, {9, 9}, {10, 12}, {2, 2}};
const std::vector<uint8_t> kShades(kOutline.size(), 200);

struct Saver {
    const char* name;
    // The message the program shows for the save to `path`; empty when it saved.
    std::function<std::string(const std::string& path)> save;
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

struct Target {
    const char* what;
    // Makes what the save meets in the scratch folder; false when it cannot be made.
    std::function<bool(const TempDir& dir)> make;
    std::string path;     // given to the save, in the folder
    std::string written;  // the name that gets the file; empty when the save is refused
    FileProblem refusal;  // why it is refused
};

// Each saver on the target in a folder of its own: refused with the reason and the
// name before anything is written, and everything in the folder as it was; or
// written to the name the links lead to, everything else as it was.
void ExpectSaves(const Target& target) {
    SCOPED_TRACE(target.what);
    for (const Saver& saver : Savers()) {
        SCOPED_TRACE(saver.name);
        TempDir dir;
        ASSERT_TRUE(target.make(dir));
        const auto before = Snapshot(dir.path(""));
        const std::string path = dir.path(target.path);
        RecordingHost host;  // counts the rows the picture's save encodes
        const std::string said = saver.save(path);
        const auto after = Snapshot(dir.path(""));
        if (target.written.empty()) {
            EXPECT_EQ(said, FileProblemMessage(kMsgCannotSave, target.refusal, path));
            EXPECT_EQ(after, before);
            EXPECT_EQ(host.positionsSet, 0) << "refused only once the picture was encoded";
        } else {
            EXPECT_EQ(said, "");
            EXPECT_EQ(Without(after, target.written), Without(before, target.written));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path(target.written))));
            EXPECT_EQ(ReadAllBytes(dir.path(target.written)), PlainSave(saver));
        }
    }
}

bool Link(const TempDir& dir, const std::string& name, const std::string& text) {
    return symlink(text.c_str(), dir.path(name).c_str()) == 0;
}

bool MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return bound;
}

constexpr FileProblem kNotRegular{FileProblem::NotRegular, 0};

}  // namespace

TEST(SaveTargets, OnlyARegularFileIsReplacedAndALinkIsWrittenThrough) {
    const long nameMax = pathconf(fs::temp_directory_path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 0);
    const std::string tooLong(size_t(nameMax) + 1, 'n');
    const std::vector<Target> targets = {
        {"named pipe", [](const TempDir& d) { return MakeFifo(d.path("t")); }, "t", "", kNotRegular},
        {"link to a named pipe",
         [](const TempDir& d) { return MakeFifo(d.path("pipe")) && Link(d, "t", "pipe"); }, "t", "", kNotRegular},
        {"socket", [](const TempDir& d) { return MakeSocket(d.path("t")); }, "t", "", kNotRegular},
        {"folder",
         [](const TempDir& d) {
             if (!fs::create_directory(d.path("t"))) return false;
             WriteAllBytes(d.path("t/inside"), {'i'});
             return true;
         },
         "t", "", {FileProblem::Folder, 0}},
        {"link to a folder", [](const TempDir& d) { return fs::create_directory(d.path("f")) && Link(d, "t", "f"); },
         "t", "", {FileProblem::Folder, 0}},
        {"link loop", [](const TempDir& d) { return Link(d, "t", "u") && Link(d, "u", "t"); }, "t", "",
         {FileProblem::Other, ELOOP}},
        {"missing folder", [](const TempDir&) { return true; }, "none/t", "", {FileProblem::Missing, ENOENT}},
        {"dangling link into a missing folder", [](const TempDir& d) { return Link(d, "t", "none/made"); }, "t", "",
         {FileProblem::Missing, ENOENT}},
        {"name too long", [](const TempDir&) { return true; }, tooLong, "", {FileProblem::NameTooLong, ENAMETOOLONG}},
        // A relative text is read from the folder of the link that holds it.
        {"dangling link",
         [](const TempDir& d) { return fs::create_directory(d.path("links")) && Link(d, "links/t", "../made"); },
         "links/t", "made", {}},
        {"link to a dangling link",
         [](const TempDir& d) {
             return fs::create_directory(d.path("links")) && Link(d, "t", "links/u") && Link(d, "links/u", "../made");
         },
         "t", "made", {}},
        {"live link",
         [](const TempDir& d) {
             WriteAllBytes(d.path("real"), {'o', 'l', 'd'});
             return Link(d, "t", d.path("real"));
         },
         "t", "real", {}},
    };
    for (const Target& target : targets) ExpectSaves(target);
}

TEST(SaveTargets, ADeviceIsRefusedAndLeftAsItWas) {
    if (geteuid() != 0) GTEST_SKIP() << "making a device node takes root";
    // The numbers of /dev/null: what a save run as root once turned into a picture.
    const auto make = [](const TempDir& d) {
        return mknod(d.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 && Link(d, "link", "null");
    };
    {
        TempDir probe;
        if (!make(probe)) GTEST_SKIP() << "this system makes no device nodes";
    }
    ExpectSaves({"device", make, "null", "", kNotRegular});
    ExpectSaves({"link to a device", make, "link", "", kNotRegular});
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
