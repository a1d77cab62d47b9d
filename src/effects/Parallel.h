// The row-band runner for kernels whose output rows do not depend on each other: the
// rows are cut into bands that worker threads compute, while the calling (window)
// thread computes bands too and reports the finished rows to the progress in row
// order, one step of 1 per row, so the bar, the message pump and a stop request are
// served where they always were. The bytes do not depend on the number of threads.
//
// Called from inside a band, or again from the progress callback (a message handler
// running during the pump), the runner just walks the rows itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "image/ImageView.h"

namespace effect {

// Threads the runner uses; 0 (the start value) means every processor the program may
// run on, 1 runs on the calling thread alone.
void SetParallelThreads(int threads);
// The number in force (0 resolved).
int ParallelThreads();
// The calling thread alone for as long as it lives, the count set before again after:
// for small pictures computed inside a window's paint (a dialog's preview), where
// waking the workers of a busy machine costs more than the rows. The window thread
// only, with no other run under way.
class OneThreadScope {
public:
    OneThreadScope();
    ~OneThreadScope();
    OneThreadScope(const OneThreadScope&) = delete;
    OneThreadScope& operator=(const OneThreadScope&) = delete;

private:
    int previous_;
};

namespace detail {
using BandCall = void (*)(void* band, int32_t first, int32_t end);
bool RunRowBands(int32_t rows, RowProgress progress, BandCall call, void* band);

struct Wavefront;
// One thread's place in a wavefront: it claims rows and, within a row, waits for the
// row before before each span and announces each span it has finished.
class WavefrontSeat {
public:
    WavefrontSeat(Wavefront& front, bool reporter);
    int32_t Spans() const;
    // The next row; false when none is left or a stop was asked.
    bool NextRow(int32_t& row);
    // Returns once span `span` of `row` may be computed.
    void Await(int32_t row, int32_t span);
    void Finished(int32_t row, int32_t span);
    // A span that threw: the row counts as finished, so that no thread waits on it,
    // and no new row is started.
    void Failed(int32_t row);

private:
    Wavefront& front_;
    bool reporter_;
    // When the thread took its seat, and the processor time it had had by then.
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration ranBefore_;
};
using WavefrontThread = void (*)(void* context, WavefrontSeat& seat);
bool RunWavefront(int32_t rows, int32_t spans, int32_t lag, RowProgress progress, WavefrontThread thread,
                  void* context);

// Rows handed to more than one thread since the start, by the row-band runner and by
// the wavefront: how a test tells the members that use the cores from those that
// walk their rows alone.
int64_t RowsRunInParallel();
}  // namespace detail

// Calls band(first, end) for disjoint bands of rows covering 0..rows - 1, each once,
// and progress(1) once per row, in row order, on the calling thread: before the row
// when the rows are walked sequentially, after its band when they run in parallel.
// Returns false when the progress asked to stop; rows not reached by then are left
// as they were.
template <class Band>
bool ForEachRowBand(int32_t rows, RowProgress progress, Band&& band) {
    using B = std::remove_reference_t<Band>;
    return detail::RunRowBands(
        rows, progress,
        [](void* b, int32_t first, int32_t end) { (*static_cast<B*>(b))(first, end); },
        const_cast<void*>(static_cast<const void*>(&band)));
}

// Rows computed in place, each reading the rows before it as already rewritten: each
// row is cut into `spans` spans computed left to right, and span c of row n starts
// once row n - 1 has finished min(c + lag, spans) of its spans. Rows go to the
// threads in order; a thread whose row before is not far enough along waits asleep,
// so a busy machine's cores go to the threads that can work, and a helper thread that
// has spent far longer asleep or put aside than running takes no more rows. make() is
// called once per thread and gives a callable work(row, span) holding that thread's
// scratch.
//
// Progress steps once per row, in row order, on the calling thread (before the row
// when the rows are walked alone, after it otherwise); a stop ends the run once the
// rows started are done and is returned as false. The bytes do not depend on the
// number of threads.
template <class MakeWork>
bool ForEachRowWavefront(int32_t rows, int32_t spans, int32_t lag, RowProgress progress, MakeWork&& make) {
    using M = std::remove_reference_t<MakeWork>;
    return detail::RunWavefront(
        rows, spans, lag, progress,
        [](void* m, detail::WavefrontSeat& seat) {
            auto work = (*static_cast<M*>(m))();
            for (int32_t n; seat.NextRow(n);) {
                try {
                    for (int32_t c = 0; c < seat.Spans(); ++c) {
                        seat.Await(n, c);
                        work(n, c);
                        seat.Finished(n, c);
                    }
                } catch (...) {
                    seat.Failed(n);
                    throw;
                }
            }
        },
        const_cast<void*>(static_cast<const void*>(&make)));
}

}  // namespace effect
