// The edge traces' row loops. A band walks its rows away from their partners, so the
// luma of each row is computed once and serves again as the next row's partner; the
// XOR traces are one byte loop per row over the row and its partner shifted by one
// pixel.
#include "effects/filters/EdgeKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/Parallel.h"

namespace edges {

namespace {

// Calls row(p, q, out, y, continues) for every row y that has a partner: p the row, q
// its partner row shifted one pixel right (q[3x] is the partner of p[3x]), out the row
// of dst. Within a band the rows come in the order in which each row is the partner
// of the one after it (continues is true from the second row of a band on). The rule
// is made once per band by makeRow().
template <class MakeRow>
void ForEachRowPair(ConstImageView src, ImageView dst, RowProgress progress, MakeRow makeRow) {
    if (src.data == nullptr || dst.data == nullptr || src.height < 2 || src.width <= 0) return;
    const bool up = src.bottomUp;
    effect::ForEachRowBand(src.height - 1, progress, [&](int32_t first, int32_t end) {
        auto row = makeRow();
        if (src.width < 2) return;
        for (int32_t k = 0; k < end - first; ++k) {
            // Bottom-up: memory row i, partner i + 1, walked downward; top-down: row
            // i + 1, partner i, walked upward.
            const int32_t i = up ? end - 1 - k : first + k;
            const int32_t y = up ? i : i + 1;
            const int32_t partner = up ? i + 1 : i;
            row(src.Row(y), src.Row(partner) + 3, dst.Row(y), k > 0);
        }
    });
}

// The loops below run in fixed blocks with a plain tail: a block of known length is
// what the compiler vectorises at the project's optimisation level, where a loop of
// unknown count stays scalar.
constexpr int32_t kBlock = 16;

// The XOR traces: n bytes, every one its own.
template <bool Invert>
inline uint8_t XorByte(uint8_t p, uint8_t q) {
    const uint8_t v = static_cast<uint8_t>(p ^ q);
    return Invert ? static_cast<uint8_t>(~v) : v;
}

template <bool Invert>
void XorRow(const uint8_t* __restrict p, const uint8_t* __restrict q, uint8_t* __restrict out, int32_t n) {
    int32_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (int32_t k = 0; k < kBlock; ++k) out[i + k] = XorByte<Invert>(p[i + k], q[i + k]);
    for (; i < n; ++i) out[i] = XorByte<Invert>(p[i], q[i]);
}

template <bool Invert>
void TraceXor(ConstImageView src, ImageView dst, RowProgress progress) {
    const int32_t n = 3 * (src.width - 1);
    ForEachRowPair(src, dst, progress, [n] {
        return [n](const uint8_t* p, const uint8_t* q, uint8_t* out, bool) { XorRow<Invert>(p, q, out, n); };
    });
}

void LumaRow(const uint8_t* __restrict p, double* __restrict luma, int32_t width) {
    int32_t x = 0;
    for (; x + kBlock <= width; x += kBlock)
        for (int32_t k = 0; k < kBlock; ++k) luma[x + k] = Luma(p + 3 * (x + k));
    for (; x < width; ++x) luma[x] = Luma(p + 3 * x);
}

// A band's luma of the current row and of its partner; the current row's becomes the
// partner's when the next row continues the walk.
class LumaPair {
public:
    explicit LumaPair(int32_t width) : width_(std::max(width, 0)), row_(width_), partner_(width_) {}

    // Fills both for row p and partner q (shifted as ForEachRowPair gives it).
    void Load(const uint8_t* p, const uint8_t* q, bool continues) {
        if (continues) {
            std::swap(row_, partner_);
        } else {
            LumaRow(q - 3, partner_.data(), width_);
        }
        LumaRow(p, row_.data(), width_);
    }
    // L(P) of column x, and L(Q) of its partner (column x + 1 of the partner row).
    const double* P() const { return row_.data(); }
    const double* Q() const { return partner_.data() + 1; }

private:
    int32_t width_;
    std::vector<double> row_, partner_;
};

// Calls edge(x, qIsDarker) for every pixel of the row whose luma differs from its
// partner's by at least threshold.
template <class Edge>
void ForEachEdge(const LumaPair& luma, int32_t n, double threshold, Edge edge) {
    const double* lp = luma.P();
    const double* lq = luma.Q();
    for (int32_t x = 0; x < n; ++x)
        if (std::fabs(lp[x] - lq[x]) >= threshold) edge(x, lp[x] > lq[x]);
}

// White where a channel's XOR with the partner is below t, else P. White is every
// bit set, so OR-ing in the mask keeps P or whitens it, with no branch.
inline void ColourPixel(const uint8_t* __restrict p, const uint8_t* __restrict q, uint8_t* __restrict out,
                        int32_t x, int t) {
    const uint8_t* a = p + 3 * x;
    const uint8_t* b = q + 3 * x;
    const bool similar = ((a[0] ^ b[0]) < t) | ((a[1] ^ b[1]) < t) | ((a[2] ^ b[2]) < t);
    const uint8_t white = static_cast<uint8_t>(-int(similar));
    uint8_t* o = out + 3 * x;
    o[0] = a[0] | white;
    o[1] = a[1] | white;
    o[2] = a[2] | white;
}

}  // namespace

void TraceBlackBase(ConstImageView src, ImageView dst, RowProgress progress) {
    TraceXor<false>(src, dst, progress);
}

void TraceWhiteBase(ConstImageView src, ImageView dst, RowProgress progress) {
    TraceXor<true>(src, dst, progress);
}

void TraceShaded(ConstImageView src, ImageView dst, int threshold, int amount, RowProgress progress) {
    // The amount's clamped sum for every byte, once per call; any amount beyond
    // +-255 gives what +-256 gives.
    uint8_t shifted[256];
    const int a = std::clamp(amount, -256, 256);
    for (int v = 0; v < 256; ++v) shifted[v] = static_cast<uint8_t>(std::clamp(v + a, 0, 255));
    const double t = static_cast<double>(threshold);
    const int32_t n = src.width - 1;
    const int32_t width = src.width;
    ForEachRowPair(src, dst, progress, [&] {
        return [&, luma = LumaPair(width)](const uint8_t* p, const uint8_t* q, uint8_t* out, bool continues) mutable {
            luma.Load(p, q, continues);
            ForEachEdge(luma, n, t, [&](int32_t x, bool qIsDarker) {
                const uint8_t* s = (qIsDarker ? q : p) + 3 * x;
                uint8_t* o = out + 3 * x;
                o[0] = shifted[s[0]];
                o[1] = shifted[s[1]];
                o[2] = shifted[s[2]];
            });
        };
    });
}

void TraceInGivenColor(ConstImageView src, ImageView dst, int threshold, uint32_t colour, RowProgress progress) {
    const uint8_t bgr[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour)};
    const double t = static_cast<double>(threshold);
    const int32_t n = src.width - 1;
    const int32_t width = src.width;
    ForEachRowPair(src, dst, progress, [&] {
        return [&, luma = LumaPair(width)](const uint8_t* p, const uint8_t* q, uint8_t* out, bool continues) mutable {
            luma.Load(p, q, continues);
            ForEachEdge(luma, n, t, [&](int32_t x, bool) { std::memcpy(out + 3 * x, bgr, 3); });
        };
    });
}

void TraceInColor(ConstImageView src, ImageView dst, int threshold, RowProgress progress) {
    // Every byte below the threshold: all of them from 256 on, none from 0 down.
    const int t = std::clamp(threshold, 0, 256);
    const int32_t n = src.width - 1;
    ForEachRowPair(src, dst, progress, [n, t] {
        return [n, t](const uint8_t* p, const uint8_t* q, uint8_t* out, bool) {
            int32_t x = 0;
            for (; x + kBlock <= n; x += kBlock)
                for (int32_t k = 0; k < kBlock; ++k) ColourPixel(p, q, out, x + k, t);
            for (; x < n; ++x) ColourPixel(p, q, out, x, t);
        };
    });
}

}  // namespace edges
