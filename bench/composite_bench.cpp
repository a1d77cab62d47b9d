// Composite of a 24-megapixel image (6000 x 4000) against a plain copy of the same
// number of bytes: the blend reads three buffers and writes one, so it should stay
// within a small factor of the copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include "image/ZOvUrize.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

void FillRandom(uint8_t* data, size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < size; ++i) data[i] = uint8_t(rng());
}

void BM_Composite(benchmark::State& state) {
    ZOvUrize image(kWidth, kHeight, 0, 0, 0);
    const size_t size = image.BufferSize();
    FillRandom(image.basePixels, size, 1);
    image.SetMask(0);
    FillRandom(image.maskPixels, size, 2);
    image.CopyBaseToOver();
    FillRandom(image.overPixels, size, 3);
    image.Composite();  // allocates the current buffer outside the timing
    for (auto _ : state) {
        image.Composite();
        benchmark::DoNotOptimize(image.currentPixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_Composite)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
    const size_t size = size_t(ZOvUrize::StrideOf(kWidth)) * kHeight;
    std::unique_ptr<uint8_t[]> source(new uint8_t[size]);
    std::unique_ptr<uint8_t[]> target(new uint8_t[size]);
    FillRandom(source.get(), size, 1);
    std::memset(target.get(), 0, size);
    for (auto _ : state) {
        std::memcpy(target.get(), source.get(), size);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
