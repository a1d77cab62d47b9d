// The region tools against plain per-pixel rules written here from their definitions:
// every pixel (or tile grid point) asks a point-in-polygon test of the flipped outline
// (region_reference.h), never the spans, and the Gaussian recomputes each tap's weight.
// Then the cases that show the rules' corners: the star's doubly covered centre, the
// box's last row and column, the shifted and gapped rows, the bevel bands, the spray's
// repeatability, the blurs' untouched outside, stops at a given row, outlines beyond
// the picture and values the members refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/region_reference.h"
#include "effects/Catalogue.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/GaussianPass.h"
#include "effects_images.h"
#include "platform/Region.h"
#include "resources/Strings.h"
#include "support/RecordingHost.h"

using namespace effects_test;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- the outline as the rules see it ----

// The outline flipped to buffer rows, and its box clipped to the picture. A point is
// inside by the outline alone, wherever it lies: the shifted rows' grid points may lie
// left of the picture, their tiles reaching into it.
struct Shape {
    std::vector<CPoint> flipped;
    CRect box;
    int w = 0, h = 0;
    bool Inside(int64_t x, int64_t y) const {
        return ReferenceInsidePolygon(flipped, static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
};

Shape ShapeOf(const std::vector<CPoint>& points, int w, int h) {
    Shape s;
    s.w = w, s.h = h;
    for (const CPoint& p : points) s.flipped.push_back({p.x, h - p.y - 1});
    CRect b(s.flipped[0].x, s.flipped[0].y, s.flipped[0].x, s.flipped[0].y);
    for (const CPoint& p : s.flipped) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
    }
    s.box = CRect(std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, w), std::min(b.bottom, h));
    return s;
}

// ---- pixel access on a buffer of the image's layout ----

struct Pic {
    Bytes bytes;
    int w = 0, h = 0, stride = 0;
    Pic(const uint8_t* buffer, const ZOvUrize& im)
        : bytes(buffer, buffer + im.BufferSize()), w(im.width), h(im.height), stride(im.Stride()) {}
    bool In(int64_t x, int64_t y) const { return x >= 0 && x < w && y >= 0 && y < h; }
    uint8_t& At(int64_t x, int64_t y, int c) { return bytes[size_t(y) * stride + 3 * size_t(x) + c]; }
    uint8_t At(int64_t x, int64_t y, int c) const { return bytes[size_t(y) * stride + 3 * size_t(x) + c]; }
};

// ---- the plain rules ----

// Tile of w x h at grid point (x, y): its mean over its pixels in the picture,
// per channel, truncated; false when it has none.
bool TileMean(const Pic& src, int64_t x, int64_t y, int64_t w, int64_t h, int mean[3]) {
    int64_t sum[3] = {0, 0, 0}, n = 0;
    for (int64_t yy = y - h / 2; yy <= y + h - h / 2 - 1; ++yy)
        for (int64_t xx = x - w / 2; xx <= x + w - w / 2 - 1; ++xx)
            if (src.In(xx, yy)) {
                for (int c = 0; c < 3; ++c) sum[c] += src.At(xx, yy, c);
                ++n;
            }
    if (n == 0) return false;
    for (int c = 0; c < 3; ++c) mean[c] = int(double(sum[c]) / double(n));
    return true;
}

void Paint(Pic& out, int64_t x0, int64_t x1, int64_t y0, int64_t y1, const int colour[3]) {
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x)
            if (out.In(x, y))
                for (int c = 0; c < 3; ++c) out.At(x, y, c) = uint8_t(std::clamp(colour[c], 0, 255));
}

void MeanTile(const Pic& base, Pic& out, int64_t x, int64_t y, int64_t w, int64_t h) {
    int m[3];
    if (TileMean(base, x, y, w, h, m)) Paint(out, x - w / 2, x + w - w / 2 - 1, y - h / 2, y + h - h / 2 - 1, m);
}

Pic RefMosaic(const Pic& base, const Shape& s, int w, int h) {
    Pic out = base;
    for (int64_t y = s.box.top; y < s.box.bottom; y += h)
        for (int64_t x = s.box.left; x < s.box.right; x += w)
            if (s.Inside(x, y)) MeanTile(base, out, x, y, w, h);
    return out;
}

Pic RefShifted(const Pic& base, const Shape& s, int w, int h, int gx, int gy) {
    Pic out = base;
    const int64_t step = h + gy;
    for (int64_t y = s.box.top; y < s.box.bottom; y += 2 * step)
        for (int64_t x = s.box.left; x < s.box.right; x += w + gx)
            if (s.Inside(x, y)) MeanTile(base, out, x, y, w, h);
    for (int64_t y = s.box.top + step; y < s.box.bottom; y += 2 * step)
        for (int64_t x = s.box.left - w / 2; x < s.box.right; x += w + gx)
            if (s.Inside(x, y)) MeanTile(base, out, x, y, w, h);
    return out;
}

Pic RefTile(const Pic& base, const Shape& s, int w, int h, int c, int d, int e, int f) {
    Pic out = base;
    for (int64_t y = s.box.top; y < s.box.bottom; y += h)
        for (int64_t x = s.box.left - ((y / h) % f) * (w / f); x < s.box.right; x += w) {
            int m[3];
            if (!s.Inside(x, y) || !TileMean(base, x, y, w, h, m)) continue;
            const int light[3] = {m[0] + d, m[1] + d, m[2] + d}, dark[3] = {m[0] - e, m[1] - e, m[2] - e};
            const int64_t l = x - w / 2, r = x + w - w / 2 - 1, lo = y - h / 2, hi = y + h - h / 2 - 1;
            Paint(out, l, r, lo, hi, m);
            Paint(out, l, l + c - 1, lo, hi, light);
            Paint(out, x + w - w / 2 - c - 1, r, lo, hi, dark);
            for (int k = 0; k < c; ++k) Paint(out, l + k, r, lo + k, lo + k, dark);
            for (int k = 0; k < c; ++k) Paint(out, l, x + w - w / 2 - 2 - k, hi - k, hi - k, light);
        }
    return out;
}

template <class PixelRule>
Pic RefPerPixel(const Pic& base, const Shape& s, PixelRule rule) {
    Pic out = base;
    for (int y = s.box.top; y < s.box.bottom; ++y)
        for (int x = s.box.left; x < s.box.right; ++x)
            if (s.Inside(x, y)) rule(out, x, y);
    return out;
}

Pic RefAverage(const Pic& base, const Shape& s) {
    double sum[3] = {0, 0, 0};
    int64_t n = 0;
    for (int y = s.box.top; y < s.box.bottom; ++y)
        for (int x = s.box.left; x < s.box.right; ++x)
            if (s.Inside(x, y)) {
                for (int c = 0; c < 3; ++c) sum[c] += base.At(x, y, c);
                ++n;
            }
    if (n == 0) return base;
    int mean[3];
    for (int c = 0; c < 3; ++c) mean[c] = std::clamp(int(sum[c] / double(n)), 0, 255);
    return RefPerPixel(base, s, [&](Pic& out, int x, int y) { Paint(out, x, x, y, y, mean); });
}

Pic RefSpray(const Pic& base, const Shape& s, int a) {
    uint32_t state = 0;
    const auto rand = [&state] {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    };
    return RefPerPixel(base, s, [&](Pic& out, int x, int y) {
        const int dy = rand() % a - a / 2;
        const int dx = rand() % a - a / 2;
        for (const auto& [sx, sy] : {std::pair{x + dx, y + dy}, std::pair{x + dx, y - dy}, std::pair{x - dx, y + dy},
                                     std::pair{x - dx, y - dy}})
            if (base.In(sx, sy)) {
                for (int c = 0; c < 3; ++c) out.At(x, y, c) = base.At(sx, sy, c);
                return;
            }
    });
}

// One output byte of the Gaussian pass at (x, y) along (dx, dy), each tap's weight
// computed afresh.
uint8_t GaussAt(const Pic& in, int x, int y, int c, int dx, int dy, double sigma) {
    const int R = int(std::trunc(3 * sigma));
    double sum = 0, total = 0;
    for (int k = -R; k <= R; ++k) {
        const int xx = x + k * dx, yy = y + k * dy;
        if (!in.In(xx, yy)) continue;
        const double w = std::exp(-(double(k) * double(k)) / (2 * sigma * sigma));
        total += w;
        sum += w * in.At(xx, yy, c);
    }
    const double v = sum / total;
    return v > 255 ? 255 : v < 0 ? 0 : uint8_t(int(v));
}

// current and base after the blur: the passes over the box, copied into base after
// each, then the box outside the region back from its saved pixels.
std::pair<Pic, Pic> RefBlur(const Pic& start, const Shape& s, double sigma, bool rows, bool columns) {
    Pic base = start, current = start;
    for (int pass = 0; pass < 2; ++pass) {
        if (!(pass == 0 ? rows : columns)) continue;
        for (int y = s.box.top; y < s.box.bottom; ++y)
            for (int x = s.box.left; x < s.box.right; ++x)
                for (int c = 0; c < 3; ++c)
                    current.At(x, y, c) = GaussAt(base, x, y, c, pass == 0 ? 1 : 0, pass == 0 ? 0 : 1, sigma);
        base = current;
    }
    for (int y = s.box.top; y < s.box.bottom; ++y)
        for (int x = s.box.left; x < s.box.right; ++x)
            if (!s.Inside(x, y))
                for (int c = 0; c < 3; ++c) current.At(x, y, c) = start.At(x, y, c);
    return {current, base};
}

// ---- the members, by name, with their rules ----

struct Tool {
    std::string name;
    // Runs the member; its result.
    std::function<bool(ZOvUrize&, const Region&, CRect&)> run;
    // The current buffer (and for the blurs the base) the rule expects.
    std::function<Pic(const Pic&, const Shape&)> current;
    std::function<Pic(const Pic&, const Shape&)> base = {};
};

std::vector<Tool> Tools() {
    using R = const Region&;
    const auto blur = [](double sigma, bool rows, bool columns) {
        return std::pair{[=](const Pic& b, const Shape& s) { return RefBlur(b, s, sigma, rows, columns).first; },
                         [=](const Pic& b, const Shape& s) { return RefBlur(b, s, sigma, rows, columns).second; }};
    };
    const auto both = blur(3.0, true, true), across = blur(4.5, true, false), down = blur(3.0, false, true);
    const int colour[3] = {0x12, 0x34, 0x56};  // blue, green, red of 0x00123456
    return {
        {"RegionMosaic 4x3", [](ZOvUrize& im, R r, CRect& b) { return im.RegionMosaic(r, b, 4, 3); },
         [](const Pic& b, const Shape& s) { return RefMosaic(b, s, 4, 3); }},
        {"RegionMosaic 2x5", [](ZOvUrize& im, R r, CRect& b) { return im.RegionMosaic(r, b, 2, 5); },
         [](const Pic& b, const Shape& s) { return RefMosaic(b, s, 2, 5); }},
        {"RegionShiftedMosaic 5x3", [](ZOvUrize& im, R r, CRect& b) { return im.RegionShiftedMosaic(r, b, 5, 3, 0, 0); },
         [](const Pic& b, const Shape& s) { return RefShifted(b, s, 5, 3, 0, 0); }},
        {"RegionShiftedMosaic gaps 3 2",
         [](ZOvUrize& im, R r, CRect& b) { return im.RegionShiftedMosaic(r, b, 4, 3, 3, 2); },
         [](const Pic& b, const Shape& s) { return RefShifted(b, s, 4, 3, 3, 2); }},
        {"RegionShiftedMosaic overlapping",
         [](ZOvUrize& im, R r, CRect& b) { return im.RegionShiftedMosaic(r, b, 6, 6, -2, -4); },
         [](const Pic& b, const Shape& s) { return RefShifted(b, s, 6, 6, -2, -4); }},
        {"RegionTileMosaic chocolate",
         [](ZOvUrize& im, R r, CRect& b) { return im.RegionTileMosaic(r, b, 6, 5, 2, 25, 40, 1); },
         [](const Pic& b, const Shape& s) { return RefTile(b, s, 6, 5, 2, 25, 40, 1); }},
        {"RegionTileMosaic brick",
         [](ZOvUrize& im, R r, CRect& b) { return im.RegionTileMosaic(r, b, 7, 4, 1, 90, 90, 2); },
         [](const Pic& b, const Shape& s) { return RefTile(b, s, 7, 4, 1, 90, 90, 2); }},
        // Bands deeper than the tiles reach into the tile rows around them.
        {"RegionTileMosaic deep bands",
         [](ZOvUrize& im, R r, CRect& b) { return im.RegionTileMosaic(r, b, 5, 3, 7, 60, 30, 3); },
         [](const Pic& b, const Shape& s) { return RefTile(b, s, 5, 3, 7, 60, 30, 3); }},
        {"RegionFillColor", [](ZOvUrize& im, R r, CRect& b) { return im.RegionFillColor(r, b, 0x123456); },
         [colour](const Pic& b, const Shape& s) {
             return RefPerPixel(b, s, [&](Pic& out, int x, int y) { Paint(out, x, x, y, y, colour); });
         }},
        {"RegionInvert", [](ZOvUrize& im, R r, CRect& b) { return im.RegionInvert(r, b); },
         [](const Pic& b, const Shape& s) {
             return RefPerPixel(b, s, [](Pic& out, int x, int y) {
                 for (int c = 0; c < 3; ++c) out.At(x, y, c) = uint8_t(255 - out.At(x, y, c));
             });
         }},
        {"RegionFillAverage", [](ZOvUrize& im, R r, CRect& b) { return im.RegionFillAverage(r, b); },
         [](const Pic& b, const Shape& s) { return RefAverage(b, s); }},
        {"RegionSpray 7", [](ZOvUrize& im, R r, CRect& b) { return im.RegionSpray(r, b, 7); },
         [](const Pic& b, const Shape& s) { return RefSpray(b, s, 7); }},
        {"RegionSpray 60", [](ZOvUrize& im, R r, CRect& b) { return im.RegionSpray(r, b, 60); },
         [](const Pic& b, const Shape& s) { return RefSpray(b, s, 60); }},
        {"RegionBlur", [](ZOvUrize& im, R r, CRect& b) { return im.RegionBlur(r, b, 3.0); }, both.first, both.second},
        {"RegionBlurHorizontal", [](ZOvUrize& im, R r, CRect& b) { return im.RegionBlurHorizontal(r, b, 4.5); },
         across.first, across.second},
        {"RegionBlurVertical", [](ZOvUrize& im, R r, CRect& b) { return im.RegionBlurVertical(r, b, 3.0); },
         down.first, down.second},
    };
}

struct Outline {
    const char* name;
    std::vector<CPoint> points;  // picture pixels, y from the top row
};

// Picture 41 x 29 unless the case says otherwise.
std::vector<Outline> Outlines() {
    return {
        {"hexagon", {{4, 3}, {30, 1}, {39, 14}, {28, 27}, {6, 25}, {1, 13}}},
        {"star", {{20, 0}, {32, 28}, {2, 10}, {38, 10}, {8, 28}}},
        {"beyond the edges", {{-15, -8}, {60, 5}, {35, 45}, {-3, 20}}},
        {"around the picture", {{-5, -5}, {50, -5}, {50, 45}, {-5, 45}}},
        {"past the top and bottom", {{6, -7}, {19, -2}, {21, 47}, {3, 44}}},
        {"thin sliver", {{3, 4}, {37, 24}, {38, 23}}},
        {"reversed triangle", {{35, 26}, {5, 20}, {18, 2}}},
    };
}

struct Result {
    bool ok;
    Bytes current, base;
};

Result RunTool(const Tool& t, const ZOvUrize& start, const std::vector<CPoint>& points) {
    auto im = SeededImageWithCurrent(start.width, start.height, 1, 2);
    std::memcpy(im->basePixels, start.basePixels, start.BufferSize());
    OutlineRegion shape = BuildOutlineRegionOnRows(points, im->height);
    const bool ok = t.run(*im, shape.region, shape.box);
    return {ok, Bytes(im->currentPixels, im->currentPixels + im->BufferSize()),
            Bytes(im->basePixels, im->basePixels + im->BufferSize())};
}

// The first pixel where two buffers of the image's layout differ, or "".
std::string FirstDifference(const Bytes& got, const Bytes& want, const ZOvUrize& im) {
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = size_t(y) * im.Stride() + 3 * size_t(x) + c;
                if (got[i] != want[i])
                    return "at " + std::to_string(x) + "," + std::to_string(y) + " byte " + std::to_string(c) +
                           ": " + std::to_string(got[i]) + " want " + std::to_string(want[i]);
            }
    return "";
}

class RegionTools : public ParallelThreadsTest {};

// Every member on every outline, at one thread and four, and the blurs on both of the
// Gaussian's paths: the rule's bytes, padding untouched, true.
TEST_F(RegionTools, EveryToolMatchesItsPlainRule) {
    RecordingHost host;
    for (const auto& [w, h] : {std::pair{41, 29}, std::pair{23, 40}})
        for (const Outline& o : Outlines()) {
            auto start = SeededImage(w, h, 5);
            const Shape shape = ShapeOf(o.points, w, h);
            const Pic base(start->basePixels, *start);
            for (const Tool& t : Tools()) {
                const Pic want = t.current(base, shape);
                const Pic wantBase = t.base ? t.base(base, shape) : base;
                for (const int threads : {1, 4})
                    for (const auto path : {filters::FilterPath::Plain, filters::FilterPath::Avx512}) {
                        if (!filters::SetFilterPath(path)) continue;
                        effect::SetParallelThreads(threads);
                        const Result r = RunTool(t, *start, o.points);
                        const std::string what = t.name + " on " + o.name + " " + std::to_string(w) + "x" +
                                                 std::to_string(h) + " threads " + std::to_string(threads);
                        EXPECT_TRUE(r.ok) << what;
                        EXPECT_EQ(FirstDifference(r.current, want.bytes, *start), "") << what;
                        EXPECT_EQ(FirstDifference(r.base, wantBase.bytes, *start), "") << what << " (base)";
                        for (const Bytes* b : {&r.current, &r.base})
                            EXPECT_TRUE(PaddingIs(b->data(), *start, kPadding)) << what;
                    }
                filters::SetFilterPath(filters::FilterPath::Automatic);
            }
        }
    EXPECT_TRUE(host.messages.empty());
}

// A five-pointed star drawn as one list of points covers its centre twice: even-odd
// leaves the centre out, so no per-pixel tool changes it, while the points do change.
TEST_F(RegionTools, TheStarsCentreIsLeftAlone) {
    RecordingHost host;
    const std::vector<CPoint> star = {{50, 5}, {79, 95}, {3, 38}, {97, 38}, {21, 95}};
    auto start = SeededImage(101, 101, 9);
    const Shape shape = ShapeOf(star, 101, 101);
    ASSERT_FALSE(shape.Inside(50, 101 - 50 - 1));
    for (const Tool& t : Tools()) {
        if (t.name.find("Mosaic") != std::string::npos) continue;
        const Result r = RunTool(t, *start, star);
        const Pic got(r.current.data(), *start), base(start->basePixels, *start);
        for (int y = 45; y <= 55; ++y)
            for (int x = 45; x <= 55; ++x)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(got.At(x, y, c), base.At(x, y, c)) << t.name << " " << x << "," << y;
        EXPECT_NE(FirstDifference(r.current, base.bytes, *start), "") << t.name;
    }
}

// An outline that is a rectangle: the region and its box hold columns left .. right - 1
// and rows top .. bottom - 1. The last column and row are never visited, by the pixel
// tools and by the mosaics' grid points alike.
TEST_F(RegionTools, TheBoxsLastRowAndColumnAreNeverVisited) {
    RecordingHost host;
    auto start = SeededImage(30, 20, 4);
    // Picture rows 2 .. 14 are buffer rows 17 .. 5.
    const std::vector<CPoint> rect = {{3, 2}, {21, 2}, {21, 14}, {3, 14}};
    for (const Tool& t : Tools()) {
        const Result r = RunTool(t, *start, rect);
        const Pic got(r.current.data(), *start), base(start->basePixels, *start);
        const auto same = [&](int x, int y) {
            for (int c = 0; c < 3; ++c)
                if (got.At(x, y, c) != base.At(x, y, c)) return false;
            return true;
        };
        if (t.name.find("Mosaic") == std::string::npos) {
            for (int y = 0; y < 20; ++y) EXPECT_TRUE(same(21, y) && same(22, y)) << t.name << " row " << y;
            for (int x = 0; x < 30; ++x) EXPECT_TRUE(same(x, 17) && same(x, 18)) << t.name << " column " << x;
        }
        if (t.name == "RegionFillColor") {
            for (int y = 5; y < 17; ++y)
                for (int x = 3; x < 21; ++x) ASSERT_FALSE(same(x, y)) << x << "," << y;
        }
    }
    // A mosaic with tiles of 18 x 12 has one grid point, (3, 5): its tile (columns
    // -6 .. 11, rows -1 .. 10) is one colour; a grid point on the last column would
    // have painted from column 12 on.
    auto im = SeededImageWithCurrent(30, 20, 4, 1);
    OutlineRegion shape = BuildOutlineRegion(rect, 20, im->GetRect());
    ASSERT_TRUE(im->RegionMosaic(shape.region, shape.box, 18, 12));
    const Pic got(im->currentPixels, *im), base(im->basePixels, *im);
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 11; ++x) ASSERT_EQ(got.At(x, y, 1), got.At(0, 0, 1));
    for (int y = 0; y < 20; ++y)
        for (int x = 12; x < 30; ++x) ASSERT_EQ(got.At(x, y, 1), base.At(x, y, 1));
}

// Runs of equal pixels along buffer row y of a mosaic made over noise: the columns
// where a new run starts.
std::vector<int> RunStarts(const Pic& p, int y, int from, int to) {
    std::vector<int> starts;
    for (int x = from + 1; x < to; ++x)
        if (p.At(x, y, 0) != p.At(x - 1, y, 0) || p.At(x, y, 1) != p.At(x - 1, y, 1)) starts.push_back(x);
    return starts;
}

TEST_F(RegionTools, ShiftedRowsStartHalfATileLeftAndGapsStayUnchanged) {
    RecordingHost host;
    const int w = 60, h = 40;
    // The whole picture and more: the box is the picture.
    const std::vector<CPoint> all = {{-1, -1}, {w + 1, -1}, {w + 1, h + 1}, {-1, h + 1}};
    auto im = SeededImageWithCurrent(w, h, 8, 1);
    {
        OutlineRegion shape = BuildOutlineRegion(all, h, im->GetRect());
        ASSERT_TRUE(im->RegionShiftedMosaic(shape.region, shape.box, 8, 4, 0, 0));
        const Pic got(im->currentPixels, *im);
        // First-phase rows (tile rows at 0, 8, ...) have grid points from column 0 every
        // 8, tiles from -4; second-phase rows (at 4, 12, ...) grid points from -4, tiles
        // from -8 (the first one has no point inside and is skipped), so their edges fall
        // half a tile away.
        EXPECT_EQ(RunStarts(got, 1, 0, 40), (std::vector<int>{4, 12, 20, 28, 36}));
        EXPECT_EQ(RunStarts(got, 5, 0, 40), (std::vector<int>{8, 16, 24, 32}));
    }
    {
        OutlineRegion shape = BuildOutlineRegion(all, h, im->GetRect());
        ASSERT_TRUE(im->RegionShiftedMosaic(shape.region, shape.box, 6, 4, 3, 2));
        const Pic got(im->currentPixels, *im), base(im->basePixels, *im);
        const auto unchanged = [&](int x, int y) { return got.At(x, y, 0) == base.At(x, y, 0) && got.At(x, y, 2) == base.At(x, y, 2); };
        // Tile rows at 0, 6, 12, ... (s = 6) cover rows y - 2 .. y + 1: rows 2 and 3,
        // 8 and 9, ... stay as they were.
        for (int x = 0; x < w; ++x) EXPECT_TRUE(unchanged(x, 2) && unchanged(x, 3)) << x;
        // First-phase tiles at columns 0, 9, 18, ... cover x - 3 .. x + 2: columns 3 .. 5
        // between the first two stay as they were.
        for (int x = 3; x <= 5; ++x) EXPECT_TRUE(unchanged(x, 0) && unchanged(x, 1)) << x;
        EXPECT_FALSE(unchanged(2, 0) && unchanged(6, 0) && unchanged(2, 1) && unchanged(6, 1));
    }
}

// A 6 x 4 picture inside an outline past all its edges: the shifted rows' first grid
// point, (-1, 2), lies left of the picture but inside the outline, and its 3 x 2 tile
// (columns -2 .. 0, rows 1 and 2) still holds column 0. Those two pixels take their
// mean, or in the brick mosaic its right band's colour; the rest follows the rule.
TEST_F(RegionTools, AGridPointLeftOfThePictureStillPaintsItsTilesPixelsInside) {
    RecordingHost host;
    const std::vector<CPoint> around = {{-5, -5}, {11, -5}, {11, 9}, {-5, 9}};
    auto start = SeededImage(6, 4, 7);
    const Pic base(start->basePixels, *start);
    const Shape shape = ShapeOf(around, 6, 4);
    ASSERT_TRUE(shape.Inside(-1, 2));
    int mean[3], dark[3];
    for (int c = 0; c < 3; ++c) {
        mean[c] = (base.At(0, 1, c) + base.At(0, 2, c)) / 2;
        dark[c] = std::max(mean[c] - 25, 0);
    }
    const Tool shifted{"RegionShiftedMosaic 3 2",
                       [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionShiftedMosaic(r, b, 3, 2, 0, 0); },
                       [](const Pic& b, const Shape& s) { return RefShifted(b, s, 3, 2, 0, 0); }};
    const Tool brick{"RegionTileMosaic 3 2 1 25 25 2",
                     [](ZOvUrize& im, const Region& r, CRect& b) { return im.RegionTileMosaic(r, b, 3, 2, 1, 25, 25, 2); },
                     [](const Pic& b, const Shape& s) { return RefTile(b, s, 3, 2, 1, 25, 25, 2); }};
    for (const auto& [tool, colour] : {std::pair{&shifted, mean}, std::pair{&brick, dark}}) {
        const Result r = RunTool(*tool, *start, around);
        ASSERT_TRUE(r.ok) << tool->name;
        const Pic got(r.current.data(), *start);
        for (const int y : {1, 2})
            for (int c = 0; c < 3; ++c) EXPECT_EQ(got.At(0, y, c), colour[c]) << tool->name << " row " << y << " byte " << c;
        EXPECT_EQ(FirstDifference(r.current, tool->current(base, shape).bytes, *start), "") << tool->name;
    }
}

// The bevelled tile's five steps on a uniform grey of 100 with w = h = 6, depth 1 and
// shading 25, as drawn (top row first), and the brick rows shifted by w / 2.
TEST_F(RegionTools, BevelBandsAndBrickRows) {
    RecordingHost host;
    auto im = SeededImageWithCurrent(6, 6, 1, 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) SetPixel(im->basePixels, *im, x, y, {100, 100, 100});
    // One grid point, (3, 3): the box (3, 3, 5, 5) of a small triangle.
    const std::vector<CPoint> triangle = {{3, 2}, {5, 2}, {3, 0}};
    OutlineRegion shape = BuildOutlineRegion(triangle, 6, im->GetRect());
    ASSERT_EQ(shape.box, CRect(3, 3, 5, 5));
    ASSERT_TRUE(im->RegionTileMosaic(shape.region, shape.box, 6, 6, 1, 25, 25, 1));
    const int want[6][6] = {{125, 125, 125, 125, 125, 75}, {125, 100, 100, 100, 75, 75},
                            {125, 100, 100, 100, 75, 75}, {125, 100, 100, 100, 75, 75},
                            {125, 100, 100, 100, 75, 75}, {75, 75, 75, 75, 75, 75}};
    for (int row = 0; row < 6; ++row)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(PixelAt(im->currentPixels, *im, x, 5 - row), (Rgb{want[row][x], want[row][x], want[row][x]})) << row << "," << x;

    // Phases 2, h = 10: the tile rows at buffer rows 10..19, 30..39 (y / 10 odd) start
    // w / 2 = 4 columns left of the box.
    auto brick = SeededImageWithCurrent(64, 50, 3, 2);
    const std::vector<CPoint> all = {{-1, -1}, {65, -1}, {65, 51}, {-1, 51}};
    OutlineRegion whole = BuildOutlineRegion(all, 50, brick->GetRect());
    ASSERT_TRUE(brick->RegionTileMosaic(whole.region, whole.box, 8, 10, 0, 0, 0, 2));
    const Pic got(brick->currentPixels, *brick);
    EXPECT_EQ(RunStarts(got, 2, 0, 40), (std::vector<int>{4, 12, 20, 28, 36}));
    EXPECT_EQ(RunStarts(got, 12, 0, 40), (std::vector<int>{8, 16, 24, 32}));
    EXPECT_EQ(RunStarts(got, 22, 0, 40), (std::vector<int>{4, 12, 20, 28, 36}));
}

TEST_F(RegionTools, SprayRepeatsAndKeepsPixelsWithNowhereToGo) {
    RecordingHost host;
    const std::vector<CPoint> all = {{-1, -1}, {6, -1}, {6, 6}, {-1, 6}};
    Bytes first;
    for (const int threads : {1, 3, 1}) {
        effect::SetParallelThreads(threads);
        auto im = SeededImageWithCurrent(5, 5, 6, 1);
        OutlineRegion shape = BuildOutlineRegion(all, 5, im->GetRect());
        ASSERT_TRUE(im->RegionSpray(shape.region, shape.box, 300));
        const Bytes got(im->currentPixels, im->currentPixels + im->BufferSize());
        if (first.empty()) first = got;
        EXPECT_EQ(got, first) << threads;
    }
    // Offsets up to 150 on a 5 x 5 picture: most pixels find no position inside and
    // keep their own value.
    auto im = SeededImage(5, 5, 6);
    int kept = 0;
    const Pic got(first.data(), *im), base(im->basePixels, *im);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) kept += got.At(x, y, 0) == base.At(x, y, 0) && got.At(x, y, 1) == base.At(x, y, 1);
    EXPECT_GT(kept, 15);
}

TEST_F(RegionTools, BlursLeaveEveryPixelOutsideTheRegionAsItWas) {
    RecordingHost host;
    const std::vector<CPoint> blob = {{10, 2}, {50, 8}, {44, 35}, {28, 20}, {6, 30}};
    for (const Tool& t : Tools()) {
        if (t.name.find("Blur") == std::string::npos) continue;
        auto start = SeededImage(60, 40, 12);
        const Result r = RunTool(t, *start, blob);
        const Shape shape = ShapeOf(blob, 60, 40);
        const Pic got(r.current.data(), *start), base(start->basePixels, *start);
        int changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                for (int c = 0; c < 3; ++c) {
                    if (!shape.Inside(x, y)) {
                        ASSERT_EQ(got.At(x, y, c), base.At(x, y, c)) << t.name << " " << x << "," << y;
                    }
                    changed += got.At(x, y, c) != base.At(x, y, c);
                }
        EXPECT_GT(changed, 1000) << t.name;
    }
}

TEST(GaussianPass, SigmaThreeTakesNineteenTapsAndAPassOverUniformPicturesLosesAtMostOne) {
    const filters::GaussianPass three(3.0, 1000);
    EXPECT_EQ(three.Radius(), 9);
    EXPECT_EQ(three.Weights().size(), 19u);
    for (int k = -9; k <= 9; ++k) EXPECT_EQ(three.Weights()[k + 9], std::exp(-(double(k) * k) / (2 * 3.0 * 3.0))) << k;
    // Taps beyond the longest side never reach a pixel; sigma 30 on 12 pixels keeps 11.
    EXPECT_EQ(filters::GaussianPass(30.0, 12).Radius(), 11);
    EXPECT_EQ(filters::GaussianPass(std::numeric_limits<double>::infinity(), 12).Radius(), 11);
    for (const double bad : {0.0, -1.0, std::nan("")}) EXPECT_FALSE(filters::GaussianPass(bad, 10).Usable());

    RecordingHost host;
    for (const int level : {0, 1, 37, 128, 254, 255})
        for (const auto path : {filters::FilterPath::Plain, filters::FilterPath::Avx512}) {
            if (!filters::SetFilterPath(path)) continue;
            auto im = SeededImageWithCurrent(70, 33, 1, 2);
            for (int y = 0; y < 33; ++y)
                for (int x = 0; x < 70; ++x) SetPixel(im->basePixels, *im, x, y, {level, level, level});
            const std::vector<CPoint> all = {{-1, -1}, {71, -1}, {71, 34}, {-1, 34}};
            const Pic start(im->basePixels, *im);
            // One pass loses at most one level; the two passes of the blur, two.
            for (const int pass : {0, 1, 2}) {
                std::memcpy(im->basePixels, start.bytes.data(), start.bytes.size());
                OutlineRegion shape = BuildOutlineRegion(all, 33, im->GetRect());
                ASSERT_TRUE(pass == 0   ? im->RegionBlurHorizontal(shape.region, shape.box, 3.0)
                            : pass == 1 ? im->RegionBlurVertical(shape.region, shape.box, 3.0)
                                        : im->RegionBlur(shape.region, shape.box, 3.0));
                const Pic want = RefBlur(start, ShapeOf(all, 70, 33), 3.0, pass != 1, pass != 0).first;
                EXPECT_EQ(FirstDifference(Bytes(im->currentPixels, im->currentPixels + im->BufferSize()), want.bytes, *im),
                          "")
                    << level << " pass " << pass;
                for (int y = 0; y < 33; ++y)
                    for (int x = 0; x < 70; ++x) {
                        const int v = PixelAt(im->currentPixels, *im, x, y).g;
                        ASSERT_TRUE(v <= level && v >= level - (pass == 2 ? 2 : 1)) << level << " at " << x << "," << y;
                    }
            }
        }
    filters::SetFilterPath(filters::FilterPath::Automatic);
}

// The pass over a box inside a picture, on both paths, against the rule: boxes that
// start and end at the picture's edges and inside it, sigmas whose radius reaches past
// the picture, and pictures of near-whole means (two levels in a fine checker).
TEST(GaussianPass, BoxPassesMatchThePlainRule) {
    EffectRandom random(21);
    for (int trial = 0; trial < 40; ++trial) {
        const int w = 1 + int(random.Next() % 90), h = 1 + int(random.Next() % 50);
        auto im = SeededImageWithCurrent(w, h, 30 + trial, 2);
        if (trial % 4 == 0)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) SetPixel(im->basePixels, *im, x, y, (x + y) % 2 ? Rgb{200, 8, 255} : Rgb{201, 9, 254});
        const int l = int(random.Next() % w), t = int(random.Next() % h);
        const CRect box(l, t, l + 1 + int(random.Next() % (w - l)), t + 1 + int(random.Next() % (h - t)));
        const double sigma = trial % 5 == 0 ? 40.0 : 0.5 + (random.Next() % 100) / 10.0;
        const Pic src(im->basePixels, *im);
        for (const bool rows : {true, false})
            for (const auto path : {filters::FilterPath::Plain, filters::FilterPath::Avx512}) {
                if (!filters::SetFilterPath(path)) continue;
                auto out = SeededImageWithCurrent(w, h, 1, 7);
                const filters::GaussianPass pass(sigma, std::max(w, h));
                const ConstImageView in = BufferView(im->basePixels, *im);
                const ImageView dst{out->currentPixels, w, h, out->Stride(), true};
                ASSERT_TRUE(rows ? pass.AlongRows(in, dst, box) : pass.AlongColumns(in, dst, box));
                Pic want(out->currentPixels, *out);
                for (int y = box.top; y < box.bottom; ++y)
                    for (int x = box.left; x < box.right; ++x)
                        for (int c = 0; c < 3; ++c) want.At(x, y, c) = GaussAt(src, x, y, c, rows, !rows, sigma);
                const Pic got(out->currentPixels, *out);
                ASSERT_EQ(FirstDifference(got.bytes, want.bytes, *out), "")
                    << w << "x" << h << " sigma " << sigma << (rows ? " rows" : " columns");
            }
    }
    filters::SetFilterPath(filters::FilterPath::Automatic);
}

// How often each member polls on a box of that size: once per row of each row loop,
// once per column of a column pass, once per tile row.
int ExpectedPolls(const std::string& name, const CRect& box) {
    const int rows = box.Height(), columns = box.Width();
    const auto tileRows = [&](int first, int step) { return first < rows ? (rows - first + step - 1) / step : 0; };
    if (name == "RegionMosaic 4x3") return tileRows(0, 3);
    if (name == "RegionMosaic 2x5") return tileRows(0, 5);
    if (name == "RegionShiftedMosaic 5x3") return tileRows(0, 6) + tileRows(3, 6);
    if (name == "RegionShiftedMosaic gaps 3 2") return tileRows(0, 10) + tileRows(5, 10);
    if (name == "RegionShiftedMosaic overlapping") return tileRows(0, 4) + tileRows(2, 4);
    if (name == "RegionTileMosaic chocolate") return tileRows(0, 5);
    if (name == "RegionTileMosaic brick") return tileRows(0, 4);
    if (name == "RegionTileMosaic deep bands") return tileRows(0, 3);
    if (name == "RegionFillAverage") return 2 * rows;
    if (name == "RegionBlur") return 3 * rows + columns;
    if (name == "RegionBlurHorizontal") return 3 * rows;
    if (name == "RegionBlurVertical") return 2 * rows + columns;
    return rows;
}

// Every member polls as often as its loops say, and stopped at its k-th poll returns
// false at once: the message once, and no poll after.
TEST_F(RegionTools, AStopAtRowKReturnsFalse) {
    const std::vector<CPoint> blob = {{2, 2}, {38, 4}, {36, 26}, {3, 25}};
    const CRect box = ShapeOf(blob, 41, 29).box;
    for (const int threads : {1, 4})
        for (const Tool& t : Tools()) {
            effect::SetParallelThreads(threads);
            auto start = SeededImage(41, 29, 2);
            int total = 0;
            {
                RecordingHost host;
                EXPECT_TRUE(RunTool(t, *start, blob).ok) << t.name;
                total = host.pumps;
                EXPECT_EQ(total, ExpectedPolls(t.name, box)) << t.name;
            }
            for (const int k : {1, (total + 1) / 2, total}) {
                RecordingHost host;
                host.clearBusyAfterPumps = k;
                const Result r = RunTool(t, *start, blob);
                const std::string what = t.name + " stopped at " + std::to_string(k);
                EXPECT_FALSE(r.ok) << what;
                EXPECT_EQ(host.pumps, k) << what;
                EXPECT_EQ(host.messages, std::vector<std::string>{kMsgAborted}) << what;
            }
        }
}

// Outlines wholly outside the picture, or flat: the box clips to nothing, the current
// buffer becomes the base and the member reports success.
TEST_F(RegionTools, AnOutlineThatClipsToNothingChangesNothing) {
    RecordingHost host;
    const std::vector<Outline> nothing = {{"left of the picture", {{-40, 2}, {-5, 3}, {-20, 20}}},
                                          {"below the picture", {{3, 40}, {20, 35}, {12, 60}}},
                                          {"one row", {{3, 10}, {20, 10}, {30, 10}}},
                                          {"one column", {{7, 1}, {7, 20}, {7, 9}}}};
    for (const Outline& o : nothing)
        for (const Tool& t : Tools()) {
            auto start = SeededImage(30, 25, 3);
            const Result r = RunTool(t, *start, o.points);
            EXPECT_TRUE(r.ok) << t.name << " " << o.name;
            const Bytes base(start->basePixels, start->basePixels + start->BufferSize());
            EXPECT_EQ(FirstDifference(r.current, base, *start), "") << t.name << " " << o.name;
            EXPECT_EQ(FirstDifference(r.base, base, *start), "") << t.name << " " << o.name;
        }
    EXPECT_TRUE(host.messages.empty());
}

// Values that would never end a walk or divide by zero: refused, false, nothing
// written; the in-place box is not clipped either.
TEST_F(RegionTools, ValuesThatCannotMeanAnythingAreRefused) {
    RecordingHost host;
    const std::vector<CPoint> blob = {{2, 2}, {28, 4}, {26, 20}, {3, 19}};
    using R = const Region&;
    const std::vector<std::pair<const char*, std::function<bool(ZOvUrize&, R, CRect&)>>> calls = {
        {"mosaic 0 wide", [](ZOvUrize& im, R r, CRect& b) { return im.RegionMosaic(r, b, 0, 5); }},
        {"mosaic -3 high", [](ZOvUrize& im, R r, CRect& b) { return im.RegionMosaic(r, b, 5, -3); }},
        {"shifted step 0", [](ZOvUrize& im, R r, CRect& b) { return im.RegionShiftedMosaic(r, b, 5, 5, -5, 0); }},
        {"shifted rows 0", [](ZOvUrize& im, R r, CRect& b) { return im.RegionShiftedMosaic(r, b, 5, 5, 0, INT32_MIN); }},
        {"tile phases 0", [](ZOvUrize& im, R r, CRect& b) { return im.RegionTileMosaic(r, b, 5, 5, 2, 9, 9, 0); }},
        {"spray 0", [](ZOvUrize& im, R r, CRect& b) { return im.RegionSpray(r, b, 0); }},
        {"blur sigma 0", [](ZOvUrize& im, R r, CRect& b) { return im.RegionBlur(r, b, 0.0); }},
        {"blur sigma NaN", [](ZOvUrize& im, R r, CRect& b) { return im.RegionBlurVertical(r, b, std::nan("")); }},
        {"blur sigma -2", [](ZOvUrize& im, R r, CRect& b) { return im.RegionBlurHorizontal(r, b, -2.0); }},
    };
    for (const auto& [name, call] : calls) {
        auto im = SeededImageWithCurrent(30, 25, 3, 4);
        const Bytes base(im->basePixels, im->basePixels + im->BufferSize());
        const Bytes current(im->currentPixels, im->currentPixels + im->BufferSize());
        OutlineRegion shape = BuildOutlineRegion(blob, 25, CRect(0, 0, 30, 25));
        const CRect box = shape.box;
        EXPECT_FALSE(call(*im, shape.region, shape.box)) << name;
        EXPECT_EQ(shape.box, box) << name;
        EXPECT_EQ(Bytes(im->basePixels, im->basePixels + im->BufferSize()), base) << name;
        EXPECT_EQ(Bytes(im->currentPixels, im->currentPixels + im->BufferSize()), current) << name;
    }
    // Without a base there is nothing to read.
    ZOvUrize empty;
    CRect box(0, 0, 5, 5);
    EXPECT_FALSE(empty.RegionInvert(Region(), box));
    // Huge tiles and depths are held to the picture: one tile, painted whole.
    auto im = SeededImageWithCurrent(30, 25, 3, 4);
    OutlineRegion shape = BuildOutlineRegion(blob, 25, im->GetRect());
    EXPECT_TRUE(im->RegionTileMosaic(shape.region, shape.box, INT32_MAX, INT32_MAX, INT32_MAX, 5, 5, 1));
    shape = BuildOutlineRegion(blob, 25, im->GetRect());
    EXPECT_TRUE(im->RegionSpray(shape.region, shape.box, INT32_MAX));
    shape = BuildOutlineRegion(blob, 25, im->GetRect());
    EXPECT_TRUE(im->RegionBlur(shape.region, shape.box, 1e300));
    EXPECT_TRUE(host.messages.empty());
}

// The ten region members have catalogue rows that run inside an outline given to
// them, as effect_run --outline runs them: the inversion's row gives its rule's bytes,
// and every row changes the picture only within the outline's box.
TEST(RegionCatalogue, RowsRunInsideAGivenOutline) {
    RecordingHost host;
    const std::vector<CPoint> blob = {{4, 3}, {30, 1}, {39, 14}, {28, 27}, {6, 25}, {1, 13}};
    std::vector<std::string> names;
    for (const effect::Entry& e : effect::Catalogue()) {
        if (!e.inOutline) continue;
        names.push_back(e.name);
        auto im = SeededImageWithCurrent(50, 35, 5, 1);
        const Pic base(im->basePixels, *im);
        e.inOutline(*im, blob, effect::Defaults(e));
        const Shape shape = ShapeOf(blob, 50, 35);
        const Pic got(im->currentPixels, *im);
        if (std::string(e.name) == "RegionInvert") {
            const Pic want = RefPerPixel(base, shape, [](Pic& out, int x, int y) {
                for (int c = 0; c < 3; ++c) out.At(x, y, c) = uint8_t(255 - out.At(x, y, c));
            });
            EXPECT_EQ(FirstDifference(got.bytes, want.bytes, *im), "");
        }
        // Mosaic tiles reach half a tile past the box.
        const CRect reach(shape.box.left - 6, shape.box.top - 6, shape.box.right + 6, shape.box.bottom + 6);
        int changed = 0;
        for (int y = 0; y < 35; ++y)
            for (int x = 0; x < 50; ++x) {
                const bool same = got.At(x, y, 0) == base.At(x, y, 0) && got.At(x, y, 2) == base.At(x, y, 2);
                if (!reach.PtInRect({x, y})) {
                    ASSERT_TRUE(same) << e.name << " at " << x << "," << y;
                }
                changed += !same;
            }
        EXPECT_GT(changed, 100) << e.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"RegionMosaic", "RegionShiftedMosaic", "RegionTileMosaic",
                                               "RegionFillColor", "RegionInvert", "RegionFillAverage", "RegionSpray",
                                               "RegionBlur", "RegionBlurHorizontal", "RegionBlurVertical"}));
}

}  // namespace
