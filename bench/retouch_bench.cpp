// The retouch members on the 24-megapixel photo (bench_photo.h, decoded once), at one
// thread and at all of them:
//   BM_Retouch/<member>/threads:<n>
// beside OpenCV doing the same job at the same thread count:
//   BM_RetouchBlurPeer/<job>_opencv/threads:<n>, BM_RetouchColourPeer/threads:<n>
// The blur and the detail take the row pass into the base, so the photo is put back
// into it (untimed) before every run. The peers:
//   blur: GaussianBlur of the whole picture with the same sigma and the kernel of the
//         same reach (2 trunc(3 sigma) + 1), BORDER_REFLECT_101: it weighs in steps of
//         1/256 and reflects at the edges, so its bytes are not ours;
//   colour: cvtColor to YCrCb and back, the nearest whole-picture luma-chroma round
//         trip it has (the brightness and vividness shifts also take an atan2, a sine
//         and a cosine per distinct colour).
#include <benchmark/benchmark.h>

#include <cmath>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "bench_photo.h"
#include "image/ZOvUrize.h"

namespace {

using benchfilters::AllThreads;
using benchfilters::Threads;

using RetouchPhoto = benchphoto::DecodedPhoto;

RetouchPhoto& Photo() {
    static RetouchPhoto* photo = [] {
        auto* p = new RetouchPhoto;
        benchphoto::Decode(*p);
        return p;
    }();
    return *photo;
}

using Member = bool (*)(ZOvUrize&);

void BM_Retouch(benchmark::State& state, Member member, bool usesBase) {
    Threads threads(state);
    RetouchPhoto& p = Photo();
    for (auto _ : state) {
        if (usesBase) {
            state.PauseTiming();
            p.RestoreBase();
            state.ResumeTiming();
        }
        if (!member(p.image)) state.SkipWithError("stopped");
        benchmark::ClobberMemory();
    }
    if (usesBase) p.RestoreBase();
    benchfilters::CountPixels(state);
}

#define RETOUCH_BENCH(name, uses_base, ...)                                                              \
    SORVANE_THREADS_BENCH(BM_Retouch, name, [](ZOvUrize& im) { return __VA_ARGS__; }, uses_base)         \
        ->Arg(1)                                                                                         \
        ->Arg(AllThreads())

RETOUCH_BENCH(blur_sigma5, true, im.RetouchBlur(5.0));
RETOUCH_BENCH(blur_sigma29, true, im.RetouchBlur(29.0));
RETOUCH_BENCH(detail_sigma5, true, im.RetouchDetail(5.0, 0.5f));
RETOUCH_BENCH(brightness_20, false, im.AdjustHueSatBright(0, 0, 20));
RETOUCH_BENCH(vividness_10, false, im.AdjustHueSatBright(0, 10, 0));

#ifdef SORVANE_HAVE_OPENCV

void BM_RetouchBlurPeer(benchmark::State& state, double sigma) {
    Threads threads(state);
    RetouchPhoto& p = Photo();
    const cv::Mat src = benchfilters::MatOf(p.image.basePixels, p.image);
    cv::Mat dst = benchfilters::MatOf(p.image.currentPixels, p.image);
    const int taps = 2 * static_cast<int>(std::trunc(3 * sigma)) + 1;
    for (auto _ : state) {
        cv::GaussianBlur(src, dst, cv::Size(taps, taps), sigma, sigma, cv::BORDER_REFLECT_101);
        benchmark::ClobberMemory();
    }
    benchfilters::CheckInPlace(state, dst, p.image);
    benchfilters::CountPixels(state);
}

void BM_RetouchColourPeer(benchmark::State& state) {
    Threads threads(state);
    RetouchPhoto& p = Photo();
    const cv::Mat src = benchfilters::MatOf(p.image.basePixels, p.image);
    cv::Mat dst = benchfilters::MatOf(p.image.currentPixels, p.image);
    cv::Mat ycrcb;
    for (auto _ : state) {
        cv::cvtColor(src, ycrcb, cv::COLOR_BGR2YCrCb);
        cv::cvtColor(ycrcb, dst, cv::COLOR_YCrCb2BGR);
        benchmark::ClobberMemory();
    }
    benchfilters::CheckInPlace(state, dst, p.image);
    benchfilters::CountPixels(state);
}

SORVANE_THREADS_BENCH(BM_RetouchBlurPeer, blur_sigma5_opencv, 5.0)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_RetouchBlurPeer, blur_sigma29_opencv, 29.0)->Arg(1)->Arg(AllThreads());
BENCHMARK(BM_RetouchColourPeer)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(AllThreads())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#endif

}  // namespace
