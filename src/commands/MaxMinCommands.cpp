// Brightness maximum and minimum: the radius dialog's value1 and its shape in value2
// go unchanged to the members.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kBrightMaxMinDlg = 147;

}  // namespace

std::vector<EditorCommand> MaxMinCommands() {
    using F = CommandForm;
    using V = DialogValues;
    return {
        {.id = 32855, .menuPath = "フィルタ|明るさの|明るさの最大値", .caption = "明るさの最大値", .form = F::Open,
         .dialog = kBrightMaxMinDlg, .mode = 0, .effect = "FilterMax",
         .call = [](ZOvUrize& im, const V& v) { im.FilterMax(v.value1, v.value2); }},
        {.id = 32856, .menuPath = "フィルタ|明るさの|明るさの最小値", .caption = "明るさの最小値", .form = F::Open,
         .dialog = kBrightMaxMinDlg, .mode = 1, .effect = "FilterMin",
         .call = [](ZOvUrize& im, const V& v) { im.FilterMin(v.value1, v.value2); }},
    };
}
