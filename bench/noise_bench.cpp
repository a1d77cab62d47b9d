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

#include "bench_images.h"
#include "effects/Parallel.h"
#include "effects/filters/NoiseKernels.h"
#include "image/ZOvUrize.h"

namespace {

using benchimages::kHeight;
using benchimages::kWidth;

ZOvUrize& Photo() { return benchimages::SeededPhoto(0); }

enum class Side { Ours, Sse2, Plain, OpenCv };

class Setting {
public:
    Setting(benchmark::State& state, Side side) {
        const int threads = static_cast<int>(state.range(0));
        effect::SetParallelThreads(threads);
#ifdef SORVANE_HAVE_OPENCV
        cv::setNumThreads(threads);
#endif
        const noise::MedianPath path = side == Side::Plain  ? noise::MedianPath::Plain
                                       : side == Side::Sse2 ? noise::MedianPath::Sse2
                                                            : noise::MedianPath::Automatic;
        if (!noise::SetMedianPath(path)) state.SkipWithError("path not available");
        if (side == Side::Ours)
            state.SetLabel(noise::MedianPathAvailable(noise::MedianPath::Avx512) ? "avx512" : "sse2");
    }
    ~Setting() {
        effect::SetParallelThreads(0);
        noise::SetMedianPath(noise::MedianPath::Automatic);
#ifdef SORVANE_HAVE_OPENCV
        cv::setNumThreads(-1);
#endif
    }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;
};

void BM_NoiseMedian(benchmark::State& state, Side side) {
    Setting setting(state, side);
    ZOvUrize& im = Photo();
    if (side != Side::OpenCv) {
        const ConstImageView src{im.basePixels, im.width, im.height, im.Stride(), true};
        const ImageView dst{im.currentPixels, im.width, im.height, im.Stride(), true};
        for (auto _ : state) {
            noise::Median3x3(src, dst);
            benchmark::DoNotOptimize(dst.data);
            benchmark::ClobberMemory();
        }
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src(im.height, im.width, CV_8UC3, im.basePixels, im.Stride());
        cv::Mat dst(im.height, im.width, CV_8UC3, im.currentPixels, im.Stride());
        for (auto _ : state) {
            cv::medianBlur(src, dst, 3);
            benchmark::ClobberMemory();
        }
        if (dst.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
#endif
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

#define NOISE_BENCH(name, side) \
    BENCHMARK_CAPTURE(BM_NoiseMedian, name, side)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()

NOISE_BENCH(ours, Side::Ours)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
NOISE_BENCH(opencv, Side::OpenCv)->Arg(1)->Arg(8);
#endif
NOISE_BENCH(sse2, Side::Sse2)->Arg(1);
NOISE_BENCH(plain, Side::Plain)->Arg(1);

}  // namespace
