// The in-place passes on a busy machine: the haze (spray, six in-place blurs, the
// combination) and ConvolveOver with the cone of 11 x 11, as members on a 24-megapixel
// image, quiet and with as many busy background threads as the machine has cores
// (each spinning on arithmetic until the benchmark ends):
//   BM_Busy/haze|convolve_over/threads:<n>/busy:<0|1>
//
// Each reports vs_quiet_1_thread, its time over the same member's time on one thread
// of a quiet machine (the median of three runs after one more, taken once before the
// first case that needs it, without background threads). The rows of these passes wait on the
// rows before them; a waiting thread that spins takes the core from the thread it
// waits for once the machine has more threads than cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bench_filters.h"
#include "effects/filters/LinearFilters.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace {

using namespace benchfilters;

enum class Member { Haze, ConvolveOver };

// The image the members run on: its current layer seeded.
ZOvUrize& BusyImage() {
    static std::unique_ptr<ZOvUrize> image;
    if (!image) {
        image = std::make_unique<ZOvUrize>(benchimages::kWidth, benchimages::kHeight, 0, 0, 0);
        image->currentPixels = NewPixelBuffer(image->BufferSize());
        EffectRandom random(32);
        for (size_t i = 0; i < image->BufferSize(); ++i)
            image->currentPixels[i] = static_cast<uint8_t>(random.Next() >> 7);
    }
    return *image;
}

// The member's time; ConvolveOver first gets an over layer of its own (the haze
// releases it), untimed.
double Seconds(Member member) {
    ZOvUrize& im = BusyImage();
    static const filters::Kernel cone = filters::ConeKernel(5);
    if (member == Member::ConvolveOver && !im.overPixels) {
        im.CopyToOver();
        MakeWritable(im.overPixels, im.BufferSize());
    }
    const auto start = std::chrono::steady_clock::now();
    if (member == Member::Haze)
        im.AddHaze(10);
    else
        im.ConvolveOver(cone.cells.data(), cone.size, cone.divisor);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The member's quiet one-thread time, measured once.
double QuietOneThread(Member member) {
    static std::map<Member, double> times;
    if (!times.count(member)) {
        effect::SetParallelThreads(1);
        Seconds(member);  // the first run also pays for the image's first touch
        std::vector<double> runs;
        for (int i = 0; i < 3; ++i) runs.push_back(Seconds(member));
        effect::SetParallelThreads(0);
        std::sort(runs.begin(), runs.end());
        times[member] = runs[1];
    }
    return times[member];
}

// Threads that keep every core busy until destroyed.
class BusyMachine {
public:
    explicit BusyMachine(int threads) {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this, i] {
                uint64_t x = 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i);
                while (!stop_.load(std::memory_order_relaxed))
                    for (int k = 0; k < 4096; ++k) x = x * 6364136223846793005ull + 1442695040888963407ull;
                sink_.fetch_add(x, std::memory_order_relaxed);
            });
    }
    ~BusyMachine() {
        stop_.store(true);
        for (std::thread& t : threads_) t.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> sink_{0};
    std::vector<std::thread> threads_;
};

void BM_Busy(benchmark::State& state, Member member) {
    const double quiet = QuietOneThread(member);
    const bool busy = state.range(1) != 0;
    Threads threads(state);
    std::unique_ptr<BusyMachine> load;
    if (busy) load = std::make_unique<BusyMachine>(AllThreads());
    double total = 0;
    for (auto _ : state) {
        const double seconds = Seconds(member);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    load.reset();
    state.counters["quiet_1_thread_s"] = quiet;
    state.counters["vs_quiet_1_thread"] = total / static_cast<double>(state.iterations()) / quiet;
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"threads", "busy"});
    for (int busy : {0, 1})
        for (int threads : {1, 8}) b->Args({threads, busy});
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

BENCHMARK_CAPTURE(BM_Busy, haze, Member::Haze)->Apply(Cases);
BENCHMARK_CAPTURE(BM_Busy, convolve_over, Member::ConvolveOver)->Apply(Cases);

}  // namespace
