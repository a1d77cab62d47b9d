// The spray dialog's previews against their rules written in region terms: row i from
// the region's top, column j from its left, draws from srand(0) row by row from the
// top. Where a preview is its effect's kernel on the region copy, the dialog test
// checks the pairing; here are the previews whose screen directions, lumas or
// pipelines differ from the effects'.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "effect_pictures.h"
#include "effects/Parallel.h"
#include "effects/spray/SprayPreviews.h"

using namespace effects_test;
using spray::SprayPreview;

namespace {

// A region copy as the dialogs hold it: rows top first, packed.
Pic RegionOf(int w, int h, uint32_t seed) { return Seeded(Pic::WithStride(w, h, ptrdiff_t(w) * 3, false), seed); }

Pic Preview(SprayPreview p, const Pic& region, int s, int k = 0, uint32_t colour = 0) {
    Pic out = region;
    spray::RunSprayPreview(p, out.Out(), s, k, colour);
    return out;
}

void Copy(const Pic& from, int fj, int fi, Pic& to, int j, int i) {
    for (int c = 0; c < 3; ++c) to.At(j, i, c) = from.At(fj, fi, c);
}

// The sprays' shared frame: per pixel the draws, then the first candidate inside.
using Candidates = std::function<std::vector<std::pair<int, int>>(EffectRandom&, int s, int j, int i)>;

Pic SprayRule(const Pic& src, int s, const Candidates& candidates) {
    Pic out = src;
    EffectRandom random(0);
    for (int i = 0; i < src.h; ++i)
        for (int j = 0; j < src.w; ++j)
            for (const auto& [cj, ci] : candidates(random, s, j, i))
                if (src.Inside(cj, ci)) {
                    Copy(src, cj, ci, out, j, i);
                    break;
                }
    return out;
}

int Offset(EffectRandom& random, int s) { return random.Next() % s - s / 2; }

std::vector<std::pair<int, int>> Four(int j, int i, int dx, int dy) {
    return {{j + dx, i + dy}, {j + dx, i - dy}, {j - dx, i + dy}, {j - dx, i - dy}};
}

Pic EvenSpray(const Pic& src, int s) {
    return SprayRule(src, s, [](EffectRandom& r, int s, int j, int i) {
        const int dy = Offset(r, s);
        const int dx = Offset(r, s);
        return Four(j, i, dx, dy);
    });
}

}  // namespace

// The diagonals keep their screen directions on rows that run downward, and the angle
// is negated for them.
TEST(SprayPreviews, DirectionalSpraysFollowTheScreen) {
    const Pic region = RegionOf(23, 17, 5);
    struct Case {
        const char* what;
        SprayPreview preview;
        int k;
        Candidates rule;
    };
    const auto angle = [](int k) {
        return [k](EffectRandom& r, int s, int j, int i) {
            const double t = std::tan(-k * 3.14159265358979 * 0.005555555555555556);
            const int o = Offset(r, s);
            const int dy = std::fabs(t) >= 1 ? o : int(o * t);
            const int dx = std::fabs(t) >= 1 ? int(o * (1 / t)) : o;
            return Four(j, i, dx, dy);
        };
    };
    const std::vector<Case> cases = {
        {"rising", SprayPreview::SprayRisingDiagonal, 0,
         [](EffectRandom& r, int s, int j, int i) {
             const int d = Offset(r, s);
             return std::vector<std::pair<int, int>>{{j - d, i + d}, {j - d, i - d}, {j + d, i + d}, {j + d, i - d}};
         }},
        {"falling", SprayPreview::SprayFallingDiagonal, 0,
         [](EffectRandom& r, int s, int j, int i) {
             const int d = Offset(r, s);
             return std::vector<std::pair<int, int>>{{j + d, i + d}, {j + d, i - d}, {j - d, i + d}, {j - d, i - d}};
         }},
        {"angle 30", SprayPreview::SprayAtAngle, 30, angle(30)},
        {"angle -70", SprayPreview::SprayAtAngle, -70, angle(-70)},
        {"angle 45", SprayPreview::SprayAtAngle, 45, angle(45)},
        {"even", SprayPreview::Spray, 0,
         [](EffectRandom& r, int s, int j, int i) {
             const int dy = Offset(r, s);
             const int dx = Offset(r, s);
             return Four(j, i, dx, dy);
         }},
    };
    for (const Case& c : cases)
        for (int s : {2, 7, 40}) {
            SCOPED_TRACE(std::string(c.what) + " s=" + std::to_string(s));
            EXPECT_EQ(FirstDifference(SprayRule(region, s, c.rule), Preview(c.preview, region, s, c.k)), "");
        }
}

// The sketch dialog sprays a picture onto itself: every pixel is read before any is
// written, so the result is the one of separate buffers.
TEST(SprayPreviews, PreviewSprayOntoItsOwnPixels) {
    const Pic region = RegionOf(31, 12, 9);
    Pic separate = region;
    spray::PreviewSpray(region.In(), separate.Out(), 9);
    EXPECT_EQ(FirstDifference(EvenSpray(region, 9), separate), "");
    Pic same = region;
    spray::PreviewSpray(same.In(), same.Out(), 9);
    EXPECT_EQ(FirstDifference(separate, same), "");
}

namespace {

double EdgeLuma(const Pic& p, int j, int i) {
    return 0.11 * p.At(j, i, 0) + 0.59 * p.At(j, i, 1) + 0.33 * p.At(j, i, 2);
}

// The three traces: each pixel against its neighbour one row down and one column
// right; the last row and column keep their bytes.
Pic EdgeRule(const Pic& src, const std::function<void(const Pic&, int, int, Pic&)>& pixel) {
    Pic out = src;
    for (int i = 0; i + 1 < src.h; ++i)
        for (int j = 0; j + 1 < src.w; ++j) pixel(src, j, i, out);
    return out;
}

}  // namespace

TEST(SprayPreviews, EdgeTracesMeetThePixelBelowAndRight) {
    // Few levels, so that ties and thresholds both occur.
    Pic region = Seeded(Pic::WithStride(19, 14, 19 * 3, false), 3, 100, 40);
    for (int t : {1, 5, 20})
        for (int d : {-50, 0, 120}) {
            SCOPED_TRACE("shaded t=" + std::to_string(t) + " d=" + std::to_string(d));
            const Pic want = EdgeRule(region, [t, d](const Pic& s, int j, int i, Pic& out) {
                const double a = EdgeLuma(s, j, i), b = EdgeLuma(s, j + 1, i + 1);
                if (std::fabs(a - b) < t) return;
                const int dj = a > b ? j + 1 : j, di = a > b ? i + 1 : i;
                for (int c = 0; c < 3; ++c) out.At(j, i, c) = uint8_t(std::clamp(s.At(dj, di, c) + d, 0, 255));
            });
            EXPECT_EQ(FirstDifference(want, Preview(SprayPreview::EdgesShaded, region, t, d)), "");
        }
    const uint32_t colour = 0x123456;  // red 0x56, green 0x34, blue 0x12
    const Pic given = EdgeRule(region, [&](const Pic& s, int j, int i, Pic& out) {
        if (std::fabs(EdgeLuma(s, j, i) - EdgeLuma(s, j + 1, i + 1)) < 5) return;
        out.At(j, i, 0) = 0x12;
        out.At(j, i, 1) = 0x34;
        out.At(j, i, 2) = 0x56;
    });
    EXPECT_EQ(FirstDifference(given, Preview(SprayPreview::EdgesInGivenColor, region, 5, 0, colour)), "");
    for (int t : {1, 16, 255}) {
        SCOPED_TRACE("colour t=" + std::to_string(t));
        const Pic want = EdgeRule(region, [t](const Pic& s, int j, int i, Pic& out) {
            bool any = false;
            for (int c = 0; c < 3; ++c) any = any || (s.At(j, i, c) ^ s.At(j + 1, i + 1, c)) < t;
            if (any)
                for (int c = 0; c < 3; ++c) out.At(j, i, c) = 255;
        });
        EXPECT_EQ(FirstDifference(want, Preview(SprayPreview::EdgesInColor, region, t)), "");
    }
}

namespace {

// Window cells mirrored through the centre on each axis; a window wider than the
// region on both sides reads the edge pixel on the side of the wanted cell.
int Mirror(int centre, int d, int n) {
    if (centre + d >= 0 && centre + d < n) return centre + d;
    if (centre - d >= 0 && centre - d < n) return centre - d;
    return std::clamp(centre + d, 0, n - 1);
}

Pic OilRule(const Pic& src, int r, int q) {
    Pic out = src;
    const int n = 2 * r + 1;
    std::vector<int> level(size_t(n) * n), cj(level.size()), ci(level.size()), count(level.size());
    for (int i = 0; i < src.h; ++i)
        for (int j = 0; j < src.w; ++j) {
            for (int dv = -r; dv <= r; ++dv)
                for (int du = -r; du <= r; ++du) {
                    const size_t m = size_t((dv + r) * n + du + r);
                    ci[m] = Mirror(i, dv, src.h);
                    cj[m] = Mirror(j, du, src.w);
                    const int luma = int(0.11 * src.At(cj[m], ci[m], 0) + 0.59 * src.At(cj[m], ci[m], 1) +
                                         0.3 * src.At(cj[m], ci[m], 2));
                    level[m] = luma / q;
                }
            for (size_t m = 0; m < level.size(); ++m) {
                count[m] = 0;
                for (size_t o = m + 1; o < level.size(); ++o) count[m] += level[o] == level[m];
            }
            size_t best = 0;
            for (size_t m = 1; m < level.size(); ++m)
                if (count[m] > count[best]) best = m;
            if (count[best] > 0) Copy(src, cj[best], ci[best], out, j, i);
        }
    return out;
}

}  // namespace

// The luma sums blue first: (1, 1, 1) is level 1 here and 0 in the effect.
TEST(SprayPreviews, OilPaintingCountsLevelsOfItsOwnLuma) {
    Pic ones = Pic::WithStride(4, 3, 12, false, 1);
    ones.At(0, 0, 0) = ones.At(0, 0, 1) = ones.At(0, 0, 2) = 0;
    ones.At(3, 2, 0) = ones.At(3, 2, 1) = ones.At(3, 2, 2) = 2;
    EXPECT_EQ(FirstDifference(OilRule(ones, 1, 1), Preview(SprayPreview::OilPainting, ones, 1, 1)), "");

    const Pic region = Seeded(Pic::WithStride(17, 13, 17 * 3, false), 11, 90, 60);
    for (int r : {1, 2, 5})
        for (int q : {1, 10, 50}) {
            SCOPED_TRACE("r=" + std::to_string(r) + " q=" + std::to_string(q));
            EXPECT_EQ(FirstDifference(OilRule(region, r, q), Preview(SprayPreview::OilPainting, region, r, q)), "");
        }
    // A window wider than the region on both sides stays inside it.
    const Pic small = RegionOf(3, 4, 2);
    EXPECT_EQ(FirstDifference(OilRule(small, 5, 7), Preview(SprayPreview::OilPainting, small, 5, 7)), "");
}

namespace {

double SprayLuma(const Pic& p, int j, int i) {
    return 0.11 * p.At(j, i, 0) + 0.59 * p.At(j, i, 1) + 0.3 * p.At(j, i, 2);
}

// The sheens' own pipeline: the even spray, six passes of the cone over the interior,
// each reading the previous pass only, then the combination with the picture.
Pic SheenRule(const Pic& picture, spray::Sheen sheen, int s) {
    Pic a = EvenSpray(picture, s);
    Pic b = picture;
    int weight[11][11];
    int sum = 0;
    for (int u = 0; u < 11; ++u)
        for (int v = 0; v < 11; ++v) sum += weight[u][v] = int(std::lround(8 - std::hypot(u - 5, v - 5)));
    EXPECT_EQ(sum, 472);
    for (int pass = 0; pass < 6; ++pass) {
        for (int i = 5; i <= picture.h - 6; ++i)
            for (int j = 5; j <= picture.w - 6; ++j)
                for (int c = 0; c < 3; ++c) {
                    int total = 0;
                    for (int u = 0; u < 11; ++u)
                        for (int v = 0; v < 11; ++v) total += weight[u][v] * a.At(j + v - 5, i + u - 5, c);
                    b.At(j, i, c) = uint8_t(total / 472);
                }
        a = b;
    }
    Pic out = b;
    for (int i = 0; i < picture.h; ++i)
        for (int j = 0; j < picture.w; ++j) {
            const bool brighter = SprayLuma(picture, j, i) > SprayLuma(b, j, i);
            const bool darker = SprayLuma(picture, j, i) < SprayLuma(b, j, i);
            for (int c = 0; c < 3; ++c) {
                const int p = picture.At(j, i, c), q = b.At(j, i, c);
                switch (sheen) {
                case spray::Sheen::Pearl: out.At(j, i, c) = uint8_t(255 - std::abs(p - q)); break;
                case spray::Sheen::SoftGlow: out.At(j, i, c) = uint8_t(std::abs(p - q)); break;
                case spray::Sheen::Haze: out.At(j, i, c) = uint8_t(brighter ? p : q); break;
                case spray::Sheen::Dullness: out.At(j, i, c) = uint8_t(darker ? p : q); break;
                }
            }
        }
    return out;
}

struct SheenCase {
    SprayPreview preview;
    spray::Sheen sheen;
};
const SheenCase kSheens[] = {{SprayPreview::PearlSheen, spray::Sheen::Pearl},
                             {SprayPreview::Haze, spray::Sheen::Haze},
                             {SprayPreview::Dullness, spray::Sheen::Dullness},
                             {SprayPreview::SoftGlow, spray::Sheen::SoftGlow}};

}  // namespace

TEST(SprayPreviews, SheensBlurTheInteriorOnlyAndCombine) {
    for (const SheenCase& c : kSheens)
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{24, 19}, {11, 11}, {10, 30}, {3, 2}, {1, 1}}) {
            SCOPED_TRACE(std::string(spray::SprayPreviewName(c.preview)) + " " + std::to_string(w) + "x" +
                         std::to_string(h));
            const Pic region = RegionOf(w, h, 21);
            EXPECT_EQ(FirstDifference(SheenRule(region, c.sheen, 6), Preview(c.preview, region, 6)), "");
        }
}

// A flat region: pearl is white and soft glow black everywhere, border included; haze
// and dullness show the picture.
TEST(SprayPreviews, SheensOfAFlatRegion) {
    Pic flat = Pic::WithStride(20, 16, 60, false, 90);
    const Pic white = Pic::WithStride(20, 16, 60, false, 255);
    const Pic black = Pic::WithStride(20, 16, 60, false, 0);
    EXPECT_EQ(FirstDifference(white, Preview(SprayPreview::PearlSheen, flat, 8)), "");
    EXPECT_EQ(FirstDifference(black, Preview(SprayPreview::SoftGlow, flat, 8)), "");
    EXPECT_EQ(FirstDifference(flat, Preview(SprayPreview::Haze, flat, 8)), "");
    EXPECT_EQ(FirstDifference(flat, Preview(SprayPreview::Dullness, flat, 8)), "");
}

// Every routine on regions down to one pixel and with sizes beyond the region: the
// bytes stay in the region (ASan) and do not depend on the thread count.
TEST(SprayPreviews, EveryRoutineOnTinyRegionsAtAnyThreadCount) {
    for (int p = int(SprayPreview::Spray); p <= int(SprayPreview::SprayWhite); ++p)
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {7, 1}, {10, 10}, {33, 21}}) {
            const SprayPreview preview = SprayPreview(p);
            SCOPED_TRACE(std::string(spray::SprayPreviewName(preview)) + " " + std::to_string(w) + "x" +
                         std::to_string(h));
            const Pic region = RegionOf(w, h, 40 + p);
            const int s = preview == SprayPreview::OilPainting ? 5 : 300;
            const int k = preview == SprayPreview::OilPainting ? 3 : 50;
            effect::SetParallelThreads(1);
            const Pic one = Preview(preview, region, s, k, 0x0080FF);
            effect::SetParallelThreads(8);
            const Pic eight = Preview(preview, region, s, k, 0x0080FF);
            effect::SetParallelThreads(0);
            EXPECT_EQ(FirstDifference(one, eight), "");
        }
}
