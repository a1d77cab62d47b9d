// Ranks of 3 x 3 and 5 x 5 windows by compare-exchange networks.
//
// The bytes of a row are interleaved blue, green, red, so the byte 3 further on is
// the same channel of the next pixel: the networks run straight on the interleaved
// rows, 64 (AVX-512) or 16 bytes at a time, with no unpacking. A stretch of a row
// first sorts every column of its window rows once (3 or 9 exchanges per byte) into
// planes small enough to stay in the first-level cache, and every window then reads
// its 2r + 1 sorted columns from those planes at byte offsets -3r .. 3r; the exchanges that finish the sort from sorted columns are Batcher's
// odd-even merge sort of 32 wires without those that never act once the columns are
// sorted, and the compiler keeps of them only what reaches the wanted rank. A block
// that would run past the end of the bytes moves back to end there instead, computing
// some bytes twice, which gives them the same values again; runs shorter than a
// vector, and the r pixels at each end of the row (whose windows read through the
// centre), take the same networks one byte at a time.
#include "effects/filters/RankNetworks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "effects/Borders.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define NETWORK_AVX512 1
#include "effects/Intrinsics.h"
#define AVX512_TARGET __attribute__((target("avx512f,avx512bw")))
#else
#define NETWORK_AVX512 0
#endif

#define INLINE_CORE [[gnu::always_inline]] inline

namespace filters::detail {

namespace {

struct Exchange {
    int8_t low, high;
};

// A column sorted ascending.
constexpr Exchange kSort3[] = {{0, 1}, {1, 2}, {0, 1}};
constexpr Exchange kSort5[] = {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {1, 4}, {0, 3}, {0, 2}, {1, 3}, {1, 2}};
// The window sorted from its sorted columns, wire j x side + i holding entry i of
// column j.
constexpr Exchange kMerge9[] = {{2, 3}, {0, 2}, {4, 6}, {5, 7}, {1, 2}, {5, 6}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {2, 4},
                                {3, 5}, {1, 2}, {3, 4}, {5, 6}, {4, 8}, {2, 4}, {6, 8}, {3, 4}, {5, 6}, {7, 8}};
constexpr Exchange kMerge25[] = {
    {4, 5},   {14, 15}, {5, 7},   {8, 10},  {9, 11},  {12, 14}, {5, 6},   {9, 10},  {13, 14}, {0, 4},   {1, 5},
    {2, 6},   {8, 12},  {10, 14}, {11, 15}, {16, 20}, {17, 21}, {18, 22}, {19, 23}, {2, 4},   {3, 5},   {10, 12},
    {11, 13}, {18, 20}, {19, 21}, {1, 2},   {3, 4},   {5, 6},   {9, 10},  {11, 12}, {13, 14}, {17, 18}, {19, 20},
    {21, 22}, {0, 8},   {1, 9},   {2, 10},  {3, 11},  {4, 12},  {5, 13},  {6, 14},  {7, 15},  {4, 8},   {5, 9},
    {6, 10},  {7, 11},  {20, 24}, {2, 4},   {3, 5},   {6, 8},   {7, 9},   {10, 12}, {11, 13}, {22, 24}, {1, 2},
    {3, 4},   {5, 6},   {7, 8},   {9, 10},  {11, 12}, {13, 14}, {21, 22}, {23, 24}, {0, 16},  {1, 17},  {2, 18},
    {3, 19},  {4, 20},  {5, 21},  {6, 22},  {7, 23},  {8, 24},  {8, 16},  {9, 17},  {10, 18}, {11, 19}, {12, 20},
    {13, 21}, {14, 22}, {15, 23}, {4, 8},   {5, 9},   {6, 10},  {7, 11},  {12, 16}, {13, 17}, {14, 18}, {15, 19},
    {20, 24}, {2, 4},   {3, 5},   {6, 8},   {7, 9},   {10, 12}, {11, 13}, {14, 16}, {15, 17}, {18, 20}, {19, 21},
    {22, 24}, {1, 2},   {3, 4},   {5, 6},   {7, 8},   {9, 10},  {11, 12}, {13, 14}, {15, 16}, {17, 18}, {19, 20},
    {21, 22}, {23, 24}};

// The compiler's generic vectors: one instruction per operation on SSE2, NEON or,
// inside the AVX-512 routines, on the 64-byte registers.
// (The attribute is lost on an alias template, hence one alias per width.)
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes64 = uint8_t __attribute__((vector_size(64)));
template <int N>
struct BytesOf;
template <>
struct BytesOf<16> {
    using Type = Bytes16;
};
template <>
struct BytesOf<64> {
    using Type = Bytes64;
};
template <int N>
using Bytes = typename BytesOf<N>::Type;
static_assert(sizeof(Bytes<16>) == 16 && sizeof(Bytes<64>) == 64);

template <class V>
INLINE_CORE void Order(V& a, V& b) {
    const V low = a < b ? a : b;
    b = a < b ? b : a;
    a = low;
}

template <const auto& Net, class V, size_t... I>
INLINE_CORE void RunExchanges(V* v, std::index_sequence<I...>) {
    (Order(v[Net[I].low], v[Net[I].high]), ...);
}
template <const auto& Net, class V>
INLINE_CORE void Run(V* v) {
    RunExchanges<Net>(v, std::make_index_sequence<std::size(Net)>());
}

template <int Side>
struct Networks;
template <>
struct Networks<3> {
    static constexpr const auto& sort = kSort3;
    static constexpr const auto& merge = kMerge9;
};
template <>
struct Networks<5> {
    static constexpr const auto& sort = kSort5;
    static constexpr const auto& merge = kMerge25;
};

// Step::At<V>(k, args...) for blocks of N bytes covering lo .. hi - 1, the last one
// moved back to end at hi; fewer bytes than N go to narrower blocks, then to single
// bytes.
template <int N, class Step, class... Args>
INLINE_CORE void Cover(int32_t lo, int32_t hi, const Args&... args) {
    if (hi - lo >= N) {
        int32_t k = lo;
        for (; k + N <= hi; k += N) Step::template At<Bytes<N>>(k, args...);
        if (k < hi) Step::template At<Bytes<N>>(hi - N, args...);
    } else if constexpr (N > 16) {
        Cover<16, Step>(lo, hi, args...);
    } else {
        for (int32_t k = lo; k < hi; ++k) Step::template At<uint8_t>(k, args...);
    }
}

// The columns of the window rows sorted, byte k of each into the planes.
template <int Side>
struct SortColumns {
    template <class V>
    INLINE_CORE static void At(int32_t k, const uint8_t* const* rows, uint8_t* const* plane) {
        V v[Side];
#pragma GCC unroll 5
        for (int i = 0; i < Side; ++i) std::memcpy(&v[i], rows[i] + k, sizeof(V));
        Run<Networks<Side>::sort>(v);
#pragma GCC unroll 5
        for (int i = 0; i < Side; ++i) std::memcpy(plane[i] + k, &v[i], sizeof(V));
    }
};

// The window of ranked byte k: the sorted columns at plane bytes k .. k + 6r.
template <int Side, int Rank>
struct RankWindows {
    template <class V>
    INLINE_CORE static void At(int32_t k, uint8_t* const* plane, uint8_t* ranked) {
        V v[Side * Side];
#pragma GCC unroll 5
        for (int j = 0; j < Side; ++j)
#pragma GCC unroll 5
            for (int i = 0; i < Side; ++i) std::memcpy(&v[j * Side + i], plane[i] + k + 3 * j, sizeof(V));
        Run<Networks<Side>::merge>(v);
        std::memcpy(ranked + k, &v[Rank], sizeof(V));
    }
};

// The pixels x0 .. x1 - 1 of one row, N bytes at a time (16 or 64).
template <int Side, int Rank, int N>
INLINE_CORE void RowWith(const uint8_t* const* rows, int32_t w, int32_t x0, int32_t x1, uint8_t* scratch,
                         uint8_t* ranked) {
    constexpr int r = Side / 2;
    // The pixels whose windows stay inside the row, their columns sorted from 3r bytes
    // before the first to 3r after the last, into planes that start there.
    const int32_t a = std::max(x0, r), b = std::min(x1, w - r);
    if (b > a) {
        const int32_t first = 3 * (a - r), count = 3 * (b - a);
        const size_t planeBytes = size_t(count) + 6 * r;
        const uint8_t* from[Side];
        uint8_t* plane[Side];
        for (int i = 0; i < Side; ++i) {
            from[i] = rows[i] + first;
            plane[i] = scratch + size_t(i) * planeBytes;
        }
        const uint8_t* const* froms = from;
        uint8_t* const* planes = plane;
        Cover<N, SortColumns<Side>>(0, count + 6 * r, froms, planes);
        Cover<N, RankWindows<Side, Rank>>(0, count, planes, ranked + 3 * (a - x0));
    }
    // The pixels near the ends read their columns through the centre.
    const auto edgePixel = [&](int32_t x) {
        int32_t column[Side];
        for (int j = 0; j < Side; ++j) column[j] = border::ThroughCentre(x, j - r, w);
        for (int ch = 0; ch < 3; ++ch) {
            uint8_t v[Side * Side];
            for (int j = 0; j < Side; ++j) {
                uint8_t* c = v + j * Side;
                for (int i = 0; i < Side; ++i) c[i] = rows[i][3 * size_t(column[j]) + size_t(ch)];
                Run<Networks<Side>::sort>(c);
            }
            Run<Networks<Side>::merge>(v);
            ranked[3 * size_t(x - x0) + size_t(ch)] = v[Rank];
        }
    };
    for (int32_t x = x0; x < std::min(x1, r); ++x) edgePixel(x);
    for (int32_t x = std::max(x0, std::max(r, w - r)); x < x1; ++x) edgePixel(x);
}

template <int Side, int Rank>
void RowPlain(const uint8_t* const* rows, int32_t w, int32_t x0, int32_t x1, uint8_t* scratch, uint8_t* ranked) {
    RowWith<Side, Rank, 16>(rows, w, x0, x1, scratch, ranked);
}
#if NETWORK_AVX512
template <int Side, int Rank>
AVX512_TARGET void RowAvx512(const uint8_t* const* rows, int32_t w, int32_t x0, int32_t x1, uint8_t* scratch,
                             uint8_t* ranked) {
    RowWith<Side, Rank, 64>(rows, w, x0, x1, scratch, ranked);
}
#endif

template <int Side, size_t... Rank>
constexpr std::array<NetworkRow, sizeof...(Rank)> PlainRows(std::index_sequence<Rank...>) {
    return {&RowPlain<Side, int(Rank)>...};
}
#if NETWORK_AVX512
template <int Side, size_t... Rank>
constexpr std::array<NetworkRow, sizeof...(Rank)> Avx512Rows(std::index_sequence<Rank...>) {
    return {&RowAvx512<Side, int(Rank)>...};
}
#endif

}  // namespace

NetworkRow NetworkRowFor(int radius, int rank, bool avx512) {
    if (radius < 1 || radius > kNetworkRadius || rank < 0) return nullptr;
    const int side = 2 * radius + 1;
    if (rank >= side * side) return nullptr;
#if NETWORK_AVX512
    if (avx512) {
        static constexpr auto rows3 = Avx512Rows<3>(std::make_index_sequence<9>());
        static constexpr auto rows5 = Avx512Rows<5>(std::make_index_sequence<25>());
        return side == 3 ? rows3[size_t(rank)] : rows5[size_t(rank)];
    }
#else
    (void)avx512;
#endif
    static constexpr auto rows3 = PlainRows<3>(std::make_index_sequence<9>());
    static constexpr auto rows5 = PlainRows<5>(std::make_index_sequence<25>());
    return side == 3 ? rows3[size_t(rank)] : rows5[size_t(rank)];
}

size_t NetworkScratch(int radius, int32_t pixels) { return size_t(2 * radius + 1) * 3 * (size_t(pixels) + 2 * size_t(radius)); }

}  // namespace filters::detail
