// The cell mosaics. Each dialog's radio picks one of two members (or, for the weave,
// the member's code); light goes over as a double and the shade sliders in tenths,
// the weave's saddles in 255ths. The chocolate bar's Value4 is both the lit and the
// shaded amount, narrowed to 16 bits as the member takes it. Steps beyond a radio's
// choices call no member.
#include "commands/FamilyTables.h"
#include "effects/mosaic/WeaveTypes.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kBeadsDlg = 148;
constexpr int kCircleMosaicDlg = 149;
constexpr int kTileMosaicDlg = 150;
constexpr int kCylinderDlg = 151;
constexpr int kCrystalDlg = 152;
constexpr int kWeaveDlg = 154;

// The tile dialog's chocolate-bar set-up: any mode other than the region tools' 1..5.
constexpr int kChocolateBarMode = 0;

double Tenths(int v) { return v * 0.1; }

}  // namespace

std::vector<EditorCommand> MosaicCommands() {
    using F = CommandForm;
    std::vector<EditorCommand> rows = {
        {.id = 32858, .menuPath = "フィルタ|モザイク|板チョコ", .caption = "板チョコ", .form = F::Open,
         .dialog = kTileMosaicDlg, .mode = kChocolateBarMode, .effect = "MosaicChocolateFeedHorizontal",
         .otherEffects = {"MosaicChocolateFeedVertical"},
         .call =
             [](ZOvUrize& im, const TileMosaicValues& v) {
                 const auto amount = static_cast<short>(v.value4);
                 if (v.feed == 0)
                     im.MosaicChocolateFeedHorizontal(v.tileWidth, v.tileLength, v.value3, amount, amount, v.fraction);
                 else if (v.feed == 1)
                     im.MosaicChocolateFeedVertical(v.tileWidth, v.tileLength, v.value3, amount, amount, v.fraction);
             }},
        {.id = 32859, .menuPath = "フィルタ|モザイク|ビーズ", .caption = "ビーズ", .form = F::Open,
         .dialog = kBeadsDlg, .effect = "MosaicBeadsSingle", .otherEffects = {"MosaicBeadsDouble"},
         .call =
             [](ZOvUrize& im, const BeadsValues& v) {
                 if (v.type == 0)
                     im.MosaicBeadsSingle(v.radius, double(v.light), Tenths(v.shade), v.squareness);
                 else if (v.type == 1)
                     im.MosaicBeadsDouble(v.radius, double(v.light), Tenths(v.shade), v.squareness);
             }},
        {.id = 32860, .menuPath = "フィルタ|モザイク|円形", .caption = "円形", .form = F::Open,
         .dialog = kCircleMosaicDlg, .effect = "MosaicCircles",
         .call = [](ZOvUrize& im, const CircleMosaicValues& v) { im.MosaicCircles(v.radius, v.squareness); },
         .progressRows = 3},
        {.id = 32861, .menuPath = "フィルタ|モザイク|円筒", .caption = "円筒", .form = F::Open,
         .dialog = kCylinderDlg, .effect = "MosaicCylindersFeedHorizontal",
         .otherEffects = {"MosaicCylindersFeedVertical"},
         .call =
             [](ZOvUrize& im, const CylinderValues& v) {
                 if (v.roundness != 0 && v.roundness != 1) return;
                 const bool across = v.roundness == 1;
                 if (v.feedDirection == 0)
                     im.MosaicCylindersFeedHorizontal(v.width, v.length, double(v.light), Tenths(v.shade), across,
                                                      v.feed);
                 else if (v.feedDirection == 1)
                     im.MosaicCylindersFeedVertical(v.width, v.length, double(v.light), Tenths(v.shade), across,
                                                    v.feed);
             }},
        {.id = 32862, .menuPath = "フィルタ|モザイク|結晶", .caption = "結晶", .form = F::Open,
         .dialog = kCrystalDlg, .effect = "MosaicCrystalsUp", .otherEffects = {"MosaicCrystalsDown"},
         .call =
             [](ZOvUrize& im, const CrystalValues& v) {
                 if (v.type == 0)
                     im.MosaicCrystalsUp(v.radius, double(v.light), Tenths(v.shade));
                 else if (v.type == 1)
                     im.MosaicCrystalsDown(v.radius, double(v.light), Tenths(v.shade));
             }},
        {.id = 32864, .menuPath = "フィルタ|モザイク|縦横組織", .caption = "縦横組織", .form = F::Open,
         .dialog = kWeaveDlg, .effect = "MosaicWeave",
         .call =
             [](ZOvUrize& im, const WeaveValues& v) {
                 const int code = mosaic::WeaveTypeCode(v.type);
                 if (code == 0) return;
                 im.MosaicWeave(v.radius, double(v.light), v.shade * mosaic::WeaveShadeFactor(v.type), code);
             }},
    };
    // An item enabled with a photo that has no handler at all; it stands between the
    // crystals and the weave.
    EditorCommand diagonalWeave;
    diagonalWeave.id = 32863;
    diagonalWeave.menuPath = "フィルタ|モザイク|斜め組織";
    diagonalWeave.form = CommandForm::Empty;
    diagonalWeave.progressRows = 0;
    diagonalWeave.repaint = Repaint::None;
    diagonalWeave.updateOnly = true;
    rows.insert(rows.end() - 1, std::move(diagonalWeave));
    return rows;
}
