// The spray dialog's commands: sprays, sand pictures, cut and block glass, streaks,
// noise, sheens, oil painting and the coloured edge traces. Each opens the dialog in
// its own mode and passes the first slider, the second or the drawing colour on as
// they are. The sheens make and free their own base, so their frame takes none.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kSprayDlg = 175;

// 2 x H for most; the vertical line W + H; the sheens 9 x H.
int64_t WidthPlusHeight(const ZOvUrize& im, const DialogValues&) { return int64_t(im.width) + im.height; }

}  // namespace

std::vector<EditorCommand> SprayCommands() {
    using F = CommandForm;
    using S = SprayValues;
    const auto row = [](int id, const char* menu, const char* caption, int mode, const char* effect, EffectCall call) {
        return FilterDialogRow(id, menu, caption, kSprayDlg, mode, effect, std::move(call));
    };
    const auto sheen = [&](int id, const char* menu, const char* caption, int mode, const char* effect,
                           EffectCall call) {
        EditorCommand c = row(id, menu, caption, mode, effect, std::move(call));
        c.form = F::Guarded;
        c.pipeline = Pipeline::None;
        c.progressRows = 9;
        return c;
    };
    std::vector<EditorCommand> rows = {
        row(32911, "スプレー|均等", "スプレー（均等）", 0, "SprayEvenly",
            [](ZOvUrize& im, const S& v) { im.SprayEvenly(v.value1); }),
        row(32912, "ガラス|カットガラス（縦横）", "カットガラス（縦横）", 1, "CutGlassGrid",
            [](ZOvUrize& im, const S& v) { im.CutGlassGrid(v.value1); }),
        row(32913, "ガラス|ブロックガラス", "ブロックガラス", 2, "BlockGlass",
            [](ZOvUrize& im, const S& v) { im.BlockGlass(v.value1); }),
        row(32989, "アート|砂絵", "砂絵", 3, "PaintSand", [](ZOvUrize& im, const S& v) { im.PaintSand(v.value1); }),
        row(32990, "スプレー|水平", "スプレー（水平）", 4, "SprayHorizontal",
            [](ZOvUrize& im, const S& v) { im.SprayHorizontal(v.value1); }),
        row(32991, "スプレー|垂直", "スプレー（垂直）", 5, "SprayVertical",
            [](ZOvUrize& im, const S& v) { im.SprayVertical(v.value1); }),
        row(32992, "スプレー|右上がり", "スプレー（右上がり）", 6, "SprayRisingDiagonal",
            [](ZOvUrize& im, const S& v) { im.SprayRisingDiagonal(v.value1); }),
        row(32993, "スプレー|左上がり", "スプレー（左上がり）", 7, "SprayFallingDiagonal",
            [](ZOvUrize& im, const S& v) { im.SprayFallingDiagonal(v.value1); }),
        // The angle in whole degrees, as the member takes it.
        row(32994, "スプレー|任意の角度", "スプレー（任意の角度）", 8, "SprayAtAngle",
            [](ZOvUrize& im, const S& v) { im.SprayAtAngle(v.value1, v.value2); }),
        // The lines pass a band of 1 whatever the hidden second slider holds.
        row(32997, "ライン|水平", "ライン（水平）", 9, "StreakHorizontal",
            [](ZOvUrize& im, const S& v) { im.StreakHorizontal(v.value1, 1); }),
        row(32998, "ライン|垂直", "ライン（垂直）", 10, "StreakVertical",
            [](ZOvUrize& im, const S& v) { im.StreakVertical(v.value1, 1); }),
        row(33000, "アート|油絵", "油絵", 11, "PaintOil",
            [](ZOvUrize& im, const S& v) { im.PaintOil(v.value1, v.value2); }),
        row(33001, "モザイク|ランダム（横）", "ランダム（横）", 12, "StreakHorizontal",
            [](ZOvUrize& im, const S& v) { im.StreakHorizontal(v.value1, v.value2); }),
        row(33002, "モザイク|ランダム（縦）", "ランダム（縦）", 13, "StreakVertical",
            [](ZOvUrize& im, const S& v) { im.StreakVertical(v.value1, v.value2); }),
        row(33004, "ガラス|カットガラス（水平）", "カットガラス（水平）", 14, "CutGlassHorizontal",
            [](ZOvUrize& im, const S& v) { im.CutGlassHorizontal(v.value1); }),
        row(33005, "ガラス|カットガラス（垂直）", "カットガラス（垂直）", 15, "CutGlassVertical",
            [](ZOvUrize& im, const S& v) { im.CutGlassVertical(v.value1); }),
        row(33017, "ノイズ|全面カラー", "ノイズ（全面カラー）", 16, "AddNoiseColor",
            [](ZOvUrize& im, const S& v) { im.AddNoiseColor(v.value1); }),
        row(33018, "ノイズ|全面グレー", "ノイズ（全面グレー）", 17, "AddNoiseGray",
            [](ZOvUrize& im, const S& v) { im.AddNoiseGray(v.value1); }),
        row(33021, "エッジ|濃淡で描く", "エッジ（濃淡で描く）", 18, "TraceEdgesShaded",
            [](ZOvUrize& im, const S& v) { im.TraceEdgesShaded(v.value1, v.value2); }),
        row(33022, "エッジ|指定色で描く", "エッジ（指定色で描く）", 19, "TraceEdgesInGivenColor",
            [](ZOvUrize& im, const S& v) { im.TraceEdgesInGivenColor(v.value1, v.color); }),
        row(33047, "アート|砂絵（単一色・白ベース）", "砂絵（単一色・白ベース）", 20, "PaintSandOnWhite",
            [](ZOvUrize& im, const S& v) { im.PaintSandOnWhite(v.value1, v.color); }),
        row(33048, "アート|砂絵（単一色・黒ベース）", "砂絵（単一色・黒ベース）", 21, "PaintSandOnBlack",
            [](ZOvUrize& im, const S& v) { im.PaintSandOnBlack(v.value1, v.color); }),
        sheen(33062, "質感|パール", "パール", 22, "AddPearlSheen",
              [](ZOvUrize& im, const S& v) { im.AddPearlSheen(v.value1); }),
        sheen(33063, "ぼかし|もやをかける", "もやをかける", 23, "AddHaze",
              [](ZOvUrize& im, const S& v) { im.AddHaze(v.value1); }),
        sheen(33064, "ぼかし|くすませる", "くすませる", 24, "AddDullness",
              [](ZOvUrize& im, const S& v) { im.AddDullness(v.value1); }),
        sheen(33065, "輪郭|ほんのり光る", "ほんのり光る", 25, "AddSoftGlow",
              [](ZOvUrize& im, const S& v) { im.AddSoftGlow(v.value1); }),
        row(33067, "スプレー|輪郭", "スプレー（輪郭）", 26, "SprayOutline",
            [](ZOvUrize& im, const S& v) { im.SprayOutline(v.value1, v.value2); }),
        row(33068, "エッジ|カラーで描く", "エッジ（カラーで描く）", 27, "TraceEdgesInColor",
            [](ZOvUrize& im, const S& v) { im.TraceEdgesInColor(v.value1); }),
        row(33069, "スプレー|白く", "スプレー（白く）", 28, "SprayWhite",
            [](ZOvUrize& im, const S& v) { im.SprayWhite(v.value1); }),
    };
    for (EditorCommand& c : rows) {
        if (c.id == 32998) c.progressTotal = &WidthPlusHeight;
        // The soft glow ends the contour popup, apart from the sketch inks above it.
        if (c.id == 33065) c.separatorBefore = true;
        if (c.id == 33067) c.prompt = "スプレー（輪郭）";
    }
    return rows;
}
