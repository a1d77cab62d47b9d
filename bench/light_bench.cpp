// The glows on a 12-megapixel view (the first 3000 rows and 4000 columns of the
// seeded photo, its stride), at one thread and at eight:
//   BM_Glow/cloud_r30|cloud_r150|line_r150_ours/threads:<n>
//   BM_Glow/dilate_r30|dilate_r150_opencv/threads:<n>
//
// The seeded photo is random bytes, so threshold 250 makes about 7 % of the pixels
// sources (counter "sources"), spread evenly: the dense case, where each target is
// settled by its nearest few rings. Each run of ours starts from a copy of the base
// in the current buffer, as the command leaves it; the copy is timed with it.
//
// The peer is OpenCV's dilate with an elliptical element of the same radius: the
// brightest byte of each channel over the disc, the same reach without the fading,
// and work per pixel in proportion to the disc's area.
#include <benchmark/benchmark.h>

#include <cstring>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "effects/light/GlowKernels.h"

namespace {

using namespace benchfilters;

constexpr uint8_t kThreshold = 250;

double SourceShare(ZOvUrize& im) {
    const ConstImageView v = BaseView(im);
    int64_t n = 0;
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            const uint8_t* p = v.Row(y) + 3 * x;
            n += p[0] >= kThreshold || p[1] >= kThreshold || p[2] >= kThreshold;
        }
    return double(n) / (double(v.width) * v.height);
}

enum class Kind { Cloud, Line, Dilate };

void BM_Glow(benchmark::State& state, Kind kind, int radius) {
    Threads threads(state);
    ZOvUrize& im = Photo();
    if (kind != Kind::Dilate) {
        const ConstImageView src = BaseView(im);
        const ImageView dst = CurrentView(im);
        for (auto _ : state) {
            std::memcpy(im.currentPixels, im.basePixels, size_t(kViewHeight) * im.Stride());
            if (kind == Kind::Cloud)
                light::GlowCloud(src, dst, radius, kThreshold);
            else
                light::GlowLine(src, dst, radius, 0.5235987755982943, kThreshold);
            benchmark::ClobberMemory();
        }
        state.counters["sources"] = SourceShare(im);
    } else {
#ifdef SORVANE_HAVE_OPENCV
        const cv::Mat src = ViewMat(im.basePixels, im);
        cv::Mat dst = ViewMat(im.currentPixels, im);
        const cv::Mat element =
            cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1));
        for (auto _ : state) {
            cv::dilate(src, dst, element);
            benchmark::ClobberMemory();
        }
        if (dst.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
#endif
    }
    CountViewPixels(state);
}

#define GLOW_BENCH(name, ...) SORVANE_THREADS_BENCH(BM_Glow, name, __VA_ARGS__)

GLOW_BENCH(cloud_r30_ours, Kind::Cloud, 30)->Arg(1)->Arg(8);
GLOW_BENCH(cloud_r150_ours, Kind::Cloud, 150)->Arg(1)->Arg(8);
GLOW_BENCH(line_r150_ours, Kind::Line, 150)->Arg(1)->Arg(8);
#ifdef SORVANE_HAVE_OPENCV
GLOW_BENCH(dilate_r30_opencv, Kind::Dilate, 30)->Arg(1)->Arg(8);
GLOW_BENCH(dilate_r150_opencv, Kind::Dilate, 150)->Arg(1)->Arg(8)->Iterations(1);
#endif

}  // namespace
