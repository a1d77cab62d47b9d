// The spray and texture dialog's preview routines.
#include "effects/spray/SprayPreviews.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/filters/EdgeKernels.h"
#include "effects/filters/FilterPreviews.h"
#include "effects/filters/LinearFilters.h"
#include "effects/filters/RankKernels.h"
#include "effects/spray/GlassKernels.h"
#include "effects/spray/SprayKernels.h"
#include "effects/texture/PileKernels.h"

namespace spray {

namespace {

using Pixels = std::vector<uint8_t>;

// A view onto a tightly packed copy (width * 3 bytes a row) in the same row order as `like`; the
// copy must hold width * height * 3 bytes.
ImageView Writable(Pixels& copy, ConstImageView like) {
    return {copy.data(), like.width, like.height, ptrdiff_t(like.width) * 3, like.bottomUp};
}

// Goes through Row(y) on both sides, so each view's stride and row order is honoured; only the
// target's size is read.
void CopyInto(ConstImageView from, ImageView to) {
    for (int32_t y = 0; y < to.height; ++y) std::memcpy(to.Row(y), from.Row(y), size_t(to.width) * 3);
}

// Each pixel meets the pixel one row down and one column right: the traces take
// their partner one picture row up, so they are told the top-first rows run upward.
ConstImageView RowsUpward(ConstImageView v) {
    // Only the flag changes: Row then counts rows from the other end, and the bytes stay where
    // they are.
    v.bottomUp = true;
    return v;
}
ImageView RowsUpward(ImageView v) {
    v.bottomUp = true;
    return v;
}

}  // namespace

// None, and any value outside the enum, give the empty name.
const char* SprayPreviewName(SprayPreview preview) {
    switch (preview) {
    case SprayPreview::None: return "";
    case SprayPreview::Spray: return "PreviewSpray";
    case SprayPreview::CutGlassGrid: return "PreviewCutGlassGrid";
    case SprayPreview::BlockGlass: return "PreviewBlockGlass";
    case SprayPreview::Sand: return "PreviewSand";
    case SprayPreview::SprayHorizontal: return "PreviewSprayHorizontal";
    case SprayPreview::SprayVertical: return "PreviewSprayVertical";
    case SprayPreview::SprayRisingDiagonal: return "PreviewSprayRisingDiagonal";
    case SprayPreview::SprayFallingDiagonal: return "PreviewSprayFallingDiagonal";
    case SprayPreview::SprayAtAngle: return "PreviewSprayAtAngle";
    case SprayPreview::StreakHorizontal: return "PreviewStreakHorizontal";
    case SprayPreview::StreakVertical: return "PreviewStreakVertical";
    case SprayPreview::OilPainting: return "PreviewOilPainting";
    case SprayPreview::StreakBandsHorizontal: return "PreviewStreakBandsHorizontal";
    case SprayPreview::StreakBandsVertical: return "PreviewStreakBandsVertical";
    case SprayPreview::CutGlassHorizontal: return "PreviewCutGlassHorizontal";
    case SprayPreview::CutGlassVertical: return "PreviewCutGlassVertical";
    case SprayPreview::NoiseColor: return "PreviewNoiseColor";
    case SprayPreview::NoiseGray: return "PreviewNoiseGray";
    case SprayPreview::EdgesShaded: return "PreviewEdgesShaded";
    case SprayPreview::EdgesInGivenColor: return "PreviewEdgesInGivenColor";
    case SprayPreview::SandOnWhite: return "PreviewSandOnWhite";
    case SprayPreview::SandOnBlack: return "PreviewSandOnBlack";
    case SprayPreview::PearlSheen: return "PreviewPearlSheen";
    case SprayPreview::Haze: return "PreviewHaze";
    case SprayPreview::Dullness: return "PreviewDullness";
    case SprayPreview::SoftGlow: return "PreviewSoftGlow";
    case SprayPreview::SprayOutline: return "PreviewSprayOutline";
    case SprayPreview::EdgesInColor: return "PreviewEdgesInColor";
    case SprayPreview::SprayWhite: return "PreviewSprayWhite";
    }
    return "";
}

void PreviewSpray(ConstImageView source, ImageView target, int s) {
    // Empty source or target leaves the target as it was.
    if (source.IsEmpty() || target.IsEmpty()) return;
    // The snapshot is what lets source and target overlap: the spray reads only the copy.
    Pixels copy = previews::Copy(source);
    const ConstImageView s0 = previews::ViewOf(copy, source);
    // The target starts as the picture, so a pixel the spray does not write keeps the picture's
    // value.
    CopyInto(s0, target);
    SprayEvenly(s0, target, s);
}

void PreviewSheen(ImageView region, Sheen sheen, int s, RowProgress progress) {
    // A strength below 1 or an empty region leaves the region untouched.
    if (s < 1 || region.IsEmpty()) return;
    // Three buffers of the region's size: the untouched picture, the spray being blurred, and the
    // blur target, which starts as the picture.
    Pixels picture = previews::Copy(region);
    Pixels sprayed = picture;
    Pixels blurred = picture;
    const ConstImageView p = previews::ViewOf(picture, region);
    const ImageView a = Writable(sprayed, region), b = Writable(blurred, region);
    SprayEvenly(p, a, s, progress);
    // Built once and reused by every later preview.
    static const filters::Kernel cone = filters::ConeKernel(5);
    for (int pass = 0; pass < 6; ++pass) {
        // With edges skipped, b's five-pixel border is never written and stays the picture.
        filters::Convolve(a, b, cone.View(), false, filters::Edges::Skip, progress);
        // All of blurred, border included, goes back into sprayed, so the next pass reads only
        // this pass's output.
        std::copy(blurred.begin(), blurred.end(), sprayed.begin());
    }
    // The combination reads the original picture and the sixth blur and writes the region.
    CombineSheen(p, b, region, sheen, progress);
}

void RunSprayPreview(SprayPreview preview, ImageView region, int s, int k, uint32_t colour, RowProgress progress) {
    // Nothing is done for an empty region or None.
    if (region.IsEmpty() || preview == SprayPreview::None) return;
    switch (preview) {
    // The sheens make their own copies, so they return before the shared copy below is taken.
    case SprayPreview::PearlSheen: return PreviewSheen(region, Sheen::Pearl, s, progress);
    case SprayPreview::Haze: return PreviewSheen(region, Sheen::Haze, s, progress);
    case SprayPreview::Dullness: return PreviewSheen(region, Sheen::Dullness, s, progress);
    case SprayPreview::SoftGlow: return PreviewSheen(region, Sheen::SoftGlow, s, progress);
    default: break;
    }
    // One snapshot for every other routine, because each reads src while writing region.
    const Pixels copy = previews::Copy(region);
    const ConstImageView src = previews::ViewOf(copy, region);
    switch (preview) {
    case SprayPreview::Spray: return SprayEvenly(src, region, s, progress);
    case SprayPreview::CutGlassGrid: return CutGlassGrid(src, region, s, progress);
    case SprayPreview::BlockGlass: return BlockGlass(src, region, s, progress);
    case SprayPreview::Sand: return PaintSand(src, region, s, progress);
    case SprayPreview::SprayHorizontal: return SprayHorizontal(src, region, s, progress);
    case SprayPreview::SprayVertical: return SprayVertical(src, region, s, progress);
    // With rows running down the screen each diagonal is the other's rule.
    case SprayPreview::SprayRisingDiagonal: return SprayFallingDiagonal(src, region, s, progress);
    case SprayPreview::SprayFallingDiagonal: return SprayRisingDiagonal(src, region, s, progress);
    case SprayPreview::SprayAtAngle: return SprayAtAngle(src, region, s, -k, progress);
    // The plain streaks pass 1 where the band variants pass the second slider k.
    case SprayPreview::StreakHorizontal: return texture::StreakHorizontal(src, region, s, 1, progress);
    case SprayPreview::StreakVertical: return texture::StreakVertical(src, region, s, 1, progress);
    case SprayPreview::StreakBandsHorizontal: return texture::StreakHorizontal(src, region, s, k, progress);
    case SprayPreview::StreakBandsVertical: return texture::StreakVertical(src, region, s, k, progress);
    case SprayPreview::OilPainting:
        return filters::PaintOil(src, region, s, k, filters::OilLuma::BlueFirst, progress);
    case SprayPreview::CutGlassHorizontal: return CutGlassHorizontal(src, region, s, progress);
    case SprayPreview::CutGlassVertical: return CutGlassVertical(src, region, s, progress);
    case SprayPreview::NoiseColor: return AddNoiseColor(src, region, s, progress);
    case SprayPreview::NoiseGray: return AddNoiseGray(src, region, s, progress);
    case SprayPreview::EdgesShaded:
        // Both views get the same flag, so source and target agree on which way the rows run.
        return edges::TraceShaded(RowsUpward(src), RowsUpward(region), s, k, progress);
    case SprayPreview::EdgesInGivenColor:
        // The colour is passed as given, in the 0x00BBGGRR order of RunSprayPreview.
        return edges::TraceInGivenColor(RowsUpward(src), RowsUpward(region), s, colour, progress);
    case SprayPreview::EdgesInColor: return edges::TraceInColor(RowsUpward(src), RowsUpward(region), s, progress);
    case SprayPreview::SandOnWhite: return PaintSandOnWhite(src, region, s, colour, progress);
    case SprayPreview::SandOnBlack: return PaintSandOnBlack(src, region, s, colour, progress);
    case SprayPreview::SprayOutline: return SprayOutline(src, region, s, k, progress);
    case SprayPreview::SprayWhite: return SprayWhite(src, region, s, progress);
    // Reached only by values outside the enum, since None and the four sheens returned above.
    default: return;
    }
}

}  // namespace spray
