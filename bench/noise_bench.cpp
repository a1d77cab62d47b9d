// The noise removal's 3 x 3 median on a 24-megapixel image at one thread and at eight,
// beside OpenCV's medianBlur with a 3 x 3 window at the same thread count:
//   BM_NoiseMedian/<path>/threads:<n>
// "ours" is the widest path the processor has, "sse2" and "plain" the narrower twins
// (one thread: they show what the wider vectors buy). medianBlur also fills the outer
// rows and columns (replicating the edge), which we leave alone: one pixel in about
// two thousand, the same work within noise.
//
// Adding noise is one copy of the picture plus the blocks; it is not timed here.
#include <benchmark/benchmark.h>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/filters/NoiseKernels.h"
#include "image/ZOvUrize.h"

namespace {

using benchfilters::BaseOf;
using benchfilters::CurrentOf;
using benchfilters::Photo;

enum class Side { Ours, Sse2, Plain, OpenCv };

// Threads, and the median's path: "ours" the widest the processor has.
class Setting {
public:
    Setting(benchmark::State& state, Side side) : threads_(state) {
        const noise::MedianPath path = side == Side::Plain  ? noise::MedianPath::Plain
                                       : side == Side::Sse2 ? noise::MedianPath::Sse2
                                                            : noise::MedianPath::Automatic;
        if (!noise::SetMedianPath(path)) state.SkipWithError("path not available");
        if (side == Side::Ours)
            state.SetLabel(noise::MedianPathAvailable(noise::MedianPath::Avx512) ? "avx512" : "sse2");
    }
    ~Setting() { noise::SetMedianPath(noise::MedianPath::Automatic); }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    benchfilters::Threads threads_;
};

void BM_NoiseMedian(benchmark::State& state, Side side) {
    Setting setting(state, side);
    ZOvUrize& im = Photo();
    if (side != Side::OpenCv) {
        const ConstImageView src = BaseOf(im);
        const ImageView dst = CurrentOf(im);
        for (auto _ : state) {
            noise::Median3x3(src, dst);
            benchmark::DoNotOptimize(dst.data);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = benchfilters::MatOf(im.basePixels, im);
        cv::Mat dst = benchfilters::MatOf(im.currentPixels, im);
        for (auto _ : state) {
            cv::medianBlur(src, dst, 3);
            benchmark::ClobberMemory();
        }
        benchfilters::CheckInPlace(state, dst, im);
#endif
    }
    benchfilters::CountPixels(state);
}

#define NOISE_BENCH(name, side) SORVANE_THREADS_BENCH(BM_NoiseMedian, name, side)

NOISE_BENCH(ours, Side::Ours)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
NOISE_BENCH(opencv, Side::OpenCv)->Arg(1)->Arg(8);
#endif
NOISE_BENCH(sse2, Side::Sse2)->Arg(1);
NOISE_BENCH(plain, Side::Plain)->Arg(1);

}  // namespace
