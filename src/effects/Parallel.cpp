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
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include <time.h>

#include <tbb/info.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace effect {

namespace {

std::atomic<int> requestedThreads{0};
std::atomic<int64_t> parallelRows{0};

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

// The calling thread's arena for a given thread count, kept from one run to the next:
// making one for every run costs its setup and the workers' return each time.
tbb::task_arena& ArenaOf(int threads) {
    thread_local std::vector<std::unique_ptr<tbb::task_arena>> arenas;
    if (arenas.size() <= static_cast<size_t>(threads)) arenas.resize(static_cast<size_t>(threads) + 1);
    auto& arena = arenas[static_cast<size_t>(threads)];
    if (!arena) arena = std::make_unique<tbb::task_arena>(threads, 1);
    return *arena;
}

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

    parallelRows.fetch_add(rows, std::memory_order_relaxed);
    tbb::task_arena& arena = ArenaOf(threads);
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

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

using Clock = std::chrono::steady_clock;

// The processor time the calling thread has had.
Clock::duration ThreadTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(t.tv_sec) +
                                                       std::chrono::nanoseconds(t.tv_nsec));
}

// A count that threads raise and one other thread waits on. The waiter spins until a
// given time, then sleeps until the count reaches what it needs; a raise wakes it only
// then, and costs no system call while nobody sleeps. Spinning on, or yielding, would
// take the processor from the very thread being waited for whenever the machine has
// more threads than cores.
struct alignas(64) Gate {
    std::atomic<int32_t> value{0};
    std::atomic<int32_t> wanted{0};  // what the sleeping waiter needs; 0 while none sleeps

    bool Reached(int32_t need) const { return value.load(std::memory_order_acquire) >= need; }

    void Raise(int32_t v) {
        value.store(v, std::memory_order_seq_cst);
        Wake(v);
    }
    void Add(int32_t n) { Wake(value.fetch_add(n, std::memory_order_seq_cst) + n); }

    void Wait(int32_t need, Clock::time_point spinUntil) {
        for (int spin = 1;; ++spin) {
            if (Reached(need)) return;
            Pause();
            if (spin % 16 == 0 && Clock::now() >= spinUntil) break;
        }
        // The waiter's store of `wanted` then load of `value`, against the raiser's
        // store of `value` then load of `wanted`, all sequentially consistent: one of
        // the two sees the other, so a raise cannot slip between the check and the
        // sleep unnoticed.
        for (;;) {
            wanted.store(need, std::memory_order_seq_cst);
            const int32_t v = value.load(std::memory_order_seq_cst);
            if (v >= need) break;
            value.wait(v, std::memory_order_seq_cst);
        }
        wanted.store(0, std::memory_order_relaxed);
    }

private:
    void Wake(int32_t v) {
        const int32_t w = wanted.load(std::memory_order_seq_cst);
        if (w != 0 && v >= w) value.notify_all();
    }
};

}  // namespace

namespace detail {

// Every thread of a wavefront waits on the one before it, so when the machine has
// more threads than cores, each of ours that the system puts aside stops all the
// others. A helper thread therefore compares the processor time it has had with the
// time since it started, and leaves the wavefront after a row (its rows go to the
// others) once it has spent more than half as long asleep or put aside as running, by
// more than kWaitAllowance: on a quiet machine a helper is off its processor about a
// tenth of the time and every thread stays; on a busy one the wavefront shrinks until
// its threads can run, down to the calling thread alone. (Spinning counts as running,
// so two threads that each spin while the other is put aside look half busy: the
// bound is a third of the time off the processor, not a half.)
//
// Shrinking costs the rows the leaving threads held up, and members run several
// wavefronts back to back (the haze six). So a wavefront that starts soon after
// another has ended begins with twice the threads that stayed to the end of that one,
// not all of them: on a busy machine one helper tries and soon leaves, on a quiet one
// every thread stays and the next starts as wide, and after a passing hitch the width
// doubles back within a few wavefronts.
class WavefrontWidth {
public:
    static constexpr Clock::duration kMemory = std::chrono::seconds(1);

    int Starting(int threads, Clock::time_point now) const {
        const int64_t ended = ended_.load(std::memory_order_relaxed);
        if (ended == kNever || now.time_since_epoch().count() - ended > kMemory.count()) return threads;
        return std::clamp(2 * stayed_.load(std::memory_order_relaxed), 2, std::max(threads, 2));
    }

    void Ended(int stayed, Clock::time_point now) {
        stayed_.store(stayed, std::memory_order_relaxed);
        ended_.store(now.time_since_epoch().count(), std::memory_order_relaxed);
    }

private:
    static constexpr int64_t kNever = INT64_MIN;
    std::atomic<int> stayed_{0};
    std::atomic<int64_t> ended_{kNever};
};

WavefrontWidth lastWidth;

struct Wavefront {
    // A wait shorter than this spins. Waking a sleeping thread takes tens of
    // microseconds, a hundred and more on a virtual machine, and the thread behind a
    // late one is late in turn: with a short spin, one hitch on a quiet machine sends
    // the threads to sleep one after another down the wavefront (a few thousand sleeps
    // a pass, at a 20 us spin, left eight threads no faster than one), where a spin of
    // this length leaves a few dozen.
    static constexpr Clock::duration kSpinTime = std::chrono::microseconds(200);
    // What a helper may lose to waits and to other programs before it leaves: enough
    // for a quiet machine's odd hitch (a virtual machine's processor taken away for a
    // dozen milliseconds would otherwise send every helper off for the whole pass), a
    // start behind the rows ahead, or a short row.
    static constexpr Clock::duration kWaitAllowance = std::chrono::milliseconds(20);

    int32_t rows = 0, spans = 0, lag = 0;
    bool parallel = false;
    RowProgress progress;

    std::unique_ptr<Gate[]> done;  // spans finished, per row
    Gate finished;                 // rows finished
    std::atomic<int32_t> next{0};
    std::atomic<int32_t> active{0};  // threads taking rows
    std::atomic<bool> stop{false};
    std::mutex errorLock;
    std::exception_ptr error;

    // The calling thread's: rows reported so far, and whether the progress said stop.
    int32_t reported = 0;
    bool stopped = false;

    // Spans the row before must have finished for span `span` to start. A row starts
    // about a thread's share of a row behind the one before, which gives each thread
    // that much slack before it catches up with the one ahead, so that waits stay rare.
    int32_t Need(int32_t span) const {
        if (span > 0) return std::min(spans, span + lag);
        const int32_t lead = spans / std::max(1, active.load(std::memory_order_relaxed));
        return std::min(spans, std::max(lag, lead));
    }

    void Report() {
        while (!stopped && reported < rows && done[reported].Reached(spans)) {
            ++reported;
            if (!progress(1)) {
                stopped = true;
                stop.store(true);
            }
        }
    }

    void Fail() {
        {
            const std::lock_guard lock(errorLock);
            if (!error) error = std::current_exception();
        }
        stop.store(true);
        // Wakes the calling thread should it wait for rows that will not come now.
        finished.Add(rows);
    }

    // A thread's rows; what it throws ends the run and is kept for the caller.
    void Run(WavefrontThread thread, void* context, bool reporter) {
        InsideRunner inside;
        WavefrontSeat seat(*this, reporter);
        try {
            thread(context, seat);
        } catch (...) {
            Fail();
        }
    }
};

WavefrontSeat::WavefrontSeat(Wavefront& front, bool reporter)
    : front_(front), reporter_(reporter), started_(Clock::now()), ranBefore_(reporter ? Clock::duration{} : ThreadTime()) {}

int32_t WavefrontSeat::Spans() const { return front_.spans; }

bool WavefrontSeat::NextRow(int32_t& row) {
    Wavefront& f = front_;
    if (!f.parallel) {
        if (f.stop.load(std::memory_order_relaxed)) return false;
        row = f.next.fetch_add(1, std::memory_order_relaxed);
        if (row >= f.rows) return false;
        if (!f.progress(1)) {
            f.stop.store(true);
            return false;
        }
        return true;
    }
    if (reporter_) {
        f.Report();
    } else {
        const Clock::duration elapsed = Clock::now() - started_;
        const Clock::duration ran = ThreadTime() - ranBefore_;
        if (elapsed - ran > ran / 2 + Wavefront::kWaitAllowance) {
            f.active.fetch_sub(1, std::memory_order_relaxed);
            return false;
        }
    }
    if (f.stop.load(std::memory_order_relaxed)) return false;
    row = f.next.fetch_add(1, std::memory_order_relaxed);
    return row < f.rows;
}

void WavefrontSeat::Await(int32_t row, int32_t span) {
    Wavefront& f = front_;
    if (!f.parallel || row == 0) return;
    const int32_t need = f.Need(span);
    Gate& before = f.done[row - 1];
    if (before.Reached(need)) return;
    if (reporter_) f.Report();
    before.Wait(need, Clock::now() + Wavefront::kSpinTime);
}

void WavefrontSeat::Finished(int32_t row, int32_t span) {
    Wavefront& f = front_;
    if (!f.parallel) return;
    f.done[row].Raise(span + 1);
    if (span + 1 == f.spans) f.finished.Add(1);
}

void WavefrontSeat::Failed(int32_t row) {
    Wavefront& f = front_;
    f.stop.store(true);
    if (!f.parallel) return;
    f.done[row].Raise(f.spans);
    f.finished.Add(1);
}

bool RunWavefront(int32_t rows, int32_t spans, int32_t lag, RowProgress progress, WavefrontThread thread,
                  void* context) {
    if (rows <= 0 || spans <= 0) return true;
    Wavefront front;
    front.rows = rows;
    front.spans = spans;
    front.lag = std::max(lag, 1);
    front.progress = progress;
    int threads = std::min<int32_t>(ParallelThreads(), rows);
    // Spans fewer than twice the lag leave the rows almost nothing to overlap.
    if (threads <= 1 || insideRunner || spans < 2 * front.lag) {
        InsideRunner inside;
        WavefrontSeat seat(front, true);
        thread(context, seat);
        return !front.stop.load();
    }
    threads = std::min(threads, lastWidth.Starting(threads, Clock::now()));
    front.parallel = true;
    front.active.store(threads);
    front.done = std::make_unique<Gate[]>(static_cast<size_t>(rows));
    parallelRows.fetch_add(rows, std::memory_order_relaxed);

    tbb::task_arena& arena = ArenaOf(threads);
    arena.execute([&] {
        tbb::task_group workers;
        for (int i = 1; i < threads; ++i) workers.run([&] { front.Run(thread, context, false); });
        front.Run(thread, context, true);
        // The other threads' last rows.
        try {
            for (;;) {
                const int32_t seen = front.finished.value.load(std::memory_order_acquire);
                front.Report();
                if (front.reported == rows || front.stop.load()) break;
                front.finished.Wait(seen + 1, Clock::now() + Wavefront::kSpinTime);
            }
        } catch (...) {
            front.Fail();
        }
        workers.wait();
    });
    lastWidth.Ended(front.active.load(), Clock::now());
    if (front.error) std::rethrow_exception(front.error);
    return !front.stopped;
}

int64_t RowsRunInParallel() { return parallelRows.load(std::memory_order_relaxed); }

}  // namespace detail

void SetParallelThreads(int threads) { requestedThreads.store(std::max(threads, 0)); }

OneThreadScope::OneThreadScope() : previous_(requestedThreads.exchange(1)) {}
OneThreadScope::~OneThreadScope() { requestedThreads.store(previous_); }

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
