// Plain loops of the hair simulation and the region operations: every position of the
// box tested one by one against the polygon, the nearest outline point found by a scan
// of the whole densified list, the outline densified by insertion into the list. The
// fast members must give exactly these bytes.
//
// The rulings the engine makes where the loops alone would read past a list or divide
// by zero are written here the plain way: a pixel with no bright point in reach takes
// the nearest point of any colour, a position with no point in reach is skipped, and a
// pass with nothing to average puts the images back as they were and reports it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "region_reference.h"
#include "hair/HairSimulation.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace reference {

// Weighted luminance over blue, green and red. The weights sum to 1, so a grey of 100 in every
// channel gives 100.
inline double Lum(double b, double g, double r) { return 0.11 * b + 0.59 * g + 0.3 * r; }
// Squared colour distance with no square root, since it is only ever compared with another such
// distance.
inline double Dist(double sb, double sg, double sr, double tb, double tg, double tr) {
    return (sb - tb) * (sb - tb) + (sg - tg) * (sg - tg) + (sr - tr) * (sr - tr);
}

// The outline flipped to buffer rows, and its box.
struct Flipped {
    std::vector<CPoint> points;
    // left/top are the smallest and right/bottom the largest flipped coordinates, so Width() is
    // max x - min x and Height() is max y - min y, with no +1.
    CRect box;
};

inline Flipped Flip(const std::vector<CPoint>& picture, int32_t height) {
    Flipped f;
    // With fewer than three points there is no polygon: the points stay empty and the box stays a
    // default CRect.
    if (picture.size() < 3) return f;
    // Picture y counts up from the bottom and buffer rows count down, so with height 100, y = 20
    // becomes row 79.
    for (const CPoint& p : picture) f.points.push_back({p.x, height - p.y - 1});
    // The box starts at the first point, so min and max begin from a real coordinate instead of
    // zero.
    f.box = CRect(f.points[0].x, f.points[0].y, f.points[0].x, f.points[0].y);
    for (const CPoint& p : f.points) {
        f.box.left = std::min(f.box.left, p.x);
        f.box.top = std::min(f.box.top, p.y);
        f.box.right = std::max(f.box.right, p.x);
        f.box.bottom = std::max(f.box.bottom, p.y);
    }
    return f;
}

// Midpoint insertion into the list, five times over, the closing midpoint appended.
inline void Densify(std::vector<CPoint>& pts, std::vector<uint8_t>& r, std::vector<uint8_t>& g,
                    std::vector<uint8_t>& b) {
    // Five passes, each doubling the list, so n points end as 32n. An empty list stops at once and
    // gets no closing midpoint.
    for (int pass = 0; pass < 5 && !pts.empty(); ++pass) {
        size_t i = 0;
        // A zero colour is inserted at the same index in all three channels, keeping the four
        // lists the same length and aligned index by index.
        const auto insertAt = [&](size_t at, CPoint p) {
            pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at), p);
            r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), 0);
            g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), 0);
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), 0);
        };
        while (i + 1 < pts.size()) {
            // The sum is taken in int64 so coordinates near the int32 ends do not overflow, and
            // the division truncates toward zero, so -7 / 2 gives -3.
            insertAt(i + 1, {static_cast<int32_t>((int64_t{pts[i].x} + pts[i + 1].x) / 2),
                             static_cast<int32_t>((int64_t{pts[i].y} + pts[i + 1].y) / 2)});
            // Stepping by two skips the midpoint just inserted and lands on the next original
            // point. When the loop ends, i is the last index.
            i += 2;
        }
        // i + 1 now equals the list size, so the midpoint of the last and first points is appended
        // at the end.
        insertAt(i + 1, {static_cast<int32_t>((int64_t{pts.back().x} + pts[0].x) / 2),
                         static_cast<int32_t>((int64_t{pts.back().y} + pts[0].y) / 2)});
    }
}

// The buffers an image holds, to put back after a run with nothing to average.
struct Buffers {
    std::vector<uint8_t> current, over;
    // The flags record whether each buffer was absent, so Restore can leave it absent instead of
    // allocating an empty one.
    bool hasCurrent = false, hasOver = false;
    explicit Buffers(const ZOvUrize& img) {
        const size_t size = img.BufferSize();
        if ((hasCurrent = img.currentPixels != nullptr)) current.assign(img.currentPixels, img.currentPixels + size);
        if ((hasOver = img.overPixels != nullptr)) over.assign(img.overPixels, img.overPixels + size);
    }
    // Frees whatever the run left in current and over, then rebuilds each from the saved bytes
    // only if it existed before.
    void Restore(ZOvUrize& img) const {
        ReleaseBuffer(img.currentPixels);
        img.currentPixels = nullptr;
        img.FreeOver();
        if (hasCurrent) {
            img.currentPixels = new uint8_t[current.size()];
            std::copy(current.begin(), current.end(), img.currentPixels);
        }
        if (hasOver) {
            img.overPixels = new uint8_t[over.size()];
            std::copy(over.begin(), over.end(), img.overPixels);
        }
    }
};

inline HairResult Simulate(ZOvUrize& img, const std::vector<CPoint>& userPoints, uint8_t red, uint8_t green,
                           uint8_t blue) {
    // A missing base or a zero or negative size gives NoArea before any buffer is touched.
    if (!img.basePixels || img.width <= 0 || img.height <= 0) return HairResult::NoArea;
    const int32_t w = img.width;
    const int32_t h = img.height;
    const size_t stride = static_cast<size_t>(img.Stride());
    const uint8_t* base = img.basePixels;
    const auto px = [&](int64_t x, int64_t y) { return base + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3; };

    // The polygon and box come from the user's points, while sampling and nearest-point searches
    // use the densified list in picture coordinates.
    const Flipped flipped = Flip(userPoints, h);
    const CRect box = flipped.box;
    std::vector<CPoint> pts = userPoints;
    std::vector<uint8_t> pr(pts.size(), 0), pg(pts.size(), 0), pb(pts.size(), 0);
    Densify(pts, pr, pg, pb);

    // Step 1: sample the outline.
    for (size_t i = 0; i < pts.size(); ++i) {
        const int64_t x = pts[i].x;
        // In int64 this flip cannot overflow for densified points near the int32 ends.
        const int64_t row = int64_t{h} - pts[i].y - 1;
        // Samples off the photo stay white (255) in all channels.
        pb[i] = pg[i] = pr[i] = 255;
        if (row >= 0 && row < h && x >= 0 && x < w) {
            pb[i] = px(x, row)[0];
            pg[i] = px(x, row)[1];
            pr[i] = px(x, row)[2];
        }
    }
    // Step 2: outputs.
    const Buffers before(img);
    const size_t size = img.BufferSize();
    // After this, over is a copy of the base and current is all white.
    img.FreeOver();
    ReleaseBuffer(img.currentPixels);
    img.overPixels = new uint8_t[size];
    std::memcpy(img.overPixels, base, size);
    img.currentPixels = new uint8_t[size];
    std::memset(img.currentPixels, 255, size);

    const auto counted = [&](int64_t x, int64_t y) {
        return x >= 0 && x < w && y >= 0 && y < h &&
               ReferenceInsidePolygon(flipped.points, static_cast<int32_t>(x), static_cast<int32_t>(y));
    };
    const auto nearest = [&](int64_t x, int64_t y) {
        // The outline list is in picture rows, so the buffer row y is flipped back before the
        // search.
        return FindNearestPoint(pts, static_cast<int32_t>(x), static_cast<int32_t>(h - y - 1));
    };

    // The counted grid positions, a poll before each grid row; false on abort.
    const auto walkGrid = [&](auto&& visit) {
        for (int64_t y = box.top; y < box.bottom; y += 10) {
            if (!PollCancel()) return false;
            if (y < 0 || y >= h) continue;
            for (int64_t x = box.left; x < box.right; x += 10)
                if (counted(x, y)) visit(x, y, px(x, y));
        }
        return true;
    };

    // Pass 1.
    double sB = 0, sG = 0, sR = 0;
    int count = 0;
    if (!walkGrid([&](int64_t, int64_t, const uint8_t* p) {
            sB += p[0];
            sG += p[1];
            sR += p[2];
            ++count;
        }))
        return HairResult::Aborted;
    // With a step of 10, a thin outline can contain no grid position at all; the images are then
    // restored.
    if (count == 0) {
        before.Restore(img);
        return HairResult::NothingToAverage;
    }
    const double mB = sB / count, mG = sG / count, mR = sR / count;
    // The luminance of the mean colour becomes the brightness threshold for outline samples in
    // pass 4.
    const double y0 = Lum(mB, mG, mR);

    // Pass 2.
    double hB = 0, hG = 0, hR = 0;
    int hairCount = 0;
    if (!walkGrid([&](int64_t x, int64_t y, const uint8_t* p) {
            const int32_t k = nearest(x, y);
            // A position counts as hair when its colour is strictly nearer the overall mean than
            // the colour sampled at its nearest outline point. Positions with no point within the
            // cut-off are skipped.
            if (k >= 0 && Dist(p[0], p[1], p[2], mB, mG, mR) < Dist(p[0], p[1], p[2], pb[k], pg[k], pr[k])) {
                hB += p[0];
                hG += p[1];
                hR += p[2];
                ++hairCount;
            }
        }))
        return HairResult::Aborted;
    if (hairCount == 0) {
        before.Restore(img);
        return HairResult::NothingToAverage;
    }
    hB /= hairCount;
    hG /= hairCount;
    hR /= hairCount;

    // Pass 3.
    double sumL = 0;
    int countL = 0;
    if (!walkGrid([&](int64_t x, int64_t y, const uint8_t* p) {
            const int32_t k = nearest(x, y);
            if (k >= 0 && Dist(p[0], p[1], p[2], hB, hG, hR) < Dist(p[0], p[1], p[2], pb[k], pg[k], pr[k])) {
                // These are the same weights as Lum, added in a different order, which can change
                // the last bit of the floating-point sum.
                sumL += 0.3 * p[2] + 0.11 * p[0] + 0.59 * p[1];
                ++countL;
            }
        }))
        return HairResult::Aborted;
    if (countL == 0) {
        before.Restore(img);
        return HairResult::NothingToAverage;
    }
    const double lh = sumL / countL;

    // Pass 4.
    for (int64_t y = box.top; y < box.bottom; ++y) {
        if (!PollCancel()) return HairResult::Aborted;
        if (y < 0 || y >= h) continue;
        for (int64_t x = box.left; x < box.right; ++x) {
            if (!counted(x, y)) continue;
            // Outline samples brighter than y0 are preferred. Without one in reach, the nearest
            // sample of any colour is used, and without that the position is left as it is.
            int32_t k = FindNearestBrightPoint(pts, pr, pg, pb, static_cast<int32_t>(x), static_cast<int32_t>(h - y - 1), y0);
            if (k < 0) k = nearest(x, y);
            if (k < 0) continue;
            const uint8_t* p = px(x, y);
            if (!(Dist(p[0], p[1], p[2], hB, hG, hR) < Dist(p[0], p[1], p[2], pb[k], pg[k], pr[k]))) continue;
            const double l = Lum(p[0], p[1], p[2]);
            // Each channel is the target shifted by the pixel's luminance offset from the hair
            // mean. For example, blue 100 with l = 80 and lh = 60 gives 120.
            double v[3] = {(blue + l) - lh, (green + l) - lh, (red + l) - lh};
            const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            for (int c = 0; c < 3; ++c) {
                if (v[c] > 255) v[c] = 255;
                if (v[c] < 0) v[c] = 0;
                // After clamping, the conversion to int truncates, so 120.9 is written as 120.
                // Current and over receive the same byte.
                img.currentPixels[at + c] = static_cast<uint8_t>(static_cast<int>(v[c]));
                img.overPixels[at + c] = static_cast<uint8_t>(static_cast<int>(v[c]));
            }
        }
    }
    return HairResult::Done;
}

// The flat fill, one position at a time; flipped points as the region's polygon.
inline HairResult PaintFlat(ZOvUrize& img, const Flipped& outline, uint8_t red, uint8_t green, uint8_t blue) {
    if (!img.basePixels) return HairResult::NoArea;
    const size_t size = img.BufferSize();
    const size_t stride = static_cast<size_t>(img.Stride());
    img.FreeOver();
    ReleaseBuffer(img.currentPixels);
    // Over is then filled with the target colour at every position of the image.
    img.overPixels = new uint8_t[size]();
    for (int32_t y = 0; y < img.height; ++y) {
        for (int32_t x = 0; x < img.width; ++x) {
            uint8_t* o = img.overPixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            o[0] = blue;
            o[1] = green;
            o[2] = red;
        }
    }
    img.currentPixels = new uint8_t[size];
    // Current starts as a copy of the base. Inside the polygon it takes the target colour, and
    // over takes the base pixel there instead.
    std::memcpy(img.currentPixels, img.basePixels, size);
    const CRect box = outline.box;
    for (int64_t y = box.top; y < box.bottom; ++y) {
        if (!PollCancel()) return HairResult::Aborted;
        if (y < 0 || y >= img.height) continue;
        for (int64_t x = box.left; x < box.right; ++x) {
            if (x < 0 || x >= img.width ||
                !ReferenceInsidePolygon(outline.points, static_cast<int32_t>(x), static_cast<int32_t>(y)))
                continue;
            const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            img.currentPixels[at] = blue;
            img.currentPixels[at + 1] = green;
            img.currentPixels[at + 2] = red;
            std::memcpy(img.overPixels + at, img.basePixels + at, 3);
        }
    }
    return HairResult::Done;
}

// The cut-out, one position at a time.
inline HairResult CutOut(ZOvUrize& img, const Flipped& outline, uint8_t red, uint8_t green, uint8_t blue) {
    const CRect box = outline.box;
    // An empty box, which fewer than three user points produce, gives NoArea with the image
    // unchanged.
    if (!img.basePixels || box.IsRectEmpty()) return HairResult::NoArea;
    const int32_t w0 = img.width;
    const int32_t h0 = img.height;
    const size_t oldStride = static_cast<size_t>(img.Stride());
    // The image shrinks to the box's size, while the base keeps the old size and stride for
    // reading below. Over is freed and not rebuilt here.
    img.width = box.Width();
    img.height = box.Height();
    img.FreeOver();
    ReleaseBuffer(img.currentPixels);
    img.currentPixels = new uint8_t[img.BufferSize()]();
    const size_t stride = static_cast<size_t>(img.Stride());
    for (int32_t i = 0; i < img.height; ++i) {
        if (!PollCancel()) return HairResult::Aborted;
        for (int32_t j = 0; j < img.width; ++j) {
            // The sums are in int64 so a box near the int32 ends cannot overflow.
            const int64_t x = int64_t{box.left} + j;
            const int64_t y = int64_t{box.top} + i;
            uint8_t* out = img.currentPixels + static_cast<size_t>(i) * stride + static_cast<size_t>(j) * 3;
            const bool in = ReferenceInsidePolygon(outline.points, static_cast<int32_t>(x), static_cast<int32_t>(y));
            // Positions outside the polygon or off the old image take the target colour.
            if (!in || y < 0 || y >= h0 || x < 0 || x >= w0) {
                out[0] = blue;
                out[1] = green;
                out[2] = red;
            } else {
                // The base is read with the old stride, because width now holds the box width.
                std::memcpy(out, img.basePixels + static_cast<size_t>(y) * oldStride + static_cast<size_t>(x) * 3, 3);
            }
        }
    }
    return HairResult::Done;
}

}  // namespace reference
