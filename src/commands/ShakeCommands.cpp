// The shift shake of the editor menu, and the hidden commands that run fixed kernels:
// the disc blur (direct), the echo shake, the edge extractions and the meshes
// (scratch). The kernels are those of effects/filters/ShakeKernels.h, stored as the
// members take them (rows bottom-up).
#include "commands/FamilyTables.h"
#include "effects/filters/ShakeKernels.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kShakeDlg = 140;
constexpr int kShiftShakeDlg = 146;

void ConvolveWith(ZOvUrize& im, const filters::Kernel& k) {
    if (k.size > 0) im.Convolve(k.cells.data(), k.size, k.divisor);
}

// A hidden scratch row: `rows` x height as the progress total, the layers the frame's
// own (the scratch form keeps the base around the call).
EditorCommand Scratch(EditorCommand c, int rows = 10) {
    c.progressRows = rows;
    c.pipeline = Pipeline::None;
    return c;
}

}  // namespace

std::vector<EditorCommand> ShakeCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        // Reads whatever the base holds; without a base buffer it changes nothing.
        {.id = 32774, .form = F::Direct, .effect = "Convolve",
         .call = [](ZOvUrize& im, const V&) { ConvolveWith(im, filters::DiscKernel()); }, .progressRows = 0,
         .repaint = Repaint::ImageRect, .pipeline = Pipeline::None},
        // The direction 0..5; any other has no kernel and changes nothing.
        Scratch({.id = 32824, .caption = "ぶれ", .form = F::Scratch, .dialog = kShakeDlg, .effect = "Convolve",
                 .call =
                     [](ZOvUrize& im, const ShakeValues& v) { ConvolveWith(im, filters::EchoKernel(v.direction)); }}),
        Scratch({.id = 32838, .caption = "輪郭抽出", .form = F::Scratch, .effect = "Convolve",
                 .call = [](ZOvUrize& im, const V&) { ConvolveWith(im, filters::RingKernel()); }}),
        // The mesh over 10 instead of 21: brighter by 2.1.
        Scratch({.id = 32839, .form = F::ScratchReduced, .effect = "Convolve",
                 .call = [](ZOvUrize& im, const V&) { ConvolveWith(im, filters::MeshKernel(10)); }},
                0),
        Scratch({.id = 32840, .caption = "網目", .form = F::Scratch, .effect = "Convolve",
                 .call = [](ZOvUrize& im, const V&) { ConvolveWith(im, filters::MeshKernel()); }}),
        {.id = 32853, .menuPath = "フィルタ|その他|ぶれ", .caption = "ぶれ", .form = F::Open, .dialog = kShiftShakeDlg,
         .effect = "ShakeByOffset",
         .call = [](ZOvUrize& im, const ShiftShakeValues& v) { im.ShakeByOffset(v.shiftX, v.shiftY); }},
        Scratch({.id = 32876, .caption = "輪郭抽出", .form = F::Scratch, .effect = "Convolve",
                 .call = [](ZOvUrize& im, const V&) { ConvolveWith(im, filters::ColumnEdgeKernel()); }}),
        // The edges become the base and are inverted into the current pixels: dark
        // edges on a light ground.
        Scratch({.id = 32877, .caption = "輪郭抽出", .form = F::Scratch, .effect = "Convolve",
                 .otherEffects = {"InvertColors"},
                 .call =
                     [](ZOvUrize& im, const V&) {
                         ConvolveWith(im, filters::CornerEdgeKernel());
                         im.CopyToBase();
                         im.InvertColors();
                     }},
                12),
    };
}
