// Edge and custom filter commands: the editor menu's custom filter and the black- and
// white-based edge traces.
#include <cstdint>
#include <vector>

#include "commands/FamilyTables.h"
#include "effects/filters/EditChecks.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kCustomFilterDlg = 139;
constexpr int kGridSize = 11;

// The dialog's grid (top row first, as drawn) with its rows turned over, since the
// member's stored row 0 weighs the row below the pixel on screen; each cell narrowed
// to 16 bits, which the dialog's range keeps it within.
std::vector<short> CustomKernel(const std::vector<int>& grid) {
    std::vector<short> cells(grid.size());
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c)
            cells[size_t(r * kGridSize + c)] = static_cast<short>(grid[size_t((kGridSize - 1 - r) * kGridSize + c)]);
    return cells;
}

}  // namespace

std::vector<EditorCommand> EdgeCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        {.id = 32820, .menuPath = "フィルタ|その他|カスタムフィルタ ", .caption = "カスタムフィルタ", .form = F::Open,
         .dialog = kCustomFilterDlg, .effect = "Convolve",
         .call =
             [](ZOvUrize& im, const CustomFilterValues& v) {
                 if (v.kernel.size() != size_t(kGridSize * kGridSize)) return;
                 const std::vector<short> cells = CustomKernel(v.kernel);
                 im.Convolve(cells.data(), kGridSize, v.weight);
             },
         .refusal = [](const ZOvUrize&, const CustomFilterValues& v) {
             return filters::CustomFilterRefusal(v.kernel, v.weight);
         }},
        {.id = 33019, .menuPath = "フィルタ|エッジ|黒ベース", .caption = "エッジ（黒ベース）", .form = F::Guarded,
         .effect = "TraceEdgesBlackBase", .call = [](ZOvUrize& im, const V&) { im.TraceEdgesBlackBase(); }},
        {.id = 33020, .menuPath = "フィルタ|エッジ|白ベース", .caption = "エッジ（白ベース）", .form = F::Guarded,
         .effect = "TraceEdgesWhiteBase", .call = [](ZOvUrize& im, const V&) { im.TraceEdgesWhiteBase(); }},
    };
}
