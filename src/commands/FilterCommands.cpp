// Neighbourhood filter commands: the editor menu's blur and sharpen items. The kernels
// are the built-in ones of effects/filters/LinearFilters.h, stored as the members take
// them (rows bottom-up).
#include "commands/FamilyTables.h"
#include "effects/filters/LinearFilters.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kBlurDlg = 137;
constexpr int kUnsharpMaskDlg = 138;

// The strengths and angles the kernel tables have entries for; any other value
// leaves the pixels as they are.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

void ConvolveWith(ZOvUrize& im, const filters::Kernel& k) { im.Convolve(k.cells.data(), k.size, k.divisor); }

// Smooths the over layer in place `passes` times.
void ConvolveOverTimes(ZOvUrize& im, const filters::Kernel& k, int passes) {
    for (int i = 0; i < passes; ++i) im.ConvolveOver(k.cells.data(), k.size, k.divisor);
}

// The strength's s + 1 passes over the over layer, and one height more.
int64_t PassesTotal(const ZOvUrize& im, int strength) { return (int64_t{strength} + 2) * im.height; }

}  // namespace

std::vector<EditorCommand> FilterCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        {.id = 32809, .menuPath = "フィルタ|ぼかし|ぼかし ", .caption = "ぼかし", .form = F::Guarded,
         .dialog = kBlurDlg, .mode = 1, .effect = "Convolve",
         .call =
             [](ZOvUrize& im, const BlurValues& v) {
                 if (InRange(v.strength, 1, 5)) ConvolveWith(im, filters::ConeKernel(v.strength));
             }},
        {.id = 32818, .menuPath = "フィルタ|シャープ|シャープ ", .caption = "シャープ", .form = F::Guarded,
         .dialog = kBlurDlg, .mode = 2, .effect = "Convolve",
         .call =
             [](ZOvUrize& im, const BlurValues& v) {
                 if (InRange(v.strength, 1, 5)) ConvolveWith(im, filters::SharpenKernel(v.strength));
             }},
        // The layers are the call's: the over layer carries the passes, the base is unused.
        {.id = 32822, .menuPath = "フィルタ|ぼかし|ぼかし強 ", .caption = "ぼかし強", .form = F::Guarded,
         .dialog = kBlurDlg, .mode = 3, .effect = "ConvolveOver",
         .call =
             [](ZOvUrize& im, const BlurValues& v) {
                 if (!InRange(v.strength, 1, 5)) return;
                 im.CopyToOver();
                 ConvolveOverTimes(im, filters::ConeKernel(5), v.strength + 1);
                 im.CopyOverToCurrent();
                 im.FreeOver();
             },
         .progressTotal = [](const ZOvUrize& im, const BlurValues& v) { return PassesTotal(im, v.strength); },
         .pipeline = Pipeline::None},
        // The first slider the angle, the second the strength.
        {.id = 32823, .menuPath = "フィルタ|ぼかし|流れるように ", .caption = "流れるように", .form = F::Guarded,
         .dialog = kUnsharpMaskDlg, .mode = 5, .effect = "ConvolveOver",
         .call =
             [](ZOvUrize& im, const UnsharpMaskValues& v) {
                 if (!InRange(v.value1, 1, 9) || !InRange(v.value2, 1, 5)) return;
                 im.CopyToBase();
                 im.CopyBaseToOver();
                 ConvolveOverTimes(im, filters::FlowKernel(v.value1), v.value2 + 1);
                 im.FreeBase();
                 im.CopyOverToCurrent();
                 im.FreeOver();
             },
         .progressTotal = [](const ZOvUrize& im, const UnsharpMaskValues& v) { return PassesTotal(im, v.value2); },
         .pipeline = Pipeline::None},
        {.id = 33071, .menuPath = "フィルタ|ぼかし|ガウスぼかし", .caption = "ガウスぼかし", .form = F::Guarded,
         .dialog = kBlurDlg, .mode = 4, .effect = "BlurGaussian",
         .call = [](ZOvUrize& im, const BlurValues& v) { im.BlurGaussian(static_cast<double>(v.strength)); },
         .progressTotal = [](const ZOvUrize& im, const V&) { return int64_t(im.width) + 2 * int64_t(im.height); }},
    };
}
