// The painting command of the editor menu: the rank filter with the painting
// dialog's radius and rank.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kPaintingDlg = 155;

}  // namespace

std::vector<EditorCommand> RankCommands() {
    using F = CommandForm;
    return {
        {.id = 32866, .menuPath = "フィルタ|アート|絵画", .caption = "絵画", .form = F::Open, .dialog = kPaintingDlg,
         .effect = "FilterRank",
         .call = [](ZOvUrize& im, const PaintingValues& v) { im.FilterRank(v.radius, v.rank); }},
    };
}
