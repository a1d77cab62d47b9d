// The main road as a user meets it, on a 24-megapixel portrait (6000 x 4000, JPEG
// quality 90):
// - opening the photo through the document's own path (one decode, the three slots)
//   against OpenCV's imdecode of the same bytes into a new matrix (goal: 1.2x);
// - a second run of the simulation command's buffer work (the old backup set aside,
//   the photo backed up, the outline's colours sampled, the engine) against the
//   engine alone (goal: 1.3x);
// - the JPEG result save against a bare libjpeg-turbo encode of the same buffer into
//   a file (goal: 1.2x), and the PNG save;
// - resident memory after an open, after a run and at the peak of opening a second
//   photo, as megabytes and as whole image buffers above the baseline (goals: at most
//   two after an open, three after a run).
// Everything here runs on one thread, and so does the peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#endif

#include "document/PhotoSet.h"
#include "hair/HairSimulation.h"
#include "bench_encoders.h"
#include "bench_memory.h"
#include "hair_scene.h"
#include "image/Codec.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

std::string TempName(const char* suffix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvane_road_XXXXXX" + suffix;
    const int fd = mkstemps(name.data(), int(std::string(suffix).size()));
    if (fd < 0) std::abort();
    close(fd);
    return name;
}

std::vector<std::string> tempFiles;
void RemoveTempFiles() {
    for (const std::string& f : tempFiles) std::remove(f.c_str());
}
std::string NewTempFile(const char* suffix) {
    if (tempFiles.empty()) std::atexit(RemoveTempFiles);
    tempFiles.push_back(TempName(suffix));
    return tempFiles.back();
}

// The portrait scene written once as a quality-90 JPEG.
const std::string& Portrait() {
    static const std::string path = [] {
        const std::string p = NewTempFile(".jpg");
        const std::unique_ptr<ZOvUrize> scene = hairscene::MakeScene(kWidth, kHeight, 1.0);
        std::FILE* f = std::fopen(p.c_str(), "wb");
        const ConstImageView view{scene->basePixels, scene->width, scene->height, scene->Stride(), true};
        if (!f || !codec::EncodeJpeg(f, view, {90, false})) std::abort();
        std::fclose(f);
        return p;
    }();
    return path;
}

#ifdef SORVANE_HAVE_OPENCV
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
#endif

// The simulation command's work on the image buffers (RunOnWorkImage without its
// windows): the previous backup held aside and let go, the photo backed up into the
// work image's base, the outline's region and colours, the engine.
HairResult RunCommand(PhotoSet& set, const std::vector<CPoint>& outline) {
    ZOvUrize& work = *set.work;
    uint8_t* kept = std::exchange(work.basePixels, nullptr);
    CopySlotBuffer(work, &ZOvUrize::basePixels, *set.photo, set.photo->currentPixels);
    const OutlineRegion shape = BuildOutlineRegion(outline, work.height, work.GetRect());
    std::vector<uint8_t> r, g, b;
    SampleOutlineColours(work, outline, r, g, b);
    const HairResult result = work.SimulateHairColor(shape.region, shape.box, outline, 150, 90, 40);
    ReleaseBuffer(kept);
    return result;
}

void BM_OpenPhoto(benchmark::State& state) {
    const std::string& path = Portrait();
    PhotoSet held;
    for (auto _ : state) {
        std::optional<PhotoSet> set = DecodePhotoSet(path);
        if (!set) {
            state.SkipWithError("the photo did not open");
            break;
        }
        // The previous photo's set goes once the new one is there, as in the program.
        held = std::move(*set);
        benchmark::DoNotOptimize(held.photo->currentPixels);
    }
}
BENCHMARK(BM_OpenPhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

#ifdef SORVANE_HAVE_OPENCV
void BM_OpenPhoto_OpenCvImdecode(benchmark::State& state) {
    cv::setNumThreads(1);
    const std::vector<uint8_t> bytes = FileBytes(Portrait());
    for (auto _ : state) {
        cv::Mat image = cv::imdecode(bytes, cv::IMREAD_COLOR);
        if (image.empty()) state.SkipWithError("imdecode failed");
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_OpenPhoto_OpenCvImdecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
#endif

void BM_SecondRunCommand(benchmark::State& state) {
    std::optional<PhotoSet> set = DecodePhotoSet(Portrait());
    const std::vector<CPoint> outline = hairscene::MakeOutline(1.0);
    if (!set || RunCommand(*set, outline) != HairResult::Done) state.SkipWithError("the first run failed");
    for (auto _ : state) {
        if (RunCommand(*set, outline) != HairResult::Done) state.SkipWithError("the run failed");
        benchmark::DoNotOptimize(set->work->overPixels);
    }
}
BENCHMARK(BM_SecondRunCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SecondRunEngineAlone(benchmark::State& state) {
    std::optional<PhotoSet> set = DecodePhotoSet(Portrait());
    const std::vector<CPoint> outline = hairscene::MakeOutline(1.0);
    if (!set || RunCommand(*set, outline) != HairResult::Done) state.SkipWithError("the first run failed");
    ZOvUrize& work = *set->work;
    for (auto _ : state) {
        const OutlineRegion shape = BuildOutlineRegion(outline, work.height, work.GetRect());
        if (work.SimulateHairColor(shape.region, shape.box, outline, 150, 90, 40) != HairResult::Done)
            state.SkipWithError("the run failed");
        benchmark::DoNotOptimize(work.overPixels);
    }
}
BENCHMARK(BM_SecondRunEngineAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The result the saves write: the work image after a run.
PhotoSet& Result() {
    static std::optional<PhotoSet> set = [] {
        std::optional<PhotoSet> s = DecodePhotoSet(Portrait());
        if (!s || RunCommand(*s, hairscene::MakeOutline(1.0)) != HairResult::Done) std::abort();
        return s;
    }();
    return *set;
}

void BM_SaveJpegQuality100(benchmark::State& state) {
    ZOvUrize& work = *Result().work;
    const std::string path = NewTempFile(".jpg");
    for (auto _ : state)
        if (!work.SaveJpeg(path)) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveJpegQuality100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// libjpeg-turbo alone: the same buffer, quality 100, blue-green-red rows read in place,
// written to a file.
void BM_SaveJpeg_BareLibjpegTurbo(benchmark::State& state) {
    const ZOvUrize& work = *Result().work;
    const std::string path = NewTempFile(".jpg");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        benchencoders::EncodeJpeg(work, 100, f);
        std::fclose(f);
    }
}
BENCHMARK(BM_SaveJpeg_BareLibjpegTurbo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SavePng(benchmark::State& state) {
    ZOvUrize& work = *Result().work;
    const std::string path = NewTempFile(".png");
    for (auto _ : state)
        if (!work.SavePng(path)) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

using benchmemory::ResetPeak;
using benchmemory::StatusBytes;

void BM_MainRoadMemory(benchmark::State& state) {
    const std::string& path = Portrait();
    const std::vector<CPoint> outline = hairscene::MakeOutline(1.0);
    const double buffer = double(ZOvUrize::StrideOf(kWidth)) * kHeight;
    const double mib = 1024.0 * 1024.0;
    for (auto _ : state) {
        const double baseline = double(StatusBytes("VmRSS:"));
        std::optional<PhotoSet> set = DecodePhotoSet(path);
        if (!set) state.SkipWithError("the photo did not open");
        const double afterOpen = double(StatusBytes("VmRSS:"));
        if (RunCommand(*set, outline) != HairResult::Done) state.SkipWithError("the run failed");
        const double afterRun = double(StatusBytes("VmRSS:"));
        ResetPeak();
        std::optional<PhotoSet> next = DecodePhotoSet(path);
        set = std::move(next);
        const double secondPeak = double(StatusBytes("VmHWM:"));
        const double afterSecond = double(StatusBytes("VmRSS:"));
        state.counters["open_MiB"] = (afterOpen - baseline) / mib;
        state.counters["run_MiB"] = (afterRun - baseline) / mib;
        state.counters["second_open_peak_MiB"] = (secondPeak - baseline) / mib;
        state.counters["open_buffers"] = (afterOpen - baseline) / buffer;
        state.counters["run_buffers"] = (afterRun - baseline) / buffer;
        state.counters["second_open_peak_buffers"] = (secondPeak - baseline) / buffer;
        state.counters["after_second_buffers"] = (afterSecond - baseline) / buffer;
    }
}
BENCHMARK(BM_MainRoadMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
