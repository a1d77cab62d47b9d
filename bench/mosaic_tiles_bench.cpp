// The photo mosaic's tile preparation at one thread and at eight, each beside OpenCV's
// resize of the same pixels:
//   BM_MosaicFrames/area_ours|area_opencv/threads:<n>   500 frames of 640 x 480 reduced
//       to cells of 32 x 24 (ResizeAreaAverage against INTER_AREA)
//   BM_MosaicEnlarge/bilinear_ours|bilinear_opencv/threads:<n>   2000 x 1500 enlarged to
//       the 12-megapixel mosaic size 4000 x 3000 (ResizeBilinearTile against INTER_LINEAR)
//
// The frames are 72 windows of the seeded 24-megapixel photo (its stride kept), taken
// in turn, so they come from memory rather than from the cache (a frame just decoded
// would be warmer). A frame is under the 4 MiB from which the kernels hand rows to
// the runner's threads, so its line at eight threads shows that it stays on one. The peers do a similar job, not ours: INTER_AREA averages whole 20 x 20
// blocks where our boxes are trunc(639 / 32) = 19 wide with gaps, and INTER_LINEAR maps
// pixel centres with rounded fixed-point weights where ours divides by 4000 / 1999 and
// weighs in double precision, truncating.
#include <benchmark/benchmark.h>

#include <vector>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "tools/MosaicTiles.h"

namespace {

using namespace benchfilters;

constexpr int kFrames = 500;
constexpr int kFrameWidth = 640, kFrameHeight = 480;
constexpr int kCellWidth = 32, kCellHeight = 24;
constexpr int kSmallWidth = 2000, kSmallHeight = 1500;
constexpr int kLargeWidth = 4000, kLargeHeight = 3000;

// Window n of the photo, in rows and columns of whole frames.
const uint8_t* FrameAt(ZOvUrize& im, int n) {
    const int across = im.width / kFrameWidth, down = im.height / kFrameHeight;
    const int x = n % across, y = n / across % down;
    return im.basePixels + static_cast<ptrdiff_t>(y) * kFrameHeight * im.Stride() + 3 * x * kFrameWidth;
}

struct Target {
    int32_t width, height;
    ptrdiff_t stride;
    std::vector<uint8_t> bytes;

    Target(int32_t w, int32_t h)
        : width(w), height(h), stride(ZOvUrize::StrideOf(w)), bytes(static_cast<size_t>(stride) * h) {}
    ImageView View() { return {bytes.data(), width, height, stride, true}; }
};

void BM_MosaicFrames(benchmark::State& state, bool ours) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    Target cell(kCellWidth, kCellHeight);
    if (ours) {
        for (auto _ : state) {
            for (int n = 0; n < kFrames; ++n)
                tools::ResizeAreaAverage({FrameAt(im, n), kFrameWidth, kFrameHeight, im.Stride(), true}, cell.View());
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        cv::Mat dst(kCellHeight, kCellWidth, CV_8UC3, cell.bytes.data(), cell.stride);
        for (auto _ : state) {
            for (int n = 0; n < kFrames; ++n) {
                uint8_t* frame = const_cast<uint8_t*>(FrameAt(im, n));
                const cv::Mat src(kFrameHeight, kFrameWidth, CV_8UC3, frame, im.Stride());
                cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_AREA);
            }
            benchmark::ClobberMemory();
        }
        if (dst.data != cell.bytes.data()) state.SkipWithError("OpenCV reallocated its destination");
#else
        state.SkipWithError("built without OpenCV");
#endif
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

void BM_MosaicEnlarge(benchmark::State& state, bool ours) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    Target large(kLargeWidth, kLargeHeight);
    if (ours) {
        const ConstImageView small{im.basePixels, kSmallWidth, kSmallHeight, im.Stride(), true};
        for (auto _ : state) {
            tools::ResizeBilinearTile(small, large.View());
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src(kSmallHeight, kSmallWidth, CV_8UC3, im.basePixels, im.Stride());
        cv::Mat dst(kLargeHeight, kLargeWidth, CV_8UC3, large.bytes.data(), large.stride);
        for (auto _ : state) {
            cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_LINEAR);
            benchmark::ClobberMemory();
        }
        if (dst.data != large.bytes.data()) state.SkipWithError("OpenCV reallocated its destination");
#else
        state.SkipWithError("built without OpenCV");
#endif
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLargeWidth * kLargeHeight);
}

SORVANE_THREADS_BENCH(BM_MosaicFrames, area_ours, true)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MosaicFrames, area_opencv, false)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MosaicEnlarge, bilinear_ours, true)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_MosaicEnlarge, bilinear_opencv, false)->Arg(1)->Arg(8);

}  // namespace
