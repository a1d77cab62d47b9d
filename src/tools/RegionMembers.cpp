// The region tools as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "tools/RegionKernels.h"
#include "tools/ToolMembers.h"

namespace {

using tools::FreshCurrent;
using tools::Poll;

// Clips the box in place, then runs kernel(base, current, box).
template <class Kernel>
bool Run(ZOvUrize& image, CRect& box, Kernel kernel) {
    // The caller's box is clipped in place, so the caller sees the clipped box afterwards. The
    // kernels also clip it again themselves.
    box = tools::ClipBox(box, image.width, image.height);
    const ImageView current = FreshCurrent(image);
    // Base is passed as the read-only source and current as the destination. These tools never
    // write base, which is why their catalogue rows declare only kCurrent.
    return kernel(effect::BaseView(image), current, box);
}

bool Blur(ZOvUrize& image, const Region& region, CRect& box, double sigma, tools::BlurDirections directions) {
    // The test is written as !(sigma > 0) so that a NaN sigma is rejected too, since every
    // comparison with NaN is false. A missing base also fails here, before the box is clipped or
    // current is touched.
    if (!image.basePixels || !(sigma > 0)) return false;
    box = tools::ClipBox(box, image.width, image.height);
    const ImageView current = FreshCurrent(image);
    // Base has to be writable here. Unlike the other tools, RegionBlur uses base as scratch and
    // leaves the blurred box in it, which matches the kBase | kCurrent flags on the blur rows.
    MakeWritable(image.basePixels, image.BufferSize());
    return tools::RegionBlur(effect::ViewOf(image.basePixels, image), current, region, box, sigma, directions, Poll());
}

}  // namespace

bool ZOvUrize::RegionMosaic(const Region& region, CRect& box, int tileWidth, int tileHeight) {
    // Tile sizes below 1 are refused here. The kernel would otherwise only copy the picture and
    // still report success.
    if (!basePixels || tileWidth < 1 || tileHeight < 1) return false;
    return Run(*this, box, [&](ConstImageView src, ImageView dst, const CRect& b) {
        return tools::RegionMosaic(src, dst, region, b, tileWidth, tileHeight, Poll());
    });
}

bool ZOvUrize::RegionShiftedMosaic(const Region& region, CRect& box, int tileWidth, int tileHeight, int gapX,
                                   int gapY) {
    // The sums are widened to 64 bits so that tileWidth + gapX cannot overflow int. For example,
    // tileWidth 10 with gapX -10 gives a step of 0, which is refused because the kernel needs a
    // step of at least 1 in each direction.
    if (!basePixels || tileWidth < 1 || tileHeight < 1 || int64_t{tileWidth} + gapX < 1 ||
        int64_t{tileHeight} + gapY < 1)
        return false;
    return Run(*this, box, [&](ConstImageView src, ImageView dst, const CRect& b) {
        return tools::RegionShiftedMosaic(src, dst, region, b, tileWidth, tileHeight, gapX, gapY, Poll());
    });
}

bool ZOvUrize::RegionTileMosaic(const Region& region, CRect& box, int tileWidth, int tileHeight, int depth,
                                short lighten, short darken, int phases) {
    // Depth is not checked here. The kernel caps it at the picture's width plus the tile width
    // plus one.
    if (!basePixels || tileWidth < 1 || tileHeight < 1 || phases < 1) return false;
    return Run(*this, box, [&](ConstImageView src, ImageView dst, const CRect& b) {
        return tools::RegionTileMosaic(src, dst, region, b, tileWidth, tileHeight, depth, lighten, darken, phases,
                                       Poll());
    });
}

bool ZOvUrize::RegionFillColor(const Region& region, CRect& box, uint32_t colour) {
    if (!basePixels) return false;
    return Run(*this, box, [&](ConstImageView src, ImageView dst, const CRect& b) {
        // Bits 16–23 feed blue and bits 0–7 feed red, so the value 0x0000FF fills with pure red.
        return tools::RegionFillColor(src, dst, region, b, uint8_t(colour >> 16), uint8_t(colour >> 8),
                                      uint8_t(colour), Poll());
    });
}

bool ZOvUrize::RegionInvert(const Region& region, CRect& box) {
    if (!basePixels) return false;
    return Run(*this, box, [&](ConstImageView src, ImageView dst, const CRect& b) {
        return tools::RegionInvert(src, dst, region, b, Poll());
    });
}

bool ZOvUrize::RegionFillAverage(const Region& region, CRect& box) {
    if (!basePixels) return false;
    return Run(*this, box, [&](ConstImageView src, ImageView dst, const CRect& b) {
        return tools::RegionFillAverage(src, dst, region, b, Poll());
    });
}

bool ZOvUrize::RegionSpray(const Region& region, CRect& box, int delta) {
    // A delta below 1 is refused. For such a delta the kernel would only copy the box's rows.
    if (!basePixels || delta < 1) return false;
    return Run(*this, box, [&](ConstImageView src, ImageView dst, const CRect& b) {
        return tools::RegionSpray(src, dst, region, b, delta, Poll());
    });
}

bool ZOvUrize::RegionBlur(const Region& region, CRect& box, double sigma) {
    // Both directions run the row pass and then the column pass. Afterwards base holds the blurred
    // box, including the pixels outside the region.
    return Blur(*this, region, box, sigma, tools::BlurDirections::Both);
}

bool ZOvUrize::RegionBlurHorizontal(const Region& region, CRect& box, double sigma) {
    // With a single direction the pass writes current only. The kernel then copies the blurred box
    // from current into base.
    return Blur(*this, region, box, sigma, tools::BlurDirections::Horizontal);
}

bool ZOvUrize::RegionBlurVertical(const Region& region, CRect& box, double sigma) {
    return Blur(*this, region, box, sigma, tools::BlurDirections::Vertical);
}

namespace effect {

// For a 100 x 100 picture the points are (10,10), (80,0), (126,50), (90,126), (20,90) and (0,50).
// The third and fourth points reach past the right and bottom edges, so the outline's box has to
// be cut by ClipBox.
std::vector<CPoint> SampleOutline(int width, int height) {
    const int w = width, h = height;
    return {{w / 10, h / 10}, {w - w / 5, 0},           {w + w / 4 + 1, h / 2},
            {w - w / 10, h + h / 4 + 1}, {w / 5, h - h / 10}, {0, h / 2}};
}

namespace {

using P = std::span<const double>;
using RegionCall = bool (*)(ZOvUrize&, const Region&, CRect&, P);

int I(P p, size_t i) { return As<int>(p[i]); }
short S(P p, size_t i) { return As<short>(p[i]); }

// The member inside the outline, its region and box built as the commands build them.
void RunInOutline(ZOvUrize& image, std::span<const CPoint> outline, P p, RegionCall run) {
    // The region is built for the image's rows, and the member clips shape.box in place. The
    // member's boolean result is dropped here.
    OutlineRegion shape = BuildOutlineRegionOnRows(outline, image.height);
    run(image, shape.region, shape.box, p);
}

Entry Row(const char* name, unsigned writes, std::vector<Param> params, RegionCall run) {
    // The default runner applies the member inside the sample outline, sized to the image it is
    // run on.
    Entry e{name, kBase, writes, ProgressKind::None, false, std::move(params),
            [run](ZOvUrize& im, P p) { RunInOutline(im, SampleOutline(im.width, im.height), p, run); }};
    // This runner applies the same member inside an outline supplied by the caller instead.
    e.inOutline = [run](ZOvUrize& im, std::span<const CPoint> outline, P p) { RunInOutline(im, outline, p, run); };
    return e;
}

// The tile dialog's region set-ups.
Param Tile(const char* name) { return {name, ParamType::Int, 2, 100, 10}; }
Param Sigma() { return {"sigma", ParamType::Double, 3, 30, 5}; }

}  // namespace

std::vector<Entry> RegionEntries() {
    const std::vector<Param> bevel = {Tile("tileWidth"),
                                      Tile("tileHeight"),
                                      {"depth", ParamType::Int, 1, 20, 4},
                                      {"lighten", ParamType::Short, 1, 100, 25},
                                      {"darken", ParamType::Short, 1, 100, 25},
                                      {"phases", ParamType::Int, 1, 2, 1}};
    // Each lambda reads p by position, so the indices must follow the order of its row's params.
    // For example, RegionTileMosaic reads p[3] and p[4] as shorts for lighten and darken.
    return {
        Row("RegionMosaic", kCurrent, {Tile("tileWidth"), Tile("tileHeight")},
            [](ZOvUrize& im, const Region& r, CRect& b, P p) { return im.RegionMosaic(r, b, I(p, 0), I(p, 1)); }),
        Row("RegionShiftedMosaic", kCurrent,
            {Tile("tileWidth"), Tile("tileHeight"), {"gapX", ParamType::Int, 0, 50, 4}, {"gapY", ParamType::Int, 0, 50, 4}},
            [](ZOvUrize& im, const Region& r, CRect& b, P p) {
                return im.RegionShiftedMosaic(r, b, I(p, 0), I(p, 1), I(p, 2), I(p, 3));
            }),
        Row("RegionTileMosaic", kCurrent, bevel,
            [](ZOvUrize& im, const Region& r, CRect& b, P p) {
                return im.RegionTileMosaic(r, b, I(p, 0), I(p, 1), I(p, 2), S(p, 3), S(p, 4), I(p, 5));
            }),
        Row("RegionFillColor", kCurrent, {{"colour", ParamType::Int, 0, 0xFFFFFF, 0xFFFFFF}},
            [](ZOvUrize& im, const Region& r, CRect& b, P p) {
                // The clamp keeps the value within 24 bits, so a negative parameter cannot turn
                // into a large unsigned colour after the cast.
                return im.RegionFillColor(r, b, static_cast<uint32_t>(std::clamp(I(p, 0), 0, 0xFFFFFF)));
            }),
        Row("RegionInvert", kCurrent, {}, [](ZOvUrize& im, const Region& r, CRect& b, P) { return im.RegionInvert(r, b); }),
        Row("RegionFillAverage", kCurrent, {},
            [](ZOvUrize& im, const Region& r, CRect& b, P) { return im.RegionFillAverage(r, b); }),
        Row("RegionSpray", kCurrent, {{"delta", ParamType::Int, 2, 300, 10}},
            [](ZOvUrize& im, const Region& r, CRect& b, P p) { return im.RegionSpray(r, b, I(p, 0)); }),
        Row("RegionBlur", kBase | kCurrent, {Sigma()},
            [](ZOvUrize& im, const Region& r, CRect& b, P p) { return im.RegionBlur(r, b, p[0]); }),
        Row("RegionBlurHorizontal", kBase | kCurrent, {Sigma()},
            [](ZOvUrize& im, const Region& r, CRect& b, P p) { return im.RegionBlurHorizontal(r, b, p[0]); }),
        Row("RegionBlurVertical", kBase | kCurrent, {Sigma()},
            [](ZOvUrize& im, const Region& r, CRect& b, P p) { return im.RegionBlurVertical(r, b, p[0]); }),
    };
}

}  // namespace effect
