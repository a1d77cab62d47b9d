// The contour and sketch commands. The contour draws light edge lines on black between
// the frame's base copy and its release. The ten sketch commands each run a pipeline of
// several members over the photo's layers (sketch::RunSketch), which makes and frees
// its own base, over and mask buffers, so their frame takes no base; the status text
// comes before the pipeline, as the frame shows it before any call. The pastel command
// has a second id, with no menu item and no enabling rule.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "commands/FamilyTables.h"
#include "effects/sketch/SketchPipeline.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int kContourDlg = 162;
constexpr int kSketchDlg = 178;
constexpr int kPastel = 32946;
constexpr int kPastelTwin = 33066;

struct SketchRow {
    int id;
    const char* item;  // under "輪郭" or "スケッチ"; the caption is the item's text
    bool contourMenu;
    sketch::SketchMode mode;
    bool separatorBefore = false;
};

// In id order; the menu order is kept by the table's kMenuOrder.
constexpr SketchRow kSketchRows[] = {
    {32920, "カラーインク", true, sketch::SketchMode::ColourInk, true},
    {32921, "水墨画", true, sketch::SketchMode::InkWash},
    {32923, "黒インク", true, sketch::SketchMode::BlackInk},
    {32942, "トレース", false, sketch::SketchMode::Trace},
    {32943, "色鉛筆", false, sketch::SketchMode::ColourPencil, true},
    {32944, "鉛筆", false, sketch::SketchMode::Pencil},
    {32945, "ペン", false, sketch::SketchMode::Pen},
    {kPastel, "パステル画", false, sketch::SketchMode::Pastel, true},
    {32947, "木炭画", false, sketch::SketchMode::Charcoal},
    {32948, "コンテ画", false, sketch::SketchMode::Conte},
};

EditorCommand SketchCommand(const SketchRow& r) {
    const int mode = static_cast<int>(r.mode);
    const std::string menu = std::string(r.contourMenu ? "輪郭|" : "スケッチ|") + r.item;
    const std::vector<std::string> members = sketch::SketchMembers(mode);
    EditorCommand c =
        FilterDialogRow(r.id, menu.c_str(), r.item, kSketchDlg, mode, members.front().c_str(),
                        [mode](ZOvUrize& im, const SketchValues& v) { sketch::RunSketch(im, mode, v); });
    c.otherEffects.assign(members.begin() + 1, members.end());
    c.form = CommandForm::Guarded;
    c.pipeline = Pipeline::None;
    c.separatorBefore = r.separatorBefore;
    c.progressTotal = [mode](const ZOvUrize& im, const SketchValues& v) {
        return sketch::SketchProgressTotal(mode, im.height, v.vagueness);
    };
    return c;
}

}  // namespace

std::vector<EditorCommand> SketchCommands() {
    std::vector<EditorCommand> rows;
    EditorCommand contour = FilterDialogRow(32879, "輪郭|輪郭を描く", "輪郭を描く", kContourDlg, 0, "Convolve",
                                            [](ZOvUrize& im, const ContourValues& v) { sketch::DrawContour(im, v); });
    contour.progressTotal = [](const ZOvUrize& im, const DialogValues&) {
        return sketch::ContourProgressTotal(im.height);
    };
    rows.push_back(std::move(contour));
    for (const SketchRow& r : kSketchRows) rows.push_back(SketchCommand(r));
    // The pastel's second id: the same call and caption, reached only by its id.
    for (const SketchRow& r : kSketchRows)
        if (r.id == kPastel) {
            EditorCommand twin = SketchCommand(r);
            twin.id = kPastelTwin;
            twin.menuPath.clear();
            twin.separatorBefore = false;
            twin.noUpdateRule = true;
            twin.prompt = "パステル\nパステル";
            rows.push_back(std::move(twin));
        }
    return rows;
}
