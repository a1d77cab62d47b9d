// The sketch edges' two passes on the 24-megapixel image at one thread and at eight,
// each beside OpenCV's filter2D with the same kernel, so a pair of lines with the same
// case reads as a ratio:
//   BM_Sketch/edge_up_left_s3v3_ours|_opencv/threads:<n>   the member ConvolveInverted
//   BM_Sketch/smooth_cone_ours|_opencv/threads:<n>         the member ConvolveOver
//
// filter2D is as close as OpenCV allows, not byte-equal: it reflects with
// BORDER_REFLECT_101 as we do, but it neither inverts the edge sum nor follows the
// in-place rule of the smoothing (every result read by the pixels after it), and it
// rounds where we truncate. The smoothing pass runs on the image's over layer, which
// is put back from the base, untimed, after the benchmark.
#include <benchmark/benchmark.h>

#include "bench_filters.h"
#include "effects/sketch/SketchKernels.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

enum class Pass { Edge, Smooth };

filters::Kernel KernelOf(Pass pass) {
    // "Up-left" at sensitivity 3 and strength 3: a 7 x 7 kernel with six taps.
    return pass == Pass::Edge ? *sketch::BuildDirectionalEdgeKernel(0, 3, 3) : sketch::ConeSmoothingKernel();
}

void BM_Sketch(benchmark::State& state, Side side, Pass pass) {
    FilterSetting setting(state, side);
    ZOvUrize& im = Photo();
    const filters::Kernel kernel = KernelOf(pass);
    if (side != Side::OpenCv) {
        for (auto _ : state) {
            if (pass == Pass::Edge)
                im.ConvolveInverted(kernel.cells.data(), kernel.size, kernel.divisor);
            else
                im.ConvolveOver(kernel.cells.data(), kernel.size, kernel.divisor);
            benchmark::ClobberMemory();
        }
        if (pass == Pass::Smooth) im.CopyBaseToOver();
    } else {
#ifdef SORVANE_HAVE_OPENCV
        Filter2DLoop(state, im, kernel);
#endif
    }
    CountPixels(state);
}

SORVANE_THREADS_BENCH(BM_Sketch, edge_up_left_s3v3_ours, Side::Ours, Pass::Edge)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_Sketch, edge_up_left_s3v3_opencv, Side::OpenCv, Pass::Edge)->Arg(1)->Arg(8);
#endif
SORVANE_THREADS_BENCH(BM_Sketch, smooth_cone_ours, Side::Ours, Pass::Smooth)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
SORVANE_THREADS_BENCH(BM_Sketch, smooth_cone_opencv, Side::OpenCv, Pass::Smooth)->Arg(1)->Arg(8);
#endif

}  // namespace
