// Brightness maximum and minimum: the dialog's radius and shape go unchanged to the
// members.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

// Both rows open this one dialog and are told apart by their mode, 0 for the maximum and 1 for the
// minimum.
constexpr int kBrightMaxMinDlg = 147;

}  // namespace

std::vector<EditorCommand> MaxMinCommands() {
    using F = CommandForm;
    // The rows differ only in id, menu item, mode, effect name and member; each effect string is
    // the name of the member its call runs.
    return {
        {.id = 32855, .menuPath = "フィルタ|明るさの|明るさの最大値", .caption = "明るさの最大値", .form = F::Open,
         .dialog = kBrightMaxMinDlg, .mode = 0, .effect = "FilterMax",
         .call = [](ZOvUrize& im, const BrightMaxMinValues& v) { im.FilterMax(v.radius, v.shape); }},
        {.id = 32856, .menuPath = "フィルタ|明るさの|明るさの最小値", .caption = "明るさの最小値", .form = F::Open,
         .dialog = kBrightMaxMinDlg, .mode = 1, .effect = "FilterMin",
         .call = [](ZOvUrize& im, const BrightMaxMinValues& v) { im.FilterMin(v.radius, v.shape); }},
    };
}
