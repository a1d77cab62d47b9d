// The photo mosaic's run without a window and its preparation beside OpenCV's: a
// 12-megapixel background (4000 x 3000), 500 frames of 640 x 480 kept as JPEG files'
// bytes in memory (quality 90, made once from windows of the benchmarks' JPEG photo,
// each at its own place), cells of 32 x 24 (125 x 125 = 15 625 cells), best match
// among 20 candidates with both corrections at 100:
//   BM_MosaicRun/whole/threads:<n>   the whole run, split by its hooks into
//       preparation_ms (every frame decoded as the loader gives it, reduced to the
//       cell, measured, and kept after its JPEG round trip at quality 100),
//       correction_ms (the background's levels and shift, its enlargement to 4000 x
//       3000 and the cell means) and placement_ms (choosing, tinting and copying the
//       15 625 tiles). run_peak_over_background is the most pixel-buffer memory the run
//       added at once to what was held before it, rss_peak_over_background the most
//       resident memory it added (every allocation, the tiles and the frames' bytes
//       read included), both over the background's own 36 MB.
//   BM_MosaicPreparation/ours|opencv/threads:<n>   the part of the preparation both
//       sides do: each frame's JPEG decoded and reduced to the cell by box averaging.
//       Ours: the files' loader and the run's kernel, the frames handed to the
//       row-band runner in the run's batches; OpenCV: imdecode and resize INTER_AREA,
//       the frames on its own parallel_for_, its thread count set to match. Our
//       preparation does more per frame (the mean and the tile's JPEG round trip):
//       preparation_ms above is the whole of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "bench_memory.h"
#include "bench_photo.h"
#include "image/Codec.h"
#include "image/PixelBuffers.h"
#include "tools/MosaicRun.h"
#include "tools/MosaicTiles.h"

namespace {

using namespace benchfilters;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 500;
constexpr int kFrameWidth = 640, kFrameHeight = 480;
constexpr int kCellWidth = 32, kCellHeight = 24;
constexpr int kBackgroundWidth = 4000, kBackgroundHeight = 3000;

// The benchmarks' JPEG photo, decoded once.
ZOvUrize& DecodedPhoto() {
    static ZOvUrize photo;
    if (!photo.currentPixels && !photo.LoadFile(benchphoto::Photo())) std::abort();
    return photo;
}

// The w x h window of the photo at (x, y) as a view.
ConstImageView WindowOf(const ZOvUrize& photo, int x, int y, int w, int h) {
    return {photo.currentPixels + static_cast<ptrdiff_t>(y) * photo.Stride() + 3 * x, w, h, photo.Stride(), true};
}

// The frames as JPEG files' bytes: windows spread over the photo at quality 90.
const std::vector<std::vector<uint8_t>>& FrameFiles() {
    static std::vector<std::vector<uint8_t>> files;
    if (!files.empty()) return files;
    const ZOvUrize& photo = DecodedPhoto();
    for (int i = 0; i < kFrames; ++i) {
        const int x = i * 523 % (photo.width - kFrameWidth), y = i * 311 % (photo.height - kFrameHeight);
        char* data = nullptr;
        size_t size = 0;
        std::FILE* stream = open_memstream(&data, &size);
        if (!stream || !codec::EncodeJpeg(stream, WindowOf(photo, x, y, kFrameWidth, kFrameHeight), {90, false}))
            std::abort();
        std::fclose(stream);
        files.emplace_back(data, data + size);
        std::free(data);
    }
    return files;
}

// The frames' loader, as the files' loader decodes a file it has read.
tools::MosaicFrameLoader FrameLoader() {
    const auto load = [&files = FrameFiles()](size_t i, ZOvUrize& into, std::string* refusal) {
        return tools::DecodeFrame(codec::MemorySource(files[i]), into, refusal);
    };
    return tools::MosaicFrameLoader(load, true);
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_MosaicRun(benchmark::State& state, bool) {
    Threads threads(state);
    const ZOvUrize& photo = DecodedPhoto();
    const tools::MosaicFrameLoader load = FrameLoader();
    tools::MosaicRunSettings s;
    s.cellWidth = kCellWidth;
    s.cellHeight = kCellHeight;
    s.mosaicWidth = kBackgroundWidth;
    s.mosaicHeight = kBackgroundHeight;
    s.correctTiles = true;
    const std::vector<int32_t> enabled(kFrames, 1);
    double preparation = 0, correction = 0, placement = 0, peak = 0, residentPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ZOvUrize work;
        const ConstImageView background = WindowOf(photo, 0, 0, kBackgroundWidth, kBackgroundHeight);
        PixelBufferPtr pixels(NewPixelBuffer(static_cast<size_t>(background.stride) * kBackgroundHeight));
        std::memcpy(pixels.get(), background.data, static_cast<size_t>(background.stride) * kBackgroundHeight);
        work.ReplaceCurrentAtSize(kBackgroundWidth, kBackgroundHeight, std::move(pixels));
        ResetPixelBytesPeak();
        const size_t heldBefore = PixelBytesHeld();
        benchmemory::ResetPeak();
        const size_t residentBefore = benchmemory::StatusBytes("VmRSS:");
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        Clock::time_point prepared{}, placing{};
        tools::MosaicRunHooks hooks;
        hooks.tilesPrepared = [&] { prepared = Clock::now(); };
        hooks.placementStarted = [&](ZOvUrize&) { placing = Clock::now(); };
        const tools::MosaicRunResult result = tools::RunPhotoMosaic(work, enabled, load, s, hooks);
        const Clock::time_point end = Clock::now();
        if (result.outcome != tools::MosaicRunOutcome::Done) state.SkipWithError(result.message.c_str());
        benchmark::DoNotOptimize(work.currentPixels);
        preparation += Milliseconds(start, prepared);
        correction += Milliseconds(prepared, placing);
        placement += Milliseconds(placing, end);
        state.PauseTiming();
        const double own = static_cast<double>(work.BufferSize());
        peak = std::max(peak, static_cast<double>(PixelBytesPeak() - heldBefore) / own);
        const size_t residentPeakNow = benchmemory::StatusBytes("VmHWM:");
        if (residentPeakNow > residentBefore)
            residentPeak = std::max(residentPeak, static_cast<double>(residentPeakNow - residentBefore) / own);
        state.ResumeTiming();
    }
    state.counters["run_peak_over_background"] = peak;
    state.counters["rss_peak_over_background"] = residentPeak;
    state.counters["preparation_ms"] = benchmark::Counter(preparation, benchmark::Counter::kAvgIterations);
    state.counters["correction_ms"] = benchmark::Counter(correction, benchmark::Counter::kAvgIterations);
    state.counters["placement_ms"] = benchmark::Counter(placement, benchmark::Counter::kAvgIterations);
}

// A cell's pixels, one per frame.
struct Cells {
    ptrdiff_t stride = ZOvUrize::StrideOf(kCellWidth);
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(stride) * kCellHeight * kFrames);
    uint8_t* Of(int frame) { return bytes.data() + static_cast<ptrdiff_t>(frame) * stride * kCellHeight; }
};

void BM_MosaicPreparation(benchmark::State& state, bool ours) {
    Threads threads(state);
    const std::vector<std::vector<uint8_t>>& files = FrameFiles();
    Cells cells;
    if (ours) {
        const tools::MosaicFrameLoader load = FrameLoader();
        const int batch = 8 * effect::ParallelThreads();
        for (auto _ : state) {
            for (int first = 0; first < kFrames; first += batch) {
                effect::ForEachRowBand(std::min(batch, kFrames - first), {}, [&](int32_t from, int32_t end) {
                    for (int32_t i = first + from; i < first + end; ++i) {
                        ZOvUrize frame;
                        if (!load(static_cast<size_t>(i), frame, nullptr)) std::abort();
                        tools::ResizeAreaAverage(
                            {frame.currentPixels, frame.width, frame.height, frame.Stride(), true},
                            {cells.Of(i), kCellWidth, kCellHeight, cells.stride, true});
                    }
                });
            }
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        for (auto _ : state) {
            cv::parallel_for_(cv::Range(0, kFrames), [&](const cv::Range& range) {
                for (int i = range.start; i < range.end; ++i) {
                    const std::vector<uint8_t>& file = files[static_cast<size_t>(i)];
                    const cv::Mat bytes(1, static_cast<int>(file.size()), CV_8U, const_cast<uint8_t*>(file.data()));
                    const cv::Mat frame = cv::imdecode(bytes, cv::IMREAD_COLOR);
                    cv::Mat cell(kCellHeight, kCellWidth, CV_8UC3, cells.Of(i), cells.stride);
                    cv::resize(frame, cell, cell.size(), 0, 0, cv::INTER_AREA);
                }
            });
            benchmark::ClobberMemory();
        }
#else
        state.SkipWithError("built without OpenCV");
#endif
    }
    benchmark::DoNotOptimize(files.data());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

}  // namespace

SORVANE_THREADS_BENCH(BM_MosaicRun, whole, true)->Arg(1)->Arg(AllThreads())->Iterations(2);
SORVANE_THREADS_BENCH(BM_MosaicPreparation, ours, true)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_MosaicPreparation, opencv, false)->Arg(1)->Arg(AllThreads());
