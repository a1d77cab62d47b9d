// The mask and over-layer commands that shape the blend of compositing mode: invert
// and reset the mask (enabled while compositing), the hidden ramps, copies and
// over-layer shifts, and the four that ask for files, whose handlers the window side
// installs (MaskFileCommands.h). All act on the photo's layers directly: no state, no
// history row, no progress range; each leaves the photo pane showing one layer.
//
// Members that change a layer without setting its change flag (the buffer copies, the
// convolution of the over layer) get the flag here, so that the next drawing of the
// current buffer recomposites the blend.
#include "commands/FamilyTables.h"
#include "effects/filters/ShakeKernels.h"
#include "image/ZOvUrize.h"
#include "resources/CommandIds.h"

namespace {

// The photo pane's display modes (1, the base, is left to the display commands).
constexpr int kShowOver = 2;
constexpr int kShowMask = 3;
constexpr int kShowCurrent = 4;

// A direct row that shows `mode` afterwards: no caption, no progress range, the layers
// its own.
EditorCommand Layer(int id, int mode, EffectCall call, bool (*needs)(const ZOvUrize&) = nullptr) {
    EditorCommand c;
    c.id = id;
    c.form = CommandForm::Direct;
    c.call = std::move(call);
    c.progressRows = 0;
    c.repaint = Repaint::None;
    c.pipeline = Pipeline::None;
    c.displayMode = mode;
    c.needsLayers = needs;
    return c;
}

// A hidden row: no menu item, no enabling rule.
EditorCommand Hidden(EditorCommand c) {
    c.noUpdateRule = true;
    return c;
}

// A row whose handler asks for a file in a window.
EditorCommand WithFile(int id, int mode) {
    EditorCommand c = Layer(id, mode, {});
    c.windowHandler = true;
    return c;
}

bool HasOver(const ZOvUrize& im) { return !im.IsOverEmpty(); }

// An over-layer shift of the catalogue: it runs only where there is an over layer.
EditorCommand OverShift(int id, const char* effect, EffectCall call) {
    EditorCommand c = Hidden(Layer(id, kShowOver, std::move(call), HasOver));
    c.effect = effect;
    return c;
}

// Without a background the copy leaves the over layer as it is; the row still goes on
// (the full mask, the layer shown).
void CopyBaseToOver(ZOvUrize& im) {
    if (im.IsBaseEmpty()) return;
    im.CopyBaseToOver();
    im.overChanged = 1;
}

// The ramps run from the first row (column) to the last; a picture one row high (one
// column wide) has equal ends, and its mask stays as it is.
EditorCommand Ramp(int id, bool vertical, uint8_t from, uint8_t to) {
    return Hidden(Layer(id, kShowCurrent, [vertical, from, to](ZOvUrize& im, const DialogValues&) {
        if (vertical)
            im.SetMaskGradationV(0, im.height - 1, from, to);
        else
            im.SetMaskGradationH(0, im.width - 1, from, to);
    }));
}

}  // namespace

std::vector<EditorCommand> MaskCommands() {
    using V = DialogValues;
    EditorCommand reset = Layer(32898, kShowCurrent, [](ZOvUrize& im, const V&) { im.SetMask(128); });
    reset.menuPath = "合成|初期表示に戻す";
    return {
        Hidden(WithFile(32780, kShowMask)),
        WithFile(32781, 0),
        Hidden(WithFile(32782, kShowOver)),
        Hidden(Layer(32798, kShowOver, [](ZOvUrize& im, const V&) { CopyBaseToOver(im); })),
        Ramp(32799, true, 0, 255),  // 0 along the bottom row, 255 along the top
        Ramp(32800, true, 255, 0),
        Ramp(32801, false, 0, 255),  // 0 at the left edge, 255 at the right
        Ramp(32802, false, 255, 0),
        OverShift(32810, "ChangeOverRGB", [](ZOvUrize& im, const V&) { im.ChangeOverRGB(100, 50, 200); }),
        OverShift(32811, "ChangeOverCMY", [](ZOvUrize& im, const V&) { im.ChangeOverCMY(0, 0, 200); }),
        OverShift(32813, "ChangeOverHSB", [](ZOvUrize& im, const V&) { im.ChangeOverHSB(100, 50, 30); }),
        OverShift(32814, "ColorOverAverage", [](ZOvUrize& im, const V&) { im.ColorOverAverage(100, 200, 250); }),
        // The mean over a disc of 57 pixels (radius about 4.5), in place.
        OverShift(32815, "ConvolveOver",
                  [](ZOvUrize& im, const V&) {
                      const filters::Kernel disc = filters::DiscKernel();
                      im.ConvolveOver(disc.cells.data(), disc.size, disc.divisor);
                      im.overChanged = 1;
                  }),
        // The two enabled while compositing keep the document's rule.
        Layer(32887, kShowCurrent, [](ZOvUrize& im, const V&) { im.InvertMask(); }),
        reset,
        WithFile(32901, 0),
        Hidden(Layer(ID_BASE_TO_OVER_FULL_MASK, kShowCurrent,
                     [](ZOvUrize& im, const V&) {
                         CopyBaseToOver(im);
                         im.SetMask(255);
                     })),
    };
}
