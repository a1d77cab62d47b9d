// Triangle, diamond and hexagon mosaics as ZOvUrize members, and their catalogue rows.
#include <cmath>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/mosaic/PolygonKernels.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace {

// Sides the kernel refuses (below 2 the rows never reach the top; a lattice too large
// for memory) make no buffer either.
void RunPolygons(ZOvUrize& im, mosaic::PolygonShape shape, int side) {
    if (!im.basePixels || !mosaic::PolygonSideUsable(side, im.width, im.height)) return;
    mosaic::PolygonMosaic(effect::BaseView(im), effect::CurrentView(im), shape, side, &StepProgress);
}

}  // namespace

void ZOvUrize::MosaicTriangles(int a) { RunPolygons(*this, mosaic::PolygonShape::Triangles, a); }
void ZOvUrize::MosaicDiamonds(int a) { RunPolygons(*this, mosaic::PolygonShape::Diamonds, a); }
void ZOvUrize::MosaicHexagons(int a) { RunPolygons(*this, mosaic::PolygonShape::Hexagons, a); }

namespace effect {

namespace {

using P = std::span<const double>;

// The dialog's slider: side 5..100 from 20.
const Param kSide{"side", ParamType::Int, 5, 100, 20};

Entry Row(const char* name, void (ZOvUrize::*member)(int)) {
    return {name,
            kBase,
            kCurrent,
            ProgressKind::Formula,
            false,
            {kSide},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0])); },
            [](int width, int height, P p) { return HeldSteps(mosaic::PolygonSteps(width, height, As<int>(p[0]))); }};
}

}  // namespace

std::vector<Entry> PolygonEntries() {
    return {Row("MosaicTriangles", &ZOvUrize::MosaicTriangles), Row("MosaicDiamonds", &ZOvUrize::MosaicDiamonds),
            Row("MosaicHexagons", &ZOvUrize::MosaicHexagons)};
}

}  // namespace effect
