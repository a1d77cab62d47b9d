// The spray and texture dialog's previews on a copy of the region, rows top first.
//
// Most run their effect's kernel on the region: the kernels count rows as memory rows
// and draw from the region's first row, so on the top-first copy the draws, the sines
// and the bands start at the region's top-left corner, as the previews ask. Where the
// screen directions would come out mirrored the preview passes the kernel of the other
// direction (the diagonal sprays) or the negated angle; the edge traces are told the
// rows run bottom-up so that each pixel meets the pixel below it. The sheens have a
// pipeline of their own (PreviewSheen) and the oil painting sums its luma blue first.
#pragma once

#include <cstdint>

#include "effects/spray/SheenKernels.h"
#include "image/ImageView.h"

namespace spray {

// One per routine of the dialog's modes; None computes nothing.
enum class SprayPreview {
    None,
    Spray,
    CutGlassGrid,
    BlockGlass,
    Sand,
    SprayHorizontal,
    SprayVertical,
    SprayRisingDiagonal,
    SprayFallingDiagonal,
    SprayAtAngle,
    StreakHorizontal,
    StreakVertical,
    OilPainting,
    StreakBandsHorizontal,
    StreakBandsVertical,
    CutGlassHorizontal,
    CutGlassVertical,
    NoiseColor,
    NoiseGray,
    EdgesShaded,
    EdgesInGivenColor,
    SandOnWhite,
    SandOnBlack,
    PearlSheen,
    Haze,
    Dullness,
    SoftGlow,
    SprayOutline,
    EdgesInColor,
    SprayWhite,
};

// The routine's name as the dialog's description gives it ("PreviewSpray", ...).
const char* SprayPreviewName(SprayPreview preview);

// Computes `preview` over the region in place with the first slider's value s, the
// second's k and the drawing colour (0x00BBGGRR).
void RunSprayPreview(SprayPreview preview, ImageView region, int s, int k, uint32_t colour,
                     RowProgress progress = {});

// The even spray of `source` written to `target` (same size): every source pixel is
// read before any target pixel is written, so both may be the same pixels.
void PreviewSpray(ConstImageView source, ImageView target, int s);

// The sheens' preview pipeline: the region sprayed evenly, then six passes of the
// 11 x 11 cone, each reading only the previous pass and leaving the five-pixel border
// as it was (the unsprayed picture), then the sheen's combination with the picture.
void PreviewSheen(ImageView region, Sheen sheen, int s, RowProgress progress = {});

}  // namespace spray
