// The colour and tone rules that look at a whole pixel rather than one byte.
#include <algorithm>
#include <array>
#include <atomic>

#include <sys/mman.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "effects/Parallel.h"
#include "effects/PixelLoop.h"
#include "effects/PixelMath.h"
#include "effects/Vbmi.h"
#include "effects/colour/ColourKernels.h"
#include "effects/colour/HsbPaths.h"

namespace colour {

namespace {

// The three products of the greyscale luma, tabled: (tb[b] + tg[g]) + tr[r] is the
// same double as (0.11 B + 0.59 G) + 0.3 R computed in place.
struct GreyProducts {
    std::array<double, 256> blue{}, green{}, red{};
    GreyProducts() {
        for (int v = 0; v < 256; ++v) {
            blue[v] = 0.11 * v;
            green[v] = 0.59 * v;
            red[v] = 0.3 * v;
        }
    }
    double Luma(const uint8_t* px) const { return (blue[px[0]] + green[px[1]]) + red[px[2]]; }
};

const GreyProducts& Products() {
    static const GreyProducts products;
    return products;
}

#ifdef SORVANE_VBMI
// Greyscale and two-level conversion 64 pixels at a time, in integers. The exact luma
// is s / 100 with s = 11 B + 59 G + 30 R, and the double sum strays from it by far
// less than 0.01; so truncating the double gives s / 100 (and comparing it with an
// integer threshold compares s / 100) except where s is a multiple of 100, where the
// double may fall just below the integer. Those pixels, about one in a hundred, are
// done again by the plain rule.
struct ChannelGather {
    __m512i low[3];   // two-source byte permute over the block's first 128 bytes
    __m512i high[3];  // one-source permute over its last 64 bytes
    __mmask64 fromHigh[3];
    __m512i spread[3];  // back to (y, y, y) pixels: output byte j of vector v takes y[(64 v + j) / 3]
};

VBMI_TARGET ChannelGather MakeChannelGather() {
    alignas(64) uint8_t low[3][64] = {}, high[3][64] = {}, spread[3][64] = {};
    ChannelGather g{};
    for (int c = 0; c < 3; ++c)
        for (int p = 0; p < 64; ++p) {
            const int at = 3 * p + c;
            if (at < 128) {
                low[c][p] = static_cast<uint8_t>(at);
            } else {
                high[c][p] = static_cast<uint8_t>(at - 128);
                g.fromHigh[c] |= __mmask64{1} << p;
            }
        }
    for (int v = 0; v < 3; ++v)
        for (int j = 0; j < 64; ++j) spread[v][j] = static_cast<uint8_t>((64 * v + j) / 3);
    for (int k = 0; k < 3; ++k) {
        g.low[k] = _mm512_load_si512(low[k]);
        g.high[k] = _mm512_load_si512(high[k]);
        g.spread[k] = _mm512_load_si512(spread[k]);
    }
    return g;
}

// Half of 64 bytes widened to 16-bit lanes.
VBMI_TARGET inline __m512i Widen(__m512i v, int half) {
    return _mm512_cvtepu8_epi16(half ? _mm512_maskz_extracti64x4_epi64(0xFF, v, 1)
                                     : _mm512_maskz_extracti64x4_epi64(0xFF, v, 0));
}

// One row; twoTone false writes the luma byte, true white above the threshold. The
// grey byte of the pixels past the last whole block, and of the ones the integers
// cannot decide, comes from value(pixel).
//
// The three 64-byte stores of a block bypass the cache, the row's blocks starting on
// a cache line (the pixels before that go to value): the picture is written whole and
// not read again here, and a plain store would first read each line it fills.
template <bool twoTone, class Value>
VBMI_TARGET void GreyRowVbmi(const ChannelGather& g, const uint8_t* s, uint8_t* d, int32_t w, int threshold,
                             const Value& value) {
    const __m512i k11 = _mm512_set1_epi16(11), k59 = _mm512_set1_epi16(59), k30 = _mm512_set1_epi16(30);
    const __m512i k100 = _mm512_set1_epi16(100), kInverse = _mm512_set1_epi16(5243);
    const __m512i limit = _mm512_set1_epi16(static_cast<int16_t>(std::clamp(threshold, -1, 256)));
    const __m512i white = _mm512_set1_epi16(255);
    // The masked forms with a zero source: the plain ones start from an undefined
    // register, which the compiler reports.
    constexpr __mmask64 kAll = ~__mmask64{0};
    const auto one = [&value](const uint8_t* px, uint8_t* out) { out[0] = out[1] = out[2] = value(px); };
    // A pixel is 3 bytes, so one of the first 64 starts on a cache line.
    int32_t head = 0;
    while (head < w && (reinterpret_cast<uintptr_t>(d) & 63) != 0) {
        one(s, d);
        ++head, s += 3, d += 3;
    }
    const int32_t blocks = (w - head) / 64;
    for (int32_t b = 0; b < blocks; ++b, s += 192, d += 192) {
        __m512i x[3];
        for (int v = 0; v < 3; ++v) x[v] = _mm512_loadu_si512(s + 64 * v);
        __m512i channel[3];
        for (int c = 0; c < 3; ++c)
            channel[c] = _mm512_mask_blend_epi8(g.fromHigh[c], _mm512_permutex2var_epi8(x[0], g.low[c], x[1]),
                                                _mm512_maskz_permutexvar_epi8(kAll, g.high[c], x[2]));
        __m256i bytes[2];
        uint64_t undecided = 0;
        for (int half = 0; half < 2; ++half) {
            const __m512i sum =
                _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(Widen(channel[0], half), k11),
                                                  _mm512_mullo_epi16(Widen(channel[1], half), k59)),
                                 _mm512_mullo_epi16(Widen(channel[2], half), k30));
            const __m512i q = _mm512_srli_epi16(_mm512_mulhi_epu16(sum, kInverse), 3);  // sum / 100
            undecided |= uint64_t(_mm512_cmpeq_epi16_mask(sum, _mm512_mullo_epi16(q, k100))) << (32 * half);
            const __m512i v = twoTone ? _mm512_maskz_mov_epi16(_mm512_cmpge_epi16_mask(q, limit), white) : q;
            bytes[half] = _mm512_maskz_cvtepi16_epi8(0xFFFFFFFFu, v);
        }
        const __m512i low = _mm512_maskz_inserti64x4(0xFF, _mm512_setzero_si512(), bytes[0], 0);
        __m512i y = _mm512_maskz_inserti64x4(0xFF, low, bytes[1], 1);
        // About one block in two has an undecided pixel, rarely more than one. The
        // first is put right without a branch that could go either way: with none,
        // the block's last pixel stands in, and value gives it the byte it has.
        const int first = __builtin_ctzll(undecided | uint64_t{1} << 63);
        y = _mm512_mask_set1_epi8(y, __mmask64{1} << first, static_cast<char>(value(s + 3 * first)));
        for (undecided &= undecided - 1; undecided; undecided &= undecided - 1) {
            const int p = __builtin_ctzll(undecided);
            y = _mm512_mask_set1_epi8(y, __mmask64{1} << p, static_cast<char>(value(s + 3 * p)));
        }
        for (int v = 0; v < 3; ++v)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(d + 64 * v),
                                _mm512_maskz_permutexvar_epi8(kAll, g.spread[v], y));
    }
    _mm_sfence();
    for (int32_t x = head + blocks * 64; x < w; ++x, s += 3, d += 3) one(s, d);
}

template <bool twoTone, class Value>
void GreyRows(ConstImageView src, ImageView dst, RowProgress progress, int threshold, const Value& value) {
    static const ChannelGather gather = MakeChannelGather();
    const int32_t w = std::min(src.width, dst.width);
    const int32_t h = std::min(src.height, dst.height);
    effect::ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) GreyRowVbmi<twoTone>(gather, src.Row(y), dst.Row(y), w, threshold, value);
    });
}
#endif

}  // namespace

ChannelAmounts ChannelMeans(ConstImageView src) {
    if (src.IsEmpty()) return {0, 0, 0};
    uint64_t sums[3] = {0, 0, 0};  // blue, green, red
#ifdef __SSE2__
    // Blocks of 16 pixels (48 bytes) are added position by position into 16-bit
    // lanes, which hold 257 blocks of 255 before they could overflow; byte position j
    // of a block belongs to channel j % 3.
    const __m128i zero = _mm_setzero_si128();
    const int32_t blocks = src.width / 16;
    const auto flush = [&sums](__m128i (&acc)[6]) {
        alignas(16) uint16_t lanes[48];
        for (int k = 0; k < 6; ++k) {
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 8 * k), acc[k]);
            acc[k] = _mm_setzero_si128();
        }
        for (int j = 0; j < 48; ++j) sums[j % 3] += lanes[j];
    };
#else
    const int32_t blocks = 0;
#endif
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.Row(y);
#ifdef __SSE2__
        __m128i acc[6] = {zero, zero, zero, zero, zero, zero};
        for (int32_t b = 0; b < blocks; ++b, p += 48) {
            for (int v = 0; v < 3; ++v) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * v));
                acc[2 * v] = _mm_add_epi16(acc[2 * v], _mm_unpacklo_epi8(x, zero));
                acc[2 * v + 1] = _mm_add_epi16(acc[2 * v + 1], _mm_unpackhi_epi8(x, zero));
            }
            if (b % 256 == 255) flush(acc);
        }
        flush(acc);
#endif
        for (int32_t x = blocks * 16; x < src.width; ++x, p += 3) {
            sums[0] += p[0];
            sums[1] += p[1];
            sums[2] += p[2];
        }
    }
    const uint64_t n = static_cast<uint64_t>(src.width) * static_cast<uint64_t>(src.height);
    return {static_cast<int>(sums[2] / n), static_cast<int>(sums[1] / n), static_cast<int>(sums[0] / n)};
}

namespace {

std::atomic<HsbCache> hsbCacheChoice{HsbCache::Automatic};

// One pixel of the shift, in the order of operations the effect fixes.
struct HsbRule {
    int hueShift, satShift, briShift;
    double pi;

    luma::Rgb8 operator()(int r, int g, int b) const {
        const double luma = luma::ClampUnit(luma::LumaSum(r, g, b) + briShift);
        const double cr = luma::RedDifference(r, g, b);
        const double cb = luma::BlueDifference(r, g, b);
        double chroma = luma::ChromaOf(cr, cb) + satShift;
        if (chroma <= 0.0) chroma = 0.0;
        if (chroma > 255.0) chroma = 255.0;
        double angle = luma::HueAngleOf(cr, cb, pi) + hueShift;
        if (angle < 0.0) angle += 360.0;
        if (angle > 360.0) angle -= 360.0;
        return luma::RgbFromLumaChroma(luma, chroma, angle, pi);
    }
};

inline uint32_t ColourKey(const uint8_t* px) { return uint32_t{px[2]} << 16 | uint32_t{px[1]} << 8 | px[0]; }

// A result with a mark, so that 0 means "not computed yet".
inline uint32_t Packed(luma::Rgb8 c) { return 0x01000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }

inline void Store(uint8_t* d, uint32_t packed) {
    d[0] = static_cast<uint8_t>(packed);
    d[1] = static_cast<uint8_t>(packed >> 8);
    d[2] = static_cast<uint8_t>(packed >> 16);
}

// One row; `lookup` gives the packed result of a colour key. A pixel equal to the
// one before it reuses its result, which in photos saves most lookups too.
template <class Lookup>
void HsbRow(const uint8_t* s, uint8_t* d, int32_t w, Lookup&& lookup) {
    uint32_t lastKey = 0xFFFFFFFFu, last = 0;
    for (int32_t x = 0; x < w; ++x, s += 3, d += 3) {
        const uint32_t key = ColourKey(s);
        if (key != lastKey) {
            lastKey = key;
            last = lookup(key);
        }
        Store(d, last);
    }
}

inline uint32_t Compute(const HsbRule& rule, uint32_t key) {
    return Packed(rule(static_cast<int>(key >> 16), static_cast<int>((key >> 8) & 0xFF), static_cast<int>(key & 0xFF)));
}

// Zero-filled memory from the system for a table of colours; only the pages touched are
// ever backed. A table a picture's colours fill densely asks for huge pages: they spare
// the threads a page fault (and the lock it takes) every few thousand colours. A table
// whose colours may lie few and far apart keeps small pages, or each of a drawing's
// hundred colours would make two megabytes resident.
class TablePages {
public:
    enum Density { Sparse, Dense };

    TablePages(size_t bytes, Density density) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        bytes_ = (bytes + page - 1) / page * page;
        // A dense table starts on a huge-page boundary, or its first and last stretches
        // would lie in huge pages only partly its own and take small ones.
        const size_t reserve = density == Dense ? bytes_ + kHugePage : bytes_;
        void* p = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return;
        data_ = static_cast<uint8_t*>(p);
        if (density == Dense) {
            const uintptr_t start = reinterpret_cast<uintptr_t>(p), end = start + reserve;
            const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
            if (aligned > start) munmap(p, aligned - start);
            if (end > aligned + bytes_) munmap(reinterpret_cast<void*>(aligned + bytes_), end - (aligned + bytes_));
            data_ = reinterpret_cast<uint8_t*>(aligned);
            madvise(data_, bytes_, MADV_HUGEPAGE);
        }
    }
    ~TablePages() {
        if (data_) munmap(data_, bytes_);
    }
    TablePages(const TablePages&) = delete;
    TablePages& operator=(const TablePages&) = delete;

    uint8_t* Data() const { return data_; }

private:
    static constexpr size_t kHugePage = size_t{2} << 20;

    size_t bytes_ = 0;  // whole pages
    uint8_t* data_ = nullptr;
};

// One entry per 24-bit colour, filled as colours turn up; 0 is "not yet". Threads
// fill it together: two that meet on one colour store the same value, so relaxed
// accesses suffice. Its colours are the few a picture has where this table is chosen,
// or the rarer ones of a brightness shift, so it is sparse.
template <class Entry>
class ColourTable {
public:
    ColourTable() : pages_(sizeof(Entry) << 24, TablePages::Sparse) {}

    bool Valid() const { return pages_.Data() != nullptr; }

    // The entry of key, made by make(key) the first time.
    template <class Make>
    Entry Get(uint32_t key, Make&& make) const {
        std::atomic_ref<Entry> entry(reinterpret_cast<Entry*>(pages_.Data())[key]);
        Entry value = entry.load(std::memory_order_relaxed);
        if (!value) {
            value = make(key);
            entry.store(value, std::memory_order_relaxed);
        }
        return value;
    }

private:
    TablePages pages_;
};

// A nibble per 24-bit colour, two to a byte: that of near key k is nibble k & 1 (low
// bits first) of byte k >> 1; 0 is "not yet". A photo's colours touch most of it, so
// it is dense. Threads fill it together with relaxed loads and stores: a nibble only
// ever goes from 0 to its colour's value, so every byte stored holds each of its two
// nibbles as 0 or its value. Two threads filling the two nibbles of one byte at once
// may lose one, which then reads as "not yet" and is made again; a locked OR on every
// new colour would cost a photo a few per cent at one thread. A few bytes past the
// last let a vector load read four bytes at any byte.
class NibbleTable {
public:
    static constexpr size_t kBytes = (size_t{1} << 23) + 64;

    NibbleTable() : pages_(kBytes, TablePages::Dense) {}

    bool Valid() const { return pages_.Data() != nullptr; }
    const uint8_t* Bytes() const { return pages_.Data(); }

    // The nibble of near key k, made by make() the first time (never 0).
    template <class Make>
    uint8_t Get(uint32_t k, Make&& make) const {
        std::atomic_ref<uint8_t> byte(pages_.Data()[k >> 1]);
        const unsigned shift = (k & 1) * 4;
        uint8_t nibble = (byte.load(std::memory_order_relaxed) >> shift) & 0xF;
        if (!nibble) {
            nibble = make();
            byte.store(uint8_t(byte.load(std::memory_order_relaxed) | nibble << shift), std::memory_order_relaxed);
        }
        return nibble;
    }

private:
    TablePages pages_;
};

// Brightness alone: with no saturation shift and no turn of the hue every channel comes
// back as its own byte plus the brightness, less one where the rule's rounding falls
// just short, then clamped; that holds wherever the luma plus the brightness stays
// inside 0..255. So a colour's entry is a nibble: kOfForm and, in bits 0..2 (blue,
// green, red), the channels that come out one less; colours of another form (their
// luma clamped) are marked kOther and take their three bytes from a table of results.
class BrightnessShift {
public:
    static constexpr uint8_t kOfForm = 0x8;
    static constexpr uint8_t kOther = 0x1;

    explicit BrightnessShift(const HsbRule& rule) : rule_(rule) {
        for (int less = 0; less < 2; ++less)
            for (int v = 0; v < 256; ++v)
                byte_[less][v] = static_cast<uint8_t>(std::clamp(v + rule.briShift - less, 0, 255));
    }

    bool Valid() const { return marks_.Valid() && others_.Valid(); }
    const uint8_t* Marks() const { return marks_.Bytes(); }

    void Pixel(const uint8_t* s, uint8_t* d) const {
        const uint32_t key = ColourKey(s);
        const uint8_t mark = marks_.Get(detail::NearKey(key), [this, key] { return Mark(key); });
        if (mark & kOfForm) {
            const uint8_t b = s[0], g = s[1], r = s[2];
            d[0] = byte_[mark & 1][b];
            d[1] = byte_[(mark >> 1) & 1][g];
            d[2] = byte_[(mark >> 2) & 1][r];
        } else {
            Store(d, others_.Get(key, [this](uint32_t k) { return Compute(rule_, k); }));
        }
    }

private:
    uint8_t Mark(uint32_t key) const {
        const uint32_t packed = Compute(rule_, key);
        uint8_t mark = kOfForm;
        for (int c = 0; c < 3; ++c) {
            const int v = (key >> (8 * c)) & 0xFF, out = (packed >> (8 * c)) & 0xFF;
            if (out == byte_[1][v] && out != byte_[0][v])
                mark |= uint8_t(1u << c);
            else if (out != byte_[0][v])
                return kOther;
        }
        return mark;
    }

    const HsbRule& rule_;
    uint8_t byte_[2][256];  // [one less][source byte]
    NibbleTable marks_;
    ColourTable<uint32_t> others_;
};

// Below this many pixels the table's page faults cost more than they save.
constexpr int64_t kTablePixels = int64_t{1} << 20;

// The table against the vector path: the table computes each distinct colour once and
// then costs a lookup a pixel (none along a run of equal pixels), the vector path a few
// nanoseconds every pixel, more on the flat colours of drawings, whose sums often lie
// on whole numbers and go to the exact rule. On a photo-sized picture the vector path
// wins on photos, on random bytes and, by about a tenth, on a poster of 180 colours;
// the table, by four times, on a drawing of 64. So a sample of kSamplePixels spread
// over the picture decides: the table where it shows kTableColours colours or fewer.
constexpr int kSamplePixels = 4096;
constexpr int kTableColours = 128;

// How many distinct colours the sample shows: pixel (2k + 1) n / 2S of the n in raster
// order for k below S, so every row band is met and the columns wander.
int SampleDistinctColours(ConstImageView src, int32_t w, int32_t h) {
    const int64_t n = int64_t{w} * h;
    const int samples = static_cast<int>(std::min<int64_t>(n, kSamplePixels));
    // Open addressing over twice the sample; an entry is the key plus one.
    std::array<uint32_t, 2 * kSamplePixels> seen{};
    int distinct = 0;
    for (int k = 0; k < samples; ++k) {
        const int64_t i = (2 * int64_t{k} + 1) * n / (2 * int64_t{samples});
        const uint32_t key = ColourKey(src.Row(static_cast<int32_t>(i / w)) + 3 * (i % w));
        for (uint32_t slot = (key * 2654435761u) >> 19;; slot = (slot + 1) % seen.size()) {
            if (seen[slot] == key + 1) break;
            if (!seen[slot]) {
                seen[slot] = key + 1;
                ++distinct;
                break;
            }
        }
    }
    return distinct;
}

}  // namespace

HsbCache ChosenHsbCache(ConstImageView src, int hueShift, int satShift, double pi) {
    const int32_t w = src.width, h = src.height;
    const int64_t n = int64_t{w} * h;
    const bool onWholes = satShift == 0 && hueShift % 360 == 0;
    if (onWholes) return n >= kTablePixels ? HsbCache::Table : HsbCache::None;
    if (pi != luma::kPi || !detail::HasHsbAvx512()) return n >= kTablePixels ? HsbCache::Table : HsbCache::None;
    if (n < kSamplePixels) return HsbCache::Vector;
    return SampleDistinctColours(src, w, h) <= kTableColours ? HsbCache::Table : HsbCache::Vector;
}

void SetHsbCache(HsbCache cache) { hsbCacheChoice.store(cache); }

bool ShiftHueSatBri(ConstImageView src, ImageView dst, int hueShift, int satShift, int briShift, double pi,
                    RowProgress progress) {
    const int32_t w = std::min(src.width, dst.width);
    const int32_t h = std::min(src.height, dst.height);
    if (w <= 0 || h <= 0) {
        for (int32_t y = 0; y < h; ++y)
            if (!progress(1)) return false;
        return true;
    }
    const HsbRule rule{hueShift, satShift, briShift, pi};
    HsbCache cache = hsbCacheChoice.load();
    // The vector path's bound holds for the effects' pi, whose turn is 2 pi to 7e-15.
    // It decides a pixel only where its sums lie clear of whole numbers: with no
    // saturation shift and no turn of the hue every channel comes back onto a whole
    // number (the pixel's own byte plus the brightness), and only the exact rule's
    // rounding decides which side, so a table of those sides serves them instead.
    const bool onWholes = satShift == 0 && hueShift % 360 == 0;
    const bool vector = pi == luma::kPi && !onWholes && detail::HasHsbAvx512();
    if (onWholes && cache != HsbCache::None && (cache != HsbCache::Automatic || int64_t{w} * h >= kTablePixels)) {
        const BrightnessShift shift(rule);
        if (shift.Valid()) {
            const bool rows = cache != HsbCache::Table && detail::HasHsbAvx512();
            const detail::ExactPixel pixel = [](const void* context, const uint8_t* px, uint8_t* out) {
                static_cast<const BrightnessShift*>(context)->Pixel(px, out);
            };
            return effect::ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
                for (int32_t y = first; y < end; ++y) {
                    if (rows) {
                        detail::BrightnessRowAvx512(src.Row(y), dst.Row(y), w, shift.Marks(), briShift, pixel,
                                                    &shift);
                    } else {
                        const uint8_t* s = src.Row(y);
                        uint8_t* d = dst.Row(y);
                        for (int32_t x = 0; x < w; ++x, s += 3, d += 3) shift.Pixel(s, d);
                    }
                }
            });
        }
    }
    if (cache == HsbCache::Automatic)
        cache = ChosenHsbCache({src.data, w, h, src.stride, src.bottomUp}, hueShift, satShift, pi);
    else if (cache == HsbCache::Vector && !vector)
        cache = int64_t{w} * h >= kTablePixels ? HsbCache::Table : HsbCache::None;
    if (cache == HsbCache::Vector && vector) {
        const double delta = hueShift * pi * luma::kOne180th;
        const detail::HsbVectorShift shift{double(briShift), double(satShift), std::sin(delta), std::cos(delta)};
        const detail::ExactPixel exact = [](const void* context, const uint8_t* px, uint8_t* out) {
            Store(out, Compute(*static_cast<const HsbRule*>(context), ColourKey(px)));
        };
        return effect::ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
            for (int32_t y = first; y < end; ++y)
                detail::HsbRowAvx512(src.Row(y), dst.Row(y), w, shift, exact, &rule);
        });
    }
    if (cache == HsbCache::Table) {
        const ColourTable<uint32_t> table;
        if (table.Valid()) {
            const auto make = [&rule](uint32_t key) { return Compute(rule, key); };
            return effect::ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
                for (int32_t y = first; y < end; ++y)
                    HsbRow(src.Row(y), dst.Row(y), w, [&](uint32_t key) { return table.Get(key, make); });
            });
        }
    }
    return effect::ForEachRowBand(h, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y)
            HsbRow(src.Row(y), dst.Row(y), w, [&](uint32_t key) { return Compute(rule, key); });
    });
}

void Greyscale(ConstImageView src, ImageView dst, RowProgress progress) {
    const GreyProducts& t = Products();
    const auto value = [&t](const uint8_t* s) { return pixel::ByteFromDouble(t.Luma(s)); };
#ifdef SORVANE_VBMI
    if (std::min(src.width, dst.width) >= 64 && effect::HasVbmi()) return GreyRows<false>(src, dst, progress, 0, value);
#endif
    effect::ForEachPixel(src, dst, progress, [&value](const uint8_t* s, uint8_t* d) { d[0] = d[1] = d[2] = value(s); });
}

void TwoTone(ConstImageView src, ImageView dst, int threshold, RowProgress progress) {
    const GreyProducts& t = Products();
    const auto value = [&t, threshold](const uint8_t* s) -> uint8_t { return t.Luma(s) > threshold ? 255 : 0; };
#ifdef SORVANE_VBMI
    if (std::min(src.width, dst.width) >= 64 && effect::HasVbmi())
        return GreyRows<true>(src, dst, progress, threshold, value);
#endif
    effect::ForEachPixel(src, dst, progress, [&value](const uint8_t* s, uint8_t* d) { d[0] = d[1] = d[2] = value(s); });
}

void Fill(ImageView dst, uint8_t red, uint8_t green, uint8_t blue, RowProgress progress) {
    effect::ForEachPixel(dst, dst, progress, [=](const uint8_t*, uint8_t* d) {
        d[0] = blue;
        d[1] = green;
        d[2] = red;
    });
}

void Lighten(ConstImageView base, ImageView over, RowProgress progress) {
    effect::ForEachPixel(base, over, progress, [](const uint8_t* s, uint8_t* d) {
        for (int c = 0; c < 3; ++c) d[c] = std::max(d[c], s[c]);
    });
}

void CountLevels(ConstImageView src, int red[256], int green[256], int blue[256]) {
    std::fill(red, red + 256, 0);
    std::fill(green, green + 256, 0);
    std::fill(blue, blue + 256, 0);
    if (src.IsEmpty()) return;
    for (int32_t y = 0; y < src.height; ++y) {
        const uint8_t* p = src.Row(y);
        for (int32_t x = 0; x < src.width; ++x, p += 3) {
            ++blue[p[0]];
            ++green[p[1]];
            ++red[p[2]];
        }
    }
}

}  // namespace colour
