// Mirrors and quarter turns of the seeded 24-megapixel photo (6000 x 4000), at one
// thread and at eight, against OpenCV's flip and rotate on the same buffers:
//   BM_Flip/<horizontal|vertical|both>_<ours|opencv>/threads:<n>
//   BM_QuarterTurn/clockwise_<ours|opencv>/threads:<n>
//   BM_Roll/<horizontal|vertical>_ours/threads:<n>
//
// The turned picture (4000 x 6000) has the same buffer size as the photo, so it is
// written into the photo's current buffer at its own stride. OpenCV's rotate is a
// transpose followed by a flip of the result in place. The rolls have no OpenCV peer;
// their figures are for reference (shade of "陰影" 50, "角度" 90).
#include <benchmark/benchmark.h>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

#include "bench_filters.h"
#include "effects/geometry/FlipKernels.h"
#include "effects/geometry/RollKernels.h"

namespace {

using namespace benchfilters;

enum class Mirror { Horizontal, Vertical, Both };
enum class Peer { Ours, OpenCv };

// Each pass reads the base buffer and overwrites the current one, so every pass sees the same
// input bytes and no restore is needed between passes.
void BM_Flip(benchmark::State& state, Mirror mirror, Peer peer) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    if (peer == Peer::Ours) {
        // The kernel is chosen once, before the loop, so the timed passes pay no branching on the
        // mirror kind.
        const auto kernel = mirror == Mirror::Horizontal ? geometry::FlipHorizontal
                            : mirror == Mirror::Vertical ? geometry::FlipVertical
                                                         : geometry::FlipBoth;
        for (auto _ : state) {
            kernel(BaseOf(im), CurrentOf(im), {});
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = MatOf(im.basePixels, im);
        cv::Mat dst = MatOf(im.currentPixels, im);
        // OpenCV's flip codes: 1 mirrors around the vertical axis (left-right, our Horizontal), 0
        // around the horizontal axis (top-bottom), and -1 does both.
        const int code = mirror == Mirror::Horizontal ? 1 : mirror == Mirror::Vertical ? 0 : -1;
        for (auto _ : state) {
            cv::flip(src, dst, code);
            benchmark::ClobberMemory();
        }
        CheckInPlace(state, dst, im);
#endif
    }
    CountPixels(state);
}

// The turned picture swaps width and height, so it gets its own size and stride and is written
// into the photo's current buffer.
void BM_QuarterTurn(benchmark::State& state, Peer peer) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    // For the 6000 x 4000 photo this gives 4000 x 6000, and the stride comes from the turned
    // width, 4000.
    const geometry::Size turned = geometry::QuarterTurnSize(im.width, im.height);
    const ptrdiff_t stride = ZOvUrize::StrideOf(turned.width);
    // Checked before any pass: if the turned rows at their stride would need more bytes than the
    // current buffer holds, the case is skipped rather than writing past the buffer.
    if (stride * turned.height > static_cast<ptrdiff_t>(im.BufferSize())) {
        state.SkipWithError("the turned picture does not fit the current buffer");
        return;
    }
    if (peer == Peer::Ours) {
        const ImageView dst{im.currentPixels, turned.width, turned.height, stride, true};
        for (auto _ : state) {
            geometry::Rotate90Clockwise(BaseOf(im), dst, {});
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = MatOf(im.basePixels, im);
        // The destination Mat wraps the current buffer at the turned stride, so rotate has a
        // buffer of the right size to write into and the check after the loop can compare against
        // it.
        cv::Mat dst(turned.height, turned.width, CV_8UC3, im.currentPixels, stride);
        for (auto _ : state) {
            cv::rotate(src, dst, cv::ROTATE_90_CLOCKWISE);
            benchmark::ClobberMemory();
        }
        CheckInPlace(state, dst, im);
#endif
    }
    CountPixels(state);
}

void BM_Roll(benchmark::State& state, bool horizontal) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    // The roll's shade and shift are derived from the length along the rolled axis: the width for
    // a horizontal roll, the height for a vertical one.
    const int32_t length = horizontal ? im.width : im.height;
    const double shade = geometry::RollShade(50, length);
    const int shift = geometry::RollShift(90, length);
    // Only the rolled axis takes the rolled length; the other axis keeps the photo's size.
    const int32_t w = horizontal ? geometry::RolledLength(im.width) : im.width;
    const int32_t h = horizontal ? im.height : geometry::RolledLength(im.height);
    const ImageView dst{im.currentPixels, w, h, ZOvUrize::StrideOf(w), true};
    for (auto _ : state) {
        // The returned flag goes through DoNotOptimize so the call's result counts as used.
        const bool done = horizontal ? geometry::RollHorizontal(BaseOf(im), dst, shade, shift)
                                     : geometry::RollVertical(BaseOf(im), dst, shade, shift);
        benchmark::DoNotOptimize(done);
        benchmark::ClobberMemory();
    }
    // Counted as pixels of the rolled output, w x h, which can differ from the photo's pixel
    // count.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * w * h);
}

// Each Arg is a thread count read by Threads, here 1 and 8.
SORVANE_THREADS_BENCH(BM_Flip, horizontal_ours, Mirror::Horizontal, Peer::Ours)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_Flip, vertical_ours, Mirror::Vertical, Peer::Ours)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_Flip, both_ours, Mirror::Both, Peer::Ours)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_QuarterTurn, clockwise_ours, Peer::Ours)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
// The OpenCV peers are registered only in builds that have OpenCV.
SORVANE_THREADS_BENCH(BM_Flip, horizontal_opencv, Mirror::Horizontal, Peer::OpenCv)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_Flip, vertical_opencv, Mirror::Vertical, Peer::OpenCv)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_Flip, both_opencv, Mirror::Both, Peer::OpenCv)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_QuarterTurn, clockwise_opencv, Peer::OpenCv)->Arg(1)->Arg(8);
#endif
// The bool picks the axis: true rolls horizontally, false vertically.
SORVANE_THREADS_BENCH(BM_Roll, horizontal_ours, true)->Arg(1)->Arg(8);
SORVANE_THREADS_BENCH(BM_Roll, vertical_ours, false)->Arg(1)->Arg(8);

}  // namespace
