// The cell mosaics on a 12-megapixel view (the first 3000 rows and 4000 columns of the
// seeded photo, its stride kept) at one thread and at eight, with the values their
// dialogs open with, beside OpenCV's block-mean pixelation at the same cell pitch
// (resize to one pixel per cell with INTER_AREA, then back with INTER_NEAREST): the
// least any mosaic of mean colours can cost, with no shading and no overlap.
//   BM_Mosaic/<method>/threads:<n>
// And each dialog's preview on a 160 x 190 region, one thread:
//   BM_MosaicPreview/<method>
#include <benchmark/benchmark.h>

#include <vector>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/Parallel.h"
#include "effects/mosaic/BeadKernels.h"
#include "effects/mosaic/CrystalKernels.h"
#include "effects/mosaic/CylinderKernels.h"
#include "effects/mosaic/TileKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

enum class Method {
    Chocolate,
    BeadsSingle,
    BeadsDouble,
    Circles,
    CrystalsUp,
    Weave,
    Cylinders,
    OpenCvPitch20,
    OpenCvPitch50,
};

// Runs one method's kernel from src into dst. With preview set, the chocolate tiles go through
// PreviewBevelTiles instead of ChocolateFeedHorizontal, and circles, crystals, weave and cylinders
// take their region grid, ascending layer or downward row order in place of the full picture's
// choice; the beads ignore preview.
void Run(Method method, ConstImageView src, ImageView dst, bool preview) {
    switch (method) {
    case Method::Chocolate:
        if (preview)
            mosaic::PreviewBevelTiles(src, dst, 50, 40, 10, 50, 50, 1, true);
        else
            mosaic::ChocolateFeedHorizontal(src, dst, 50, 40, 10, 50, 50, 1);
        break;
    case Method::BeadsSingle: mosaic::BeadsSingle(src, dst, 10, 100.0, 10.0, 0); break;
    case Method::BeadsDouble: mosaic::BeadsDouble(src, dst, 10, 100.0, 10.0, 0); break;
    case Method::Circles:
        mosaic::Circles(src, dst, 10, 0, preview ? mosaic::CircleGrid::Region : mosaic::CircleGrid::Picture);
        break;
    case Method::CrystalsUp:
        mosaic::Crystals(src, dst, 10, 100.0, 10.0,
                         preview ? mosaic::CrystalLayer::Ascending : mosaic::CrystalLayer::Descending);
        break;
    case Method::Weave:
        mosaic::Weave(src, dst, 10, 100.0, 10.0, 5, preview ? mosaic::WeaveRows::Down : mosaic::WeaveRows::Up);
        break;
    case Method::Cylinders:
        mosaic::CylindersFeedHorizontal(src, dst, 100, 50, 100.0, 5.0, false, 1,
                                        preview ? mosaic::CylinderGrid::Region : mosaic::CylinderGrid::Picture);
        break;
    // The OpenCV methods do nothing here: BM_Mosaic times them on its own branch and never calls
    // Run for them.
    case Method::OpenCvPitch20:
    case Method::OpenCvPitch50: break;
    }
}

void BM_Mosaic(benchmark::State& state, Method method) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    const ConstImageView src = BaseView(im);
    const ImageView dst = CurrentView(im);
    if (method == Method::OpenCvPitch20 || method == Method::OpenCvPitch50) {
#ifdef SORVANE_HAVE_OPENCV
        // The cell grid is the view divided by the pitch: at 4000 x 3000, pitch 20 gives 200 x 150
        // cells and pitch 50 gives 80 x 60.
        const int pitch = method == Method::OpenCvPitch20 ? 20 : 50;
        const cv::Mat from = ViewMat(im.basePixels, im);
        cv::Mat to = ViewMat(im.currentPixels, im);
        cv::Mat cells;
        for (auto _ : state) {
            // INTER_AREA averages each pitch x pitch block into one pixel; INTER_NEAREST then
            // spreads each mean back over its block.
            cv::resize(from, cells, cv::Size(kViewWidth / pitch, kViewHeight / pitch), 0, 0, cv::INTER_AREA);
            cv::resize(cells, to, to.size(), 0, 0, cv::INTER_NEAREST);
            benchmark::ClobberMemory();
        }
        // cv::resize allocates a new buffer when the destination's size or type differs, so this
        // check skips the result unless the output was written into the photo's own pixels.
        if (to.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
#else
        state.SkipWithError("built without OpenCV");
#endif
    } else {
        // Each iteration reads the base view and writes the current view, so no reset is needed
        // between calls.
        for (auto _ : state) {
            Run(method, src, dst, false);
            benchmark::DoNotOptimize(dst.data);
            benchmark::ClobberMemory();
        }
    }
    CountViewPixels(state);
}

// A dialog's preview: the region's copy, top row first, processed into the region.
void BM_MosaicPreview(benchmark::State& state, Method method) {
    // The preview is timed on one thread; the 0 at the end restores every processor for the
    // benchmarks that follow.
    effect::SetParallelThreads(1);
    constexpr int kW = 160, kH = 190;
    ZOvUrize& im = Photo();
    // Copies the top-left 160 x 190 pixels of the base into a packed buffer with a stride of 160 *
    // 3 = 480 bytes, dropping the photo's wider stride.
    std::vector<uint8_t> copy(size_t(kW) * kH * 3), region(copy.size());
    for (int y = 0; y < kH; ++y)
        std::copy_n(im.basePixels + size_t(y) * im.Stride(), kW * 3, copy.begin() + ptrdiff_t(y) * kW * 3);
    const ConstImageView src{copy.data(), kW, kH, kW * 3, false};
    const ImageView dst{region.data(), kW, kH, kW * 3, false};
    for (auto _ : state) {
        // Resetting the region from the copy each iteration makes every run start from unprocessed
        // pixels. The 91 200-byte copy sits inside the timed loop, so it counts in the time.
        region = copy;
        Run(method, src, dst, true);
        benchmark::DoNotOptimize(region.data());
        benchmark::ClobberMemory();
    }
    effect::SetParallelThreads(0);
}

// Registers each method at one thread and at eight.
#define MOSAIC_BENCH(name, method) SORVANE_THREADS_BENCH(BM_Mosaic, name, method)->Arg(1)->Arg(8)
#define MOSAIC_PREVIEW(name, method) \
    BENCHMARK_CAPTURE(BM_MosaicPreview, name, method)->Unit(benchmark::kMillisecond)->UseRealTime()

MOSAIC_BENCH(chocolate_50x40, Method::Chocolate);
MOSAIC_BENCH(beads_single_r10, Method::BeadsSingle);
MOSAIC_BENCH(beads_double_r10, Method::BeadsDouble);
MOSAIC_BENCH(circles_r10, Method::Circles);
MOSAIC_BENCH(crystals_up_r10, Method::CrystalsUp);
MOSAIC_BENCH(weave_r10, Method::Weave);
MOSAIC_BENCH(cylinders_100x50, Method::Cylinders);
#ifdef SORVANE_HAVE_OPENCV
MOSAIC_BENCH(opencv_pixelate_20, Method::OpenCvPitch20);
MOSAIC_BENCH(opencv_pixelate_50, Method::OpenCvPitch50);
#endif

// The beads_single method has no preview entry here.
MOSAIC_PREVIEW(chocolate, Method::Chocolate);
MOSAIC_PREVIEW(beads_double, Method::BeadsDouble);
MOSAIC_PREVIEW(circles, Method::Circles);
MOSAIC_PREVIEW(crystals, Method::CrystalsUp);
MOSAIC_PREVIEW(weave, Method::Weave);
MOSAIC_PREVIEW(cylinders, Method::Cylinders);

}  // namespace
