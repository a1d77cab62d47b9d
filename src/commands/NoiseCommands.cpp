// Adding and removing noise, and the hidden fixed noise.
#include "commands/FamilyTables.h"
#include "effects/filters/EditChecks.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kAddNoiseDlg = 144;

}  // namespace

std::vector<EditorCommand> NoiseCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        {.id = 32842, .menuPath = "フィルタ|ノイズ|ノイズを加える ", .caption = "ノイズを加える", .form = F::Open,
         .dialog = kAddNoiseDlg, .effect = "AddNoiseEven", .otherEffects = {"AddNoiseRandom"},
         .call =
             [](ZOvUrize& im, const AddNoiseValues& v) {
                 // The colour is 0x00BBGGRR: red the low byte.
                 const uint32_t c = v.noiseColor;
                 const uint8_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                 const int n = v.roughness, z = v.size;
                 if (v.noiseType == 0) im.AddNoiseEven(r, g, b, n, n, z, z);
                 else if (v.noiseType == 1) im.AddNoiseRandom(r, g, b, z, z, n);
             },
         .progressRows = 3,
         .refusal = [](const ZOvUrize&, const AddNoiseValues& v) {
             return filters::AddNoiseRefusal(v.size, v.roughness);
         }},
        // The dialog is shown and whatever it answers, the same yellow noise follows,
        // on whatever the base buffer holds, with no state and no history row.
        {.id = 32843, .form = F::Direct, .dialog = kAddNoiseDlg, .effect = "AddNoiseRandom",
         .call = [](ZOvUrize& im, const V&) { im.AddNoiseRandom(255, 255, 0, 3, 3, 100); },
         .progressRows = 0,
         .repaint = Repaint::None,
         .pipeline = Pipeline::None},
        {.id = 32844, .menuPath = "フィルタ|ノイズ|ノイズを除去", .caption = "ノイズを除去", .form = F::Open,
         .effect = "RemoveNoise", .call = [](ZOvUrize& im, const V&) { im.RemoveNoise(); }},
    };
}
