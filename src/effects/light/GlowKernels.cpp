// The glows as a maximum over pairs of source and target. Every pair's value depends
// only on the unchanged source picture, so the pairs may be visited in any order and
// skipped wherever they cannot raise the target; the bytes are those of the plain
// source-by-source loops.
//
// Two exact shortcuts carry the speed:
// - v is a weighted mean of s and t, so it never exceeds max(s, t): rounding moves the
//   double by far less than 1 and the truncation cannot reach max(s, t) + 1. A pair
//   with max(s, t) <= c (the target's byte so far) is skipped without computing v.
// - For a target with t <= c and sources whose channel is at most sm, every pair at
//   distance d gives v <= sm - (sm - t) d / R, which falls below c + 1 beyond
//   d = R (sm - c - 1) / (sm - t): a target's walk outward stops there, and the
//   distance shrinks as c rises. Where sources are dense a few rings settle a target.
// Where sources are sparse the walk would cross empty rings, so those bands of rows
// are visited source by source instead.
#include "effects/light/GlowKernels.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>

#include "effects/Parallel.h"

namespace light {

namespace {

constexpr double kPi = 3.14159265358979;

// Covers the rounding of v and of the stop distance many times over (both are below
// 1e-12 for bytes and radii of this size) while giving away nothing measurable.
constexpr double kSlack = 1e-6;

// Tables of d and R - d reach this many squared distances; beyond it they are computed
// as needed (a radius far past the dialogs' on a very large picture).
constexpr int64_t kMostTabled = int64_t(1) << 22;

std::atomic<GlowPath> glowPath{GlowPath::Automatic};

int64_t ISqrt(int64_t n) {
    if (n <= 0) return 0;
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

struct TableOffset {
    int dx;
    int dy;
    int64_t q;
};

// What one call shares between its bands, built once.
class Glow {
public:
    Glow(ConstImageView src, ImageView dst, int radius, uint8_t threshold)
        : src_(src), dst_(dst), w_(src.width), h_(src.height), r_(radius), rf_(radius) {
        // No offset reaches further than the picture's diagonal.
        const int64_t diag = int64_t(w_ - 1) * (w_ - 1) + int64_t(h_ - 1) * (h_ - 1) + 1;
        qEnd_ = std::min(int64_t(radius) * radius, diag);
        for (int b = 0; b < 256; ++b) sr_[b] = static_cast<double>(b) / rf_;
        const int64_t tabled = std::min(qEnd_, kMostTabled);
        dq_.resize(size_t(tabled));
        rmd_.resize(size_t(tabled));
        isq_.resize(size_t(tabled));
        for (int64_t q = 0, r = 0; q < tabled; ++q) {
            dq_[size_t(q)] = std::sqrt(static_cast<double>(q));
            rmd_[size_t(q)] = rf_ - dq_[size_t(q)];
            while ((r + 1) * (r + 1) <= q) ++r;
            isq_[size_t(q)] = static_cast<int>(r);
        }
        inverse_[0] = 0.0;
        for (int n = 1; n < 256; ++n) inverse_[size_t(n)] = rf_ / n;
        FindSources(threshold);
    }

    int Width() const { return w_; }
    int Height() const { return h_; }
    int Radius() const { return r_; }
    int64_t QEnd() const { return qEnd_; }
    bool AnySource() const { return prefix_.back() > 0; }

    // Raises target bytes c (over picture bytes t) by the source pixel s at squared
    // distance q; true when any byte rose. Without branches: which bytes rise is as
    // good as random, and a mispredicted branch costs more than computing v.
    bool Receive(const uint8_t* s, const uint8_t* t, uint8_t* c, int64_t q) const {
        double d, rmd;
        if (q < int64_t(dq_.size())) [[likely]] {
            d = dq_[size_t(q)];
            rmd = rmd_[size_t(q)];
        } else {
            d = std::sqrt(static_cast<double>(q));
            rmd = rf_ - d;
        }
        int rose = 0;
        for (int k = 0; k < 3; ++k) {
            // The plain formula, in its order of operations: (s / R)(R - d) + d (t / R).
            const double v = sr_[s[k]] * rmd + d * sr_[t[k]];
            const int iv = std::clamp(static_cast<int>(v), 0, 255);
            const int now = std::max<int>(c[k], iv);
            rose |= now - c[k];
            c[k] = static_cast<uint8_t>(now);
        }
        return rose != 0;
    }

    // The skipping form for the scatter, where most pairs leave the target as it is.
    bool ReceiveIfBrighter(const uint8_t* s, const uint8_t* t, uint8_t* c, int64_t q) const {
        if (std::max(s[0], t[0]) <= c[0] && std::max(s[1], t[1]) <= c[1] && std::max(s[2], t[2]) <= c[2])
            return false;  // v never exceeds max(s, t)
        return Receive(s, t, c, q);
    }

    // The largest q a target still needs to visit (-1: none), with sm the largest
    // source channels that can reach it.
    int64_t QLimit(const uint8_t* c, const uint8_t* t, const uint8_t* sm) const {
        double reach = -1.0;
        for (int k = 0; k < 3; ++k) {
            if (t[k] > c[k]) return qEnd_ - 1;  // even a faint source may raise it
            if (sm[k] <= c[k]) continue;
            // R / (sm - t) as a table: its rounding is far inside the slack.
            reach = std::max(reach, (sm[k] - c[k] - 1 + kSlack) * inverse_[size_t(sm[k] - t[k])]);
        }
        if (reach < 0.0) return -1;
        if (reach >= rf_) return qEnd_ - 1;
        return std::min(qEnd_ - 1, static_cast<int64_t>(reach * reach) + 1);
    }

    // floor(sqrt(n)) for 0 <= n < QEnd().
    int64_t RootOf(int64_t n) const { return n < int64_t(isq_.size()) ? isq_[size_t(n)] : ISqrt(n); }

    const uint8_t* Src(int x, int y) const { return src_.Row(y) + 3 * ptrdiff_t(x); }
    const uint8_t* SrcRow(int y) const { return src_.Row(y); }
    uint8_t* DstRow(int y) const { return dst_.Row(y); }
    bool IsSource(int x, int y) const { return (bits_[size_t(y) * words_ + size_t(x >> 6)] >> (x & 63)) & 1; }
    int64_t RowSources(int y) const { return prefix_[size_t(y) + 1] - prefix_[size_t(y)]; }

    // Calls f(x) for the sources of row y in columns a..b, left to right, until f
    // returns false.
    template <class F>
    void ForSources(int y, int a, int b, F&& f) const {
        if (a > b) return;
        const uint64_t* row = bits_.data() + size_t(y) * words_;
        const int first = a >> 6, last = b >> 6;
        for (int i = first; i <= last; ++i) {
            uint64_t m = row[i];
            if (i == first) m &= ~uint64_t(0) << (a & 63);
            if (i == last) m &= ~uint64_t(0) >> (63 - (b & 63));
            while (m) {
                if (!f(i * 64 + std::countr_zero(m))) return;
                m &= m - 1;
            }
        }
    }

    // Rows whose sources can reach targets in rows y0..y1 - 1.
    int ReachFirst(int y0) const { return std::max(0, y0 - r_ + 1); }
    int ReachEnd(int y1) const { return int(std::min<int64_t>(h_, int64_t(y1) + r_ - 1)); }
    int64_t SourcesIn(int first, int end) const { return first < end ? prefix_[size_t(end)] - prefix_[size_t(first)] : 0; }

    // The largest source channels in rows first..end - 1.
    std::array<uint8_t, 3> MaxIn(int first, int end) const {
        std::array<uint8_t, 3> m{0, 0, 0};
        for (int y = first; y < end; ++y)
            for (int k = 0; k < 3; ++k) m[size_t(k)] = std::max(m[size_t(k)], rowMax_[size_t(y)][size_t(k)]);
        return m;
    }

    // Sources per pixel in the rows that reach the band.
    double Density(int y0, int y1) const {
        const int first = ReachFirst(y0), end = ReachEnd(y1);
        if (first >= end) return 0.0;
        return double(SourcesIn(first, end)) / (double(w_) * double(end - first));
    }

private:
    void FindSources(uint8_t threshold) {
        words_ = size_t(w_ + 63) / 64;
        bits_.assign(words_ * size_t(h_), 0);
        rowMax_.assign(size_t(h_), {0, 0, 0});
        std::vector<int64_t> counts(size_t(h_), 0);
        effect::ForEachRowBand(h_, {}, [&](int32_t y0, int32_t y1) {
            for (int y = y0; y < y1; ++y) {
                const uint8_t* p = src_.Row(y);
                uint64_t* row = bits_.data() + size_t(y) * words_;
                std::array<uint8_t, 3>& m = rowMax_[size_t(y)];
                int64_t n = 0;
                for (int x = 0; x < w_; ++x, p += 3) {
                    if (p[0] < threshold && p[1] < threshold && p[2] < threshold) continue;
                    row[x >> 6] |= uint64_t(1) << (x & 63);
                    ++n;
                    for (int k = 0; k < 3; ++k) m[size_t(k)] = std::max(m[size_t(k)], p[k]);
                }
                counts[size_t(y)] = n;
            }
        });
        prefix_.assign(size_t(h_) + 1, 0);
        for (int y = 0; y < h_; ++y) prefix_[size_t(y) + 1] = prefix_[size_t(y)] + counts[size_t(y)];
    }

    ConstImageView src_;
    ImageView dst_;
    int w_, h_, r_;
    double rf_;
    int64_t qEnd_ = 0;
    std::array<double, 256> sr_{};
    std::vector<double> dq_, rmd_;
    std::vector<int> isq_;
    std::array<double, 256> inverse_{};
    size_t words_ = 0;
    std::vector<uint64_t> bits_;
    std::vector<std::array<uint8_t, 3>> rowMax_;
    std::vector<int64_t> prefix_;  // sources in the rows above each row index
};

bool UseScatter(double scatterCost, double gatherCost) {
    switch (glowPath.load(std::memory_order_relaxed)) {
    case GlowPath::Gather:
        return false;
    case GlowPath::Scatter:
        return true;
    default:
        return scatterCost < gatherCost;
    }
}

// ----- the disc -----

// Walks the rows outward from the target (0, 1, -1, 2, -2 ...) over the offsets with
// q <= the target's limit, the limit shrinking as the bytes rise, never past qCap.
void GatherDisc(const Glow& g, int x, int y, uint8_t* c, const uint8_t* t, const uint8_t* sm, int64_t qCap) {
    int64_t qlim = std::min(qCap, g.QLimit(c, t, sm));
    bool rose = false;
    for (int i = 0;; ++i) {
        if (rose) {
            qlim = std::min(qCap, g.QLimit(c, t, sm));
            rose = false;
        }
        const int m = (i + 1) / 2;
        const int dy = (i & 1) ? m : -m;
        const int64_t m2 = int64_t(m) * m;
        if (m2 > qlim) break;
        const int sy = y - dy;
        if (sy < 0 || sy >= g.Height() || g.RowSources(sy) == 0) continue;
        const int64_t w = g.RootOf(qlim - m2);
        const int a = int(std::max<int64_t>(0, x - w));
        const int b = int(std::min<int64_t>(g.Width() - 1, x + w));
        // The limit is brought up to date once per row; until then the row's span is
        // merely wider than needed.
        g.ForSources(sy, a, b, [&](int sx) {
            rose |= g.Receive(g.Src(sx, sy), t, c, int64_t(sx - x) * (sx - x) + m2);
            return true;
        });
    }
}

void CloudBandGather(const Glow& g, int y0, int y1) {
    const std::array<uint8_t, 3> sm = g.MaxIn(g.ReachFirst(y0), g.ReachEnd(y1));
    // A first pass over the nearest few offsets raises most targets far enough to cut
    // the full walk short; visiting an offset twice changes nothing.
    constexpr int64_t kNear = 8;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* t = g.SrcRow(y);
        uint8_t* c = g.DstRow(y);
        for (int x = 0; x < g.Width(); ++x, t += 3, c += 3) {
            GatherDisc(g, x, y, c, t, sm.data(), std::min(kNear, g.QEnd() - 1));
            GatherDisc(g, x, y, c, t, sm.data(), g.QEnd() - 1);
        }
    }
}

void CloudBandScatter(const Glow& g, int y0, int y1) {
    const int64_t qMax = g.QEnd() - 1;
    for (int ty = y0; ty < y1; ++ty) {
        const uint8_t* trow = g.SrcRow(ty);
        uint8_t* crow = g.DstRow(ty);
        for (int sy = g.ReachFirst(ty); sy < g.ReachEnd(ty + 1); ++sy) {
            if (g.RowSources(sy) == 0) continue;
            const int64_t dy2 = int64_t(ty - sy) * (ty - sy);
            if (dy2 > qMax) continue;
            const int64_t w = g.RootOf(qMax - dy2);
            g.ForSources(sy, 0, g.Width() - 1, [&](int sx) {
                const uint8_t* s = g.Src(sx, sy);
                const int a = int(std::max<int64_t>(0, sx - w));
                const int b = int(std::min<int64_t>(g.Width() - 1, sx + w));
                for (int tx = a; tx <= b; ++tx)
                    g.ReceiveIfBrighter(s, trow + 3 * tx, crow + 3 * tx, int64_t(tx - sx) * (tx - sx) + dy2);
                return true;
            });
        }
    }
}

// ----- the lines -----

// The line's offsets with |dx| <= most.dx and |dy| <= most.dy along the axis that
// drives it: those further out land outside any picture of that size (and a radius
// near INT_MAX would overflow the loop).
std::vector<Offset> LineOffsetsWithin(int radius, double angle, int mostDx, int mostDy) {
    std::vector<Offset> out;
    if (radius < 0) return out;
    const double r = radius;
    // A value outside the square is no offset of the loops (and a tangent near a pole
    // would not fit an int).
    auto inSquare = [r](double v) { return std::fabs(v) <= r; };
    if (std::fabs(angle) <= kPi * 0.25) {
        const double slope = std::tan(angle);
        const int most = std::min(radius, mostDx);
        for (int dx = -most; dx <= most; ++dx) {
            const double dy = std::trunc(dx * slope);
            if (inSquare(dy)) out.push_back({dx, static_cast<int>(dy)});
        }
    } else {
        const double slope = std::tan(kPi * 0.5 - angle);
        const int most = std::min(radius, mostDy);
        for (int dy = -most; dy <= most; ++dy) {
            const double dx = std::trunc(dy * slope);
            if (inSquare(dx)) out.push_back({static_cast<int>(dx), dy});
        }
    }
    return out;
}


struct LineSet {
    std::vector<TableOffset> byQ;   // nearest first
    std::vector<TableOffset> byDy;  // grouped by dy
};

LineSet MakeLineSet(int radius, std::span<const double> angles, int64_t qEnd, int width, int height) {
    std::vector<Offset> all;
    for (double a : angles) {
        const std::vector<Offset> line = LineOffsetsWithin(radius, a, width - 1, height - 1);
        all.insert(all.end(), line.begin(), line.end());
    }
    auto byPlace = [](const Offset& l, const Offset& r) { return l.dy != r.dy ? l.dy < r.dy : l.dx < r.dx; };
    std::sort(all.begin(), all.end(), byPlace);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    LineSet set;
    for (const Offset& o : all) {
        const int64_t q = int64_t(o.dx) * o.dx + int64_t(o.dy) * o.dy;
        if (q < qEnd) set.byDy.push_back({o.dx, o.dy, q});
    }
    set.byQ = set.byDy;
    std::stable_sort(set.byQ.begin(), set.byQ.end(),
                     [](const TableOffset& l, const TableOffset& r) { return l.q < r.q; });
    return set;
}

void LinesBandGather(const Glow& g, const LineSet& set, int y0, int y1) {
    const std::array<uint8_t, 3> sm = g.MaxIn(g.ReachFirst(y0), g.ReachEnd(y1));
    for (int y = y0; y < y1; ++y) {
        const uint8_t* t = g.SrcRow(y);
        uint8_t* c = g.DstRow(y);
        for (int x = 0; x < g.Width(); ++x, t += 3, c += 3) {
            int64_t qlim = g.QLimit(c, t, sm.data());
            for (const TableOffset& o : set.byQ) {
                if (o.q > qlim) break;
                const int sx = x - o.dx, sy = y - o.dy;
                if (sx < 0 || sx >= g.Width() || sy < 0 || sy >= g.Height() || !g.IsSource(sx, sy)) continue;
                if (g.Receive(g.Src(sx, sy), t, c, o.q)) qlim = g.QLimit(c, t, sm.data());
            }
        }
    }
}

void LinesBandScatter(const Glow& g, const LineSet& set, int y0, int y1) {
    for (int ty = y0; ty < y1; ++ty) {
        const uint8_t* trow = g.SrcRow(ty);
        uint8_t* crow = g.DstRow(ty);
        for (size_t i = 0; i < set.byDy.size();) {
            const int dy = set.byDy[i].dy;
            size_t end = i;
            while (end < set.byDy.size() && set.byDy[end].dy == dy) ++end;
            const int sy = ty - dy;
            if (sy >= 0 && sy < g.Height() && g.RowSources(sy) > 0) {
                g.ForSources(sy, 0, g.Width() - 1, [&](int sx) {
                    const uint8_t* s = g.Src(sx, sy);
                    for (size_t j = i; j < end; ++j) {
                        const int tx = sx + set.byDy[j].dx;
                        if (tx >= 0 && tx < g.Width()) g.ReceiveIfBrighter(s, trow + 3 * tx, crow + 3 * tx, set.byDy[j].q);
                    }
                    return true;
                });
            }
            i = end;
        }
    }
}

// Work estimates in about the same unit (one pair checked) for choosing a band's way.
double CloudGatherCost(double density, double radius) {
    if (density <= 0.0) return 0.0;
    const double reach = std::min(radius, 1.0 / std::sqrt(density));
    return 3.0 * (2.0 * reach + 1.0) + 2.0 * density * kPi * reach * reach + 10.0;
}

void RunCloud(ConstImageView src, ImageView dst, int radius, uint8_t threshold, RowProgress progress) {
    if (src.IsEmpty() || dst.IsEmpty()) return;
    if (radius < 1) {
        effect::ForEachRowBand(src.height, progress, [](int32_t, int32_t) {});
        return;
    }
    const Glow g(src, dst, radius, threshold);
    const double area = kPi * double(radius) * radius;
    effect::ForEachRowBand(g.Height(), progress, [&](int32_t y0, int32_t y1) {
        if (!g.AnySource() || g.SourcesIn(g.ReachFirst(y0), g.ReachEnd(y1)) == 0) return;
        const double density = g.Density(y0, y1);
        if (UseScatter(density * area, CloudGatherCost(density, radius)))
            CloudBandScatter(g, y0, y1);
        else
            CloudBandGather(g, y0, y1);
    });
}

void RunLines(ConstImageView src, ImageView dst, int radius, std::span<const double> angles, uint8_t threshold,
              RowProgress progress) {
    if (src.IsEmpty() || dst.IsEmpty()) return;
    if (radius < 1) {
        effect::ForEachRowBand(src.height, progress, [](int32_t, int32_t) {});
        return;
    }
    const Glow g(src, dst, radius, threshold);
    const LineSet set = MakeLineSet(radius, angles, g.QEnd(), g.Width(), g.Height());
    const double count = double(set.byQ.size());
    effect::ForEachRowBand(g.Height(), progress, [&](int32_t y0, int32_t y1) {
        if (!g.AnySource() || g.SourcesIn(g.ReachFirst(y0), g.ReachEnd(y1)) == 0) return;
        const double density = g.Density(y0, y1);
        if (UseScatter(2.0 * density * count, std::min(count, 3.0 / density) + 5.0))
            LinesBandScatter(g, set, y0, y1);
        else
            LinesBandGather(g, set, y0, y1);
    });
}

}  // namespace

std::vector<Offset> LineOffsets(int radius, double angle) { return LineOffsetsWithin(radius, angle, radius, radius); }

void GlowCloud(ConstImageView src, ImageView dst, int radius, uint8_t threshold, RowProgress progress) {
    RunCloud(src, dst, radius, threshold, progress);
}

void GlowLine(ConstImageView src, ImageView dst, int radius, double angle, uint8_t threshold, RowProgress progress) {
    const double angles[] = {angle};
    RunLines(src, dst, radius, angles, threshold, progress);
}

void GlowCross(ConstImageView src, ImageView dst, int radius, double angle1, double angle2, uint8_t threshold,
               RowProgress progress) {
    const double angles[] = {angle1, angle2};
    RunLines(src, dst, radius, angles, threshold, progress);
}

void GlowSnow(ConstImageView src, ImageView dst, int radius, double angle1, double angle2, double angle3,
              uint8_t threshold, RowProgress progress) {
    const double angles[] = {angle1, angle2, angle3};
    RunLines(src, dst, radius, angles, threshold, progress);
}

void SetGlowPath(GlowPath path) { glowPath.store(path); }
GlowPath CurrentGlowPath() { return glowPath.load(); }

}  // namespace light
