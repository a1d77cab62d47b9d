// Glass cells and pyramids as ZOvUrize members, and their catalogue rows.
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/mosaic/GlassKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace {

// Sizes the kernels refuse are checked here too, so that no current buffer is made.
void RunGlass(ZOvUrize& im, mosaic::GlassShape shape, int a, int b) {
    if (!im.basePixels || !mosaic::GlassUsable(shape, a, b)) return;
    mosaic::Glass(effect::BaseView(im), effect::CurrentView(im), shape, a, b, &StepProgress);
}

}  // namespace

void ZOvUrize::GlassTriangles(int a, int b) { RunGlass(*this, mosaic::GlassShape::Triangles, a, b); }
void ZOvUrize::GlassDiamonds(int a, int b) { RunGlass(*this, mosaic::GlassShape::Diamonds, a, b); }
void ZOvUrize::GlassHexagons(int a, int b) { RunGlass(*this, mosaic::GlassShape::Hexagons, a, b); }

void ZOvUrize::GlassPyramids(int a, int b, int c, int d) {
    if (!basePixels || !mosaic::PyramidsUsable(a, b, c, d)) return;
    mosaic::Pyramids(effect::BaseView(*this), effect::CurrentView(*this), a, b, c, d, &StepProgress);
}

namespace effect {

namespace {

using P = std::span<const double>;

// The glass dialog's sliders: 3..30 from 10. The pyramid dialog's block sliders count
// fours (1..50 from 10); its apex sliders run over the middle half of the block, 20 at
// the start.
const Param kGlassWidth{"width", ParamType::Int, 3, 30, 10};
const Param kGlassLength{"length", ParamType::Int, 3, 30, 10};
const Param kBlockWidth{"block width", ParamType::Int, 4, 200, 40};
const Param kBlockLength{"block length", ParamType::Int, 4, 200, 40};
const Param kApexX{"apex column", ParamType::Int, 1, 150, 20};
const Param kApexY{"apex row", ParamType::Int, 1, 150, 20};

Entry GlassRow(const char* name, mosaic::GlassShape shape, void (ZOvUrize::*member)(int, int)) {
    return {name,
            kBase,
            kCurrent,
            ProgressKind::Formula,
            false,
            {kGlassWidth, kGlassLength},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0]), As<int>(p[1])); },
            [shape](int, int height, P p) {
                return HeldSteps(mosaic::GlassSteps(shape, height, As<int>(p[0]), As<int>(p[1])));
            }};
}

}  // namespace

std::vector<Entry> GlassEntries() {
    return {
        GlassRow("GlassTriangles", mosaic::GlassShape::Triangles, &ZOvUrize::GlassTriangles),
        GlassRow("GlassDiamonds", mosaic::GlassShape::Diamonds, &ZOvUrize::GlassDiamonds),
        GlassRow("GlassHexagons", mosaic::GlassShape::Hexagons, &ZOvUrize::GlassHexagons),
        {"GlassPyramids",
         kBase,
         kCurrent,
         ProgressKind::Formula,
         false,
         {kBlockWidth, kBlockLength, kApexX, kApexY},
         [](ZOvUrize& im, P p) { im.GlassPyramids(As<int>(p[0]), As<int>(p[1]), As<int>(p[2]), As<int>(p[3])); },
         [](int, int height, P p) {
             const int a = As<int>(p[0]), b = As<int>(p[1]);
             if (!mosaic::PyramidsUsable(a, b, As<int>(p[2]), As<int>(p[3]))) return 0;
             return HeldSteps(mosaic::PyramidSteps(height, b));
         }},
    };
}

}  // namespace effect
