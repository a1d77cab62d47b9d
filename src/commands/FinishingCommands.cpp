// Light sources, the moving spray and Japanese paper. The light sources pass the
// dialog's colour as three bytes, red first; the moving spray calls the member of the
// chosen direction; Japanese paper sprays, makes the spray its base and passes the
// rank filter over it.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kLightSourceDlg = 174;
constexpr int kWashiDlg = 181;
constexpr int kSprayMoveDlg = 191;

// The rank filter steps once per row of every window row pass; the spray adds the
// rest.
int64_t WashiTotal(const ZOvUrize& im, const WashiValues& v) { return (int64_t(v.radius) + 5) * im.height; }

// The light's red, green and blue bytes of a 0x00BBGGRR colour.
struct LightColour {
    uint8_t r, g, b;
};
LightColour Split(uint32_t colour) {
    return {uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF)};
}

void SprayMove(ZOvUrize& im, const SprayMoveValues& v) {
    switch (v.direction) {
    case 0: im.SprayMoveRightToLeft(v.radius); break;
    case 1: im.SprayMoveLeftToRight(v.radius); break;
    case 2: im.SprayMoveTopToBottom(v.radius); break;
    case 3: im.SprayMoveBottomToTop(v.radius); break;
    case 4: im.SprayMoveFromCenter(v.radius); break;
    case 5: im.SprayMoveFromPoint(v.radius, v.centerX, v.centerY); break;
    default: break;
    }
}

}  // namespace

std::vector<EditorCommand> FinishingCommands() {
    const auto row = &FilterDialogRow;
    std::vector<EditorCommand> rows = {
        row(32909, "光源を追加|球体", "光源を追加（球体）", kLightSourceDlg, 0, "AddLightBall",
            [](ZOvUrize& im, const LightSourceValues& v) {
                const LightColour c = Split(v.color);
                im.AddLightBall(v.lightX, v.lightY, v.spread, v.size, c.r, c.g, c.b);
            }),
        row(32910, "光源を追加|クロスレーザー", "光源を追加（クロスレーザー）", kLightSourceDlg, 1,
            "AddLightCrossLaser",
            [](ZOvUrize& im, const LightSourceValues& v) {
                const LightColour c = Split(v.color);
                im.AddLightCrossLaser(v.lightX, v.lightY, v.spread, v.size, c.r, c.g, c.b);
            }),
        row(32936, "アート|和紙", "和紙", kWashiDlg, 0, "FilterRank",
            [](ZOvUrize& im, const WashiValues& v) {
                im.SprayEvenly(v.roughness);
                // The rank filter reads the sprayed picture.
                im.CopyToBase();
                im.FilterRank(v.radius, v.rank);
            }),
        row(32996, "スプレー|移動", "スプレー（移動）", kSprayMoveDlg, 0, "SprayMoveRightToLeft", &SprayMove),
    };
    for (EditorCommand& c : rows)
        if (c.id == 32936) {
            c.otherEffects = {"SprayEvenly"};
            c.form = CommandForm::Guarded;
            c.progressTotal = &WashiTotal;
        } else if (c.id == 32996) {
            c.otherEffects = {"SprayMoveLeftToRight", "SprayMoveTopToBottom", "SprayMoveBottomToTop",
                              "SprayMoveFromCenter", "SprayMoveFromPoint"};
        }
    return rows;
}
