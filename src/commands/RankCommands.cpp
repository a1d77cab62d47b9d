// The painting command of the editor menu: the rank filter with the painting
// dialog's radius and rank.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kPaintingDlg = 155;

}  // namespace

std::vector<EditorCommand> RankCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        // value1 the radius, value2 the rank.
        {.id = 32866, .menuPath = "フィルタ|アート|絵画", .caption = "絵画", .form = F::Open, .dialog = kPaintingDlg,
         .effect = "FilterRank", .call = [](ZOvUrize& im, const V& v) { im.FilterRank(v.value1, v.value2); }},
    };
}
