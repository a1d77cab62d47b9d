// Adding and removing noise, and the hidden fixed noise. The add-noise dialog gives
// its type in value1, the roughness in value2, the size in value3 and the colour.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kAddNoiseDlg = 144;

}  // namespace

std::vector<EditorCommand> NoiseCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        {.id = 32842, .menuPath = "フィルタ|ノイズ|ノイズを加える ", .caption = "ノイズを加える", .form = F::Open,
         .dialog = kAddNoiseDlg, .effect = "AddNoiseEven",
         .call =
             [](ZOvUrize& im, const V& v) {
                 // The colour is 0x00BBGGRR: red the low byte.
                 const uint8_t r = v.colour & 0xFF, g = (v.colour >> 8) & 0xFF, b = (v.colour >> 16) & 0xFF;
                 const int n = v.value2, z = v.value3;
                 if (v.value1 == 0) im.AddNoiseEven(r, g, b, n, n, z, z);
                 else if (v.value1 == 1) im.AddNoiseRandom(r, g, b, z, z, n);
             },
         .progressRows = 3},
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
