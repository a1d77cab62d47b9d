// Light diffusion: the dialogs' radius (value1), angles in whole degrees (value2 to
// value4) and threshold (value5) reach the members as radius, radians and a byte.
#include <cstdint>

#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kLineGlowDlg = 157;
constexpr int kCrossGlowDlg = 158;
constexpr int kSnowGlowDlg = 159;
constexpr int kCloudDlg = 160;

// Whole degrees in radians, with the program's value of pi.
double Radians(int degrees) { return degrees * 3.14159265358979 * 0.005555555555555556; }
uint8_t LowByte(int v) { return static_cast<uint8_t>(v); }

}  // namespace

std::vector<EditorCommand> LightCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        {.id = 32868, .menuPath = "フィルタ|光の拡散|ライン", .caption = "光の拡散（ライン）", .form = F::Open,
         .dialog = kLineGlowDlg, .effect = "DiffuseLightLine",
         .call = [](ZOvUrize& im, const V& v) { im.DiffuseLightLine(v.value1, Radians(v.value2), LowByte(v.value5)); }},
        {.id = 32869, .menuPath = "フィルタ|光の拡散|クロス", .caption = "光の拡散（クロス）", .form = F::Open,
         .dialog = kCrossGlowDlg, .effect = "DiffuseLightCross",
         .call =
             [](ZOvUrize& im, const V& v) {
                 im.DiffuseLightCross(v.value1, Radians(v.value2), Radians(v.value3), LowByte(v.value5));
             }},
        {.id = 32870, .menuPath = "フィルタ|光の拡散|スノー", .caption = "光の拡散（スノー）", .form = F::Open,
         .dialog = kSnowGlowDlg, .effect = "DiffuseLightSnow",
         .call =
             [](ZOvUrize& im, const V& v) {
                 im.DiffuseLightSnow(v.value1, Radians(v.value2), Radians(v.value3), Radians(v.value4),
                                     LowByte(v.value5));
             }},
        {.id = 32871, .menuPath = "フィルタ|光の拡散|クラウド", .caption = "光の拡散（クラウド）", .form = F::Open,
         .dialog = kCloudDlg, .effect = "DiffuseLightCloud",
         .call = [](ZOvUrize& im, const V& v) { im.DiffuseLightCloud(v.value1, LowByte(v.value5)); }},
    };
}
