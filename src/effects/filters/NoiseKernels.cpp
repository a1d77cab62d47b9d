// The noise effects. The median of nine bytes is found without sorting them: each of
// the three columns of the block is sorted (three compare-exchanges), then the median
// is the middle one of the largest low, the middle mid and the smallest high. That is
// exact for any nine values and needs only byte minimum and maximum, which the vector
// units do on 16 or 64 bytes at once. Since the pixels are interleaved, byte k's
// neighbours of the same channel lie at k - 3 and k + 3, so a row is one long run of
// bytes and the channels never need to be separated.
#include "effects/filters/NoiseKernels.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "effects/Parallel.h"
#include "image/Random.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SORVANE_NOISE_X86 1
#include "effects/Intrinsics.h"
#include <immintrin.h>
#define NOISE_AVX512 __attribute__((target("avx512f,avx512bw")))
#endif

namespace noise {

namespace {

void CopyPixels(ConstImageView src, ImageView dst, int32_t y) {
    std::memcpy(dst.Row(y), src.Row(y), size_t(src.width) * 3);
}

void Paint(uint8_t* row, int32_t x0, int32_t x1, Colour c) {
    for (int32_t x = x0; x < x1; ++x) {
        row[3 * x] = c.blue;
        row[3 * x + 1] = c.green;
        row[3 * x + 2] = c.red;
    }
}

// ---- the median ------------------------------------------------------------------

std::atomic<MedianPath> chosenPath{MedianPath::Automatic};

bool HasAvx512() {
#ifdef SORVANE_NOISE_X86
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
#else
    return false;
#endif
}

MedianPath ResolvedPath() {
    const MedianPath p = chosenPath.load(std::memory_order_relaxed);
    if (p != MedianPath::Automatic) return p;
#ifdef SORVANE_NOISE_X86
    return HasAvx512() ? MedianPath::Avx512 : MedianPath::Sse2;
#else
    return MedianPath::Plain;
#endif
}

inline void Sort3(uint8_t& a, uint8_t& b, uint8_t& c) {
    uint8_t t = std::min(a, b);
    b = std::max(a, b);
    a = t;
    t = std::min(b, c);
    c = std::max(b, c);
    b = t;
    t = std::min(a, b);
    b = std::max(a, b);
    a = t;
}

inline uint8_t Middle(uint8_t a, uint8_t b, uint8_t c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// out[k] for k0 <= k < k1 from the rows below (a), at (b) and above (c) the output
// row; every byte from k0 - 3 to k1 + 2 must lie in the rows.
void MedianBytesPlain(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t k0, int32_t k1) {
    for (int32_t k = k0; k < k1; ++k) {
        uint8_t lo[3], mid[3], hi[3];
        for (int i = 0; i < 3; ++i) {
            const int32_t j = k + 3 * (i - 1);
            lo[i] = a[j];
            mid[i] = b[j];
            hi[i] = c[j];
            Sort3(lo[i], mid[i], hi[i]);
        }
        out[k] = Middle(std::max({lo[0], lo[1], lo[2]}), Middle(mid[0], mid[1], mid[2]), std::min({hi[0], hi[1], hi[2]}));
    }
}

#ifdef SORVANE_NOISE_X86

inline void Sort3(__m128i& a, __m128i& b, __m128i& c) {
    __m128i t = _mm_min_epu8(a, b);
    b = _mm_max_epu8(a, b);
    a = t;
    t = _mm_min_epu8(b, c);
    c = _mm_max_epu8(b, c);
    b = t;
    t = _mm_min_epu8(a, b);
    b = _mm_max_epu8(a, b);
    a = t;
}

inline __m128i Middle(__m128i a, __m128i b, __m128i c) {
    return _mm_max_epu8(_mm_min_epu8(a, b), _mm_min_epu8(_mm_max_epu8(a, b), c));
}

inline __m128i Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

struct Column128 {
    __m128i lo, mid, hi;
};

inline Column128 SortedColumn16(const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t j) {
    Column128 col{Load16(a + j), Load16(b + j), Load16(c + j)};
    Sort3(col.lo, col.mid, col.hi);
    return col;
}

void MedianBytesSse2(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t k0, int32_t k1) {
    int32_t k = k0;
    for (; k + 16 <= k1; k += 16) {
        const Column128 l = SortedColumn16(a, b, c, k - 3), m = SortedColumn16(a, b, c, k), r = SortedColumn16(a, b, c, k + 3);
        const __m128i low = _mm_max_epu8(_mm_max_epu8(l.lo, m.lo), r.lo);
        const __m128i high = _mm_min_epu8(_mm_min_epu8(l.hi, m.hi), r.hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), Middle(low, Middle(l.mid, m.mid, r.mid), high));
    }
    MedianBytesPlain(a, b, c, out, k, k1);
}

NOISE_AVX512 inline void Sort3(__m512i& a, __m512i& b, __m512i& c) {
    __m512i t = _mm512_min_epu8(a, b);
    b = _mm512_max_epu8(a, b);
    a = t;
    t = _mm512_min_epu8(b, c);
    c = _mm512_max_epu8(b, c);
    b = t;
    t = _mm512_min_epu8(a, b);
    b = _mm512_max_epu8(a, b);
    a = t;
}

NOISE_AVX512 inline __m512i Middle(__m512i a, __m512i b, __m512i c) {
    return _mm512_max_epu8(_mm512_min_epu8(a, b), _mm512_min_epu8(_mm512_max_epu8(a, b), c));
}

// The sorted column of the three rows at byte j.
struct Column512 {
    __m512i lo, mid, hi;
};

NOISE_AVX512 __attribute__((always_inline)) inline Column512 SortedColumn64(const uint8_t* a, const uint8_t* b,
                                                                          const uint8_t* c, int32_t j, __mmask64 m) {
    Column512 col{_mm512_maskz_loadu_epi8(m, a + j), _mm512_maskz_loadu_epi8(m, b + j), _mm512_maskz_loadu_epi8(m, c + j)};
    Sort3(col.lo, col.mid, col.hi);
    return col;
}

NOISE_AVX512 __attribute__((always_inline)) inline Column512 SortedColumn64(const uint8_t* a, const uint8_t* b,
                                                                          const uint8_t* c, int32_t j) {
    Column512 col{_mm512_loadu_si512(a + j), _mm512_loadu_si512(b + j), _mm512_loadu_si512(c + j)};
    Sort3(col.lo, col.mid, col.hi);
    return col;
}

NOISE_AVX512 __attribute__((always_inline)) inline __m512i Median(const Column512& l, const Column512& m,
                                                                  const Column512& r) {
    const __m512i low = _mm512_max_epu8(_mm512_max_epu8(l.lo, m.lo), r.lo);
    const __m512i high = _mm512_min_epu8(_mm512_min_epu8(l.hi, m.hi), r.hi);
    return Middle(low, Middle(l.mid, m.mid, r.mid), high);
}

NOISE_AVX512 void MedianBytesAvx512(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t k0,
                                    int32_t k1, bool stream) {
    int32_t k = k0;
    if (stream) {
        // Stores that bypass the cache need whole aligned lines: the bytes before the
        // first line boundary go the ordinary way.
        const int32_t head = int32_t(-reinterpret_cast<uintptr_t>(out + k) & 63);
        if (head > 0 && k + head <= k1) {
            const __mmask64 m = ~uint64_t(0) >> (64 - head);
            _mm512_mask_storeu_epi8(out + k, m, Median(SortedColumn64(a, b, c, k - 3, m), SortedColumn64(a, b, c, k, m),
                                                       SortedColumn64(a, b, c, k + 3, m)));
            k += head;
        }
        for (; k + 64 <= k1; k += 64)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(out + k),
                                Median(SortedColumn64(a, b, c, k - 3), SortedColumn64(a, b, c, k),
                                       SortedColumn64(a, b, c, k + 3)));
    }
    for (; k + 64 <= k1; k += 64)
        _mm512_storeu_si512(out + k, Median(SortedColumn64(a, b, c, k - 3), SortedColumn64(a, b, c, k),
                                            SortedColumn64(a, b, c, k + 3)));
    if (k < k1) {
        // Bytes outside the mask are neither read nor written.
        const __mmask64 m = ~uint64_t(0) >> (64 - (k1 - k));
        _mm512_mask_storeu_epi8(out + k, m, Median(SortedColumn64(a, b, c, k - 3, m), SortedColumn64(a, b, c, k, m),
                                                   SortedColumn64(a, b, c, k + 3, m)));
    }
    if (stream) _mm_sfence();
}

void MedianBytesAvx512Cached(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t k0,
                             int32_t k1) {
    MedianBytesAvx512(a, b, c, out, k0, k1, false);
}

// For pictures far larger than the caches: the result would only push out the rows
// still to be read, and writing past the cache saves reading each line first.
void MedianBytesAvx512Streamed(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t k0,
                               int32_t k1) {
    MedianBytesAvx512(a, b, c, out, k0, k1, true);
}

#endif

using MedianBytes = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t, int32_t);

constexpr int64_t kStreamBytes = int64_t(32) << 20;

MedianBytes MedianBytesFor(MedianPath path, int64_t pictureBytes) {
    switch (path) {
#ifdef SORVANE_NOISE_X86
    case MedianPath::Sse2: return &MedianBytesSse2;
    case MedianPath::Avx512:
        return pictureBytes >= kStreamBytes ? &MedianBytesAvx512Streamed : &MedianBytesAvx512Cached;
#else
    (void)pictureBytes;
#endif
    default: return &MedianBytesPlain;
    }
}

// Screen row sy of a preview region.
uint8_t* ScreenRow(ImageView v, int32_t sy) { return v.Row(v.bottomUp ? v.height - 1 - sy : sy); }

// The block of side `size` with top-left (x, y) on screen, cut at the region's edges.
void PaintBlockDown(ImageView v, int32_t x, int32_t y, int size, Colour c) {
    const int32_t x1 = int32_t(std::min<int64_t>(int64_t(x) + size, v.width));
    const int32_t y1 = int32_t(std::min<int64_t>(int64_t(y) + size, v.height));
    for (int32_t sy = y; sy < y1; ++sy) Paint(ScreenRow(v, sy), x, x1, c);
}

}  // namespace

bool MedianPathAvailable(MedianPath path) {
    switch (path) {
    case MedianPath::Automatic:
    case MedianPath::Plain: return true;
#ifdef SORVANE_NOISE_X86
    case MedianPath::Sse2: return true;
    case MedianPath::Avx512: return HasAvx512();
#else
    default: return false;
#endif
    }
    return false;
}

bool SetMedianPath(MedianPath path) {
    if (!MedianPathAvailable(path)) return false;
    chosenPath.store(path);
    return true;
}

void AddEven(ConstImageView src, ImageView dst, Colour colour, int stepX, int stepY, int blockWidth, int blockHeight,
             RowProgress progress) {
    if (stepX <= 0 || stepY <= 0 || src.IsEmpty()) return;
    // A pixel lies in some block exactly when its offset from the grid point at or
    // before it is below the block's side, so the blocks' columns are the same runs
    // in every row that has blocks, and the grid is painted row by row.
    struct Run {
        int32_t x0, x1;
    };
    std::vector<Run> runs;
    if (blockWidth > 0)
        for (int64_t x = 0; x < src.width; x += stepX) {
            const int32_t x1 = int32_t(std::min<int64_t>(x + blockWidth, src.width));
            if (!runs.empty() && runs.back().x1 >= x) runs.back().x1 = x1;
            else runs.push_back({int32_t(x), x1});
        }
    effect::ForEachRowBand(src.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            CopyPixels(src, dst, y);
            if (blockHeight > 0 && y % stepY < blockHeight)
                for (const Run& r : runs) Paint(dst.Row(y), r.x0, r.x1, colour);
        }
    });
    for (int64_t y = 0; y < src.height; y += stepY) progress(stepY);
}

void AddRandom(ConstImageView src, ImageView dst, Colour colour, int blockWidth, int blockHeight, int divisor,
               RowProgress progress) {
    if (divisor == 0 || src.IsEmpty()) return;
    EffectRandom random(0);
    effect::ForEachRowBand(src.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) CopyPixels(src, dst, y);
    });
    // The draws are one sequence over the positions, so this pass stays on one thread.
    const int64_t rows = std::min<int64_t>(int64_t(src.height) - blockHeight, src.height);
    const int64_t columns = std::min<int64_t>(int64_t(src.width) - blockWidth, src.width);
    const bool paints = blockWidth > 0 && blockHeight > 0;
    for (int64_t y = 0; y < rows; ++y) {
        progress(1);
        for (int64_t x = 0; x < columns; ++x) {
            // A negative divisor divides the same draws as its magnitude.
            if (random.Next() % divisor != 0 || !paints) continue;
            for (int64_t by = y; by < y + blockHeight; ++by)
                Paint(dst.Row(int32_t(by)), int32_t(x), int32_t(x + blockWidth), colour);
        }
    }
}

void Median3x3(ConstImageView src, ImageView dst, RowProgress progress) {
    if (src.IsEmpty() || src.height < 3) return;
    const MedianBytes bytes = src.width >= 3 ? MedianBytesFor(ResolvedPath(), int64_t(src.height) * 3 * src.width) : nullptr;
    const int32_t k0 = 3, k1 = 3 * (src.width - 1);
    effect::ForEachRowBand(src.height - 2, progress, [&](int32_t first, int32_t end) {
        if (!bytes) return;
        for (int32_t y = first + 1; y <= end; ++y) bytes(src.Row(y - 1), src.Row(y), src.Row(y + 1), dst.Row(y), k0, k1);
    });
}

void PreviewEven(ImageView region, Colour colour, int step, int size) {
    if (step <= 0 || size <= 0 || region.IsEmpty()) return;
    for (int64_t y = 0; y < region.height; y += step)
        for (int64_t x = 0; x < region.width; x += step) PaintBlockDown(region, int32_t(x), int32_t(y), size, colour);
}

void PreviewRandom(ImageView region, Colour colour, int divisor, int size) {
    if (divisor <= 0 || region.IsEmpty()) return;
    EffectRandom random(0);
    for (int32_t y = 0; y < region.height; ++y)
        for (int32_t x = 0; x < region.width; ++x)
            if (random.Next() % divisor == 0 && size > 0) PaintBlockDown(region, x, y, size, colour);
}

}  // namespace noise
