// The region tools on the 24-megapixel photo (bench_photo.h, decoded once) inside a
// large outline, a twelve-sided shape over about four fifths of the picture, at one
// thread and at all of them:
//   BM_Region/<tool>/threads:<n>
// beside OpenCV doing the same job at the same thread count:
//   BM_RegionPeer/<job>_opencv/threads:<n>
// Each side makes the whole result picture from the photo: ours copies the picture and
// works inside the region; the peers copy the picture and then
//   blur:   GaussianBlur over the outline's box (kernel 2 trunc(3 sigma) + 1, sigma 5,
//           BORDER_REFLECT_101) copied back under the region's mask;
//   mosaic: resize of the box to tiles of 10 x 10 with INTER_AREA and back with
//           INTER_NEAREST, copied back under the mask;
//   invert: bitwise_not of the box under the mask.
// The peers are not byte-equal: GaussianBlur weighs in steps of 1/256 and reflects
// at the edges, the resized tiles lie on another grid.
//
// BM_RegionStop times how long a stop takes to end a 24-MP region blur: the busy flag
// cleared from another thread half-way through the time a whole run takes
// ("from_thread"), or by the progress host's own pump half-way through the column pass
// ("from_pump", the processing window's button seen by the pump). The counters stop_ms
// and worst_stop_ms are the mean and the longest time from the clear to the member's
// return.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef SORVANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_filters.h"
#include "bench_photo.h"
#include "effects/Parallel.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"
#include "platform/Region.h"

namespace {

using benchfilters::AllThreads;
using benchfilters::Threads;
using Clock = std::chrono::steady_clock;

// The decoded photo (the blurs use the base as scratch) and the outline.
struct RegionPhoto : benchphoto::DecodedPhoto {
    std::vector<CPoint> outline;
};

RegionPhoto& Photo() {
    static RegionPhoto* photo = [] {
        auto* p = new RegionPhoto;
        benchphoto::Decode(*p);
        const int w = p->image.width, h = p->image.height;
        p->outline = {{w / 10, h / 12},      {w / 2, h / 40},        {w * 8 / 10, h / 15},  {w * 19 / 20, h / 4},
                      {w * 39 / 40, h / 2},  {w * 9 / 10, h * 3 / 4}, {w * 7 / 10, h * 19 / 20}, {w / 2, h * 39 / 40},
                      {w / 4, h * 9 / 10},   {w / 20, h * 3 / 4},    {w / 40, h / 2},       {w / 25, h / 4}};
        return p;
    }();
    return *photo;
}

using Member = bool (*)(ZOvUrize&, const Region&, CRect&);

void BM_Region(benchmark::State& state, Member member, bool usesBase) {
    Threads threads(state);
    RegionPhoto& p = Photo();
    const OutlineRegion shape = BuildOutlineRegionOnRows(p.outline, p.image.height);
    for (auto _ : state) {
        if (usesBase) {
            state.PauseTiming();
            p.RestoreBase();
            state.ResumeTiming();
        }
        CRect box = shape.box;
        if (!member(p.image, shape.region, box)) state.SkipWithError("stopped");
        benchmark::ClobberMemory();
    }
    if (usesBase) p.RestoreBase();
    state.counters["area_share"] = double(shape.region.Area()) / (double(p.image.width) * p.image.height);
    benchfilters::CountPixels(state);
}

#define REGION_BENCH(name, uses_base, ...)                                                                  \
    SORVANE_THREADS_BENCH(BM_Region, name, [](ZOvUrize& im, const Region& r, CRect& b) { return __VA_ARGS__; }, \
                          uses_base)                                                                           \
        ->Arg(1)                                                                                                 \
        ->Arg(AllThreads())

REGION_BENCH(mosaic_10x10, false, im.RegionMosaic(r, b, 10, 10));
REGION_BENCH(shifted_mosaic_10x10, false, im.RegionShiftedMosaic(r, b, 10, 10, 0, 0));
REGION_BENCH(gapped_mosaic_10x10_4_4, false, im.RegionShiftedMosaic(r, b, 10, 10, 4, 4));
REGION_BENCH(chocolate_10x10_4_25, false, im.RegionTileMosaic(r, b, 10, 10, 4, 25, 25, 1));
REGION_BENCH(brick_10x10_4_25, false, im.RegionTileMosaic(r, b, 10, 10, 4, 25, 25, 2));
REGION_BENCH(fill_colour, false, im.RegionFillColor(r, b, 0xFFFFFF));
REGION_BENCH(invert, false, im.RegionInvert(r, b));
REGION_BENCH(fill_average, false, im.RegionFillAverage(r, b));
REGION_BENCH(spray_10, false, im.RegionSpray(r, b, 10));
REGION_BENCH(blur_sigma5, true, im.RegionBlur(r, b, 5.0));
REGION_BENCH(blur_horizontal_sigma5, true, im.RegionBlurHorizontal(r, b, 5.0));
REGION_BENCH(blur_vertical_sigma5, true, im.RegionBlurVertical(r, b, 5.0));
REGION_BENCH(blur_sigma30, true, im.RegionBlur(r, b, 30.0));

#ifdef SORVANE_HAVE_OPENCV

enum class Job { Blur, Mosaic, Invert };

// OpenCV sees the buffers' memory rows top-down; the region's rows are the buffer's,
// so the mask and the box line up with them.
cv::Mat MatOf(uint8_t* pixels, ZOvUrize& im) { return cv::Mat(im.height, im.width, CV_8UC3, pixels, im.Stride()); }

void BM_RegionPeer(benchmark::State& state, Job job) {
    Threads threads(state);
    RegionPhoto& p = Photo();
    ZOvUrize& im = p.image;
    const OutlineRegion shape = BuildOutlineRegion(p.outline, im.height, im.GetRect());
    cv::Mat mask(im.height, im.width, CV_8UC1, cv::Scalar(0));
    for (int y = shape.region.Top(); y < shape.region.Bottom(); ++y)
        for (const RegionSpan& s : shape.region.RowSpans(y)) mask.row(y).colRange(s.left, s.right).setTo(255);
    const cv::Rect box(shape.box.left, shape.box.top, shape.box.Width(), shape.box.Height());
    const cv::Mat src = MatOf(im.basePixels, im);
    cv::Mat dst = MatOf(im.currentPixels, im);
    cv::Mat work, small;
    for (auto _ : state) {
        src.copyTo(dst);
        switch (job) {
        case Job::Blur:
            cv::GaussianBlur(src(box), work, cv::Size(31, 31), 5.0, 5.0, cv::BORDER_REFLECT_101);
            work.copyTo(dst(box), mask(box));
            break;
        case Job::Mosaic:
            cv::resize(src(box), small, cv::Size(box.width / 10, box.height / 10), 0, 0, cv::INTER_AREA);
            cv::resize(small, work, box.size(), 0, 0, cv::INTER_NEAREST);
            work.copyTo(dst(box), mask(box));
            break;
        case Job::Invert: {
            cv::Mat target = dst(box);
            cv::bitwise_not(src(box), target, mask(box));
            break;
        }
        }
        benchmark::ClobberMemory();
    }
    if (dst.data != im.currentPixels) state.SkipWithError("OpenCV reallocated its destination");
    benchfilters::CountPixels(state);
}

SORVANE_THREADS_BENCH(BM_RegionPeer, blur_sigma5_opencv, Job::Blur)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_RegionPeer, mosaic_10x10_opencv, Job::Mosaic)->Arg(1)->Arg(AllThreads());
SORVANE_THREADS_BENCH(BM_RegionPeer, invert_opencv, Job::Invert)->Arg(1)->Arg(AllThreads());

#endif

// A host that is busy until told otherwise, from another thread or from its own pump.
class StopHost : public ProgressHost {
public:
    void PumpMessages() override {
        if (++pumps_ == clearAtPump_) Clear();
    }
    bool IsBusy() override { return busy_.load(std::memory_order_acquire); }
    void Clear() {
        clearedAt_ = Clock::now();
        busy_.store(false, std::memory_order_release);
    }
    Clock::time_point ClearedAt() const { return clearedAt_; }

    int clearAtPump_ = -1;

private:
    std::atomic<bool> busy_{true};
    int pumps_ = 0;
    Clock::time_point clearedAt_;
};

void BM_RegionStop(benchmark::State& state, bool fromThread) {
    Threads threads(state);
    RegionPhoto& p = Photo();
    const OutlineRegion shape = BuildOutlineRegionOnRows(p.outline, p.image.height);
    // A whole run first, to know when half-way is.
    CRect whole = shape.box;
    const Clock::time_point start = Clock::now();
    p.image.RegionBlur(shape.region, whole, 5.0);
    const auto half = (Clock::now() - start) / 2;
    double worst = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.RestoreBase();
        StopHost host;
        if (!fromThread) host.clearAtPump_ = 2 * shape.box.Height() + shape.box.Width() / 2;
        setProgressHost(&host);
        std::thread stopper;
        if (fromThread)
            stopper = std::thread([&host, half] {
                std::this_thread::sleep_for(half);
                host.Clear();
            });
        state.ResumeTiming();
        CRect box = shape.box;
        const bool done = p.image.RegionBlur(shape.region, box, 5.0);
        const Clock::time_point end = Clock::now();
        state.PauseTiming();
        if (stopper.joinable()) stopper.join();
        setProgressHost(nullptr);
        if (done) state.SkipWithError("the blur ended before the stop");
        const double ms = std::chrono::duration<double, std::milli>(end - host.ClearedAt()).count();
        worst = std::max(worst, ms);
        total += ms;
        state.ResumeTiming();
    }
    p.RestoreBase();
    state.counters["stop_ms"] = total / double(state.iterations());
    state.counters["worst_stop_ms"] = worst;
}

SORVANE_THREADS_BENCH(BM_RegionStop, blur_sigma5_from_thread, true)->Arg(1)->Arg(AllThreads())->Iterations(5);
SORVANE_THREADS_BENCH(BM_RegionStop, blur_sigma5_from_pump, false)->Arg(1)->Arg(AllThreads())->Iterations(5);

}  // namespace
