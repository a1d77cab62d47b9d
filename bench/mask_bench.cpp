// The mask commands' ramps on the 24-megapixel photo at one thread and at every
// processor: each makes a new mask and writes all of it (72 MB), so they are bound by
// the first touch of the new pages and the memory's write speed. Inverting and
// resetting the mask beside them.
#include <benchmark/benchmark.h>

#include "bench_photo.h"
#include "effects/Parallel.h"
#include "image/ZOvUrize.h"

namespace {

ZOvUrize& Photo() {
    static benchphoto::DecodedPhoto photo;
    if (!photo.image.currentPixels) {
        benchphoto::Decode(photo);
        photo.image.SetMask(128);
    }
    return photo.image;
}

template <class Step>
void Run(benchmark::State& state, Step step) {
    effect::SetParallelThreads(static_cast<int>(state.range(0)));
    ZOvUrize& im = Photo();
    for (auto _ : state) {
        step(im);
        benchmark::DoNotOptimize(im.maskPixels);
        benchmark::ClobberMemory();
    }
    effect::SetParallelThreads(0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im.BufferSize()));
}

// The four ramp commands, as they call the members.
void BM_MaskRampUp(benchmark::State& s) {
    Run(s, [](ZOvUrize& im) { im.SetMaskGradationV(0, im.height - 1, 0, 255); });
}
void BM_MaskRampDown(benchmark::State& s) {
    Run(s, [](ZOvUrize& im) { im.SetMaskGradationV(0, im.height - 1, 255, 0); });
}
void BM_MaskRampRight(benchmark::State& s) {
    Run(s, [](ZOvUrize& im) { im.SetMaskGradationH(0, im.width - 1, 0, 255); });
}
void BM_MaskRampLeft(benchmark::State& s) {
    Run(s, [](ZOvUrize& im) { im.SetMaskGradationH(0, im.width - 1, 255, 0); });
}
void BM_InvertMask(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.InvertMask(); }); }
void BM_ResetMask(benchmark::State& s) { Run(s, [](ZOvUrize& im) { im.SetMask(128); }); }

// 0: every processor.
#define MASK_BENCH(name) BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
MASK_BENCH(BM_MaskRampUp);
MASK_BENCH(BM_MaskRampDown);
MASK_BENCH(BM_MaskRampRight);
MASK_BENCH(BM_MaskRampLeft);
MASK_BENCH(BM_InvertMask);
MASK_BENCH(BM_ResetMask);

}  // namespace
