// Flips, turns, resizing, clean reduction and reduced-image tiles (menu "編集"), and the
// two rolls (filter menu). The turns, rolls and resizes give the picture a new size:
// their rows ask for the size-changing repaint. The reduced-image rows borrow the
// line-click sensitivity dialog for their factor.
#include <cmath>

#include "commands/FamilyTables.h"
#include "effects/geometry/ReducedTileKernels.h"
#include "effects/geometry/RollKernels.h"
#include "effects/geometry/SizeLimits.h"
#include "image/ZOvUrize.h"
#include "resources/Strings.h"

namespace {

// Dialog ids of the resize, clean-reduction and roll rows; the reduced-image tiles take
// kReducedImageFactorDialog instead.
constexpr int kResizeDlg = 193;
constexpr int kCleanReduceDlg = 196;
constexpr int kRollDlg = 198;

// A guarded row under "編集|" with the caption as its item, e.g. "編集|180度回転"; dialog, progress
// range, refusal and repaint stay at an EditorCommand's defaults for the caller to set.
EditorCommand EditRow(int id, const char* caption, const char* effect, EffectCall call) {
    EditorCommand c;
    c.id = id;
    c.menuPath = std::string("編集|") + caption;
    c.caption = caption;
    c.form = CommandForm::Guarded;
    c.effect = effect;
    c.call = std::move(call);
    return c;
}

EditorCommand Plain(int id, const char* caption, const char* effect, void (ZOvUrize::*member)()) {
    // The member takes no arguments, so the dialog values are ignored; the member pointer is
    // captured by value.
    return EditRow(id, caption, effect, [member](ZOvUrize& im, const DialogValues&) { (im.*member)(); });
}

EditorCommand Turn(int id, const char* caption, const char* effect, void (ZOvUrize::*member)()) {
    EditorCommand c = Plain(id, caption, effect, member);
    // One step per column and per row, so a 640 x 480 picture counts 1120. A quarter turn swaps
    // width and height, hence the size-changing repaint; the 180-degree turn, built with Plain,
    // does without it.
    c.progressTotal = [](const ZOvUrize& im, const DialogValues&) { return int64_t{im.width} + im.height; };
    c.repaint = Repaint::SizeChanging;
    return c;
}

// Twice the new height the dialog chose.
template <class SizeValues>
int64_t TwiceNewHeight(const ZOvUrize&, const SizeValues& v) {
    // The dialog's height, not the picture's: a new height of 300 counts 600. The height is
    // widened before the doubling, so a large height cannot overflow an int.
    return 2 * int64_t{v.height};
}

// The sizes the dialog refuses on OK, which the members would pass over without a word.
template <class SizeValues>
const char* RefusedSize(const ZOvUrize&, const SizeValues& v) {
    // Null lets the row run and a message refuses it, as with every refusal in this file.
    return geometry::SizeRefusal(v.width, v.height);
}

EditorCommand Tiles(int id, const char* caption, const char* effect, void (ZOvUrize::*member)(int)) {
    EditorCommand c = EditRow(id, caption, effect,
                              [member](ZOvUrize& im, const ReducedImageFactorValues& v) { (im.*member)(v.factor); });
    c.dialog = kReducedImageFactorDialog;
    // A reduced width of 0 marks a factor too large for this picture, which is then refused with
    // kMsgReductionTooLarge; the picture's own size is read here, not the dialog's.
    c.refusal = [](const ZOvUrize& im, const ReducedImageFactorValues& v) -> const char* {
        return geometry::ReducedSizeOf(im.width, im.height, v.factor).width == 0 ? kMsgReductionTooLarge : nullptr;
    };
    return c;
}

}  // namespace

std::vector<EditorCommand> GeometryCommands() {
    EditorCommand resize = EditRow(33006, "拡大・縮小", "ResizeBilinear", [](ZOvUrize& im, const ResizeValues& v) {
        // Interpolation 0 picks nearest neighbour and any other value bilinear; the row names
        // ResizeBilinear and lists ResizeNearest as its other effect.
        if (v.interpolation == 0)
            im.ResizeNearest(v.width, v.height);
        else
            im.ResizeBilinear(v.width, v.height);
    });
    resize.dialog = kResizeDlg;
    resize.otherEffects = {"ResizeNearest"};
    resize.progressTotal = &TwiceNewHeight<ResizeValues>;
    resize.refusal = &RefusedSize<ResizeValues>;
    EditorCommand clean = EditRow(33007, "綺麗に縮小", "ShrinkAveraged", [](ZOvUrize& im, const CleanReduceValues& v) {
        im.ShrinkAveraged(v.width, v.height, v.ignoreColor);
    });
    clean.dialog = kCleanReduceDlg;
    clean.progressTotal = &TwiceNewHeight<CleanReduceValues>;
    // The dialog enables OK only for a reduction on both sides; then the sizes it checks.
    clean.refusal = [](const ZOvUrize& im, const CleanReduceValues& v) -> const char* {
        // The reduction check comes first, so a size that neither reduces both sides nor passes
        // the limits reports kMsgReductionNotSmaller.
        if (!geometry::ReducesBothSides(v.width, v.height, im.width, im.height)) return kMsgReductionNotSmaller;
        return RefusedSize(im, v);
    };
    // Both change the picture's size, like the turns.
    for (EditorCommand* c : {&resize, &clean}) c->repaint = Repaint::SizeChanging;
    return {
        Plain(32873, "垂直方向に反転", "FlipVertical", &ZOvUrize::FlipVertical),
        Plain(32874, "水平方向に反転", "FlipHorizontal", &ZOvUrize::FlipHorizontal),
        Plain(32875, "水平・垂直に反転", "FlipBoth", &ZOvUrize::FlipBoth),
        Turn(32967, "時計回りに90度回転", "Rotate90Clockwise", &ZOvUrize::Rotate90Clockwise),
        Turn(32968, "反時計回りに90度回転", "Rotate90CounterClockwise", &ZOvUrize::Rotate90CounterClockwise),
        Plain(32969, "180度回転", "Rotate180", &ZOvUrize::Rotate180),
        resize,
        clean,
        Plain(33043, "水平に半分を反転", "FlipHalfHorizontal", &ZOvUrize::FlipHalfHorizontal),
        Plain(33044, "垂直に半分を反転", "FlipHalfVertical", &ZOvUrize::FlipHalfVertical),
        Plain(33045, "水平・垂直に半分を反転", "FlipHalfBoth", &ZOvUrize::FlipHalfBoth),
        Tiles(33056, "縮小画像（織り込む）", "TileThumbnailsWoven", &ZOvUrize::TileThumbnailsWoven),
        Tiles(33057, "縮小画像（半透明）", "TileThumbnailsTranslucent", &ZOvUrize::TileThumbnailsTranslucent),
        Tiles(33058, "縮小画像（万華鏡）", "TileThumbnailsKaleidoscope", &ZOvUrize::TileThumbnailsKaleidoscope),
    };
}

std::vector<EditorCommand> RollCommands() {
    using Member = void (ZOvUrize::*)(double, int);
    using Length = int32_t (*)(const ZOvUrize&);
    // Both arguments come from the length the roll runs across, taken before the roll
    // changes it.
    const auto roll = [](int id, const char* menu, const char* caption, int mode, const char* effect, Member member,
                         Length length) {
        EditorCommand c = FilterDialogRow(id, menu, caption, kRollDlg, mode, effect,
                                          [member, length](ZOvUrize& im, const RollValues& v) {
                                              const int32_t l = length(im);
                                              (im.*member)(geometry::RollShade(v.shade, l),
                                                           geometry::RollShift(v.angle, l));
                                          });
        // The same length function decides the refusal: a picture whose rolled length would be
        // under 1 is refused with kMsgTooSmallToRoll before the call runs.
        c.refusal = [length](const ZOvUrize& im, const DialogValues&) -> const char* {
            return geometry::RolledLength(length(im)) < 1 ? kMsgTooSmallToRoll : nullptr;
        };
        c.form = CommandForm::Guarded;
        c.repaint = Repaint::SizeChanging;
        return c;
    };
    // The vertical roll is built apart so that its progress range can replace FilterDialogRow's 2
    // x height; the horizontal roll keeps that one.
    EditorCommand down = roll(33016, "変形|ロール（垂直）", "ロール（垂直）", 2, "RollVertical", &ZOvUrize::RollVertical,
                              [](const ZOvUrize& im) { return im.height; });
    // Twice the new height: 4 trunc(h / 2 pi).
    down.progressTotal = [](const ZOvUrize& im, const DialogValues&) {
        // A height of 480 gives trunc(480 / 6.283) = 76, so 304 steps.
        return 4 * static_cast<int64_t>(std::trunc(im.height / (2 * 3.14159265358979)));
    };
    // The horizontal roll measures the width.
    return {roll(33015, "変形|ロール（水平）", "ロール（水平）", 1, "RollHorizontal", &ZOvUrize::RollHorizontal,
                 [](const ZOvUrize& im) { return im.width; }),
            down};
}
