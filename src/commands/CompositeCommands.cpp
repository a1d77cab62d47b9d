// Compositing mode and the floating frame window. Their handlers belong to the window
// side (views/CompositeMode.h): entering asks for a state in a chooser and leaves a
// window open, the frame window marks a screen rectangle, and the compose tools are the
// main frame's own. The rows give the ids, the menu items and what the pane shows.
#include "commands/FamilyTables.h"

namespace {

// Direct (no state, no history row), handled by the window side.
EditorCommand WindowRow(int id, const char* menu) {
    EditorCommand c;
    c.id = id;
    c.menuPath = menu;
    c.form = CommandForm::Direct;
    c.progressRows = 0;
    c.repaint = Repaint::None;
    c.windowHandler = true;
    return c;
}

}  // namespace

std::vector<EditorCommand> CompositeCommands() {
    std::vector<EditorCommand> rows;
    // The blend of an earlier state (base) and the image as it is (over layer) through
    // a mask of 128; the pane shows the blend. Its members (reading the state file into
    // the base, the mask, the copy to the over layer, the blend) are the image's
    // buffer operations, which the catalogue of effects does not list.
    EditorCommand enter = WindowRow(32886, "合成|合成モード");
    enter.displayMode = 4;
    rows.push_back(std::move(enter));
    // The compose tools' items; the main frame handles them and keeps their mark.
    for (const auto& [id, text] : {std::pair{32828, "斜め"}, std::pair{32826, "水平"}, std::pair{32827, "垂直"}})
        rows.push_back(WindowRow(id, (std::string("合成|合成ツール|") + text).c_str()));
    // The frame window alone, marking the capture rectangle, and a first capture of it.
    rows.push_back(WindowRow(33078, "ダミー"));
    return rows;
}
