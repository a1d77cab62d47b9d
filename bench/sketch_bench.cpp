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
//
// The commands' whole pipelines on the 24-megapixel photo (bench_photo.h, decoded
// once), at one thread and at all of them, with the dialogs' start values (the inks
// also at their most smoothing passes); the photo is put back, untimed, before each
// run:
//   BM_SketchCommand/<mode>/threads:<n>     sketch::RunSketch
//   BM_SketchCommand/contour/threads:<n>    the frame's base copy, DrawContour, release
// and the dialogs' preview of a 160 x 190 region, which a paint computes:
//   BM_SketchPreview/<mode>/threads:<n>     sketch::PreviewSketch (and PreviewContour)
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_filters.h"
#include "bench_photo.h"
#include "effects/sketch/SketchKernels.h"
#include "effects/sketch/SketchPipeline.h"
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

// ---------------------------------------------------------------------------------
// The commands' pipelines and the previews.

using benchfilters::AllThreads;
using benchfilters::Threads;

benchphoto::DecodedPhoto& DecodedPhoto() {
    static benchphoto::DecodedPhoto* photo = [] {
        auto* p = new benchphoto::DecodedPhoto;
        benchphoto::Decode(*p);
        return p;
    }();
    return *photo;
}

// The photo as the command finds it: its pixels in a current buffer of its own, no
// other layer.
void ResetPhoto(benchphoto::DecodedPhoto& p) {
    ZOvUrize& im = p.image;
    im.FreeBase();
    im.FreeOver();
    im.FreeMask();
    MakeWritable(im.currentPixels, im.BufferSize());
    std::memcpy(im.currentPixels, p.pristine.get(), im.BufferSize());
}

constexpr int kContour = -1;

// The sketch dialog's start values in each mode, direction "up-left".
SketchValues StartValues(int mode) {
    if (mode <= 2) return {0, 3, 2, 2, 30, mode == 2 ? 128 : 50};
    const bool twoTone = mode == 6 || mode == 9;
    return {0, 3, 2, 5, twoTone ? 250 : 200, 0};
}

void BM_SketchCommand(benchmark::State& state, int mode, SketchValues values) {
    Threads threads(state);
    benchphoto::DecodedPhoto& p = DecodedPhoto();
    for (auto _ : state) {
        state.PauseTiming();
        ResetPhoto(p);
        state.ResumeTiming();
        if (mode == kContour) {
            p.image.CopyToBase();
            sketch::DrawContour(p.image, {values.direction, values.sensitivity, values.strength});
            p.image.FreeBase();
        } else {
            sketch::RunSketch(p.image, mode, values);
        }
        benchmark::ClobberMemory();
    }
    ResetPhoto(p);
    benchfilters::CountPixels(state);
}

constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 190;

// A region of the photo's middle as a dialog copies it: top row first, rows packed.
std::vector<uint8_t> RegionOfPhoto() {
    benchphoto::DecodedPhoto& p = DecodedPhoto();
    const ZOvUrize& im = p.image;
    const size_t row = 3 * size_t(kPreviewWidth);
    std::vector<uint8_t> bytes(row * kPreviewHeight);
    const int x0 = im.width / 2, y0 = im.height / 2;
    for (int y = 0; y < kPreviewHeight; ++y)
        std::memcpy(&bytes[row * y], p.pristine.get() + size_t(y0 + kPreviewHeight - 1 - y) * im.Stride() + 3 * x0, row);
    return bytes;
}

void BM_SketchPreview(benchmark::State& state, int mode, SketchValues values) {
    Threads threads(state);
    const std::vector<uint8_t> region = RegionOfPhoto();
    std::vector<uint8_t> work(region.size());
    const ImageView view{work.data(), kPreviewWidth, kPreviewHeight, 3 * kPreviewWidth, false};
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), region.data(), region.size());
        state.ResumeTiming();
        if (mode == kContour)
            sketch::PreviewContour(view, {values.direction, values.sensitivity, values.strength});
        else
            sketch::PreviewSketch(view, mode, values);
        benchmark::ClobberMemory();
    }
}

#define SKETCH_BENCHES(name, mode)                                                                  \
    SORVANE_THREADS_BENCH(BM_SketchCommand, name, mode, StartValues(mode))->Arg(1)->Arg(AllThreads()); \
    SORVANE_THREADS_BENCH(BM_SketchPreview, name, mode, StartValues(mode))->Arg(1)->Arg(AllThreads())

SKETCH_BENCHES(contour, kContour);
SKETCH_BENCHES(colour_ink, 0);
SKETCH_BENCHES(ink_wash, 1);
SKETCH_BENCHES(black_ink, 2);
SKETCH_BENCHES(trace, 3);
SKETCH_BENCHES(colour_pencil, 4);
SKETCH_BENCHES(pencil, 5);
SKETCH_BENCHES(pen, 6);
SKETCH_BENCHES(pastel, 7);
SKETCH_BENCHES(charcoal, 8);
SKETCH_BENCHES(conte, 9);
// The inks at five smoothing passes, each a pass over the whole picture in place.
SORVANE_THREADS_BENCH(BM_SketchCommand, ink_wash_vagueness5, 1, SketchValues{0, 3, 2, 5, 30, 50})
    ->Arg(1)
    ->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_SketchPreview, ink_wash_vagueness5, 1, SketchValues{0, 3, 2, 5, 30, 50})
    ->Arg(1)
    ->Arg(AllThreads());

}  // namespace
