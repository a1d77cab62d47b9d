// Stripe, screen and print commands: the colour filters keyed by a profile colour
// and the halftone prints in monochrome, colour, one colour and two colours.
#include <array>

#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

// The two-colour prints' dialog; its three rows are told apart by modes 16, 17 and 18.
constexpr int kTwoColorDlg = 187;

// The ordered-dither thresholds: the 4 x 4 Bayer indices times 16, row by row. Entry
// (y mod 4) x 4 + (x mod 4) serves column x of buffer row y.
std::array<int, 16> DitherMatrix() {
    // Each index from 0 to 15 appears once, so after the scaling the thresholds run from 0 to 240
    // in steps of 16.
    constexpr int bayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    // Value-initialised, then every one of the 16 slots is overwritten by the loop.
    std::array<int, 16> m{};
    // Example: index 4 (row 1, column 0) holds 12, giving the threshold 12 * 16 = 192; index 1
    // (row 0, column 1) gives 128.
    for (int i = 0; i < 16; ++i) m[i] = bayer[i] * 16;
    return m;
}

}  // namespace

// The rows use three forms. ActualSize covers the gray, colour and two-colour prints, ColourKeyed
// the stripes and screens, and ActualSizeColourKeyed the single-colour prints. Each colour-keyed
// row has its own colourKey.
std::vector<EditorCommand> PrintCommands() {
    using F = CommandForm;
    using V = DialogValues;
    // Only the colour error-diffusion and colour three-level rows set progressRows (to 4), and
    // only the two-colour rows have a dialog.
    return {
        {.id = 32924, .menuPath = "フィルタ|モノクロの印刷物|組織的", .caption = "モノクロの印刷物（組織的）",
         .form = F::ActualSize, .effect = "HalftoneGrayOrdered",
         .call =
             [](ZOvUrize& im, const V&) {
                 // A fresh matrix is built on each call, and the member gets a pointer to its 16
                 // entries with the side length 4.
                 std::array<int, 16> m = DitherMatrix();
                 im.HalftoneGrayOrdered(m.data(), 4);
             }},
        {.id = 32925, .menuPath = "フィルタ|カラーの印刷物|組織的", .caption = "カラーの印刷物（組織的）",
         .form = F::ActualSize, .effect = "HalftoneColorOrdered",
         .call =
             [](ZOvUrize& im, const V&) {
                 // The same matrix and side as the gray ordered print, passed to the colour
                 // member.
                 std::array<int, 16> m = DitherMatrix();
                 im.HalftoneColorOrdered(m.data(), 4);
             }},
        {.id = 32926, .menuPath = "フィルタ|モノクロの印刷物|誤差拡散", .caption = "モノクロの印刷物（誤差拡散）",
         .form = F::ActualSize, .effect = "HalftoneGrayErrorDiffusion",
         .call = [](ZOvUrize& im, const V&) { im.HalftoneGrayErrorDiffusion(); }},
        // The colour channels are diffused one after the other: twice the range.
        {.id = 32927, .menuPath = "フィルタ|カラーの印刷物|誤差拡散", .caption = "カラーの印刷物（誤差拡散）",
         .form = F::ActualSize, .effect = "HalftoneColorErrorDiffusion",
         .call = [](ZOvUrize& im, const V&) { im.HalftoneColorErrorDiffusion(); }, .progressRows = 4},
        {.id = 32928, .menuPath = "フィルタ|カラーの印刷物|３値化", .caption = "カラーの印刷物（３値化）",
         .form = F::ActualSize, .effect = "HalftoneColorThreeLevel",
         .call = [](ZOvUrize& im, const V&) { im.HalftoneColorThreeLevel(); }, .progressRows = 4},
        {.id = 32929, .menuPath = "フィルタ|モノクロの印刷物|３値化", .caption = "モノクロの印刷物（３値化）",
         .form = F::ActualSize, .effect = "HalftoneGrayThreeLevel",
         .call = [](ZOvUrize& im, const V&) { im.HalftoneGrayThreeLevel(); }},
        {.id = 33039, .menuPath = "フィルタ|カラーフィルタ|ストライプ（水平）", .caption = "ストライプ（水平）",
         .form = F::ColourKeyed, .colourKey = "stripe1", .effect = "StripeHorizontal",
         .call = [](ZOvUrize& im, const ColourValues& v) { im.StripeHorizontal(v.color); }},
        {.id = 33040, .menuPath = "フィルタ|カラーフィルタ|ストライプ（垂直）", .caption = "ストライプ（垂直）",
         .form = F::ColourKeyed, .colourKey = "stripe2", .effect = "StripeVertical",
         .call = [](ZOvUrize& im, const ColourValues& v) { im.StripeVertical(v.color); }},
        {.id = 33041, .menuPath = "フィルタ|カラーフィルタ|高濃度", .caption = "カラーフィルタ（高濃度）",
         .form = F::ColourKeyed, .colourKey = "stripe3", .effect = "ScreenDense",
         .call = [](ZOvUrize& im, const ColourValues& v) { im.ScreenDense(v.color); }},
        {.id = 33042, .menuPath = "フィルタ|カラーフィルタ|低濃度", .caption = "カラーフィルタ（低濃度）",
         .form = F::ColourKeyed, .colourKey = "stripe4", .effect = "ScreenSparse",
         .call = [](ZOvUrize& im, const ColourValues& v) { im.ScreenSparse(v.color); }},
        {.id = 33046, .menuPath = "フィルタ|カラーフィルタ|中濃度", .caption = "カラーフィルタ（中濃度）",
         .form = F::ColourKeyed, .colourKey = "stripe5", .effect = "ScreenMedium",
         .call = [](ZOvUrize& im, const ColourValues& v) { im.ScreenMedium(v.color); }},
        {.id = 33049, .menuPath = "フィルタ|単一色の印刷物|組織的", .caption = "単一色の印刷物（組織的）",
         .form = F::ActualSizeColourKeyed, .colourKey = "soshiki_color", .effect = "HalftoneSingleColorOrdered",
         .call =
             [](ZOvUrize& im, const ColourValues& v) {
                 // The same matrix and side, plus the colour read from this row's colourKey.
                 std::array<int, 16> m = DitherMatrix();
                 im.HalftoneSingleColorOrdered(m.data(), 4, v.color);
             }},
        {.id = 33050, .menuPath = "フィルタ|単一色の印刷物|誤差拡散", .caption = "単一色の印刷物（誤差拡散）",
         .form = F::ActualSizeColourKeyed, .colourKey = "gosakakusan_color",
         .effect = "HalftoneSingleColorErrorDiffusion",
         .call = [](ZOvUrize& im, const ColourValues& v) { im.HalftoneSingleColorErrorDiffusion(v.color); }},
        {.id = 33051, .menuPath = "フィルタ|単一色の印刷物|３値化", .caption = "単一色の印刷物（３値化）",
         .form = F::ActualSizeColourKeyed, .colourKey = "sanchi_color", .effect = "HalftoneSingleColorThreeLevel",
         .call = [](ZOvUrize& im, const ColourValues& v) { im.HalftoneSingleColorThreeLevel(v.color); }},
        // The two-colour prints open their dialog once the window is locked; the
        // dialog's second colour prints the dark, its first the light.
        {.id = 33059, .menuPath = "フィルタ|２色の印刷物|組織的", .caption = "２色の印刷物（組織的）",
         .form = F::ActualSize, .dialog = kTwoColorDlg, .mode = 16, .effect = "HalftoneTwoColorOrdered",
         .call =
             [](ZOvUrize& im, const TwoColorValues& v) {
                 // All three two-colour members take the dialog's colours in the order color2,
                 // then color1.
                 std::array<int, 16> m = DitherMatrix();
                 im.HalftoneTwoColorOrdered(m.data(), 4, v.color2, v.color1);
             },
         .dialogInsideLock = true},
        {.id = 33060, .menuPath = "フィルタ|２色の印刷物|誤差拡散", .caption = "２色の印刷物（誤差拡散）",
         .form = F::ActualSize, .dialog = kTwoColorDlg, .mode = 17, .effect = "HalftoneTwoColorErrorDiffusion",
         .call = [](ZOvUrize& im, const TwoColorValues& v) { im.HalftoneTwoColorErrorDiffusion(v.color2, v.color1); },
         .dialogInsideLock = true},
        {.id = 33061, .menuPath = "フィルタ|２色の印刷物|３値化", .caption = "２色の印刷物（３値化）",
         .form = F::ActualSize, .dialog = kTwoColorDlg, .mode = 18, .effect = "HalftoneTwoColorThreeLevel",
         .call = [](ZOvUrize& im, const TwoColorValues& v) { im.HalftoneTwoColorThreeLevel(v.color2, v.color1); },
         .dialogInsideLock = true},
    };
}
