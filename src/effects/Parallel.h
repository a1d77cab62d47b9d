// The row-band runner for kernels whose output rows do not depend on each other: the
// rows are cut into bands that worker threads compute, while the calling (window)
// thread computes bands too and reports the finished rows to the progress in row
// order, one step of 1 per row, so the bar, the message pump and a stop request are
// served where they always were. The bytes do not depend on the number of threads.
//
// Called from inside a band, or again from the progress callback (a message handler
// running during the pump), the runner just walks the rows itself.
#pragma once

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

namespace detail {
using BandCall = void (*)(void* band, int32_t first, int32_t end);
bool RunRowBands(int32_t rows, RowProgress progress, BandCall call, void* band);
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

}  // namespace effect
