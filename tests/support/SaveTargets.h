// What a save may be given that is not a plain file name, for every save's tests: a
// named pipe, a socket, a folder, links live, dangling and looping, a name too long
// and a missing folder, each made in a scratch folder of its own. The one writer
// every save goes through replaces only a regular file: the rest is refused with a
// reason and left exactly as it was, and a link, dangling or not, is written through
// to the name it leads to and kept.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/FileProblem.h"
#include "resources/Strings.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

namespace save_targets {

namespace fs = std::filesystem;

// Every name below `folder` with what lstat tells of it, a link's text and a regular
// file's bytes: a refused save must leave all of it as it was, and no temporary.
// (The library's recursive walk asks the type of a looping link, and throws.)
inline void AddSnapshot(const fs::path& folder, const std::string& prefix, std::map<std::string, std::string>& names) {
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

inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> names;
    AddSnapshot(folder, "", names);
    return names;
}

inline std::map<std::string, std::string> Without(std::map<std::string, std::string> names, const std::string& name) {
    names.erase(name);
    return names;
}

inline bool Link(const TempDir& dir, const std::string& name, const std::string& text) {
    return symlink(text.c_str(), dir.path(name).c_str()) == 0;
}

inline bool MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return bound;
}

// A device node "null" with the numbers of /dev/null (what a save run as root once
// turned into a picture) and a link "link" to it. Making it takes root.
inline bool MakeNullDevice(const TempDir& d) {
    return mknod(d.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 && Link(d, "link", "null");
}

inline constexpr FileProblem kNotRegular{FileProblem::NotRegular, 0};

struct Target {
    const char* what;
    // Makes what the save meets in the scratch folder; false when it cannot be made.
    std::function<bool(const TempDir& dir)> make;
    std::string path;     // given to the save, in the folder
    std::string written;  // the name that gets the file; empty when the save is refused
    FileProblem refusal;  // why it is refused
};

inline std::vector<Target> Targets() {
    const long nameMax = pathconf(fs::temp_directory_path().c_str(), _PC_NAME_MAX);
    EXPECT_GT(nameMax, 0);
    const std::string tooLong(size_t(nameMax > 0 ? nameMax : 255) + 1, 'n');
    return {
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
}

// The device and the link to it, when this process may make them (else empty).
inline std::vector<Target> DeviceTargets() {
    if (geteuid() != 0) return {};
    {
        TempDir probe;
        if (!MakeNullDevice(probe)) return {};
    }
    return {{"device", MakeNullDevice, "null", "", kNotRegular},
            {"link to a device", MakeNullDevice, "link", "", kNotRegular}};
}

// A save: the message the program shows for the save to `path`; empty when it saved.
using Save = std::function<std::string(const std::string& path)>;

// `save` on the target in a folder of its own: refused with the reason and the name
// before anything is written, and everything in the folder as it was; or written to
// the name the links lead to, as `plain` (what it writes into a plain new file),
// everything else as it was.
inline void ExpectSave(const Target& target, const Save& save, const std::vector<uint8_t>& plain) {
    TempDir dir;
    ASSERT_TRUE(target.make(dir));
    const auto before = Snapshot(dir.path(""));
    const std::string path = dir.path(target.path);
    const std::string said = save(path);
    const auto after = Snapshot(dir.path(""));
    if (target.written.empty()) {
        EXPECT_EQ(said, FileProblemMessage(kMsgCannotSave, target.refusal, path));
        EXPECT_EQ(after, before);
    } else {
        EXPECT_EQ(said, "");
        EXPECT_EQ(Without(after, target.written), Without(before, target.written));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path(target.written))));
        EXPECT_EQ(ReadAllBytes(dir.path(target.written)), plain);
    }
}

// A writer that opens a named pipe the ordinary way waits for a reader for ever;
// this plays that reader after a few seconds, so such a save fails its test instead
// of hanging it.
class PipeReaderRescue {
public:
    explicit PipeReaderRescue(std::string fifo, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : thread_([this, fifo = std::move(fifo), patience] {
              const auto deadline = std::chrono::steady_clock::now() + patience;
              int fd = -1;
              while (!done_) {
                  if (fd < 0 && std::chrono::steady_clock::now() >= deadline) {
                      // Opening to read does not wait, and lets a writer's open return.
                      fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                      rescued_ = fd >= 0;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              if (fd >= 0) close(fd);
          }) {}
    ~PipeReaderRescue() {
        done_ = true;
        thread_.join();
    }
    PipeReaderRescue(const PipeReaderRescue&) = delete;
    PipeReaderRescue& operator=(const PipeReaderRescue&) = delete;

    // Whether the save was still running when the patience ran out.
    bool Rescued() const { return rescued_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

}  // namespace save_targets
