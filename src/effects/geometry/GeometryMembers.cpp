// Flips and turns, rolls, resizing and reduced-image tiles as ZOvUrize members, and
// their catalogue rows. Every member that gives the picture a new size, or moves its
// pixels to other places at a size that may not change (a square's quarter turn),
// writes a fresh buffer and hands it to ReplaceCurrentAtSize.
#include <cmath>
#include <utility>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/geometry/FlipKernels.h"
#include "effects/geometry/ReducedTileKernels.h"
#include "effects/geometry/ResizeKernels.h"
#include "effects/geometry/RollKernels.h"
#include "effects/geometry/SizeLimits.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace {

// The kernel from the base into a new zero-filled buffer of w x h, which then becomes
// the current buffer; nothing without a base, nor when the kernel refuses.
template <class Kernel>
void ToNewSize(ZOvUrize& im, int32_t w, int32_t h, Kernel kernel) {
    // Without a base picture nothing is allocated and the current buffer stays as it is.
    if (!im.basePixels) return;
    const int32_t stride = ZOvUrize::StrideOf(w);
    // The buffer starts zero-filled, so the row padding past the colour bytes, which the kernels
    // never write, holds zeros.
    PixelBufferPtr next(NewZeroedBuffer(static_cast<size_t>(stride) * static_cast<size_t>(h)));
    // The view over the new buffer is bottom-up with the stride of a w-pixel row, the same layout
    // ReplaceCurrentAtSize is then given.
    const ImageView target{next.get(), w, h, stride, true};
    // When the kernel reports failure, the new buffer is freed here along with its owner and the
    // picture keeps its old size and pixels.
    if (!kernel(effect::BaseView(im), target)) return;
    // Only after a successful kernel does the new buffer, with its size, become the current
    // picture.
    im.ReplaceCurrentAtSize(w, h, std::move(next));
}

template <class Kernel>
void QuarterTurn(ZOvUrize& im, Kernel kernel) {
    // Width and height are exchanged, so a 640 x 480 picture is turned into a 480 x 640 buffer.
    const geometry::Size turned = geometry::QuarterTurnSize(im.width, im.height);
    ToNewSize(im, turned.width, turned.height, [&](ConstImageView from, ImageView to) {
        // The quarter-turn kernels return nothing and write nothing on a size mismatch; here the
        // target was sized from QuarterTurnSize, so the lambda reports success.
        kernel(from, to, &StepProgress);
        return true;
    });
}

template <class Kernel>
void Resize(ZOvUrize& im, int w, int h, Kernel kernel) {
    // An oversized request is refused before any allocation, leaving the picture unchanged.
    if (!geometry::FitsInMemory(w, h)) return;
    ToNewSize(im, w, h, [&](ConstImageView from, ImageView to) {
        // The resize kernels return nothing, so success is reported as soon as the call returns.
        kernel(from, to);
        return true;
    });
}

}  // namespace

// The same-size flips and the half turn write from the base into the current buffer in place of
// allocating a new one.
void ZOvUrize::FlipHorizontal() { effect::BaseToCurrent(*this, geometry::FlipHorizontal); }
void ZOvUrize::FlipVertical() { effect::BaseToCurrent(*this, geometry::FlipVertical); }
void ZOvUrize::FlipBoth() { effect::BaseToCurrent(*this, geometry::FlipBoth); }
void ZOvUrize::FlipHalfHorizontal() { effect::BaseToCurrent(*this, geometry::FlipHalfHorizontal); }
void ZOvUrize::FlipHalfVertical() { effect::BaseToCurrent(*this, geometry::FlipHalfVertical); }
void ZOvUrize::FlipHalfBoth() { effect::BaseToCurrent(*this, geometry::FlipHalfBoth); }
void ZOvUrize::Rotate180() { effect::BaseToCurrent(*this, geometry::Rotate180); }
void ZOvUrize::Rotate90Clockwise() { QuarterTurn(*this, geometry::Rotate90Clockwise); }
void ZOvUrize::Rotate90CounterClockwise() { QuarterTurn(*this, geometry::Rotate90CounterClockwise); }

void ZOvUrize::RollHorizontal(double shade, int shift) {
    // The new width comes from RolledLength; whether the picture is replaced depends on the roll
    // kernel's own result.
    ToNewSize(*this, geometry::RolledLength(width), height, [&](ConstImageView from, ImageView to) {
        return geometry::RollHorizontal(from, to, shade, shift, &StepProgress);
    });
}

void ZOvUrize::RollVertical(double shade, int shift) {
    ToNewSize(*this, width, geometry::RolledLength(height), [&](ConstImageView from, ImageView to) {
        return geometry::RollVertical(from, to, shade, shift, &StepProgress);
    });
}

void ZOvUrize::ResizeNearest(int newWidth, int newHeight) {
    Resize(*this, newWidth, newHeight,
           [](ConstImageView from, ImageView to) { geometry::ResizeNearest(from, to, &StepProgress); });
}

void ZOvUrize::ResizeBilinear(int newWidth, int newHeight) {
    Resize(*this, newWidth, newHeight,
           [](ConstImageView from, ImageView to) { geometry::ResizeBilinear(from, to, &StepProgress); });
}

void ZOvUrize::ShrinkAveraged(int newWidth, int newHeight, uint32_t ignore) {
    Resize(*this, newWidth, newHeight,
           [ignore](ConstImageView from, ImageView to) { geometry::ShrinkAveraged(from, to, ignore, &StepProgress); });
}

void ZOvUrize::TileThumbnailsTranslucent(int a) {
    // ReducedSizeOf gives width 0 when the factor is below 1 or exceeds either side, e.g. 30 x 20
    // with factor 25, and then nothing is done.
    if (geometry::ReducedSizeOf(width, height, a).width == 0) return;
    effect::BaseToCurrent(*this, geometry::TileThumbnailsTranslucent, a);
}

void ZOvUrize::TileThumbnailsKaleidoscope(int a) {
    if (geometry::ReducedSizeOf(width, height, a).width == 0) return;
    effect::BaseToCurrent(*this, geometry::TileThumbnailsKaleidoscope, a);
}

void ZOvUrize::TileThumbnailsWoven(int a) {
    if (geometry::ReducedSizeOf(width, height, a).width == 0) return;
    effect::BaseToCurrent(*this, geometry::TileThumbnailsWoven, a);
}

namespace effect {

namespace {

using P = std::span<const double>;
using NewSize = std::optional<std::pair<int, int>>;

// A turned picture has as many rows as the source has columns, and the kernels step progress once
// per destination row.
int Columns(int width, int, P) { return width; }

NewSize Turned(int width, int height, P) { return std::pair{height, width}; }

NewSize RolledAcross(int width, int height, P p) {
    const int w = geometry::RolledLength(width);
    // A rolled length below 1 or a shade that is not finite makes the size refused.
    if (w < 1 || !std::isfinite(p[0])) return std::nullopt;
    return std::pair{w, height};
}

NewSize RolledDown(int width, int height, P p) {
    const int h = geometry::RolledLength(height);
    if (h < 1 || !std::isfinite(p[0])) return std::nullopt;
    return std::pair{width, h};
}

NewSize Requested(int, int, P p) {
    const int w = As<int>(p[0]);
    const int h = As<int>(p[1]);
    // A size that does not fit in memory returns no size, the same refusal the member itself
    // applies.
    if (!geometry::FitsInMemory(w, h)) return std::nullopt;
    return std::pair{w, h};
}

int NewRows(int width, int height, P p, NewSize (*size)(int, int, P)) {
    const NewSize s = size(width, height, p);
    // The step count is the new picture's row count, or 0 when the size function refuses.
    return s ? s->second : 0;
}

// The reduction's rows, then the picture's; nothing for a refused factor.
int ReducedSteps(int width, int height, P p) {
    // E.g. 100 x 80 with factor 10 reduces to 10 x 8, giving 8 + 80 = 88 steps: the reduction's
    // rows and then the fill of every picture row.
    const geometry::ReducedSize small = geometry::ReducedSizeOf(width, height, As<int>(p[0]));
    return small.width == 0 ? 0 : small.height + height;
}

Entry SameSize(const char* name, void (ZOvUrize::*member)()) {
    // Same-size entries take no parameters and report progress per row.
    return {name, kBase, kCurrent, ProgressKind::PerRow, false, {}, [member](ZOvUrize& im, P) { (im.*member)(); }};
}

Entry Turn(const char* name, void (ZOvUrize::*member)()) {
    // A turn's steps are the source width, and its new size is the source size with the sides
    // exchanged.
    Entry e{name, kBase, kCurrent, ProgressKind::Formula, false, {}, [member](ZOvUrize& im, P) { (im.*member)(); },
            Columns};
    e.newSize = Turned;
    return e;
}

// The command passes (-shade / L) x 30 with shade in -100..100 and L at least 7, and
// angle x L / 360 with the angle in 0..360.
Entry Roll(const char* name, void (ZOvUrize::*member)(double, int), NewSize (*size)(int, int, P), bool down) {
    // The shade bounds follow from the command's formula: with shade at most 100 and L at least 7,
    // |shade / L| x 30 is at most about 428.6, inside -430..430.
    Entry e{name,
            kBase,
            kCurrent,
            ProgressKind::Formula,
            false,
            {{"shade", ParamType::Double, -430, 430, 0}, {"shift", ParamType::Int, 0, 30000, 0}},
            [member](ZOvUrize& im, P p) { (im.*member)(p[0], As<int>(p[1])); }};
    // A vertical roll counts the rolled picture's rows; a horizontal one keeps the height as its
    // row count, or 0 when the size is refused.
    e.steps = down ? [](int w, int h, P p) { return NewRows(w, h, p, RolledDown); }
                   : [](int w, int h, P p) { return RolledAcross(w, h, p) ? h : 0; };
    e.newSize = size;
    return e;
}

// The dialogs allow 1..30000 a side; the contract's own photos stay small.
Entry Resize(const char* name, std::function<void(ZOvUrize&, P)> call, std::vector<Param> extra = {}) {
    std::vector<Param> params = {{"width", ParamType::Int, 1, 30000, 24}, {"height", ParamType::Int, 1, 30000, 18}};
    // Extra parameters go after width and height, so ShrinkAveraged reads its ignored colour from
    // p[2].
    params.insert(params.end(), extra.begin(), extra.end());
    // Progress counts the rows of the requested new picture, or none when the size is refused.
    Entry e{name, kBase, kCurrent, ProgressKind::Formula, false, std::move(params), std::move(call),
            [](int w, int h, P p) { return NewRows(w, h, p, Requested); }};
    e.newSize = Requested;
    return e;
}

// The factor dialog allows 1..50 whatever the picture's size.
Entry Tiles(const char* name, void (ZOvUrize::*member)(int)) {
    Entry e{name,
            kBase,
            kCurrent,
            ProgressKind::Formula,
            false,
            {{"factor", ParamType::Int, 1, 50, 10}},
            [member](ZOvUrize& im, P p) { (im.*member)(As<int>(p[0])); },
            ReducedSteps};
    // The refusal test is the same check the tile members make before doing anything, so a refused
    // factor is known before the call.
    e.refuses = [](int w, int h, P p) { return geometry::ReducedSizeOf(w, h, As<int>(p[0])).width == 0; };
    return e;
}

}  // namespace

std::vector<Entry> GeometryEntries() {
    return {
        SameSize("FlipHorizontal", &ZOvUrize::FlipHorizontal),
        SameSize("FlipVertical", &ZOvUrize::FlipVertical),
        SameSize("FlipBoth", &ZOvUrize::FlipBoth),
        SameSize("FlipHalfHorizontal", &ZOvUrize::FlipHalfHorizontal),
        SameSize("FlipHalfVertical", &ZOvUrize::FlipHalfVertical),
        SameSize("FlipHalfBoth", &ZOvUrize::FlipHalfBoth),
        Turn("Rotate90Clockwise", &ZOvUrize::Rotate90Clockwise),
        Turn("Rotate90CounterClockwise", &ZOvUrize::Rotate90CounterClockwise),
        SameSize("Rotate180", &ZOvUrize::Rotate180),
        Roll("RollHorizontal", &ZOvUrize::RollHorizontal, RolledAcross, false),
        Roll("RollVertical", &ZOvUrize::RollVertical, RolledDown, true),
        Resize("ResizeNearest", [](ZOvUrize& im, P p) { im.ResizeNearest(As<int>(p[0]), As<int>(p[1])); }),
        Resize("ResizeBilinear", [](ZOvUrize& im, P p) { im.ResizeBilinear(As<int>(p[0]), As<int>(p[1])); }),
        Resize("ShrinkAveraged",
               [](ZOvUrize& im, P p) { im.ShrinkAveraged(As<int>(p[0]), As<int>(p[1]), As<uint32_t>(p[2])); },
               {{"ignore", ParamType::Int, 0, 0xFFFFFF, 0xFFFFFF}}),
        Tiles("TileThumbnailsTranslucent", &ZOvUrize::TileThumbnailsTranslucent),
        Tiles("TileThumbnailsKaleidoscope", &ZOvUrize::TileThumbnailsKaleidoscope),
        Tiles("TileThumbnailsWoven", &ZOvUrize::TileThumbnailsWoven),
    };
}

}  // namespace effect
