// The row-band runner on oneTBB. TBB rather than OpenMP: its arenas take a thread
// count per call without touching process-wide state, idle workers sleep instead of
// spinning in the GUI program, nested use from inside a band cannot oversubscribe,
// and it is the same library under gcc and under the clang builds of the fuzzers.
//
// TBB only lends the threads: the bands are handed out by one atomic counter, so
// the window thread, which also computes bands, can report every finished row in
// order between its own bands and while it waits for the workers' last ones.
#include "effects/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

#include <tbb/info.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace effect {

namespace {

std::atomic<int> requestedThreads{0};

// Set while this thread runs bands or reports their rows: a runner started then
// (from a band, or from a message handler during the pump) walks its rows alone.
thread_local bool insideRunner = false;

class InsideRunner {
public:
    InsideRunner() : was_(insideRunner) { insideRunner = true; }
    ~InsideRunner() { insideRunner = was_; }
    InsideRunner(const InsideRunner&) = delete;
    InsideRunner& operator=(const InsideRunner&) = delete;

private:
    bool was_;
};

bool RunSequential(int32_t rows, RowProgress progress, detail::BandCall call, void* band) {
    InsideRunner inside;
    if (!progress) {
        call(band, 0, rows);
        return true;
    }
    for (int32_t y = 0; y < rows; ++y) {
        if (!progress(1)) return false;
        call(band, y, y + 1);
    }
    return true;
}

struct Bands {
    int32_t rows = 0;
    int32_t height = 1;  // rows per band; the last one may be lower
    int32_t count = 0;
    detail::BandCall call = nullptr;
    void* band = nullptr;

    std::atomic<int32_t> next{0};
    std::atomic<bool> stop{false};
    std::unique_ptr<std::atomic<bool>[]> done;
    std::atomic<int32_t> finished{0};
    std::mutex errorLock;
    std::exception_ptr error;

    int32_t First(int32_t b) const { return b * height; }
    int32_t End(int32_t b) const { return std::min(rows, First(b) + height); }

    // Takes the next band; false when none is left or a stop was asked.
    bool Claim(int32_t& b) {
        if (stop.load(std::memory_order_relaxed)) return false;
        b = next.fetch_add(1, std::memory_order_relaxed);
        return b < count;
    }

    void Compute(int32_t b) {
        try {
            call(band, First(b), End(b));
        } catch (...) {
            const std::lock_guard lock(errorLock);
            if (!error) error = std::current_exception();
            stop.store(true);
        }
        done[b].store(true, std::memory_order_release);
        finished.fetch_add(1, std::memory_order_release);
        finished.notify_one();
    }

    void Work() {
        InsideRunner inside;
        for (int32_t b; Claim(b);) Compute(b);
    }
};

bool RunParallel(int32_t rows, int threads, RowProgress progress, detail::BandCall call, void* band) {
    // About eight bands per thread: enough to even out uneven rows, few enough that
    // handing them out costs nothing.
    const int32_t height = std::max<int32_t>(1, rows / (8 * threads));
    Bands bands;
    bands.rows = rows;
    bands.height = height;
    bands.count = (rows + height - 1) / height;
    bands.call = call;
    bands.band = band;
    bands.done = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(bands.count));
    threads = std::min<int>(threads, bands.count);

    int32_t reported = 0;  // bands whose rows the progress has seen
    bool stopped = false;
    const auto report = [&] {
        while (!stopped && reported < bands.count && bands.done[reported].load(std::memory_order_acquire)) {
            for (int32_t y = bands.First(reported); y < bands.End(reported); ++y)
                if (!progress(1)) {
                    stopped = true;
                    bands.stop.store(true);
                    break;
                }
            ++reported;
        }
    };

    tbb::task_arena arena(threads, 1);
    arena.execute([&] {
        tbb::task_group workers;
        for (int i = 1; i < threads; ++i) workers.run([&bands] { bands.Work(); });
        try {
            InsideRunner inside;
            for (int32_t b; bands.Claim(b);) {
                bands.Compute(b);
                report();
            }
            // The workers' last bands.
            for (;;) {
                const int32_t seen = bands.finished.load(std::memory_order_acquire);
                report();
                if (reported == bands.count || bands.stop.load()) break;
                bands.finished.wait(seen, std::memory_order_acquire);
            }
        } catch (...) {
            // The progress threw: the bands still refer to the caller's frame.
            bands.stop.store(true);
            workers.wait();
            throw;
        }
        workers.wait();
    });
    if (bands.error) std::rethrow_exception(bands.error);
    return !stopped;
}

}  // namespace

void SetParallelThreads(int threads) { requestedThreads.store(std::max(threads, 0)); }

int ParallelThreads() {
    const int requested = requestedThreads.load();
    return requested > 0 ? requested : std::max(1, tbb::info::default_concurrency());
}

namespace detail {

bool RunRowBands(int32_t rows, RowProgress progress, BandCall call, void* band) {
    if (rows <= 0) return true;
    const int threads = ParallelThreads();
    if (threads <= 1 || rows == 1 || insideRunner) return RunSequential(rows, progress, call, band);
    return RunParallel(rows, threads, progress, call, band);
}

}  // namespace detail

}  // namespace effect
