// Light diffusion: the dialogs' radius, angles in whole degrees and threshold reach the
// members as radius, radians and a byte.
#include <cstdint>

#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

// One dialog per glow; the cross and snow dialogs give two and three angles, each converted on its
// own.
constexpr int kLineGlowDlg = 157;
constexpr int kCrossGlowDlg = 158;
constexpr int kSnowGlowDlg = 159;
constexpr int kCloudDlg = 160;

// Whole degrees in radians, with the program's value of pi.
double Radians(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }
// The threshold's low eight bits, taken modulo 256 as the cast to uint8_t does: 200 stays 200, 300
// becomes 44 and -1 becomes 255.
uint8_t LowByte(int v) { return static_cast<uint8_t>(v); }

}  // namespace

std::vector<EditorCommand> LightCommands() {
    using F = CommandForm;
    // None of the rows sets a mode, a progress range or a refusal, so each keeps EditorCommand's
    // defaults for them.
    return {
        {.id = 32868, .menuPath = "フィルタ|光の拡散|ライン", .caption = "光の拡散（ライン）", .form = F::Open,
         .dialog = kLineGlowDlg, .effect = "DiffuseLightLine",
         .call =
             [](ZOvUrize& im, const LineGlowValues& v) {
                 // The angle reaches the member in radians: 90 degrees gives 90 x pi / 180, about
                 // 1.5708.
                 im.DiffuseLightLine(v.radius, Radians(v.angle), LowByte(v.threshold));
             }},
        {.id = 32869, .menuPath = "フィルタ|光の拡散|クロス", .caption = "光の拡散（クロス）", .form = F::Open,
         .dialog = kCrossGlowDlg, .effect = "DiffuseLightCross",
         .call =
             [](ZOvUrize& im, const CrossGlowValues& v) {
                 im.DiffuseLightCross(v.radius, Radians(v.angle1), Radians(v.angle2), LowByte(v.threshold));
             }},
        {.id = 32870, .menuPath = "フィルタ|光の拡散|スノー", .caption = "光の拡散（スノー）", .form = F::Open,
         .dialog = kSnowGlowDlg, .effect = "DiffuseLightSnow",
         .call =
             [](ZOvUrize& im, const SnowGlowValues& v) {
                 // The snow glow's three angles are converted alike, in the order the dialog holds
                 // them.
                 im.DiffuseLightSnow(v.radius, Radians(v.angle1), Radians(v.angle2), Radians(v.angle3),
                                     LowByte(v.threshold));
             }},
        {.id = 32871, .menuPath = "フィルタ|光の拡散|クラウド", .caption = "光の拡散（クラウド）", .form = F::Open,
         .dialog = kCloudDlg, .effect = "DiffuseLightCloud",
         .call = [](ZOvUrize& im, const CloudValues& v) { im.DiffuseLightCloud(v.radius, LowByte(v.threshold)); }},
    };
}
