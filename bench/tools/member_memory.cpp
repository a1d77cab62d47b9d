// member_memory: how much memory each catalogued effect member takes on a 24-megapixel
// photo (bench/bench_photo.h), beyond the image's own layers.
//
//   member_memory [--threads N] [--limit R] [NAME...]
//   member_memory --photo PATH      writes the photo there (JPEG), for effect_run
//
// Every member (or those named) runs with its default values in a process of its own
// (this program started again with --one), so that one member's freed memory cannot
// hide the next one's. In that process the photo is loaded into the current buffer and
// copied to the base, as effect_run does, and the over layer and the mask are made
// from it wherever the member reads or writes them or makes them as helpers of its
// own: the layers a member's contract makes when they are missing count as the
// image's own. So does the new current buffer of a member that gives the picture a new
// size or moves its pixels (its old one goes when the new one is in place), whose size
// is taken off what the call adds. Every layer is made private
// and written before the call, so that a layer shared with another one (copy on
// write) or a zero-filled mapping not yet touched cannot put its first write on the
// member.
//
// Figures, per member:
//   added   the most the process's resident memory (VmHWM) grew during the call over
//           what was resident when it started, in pictures (stride x height bytes:
//           72 MB for 6000 x 4000);
//   ratio   2 + added: the picture and its base copy that every member starts from,
//           plus what the member adds, in pictures. This is the figure the limit
//           (2.2, --limit) holds: a member may add a fifth of a picture to the two.
// Members over the limit are listed again at the end. The over and mask layers are
// left out of the ratio: they are the image's own layers whenever a member uses them.
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../bench_memory.h"
#include "../bench_photo.h"
#include "effects/Catalogue.h"
#include "effects/Parallel.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

extern char** environ;

namespace {

// A layer private to the image, every page of it written.
void MakeResident(uint8_t*& buffer, size_t size) {
    MakeWritable(buffer, size);
    for (size_t i = 0; i < size; i += 4096) buffer[i] = buffer[i];
}

// Runs the row-band runner once, so that its threads' stacks are there before the
// measured call.
void StartThreads() {
    effect::ForEachRowBand(1024, {}, [](int32_t, int32_t) {});
}

// The --one run: prints "NAME<TAB>ADDED_BYTES<TAB>PICTURE_BYTES<TAB>SECONDS".
int One(const char* name, const char* photo) {
    const effect::Entry* e = effect::FindEffect(name);
    if (!e) return std::fprintf(stderr, "member_memory: no member %s\n", name), 2;
    ZOvUrize image;
    if (!image.LoadFile(photo)) return std::fprintf(stderr, "member_memory: cannot read %s\n", photo), 1;
    const size_t size = image.BufferSize();
    const int32_t width = image.width, height = image.height;
    image.CopyToBase();
    const unsigned layers = e->reads | e->writes | e->frees;
    if (layers & effect::kOver) image.CopyToOver();
    if (layers & effect::kMask) image.CopyToMask();
    for (uint8_t** buffer : {&image.currentPixels, &image.basePixels, &image.overPixels, &image.maskPixels})
        if (*buffer) MakeResident(*buffer, size);
    StartThreads();
    const std::vector<double> values = effect::Defaults(*e);
    malloc_trim(0);
    benchmemory::ResetPeak();
    const size_t before = benchmemory::StatusBytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    e->call(image, values);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    size_t peak = benchmemory::StatusBytes("VmHWM:");
    if (e->newSize)
        if (const auto turned = e->newSize(width, height, values))
            peak -= std::min(peak, size_t(ZOvUrize::StrideOf(turned->first)) * size_t(turned->second));
    std::printf("%s\t%zu\t%zu\t%.3f\n", name, peak > before ? peak - before : 0, size, spent.count());
    return 0;
}

struct Figure {
    std::string name;
    double added = -1;  // pictures; negative when the run failed
    double seconds = 0;
};

// Runs this program again with --one for the member and reads its line.
Figure Measure(const std::string& self, const std::string& name, const std::string& photo, const char* threads) {
    Figure f{name};
    int out[2];
    if (pipe(out) != 0) return f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {self, "--threads", threads, "--one", name, photo};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return f;
    size_t added = 0, picture = 0;
    char got[128];
    if (std::sscanf(text.c_str(), "%127s %zu %zu %lf", got, &added, &picture, &f.seconds) == 4 && picture > 0)
        f.added = double(added) / double(picture);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const char* threads = "0";
    double limit = 2.2;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--threads" && i + 1 < argc) {
            threads = argv[++i];
            effect::SetParallelThreads(std::atoi(threads));
        } else if (a == "--limit" && i + 1 < argc) {
            limit = std::atof(argv[++i]);
        } else if (a == "--photo" && i + 1 < argc) {
            std::error_code error;
            std::filesystem::copy_file(benchphoto::Photo(), argv[i + 1], std::filesystem::copy_options::overwrite_existing,
                                       error);
            if (error) return std::fprintf(stderr, "member_memory: cannot write %s\n", argv[i + 1]), 1;
            return 0;
        } else if (a == "--one" && i + 2 < argc) {
            return One(argv[i + 1], argv[i + 2]);
        } else {
            names.emplace_back(a);
        }
    }
    if (names.empty())
        for (const effect::Entry& e : effect::Catalogue()) names.emplace_back(e.name);
    const std::string self = "/proc/self/exe";
    char path[4096];
    const ssize_t n = readlink(self.c_str(), path, sizeof path - 1);
    if (n <= 0) return std::fprintf(stderr, "member_memory: cannot find this program\n"), 1;
    const std::string program(path, size_t(n));
    const std::string& photo = benchphoto::Photo();
    std::printf("member\tadded\tratio\tseconds\n");
    std::vector<Figure> over;
    for (const std::string& name : names) {
        const Figure f = Measure(program, name, photo, threads);
        if (f.added < 0) {
            std::printf("%s\tfailed\n", name.c_str());
            continue;
        }
        std::printf("%s\t%.2f\t%.2f\t%.2f\n", name.c_str(), f.added, 2 + f.added, f.seconds);
        std::fflush(stdout);
        if (2 + f.added > limit) over.push_back(f);
    }
    std::printf("\nover %.2f (%zu):\n", limit, over.size());
    for (const Figure& f : over) std::printf("%s\t%.2f\n", f.name.c_str(), 2 + f.added);
    return 0;
}
