// The metal, molten metal and illustration commands. The metals and the illustration
// take 80 minus the gloss as their curve's depth, so the glossier the shallower. The
// molten metals smooth a copy in the over layer first and metallize that, so their
// frame takes no base of its own.
#include "commands/FamilyTables.h"
#include "effects/filters/LinearFilters.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kMetalDlg = 176;
constexpr int kLiquidDlg = 177;

int Depth(int gloss) { return 80 - gloss; }

// Over := current, smoothed `passes` times with the 11 x 11 cone, becomes the base the
// metal reads; the over layer goes first, the base after the metal.
void MoltenMetal(ZOvUrize& im, int passes, void (ZOvUrize::*metallize)(int), int k) {
    const filters::Kernel cone = filters::ConeKernel(5);
    im.CopyToOver();
    for (int i = 0; i < passes; ++i) im.ConvolveOver(cone.cells.data(), cone.size, cone.divisor);
    im.CopyOverToBase();
    im.FreeOver();
    (im.*metallize)(k);
    im.FreeBase();
}

// One row per smoothing pass and three more.
int64_t MoltenTotal(const ZOvUrize& im, const LiquidValues& v) { return (int64_t{v.softness} + 3) * im.height; }

}  // namespace

std::vector<EditorCommand> ArtCommands() {
    using F = CommandForm;
    const auto row = [](int id, const char* menu, const char* caption, int dialog, int mode, const char* effect,
                        EffectCall call, int rows) {
        EditorCommand c = FilterDialogRow(id, menu, caption, dialog, mode, effect, std::move(call));
        c.progressRows = rows;
        return c;
    };
    const auto molten = [&](int id, const char* menu, const char* caption, int mode, const char* effect,
                            void (ZOvUrize::*metallize)(int)) {
        EditorCommand c = row(
            id, menu, caption, kLiquidDlg, mode, effect,
            [metallize](ZOvUrize& im, const LiquidValues& v) {
                MoltenMetal(im, v.softness, metallize, Depth(v.gloss));
            },
            0);
        c.otherEffects = {"ConvolveOver"};
        c.form = F::Guarded;
        c.progressTotal = MoltenTotal;
        c.pipeline = Pipeline::None;
        return c;
    };
    return {
        row(32914, "質感|金属（グレー）", "金属（グレー）", kMetalDlg, 1, "MetallizeGray",
            [](ZOvUrize& im, const MetalValues& v) { im.MetallizeGray(Depth(v.gloss)); }, 3),
        molten(32917, "質感|溶けた金属（グレー）", "溶けた金属（グレー）", 0, "MetallizeGray", &ZOvUrize::MetallizeGray),
        molten(32918, "質感|溶けた金属（カラー）", "溶けた金属（カラー）", 1, "MetallizeColor",
               &ZOvUrize::MetallizeColor),
        // The softness slider is the weight.
        row(32919, "アート|イラスト", "イラスト", kLiquidDlg, 2, "Illustrate",
            [](ZOvUrize& im, const LiquidValues& v) { im.Illustrate(Depth(v.gloss), v.softness); }, 3),
        row(32922, "質感|金属（カラー）", "金属（カラー）", kMetalDlg, 0, "MetallizeColor",
            [](ZOvUrize& im, const MetalValues& v) { im.MetallizeColor(Depth(v.gloss)); }, 2),
    };
}
