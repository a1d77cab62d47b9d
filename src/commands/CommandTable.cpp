// The table of every editor command, assembled from the families' tables.
#include "commands/CommandTable.h"

#include <algorithm>
#include <iterator>

#include "commands/FamilyTables.h"

namespace {

// Ids routed to a handler that does nothing; of them only 32819 has a menu item.
std::vector<EditorCommand> EmptyCommands() {
    // Each listed id becomes an Empty-form row with no progress total and no repaint, so running
    // it changes nothing.
    std::vector<EditorCommand> rows;
    for (int id : {32776, 32778, 32819, 32841, 32878, 32895, 32980, 65535}) {
        EditorCommand c;
        c.id = id;
        c.form = CommandForm::Empty;
        c.progressRows = 0;
        c.repaint = Repaint::None;
        if (id == 32819) c.menuPath = "フィルタ|シャープ|アンシャープマスク ";
        rows.push_back(std::move(c));
    }
    return rows;
}

// The filter families' rows in the order of the editor menu's filter items (which
// decides the order of its popups), then the rows without an item.
std::vector<EditorCommand> FilterRows() {
    // FilterCommands' rows come first, then each family's rows in the order the list names them;
    // the sort below only reorders by menu position.
    std::vector<EditorCommand> rows = FilterCommands();
    for (auto family : {&NoiseCommands, &MaxMinCommands, &RankCommands, &ShakeCommands, &EdgeCommands, &SketchCommands, &MosaicCommands, &LightCommands,
                        &PolygonCommands, &SprayCommands, &PileCommands,
                        &ArtCommands, &FrameCommands, &FinishingCommands, &RollCommands})
        for (EditorCommand& c : family()) rows.push_back(std::move(c));
    // Ids in the order of the editor menu's filter items; a row's index here is its sort key.
    static constexpr int kMenuOrder[] = {32809, 32818, 32820, 32822, 32823, 33071, 32842, 32844, 32853, 32855, 32856,
                                         32866, 32936, 33000, 32917, 32918, 33019, 33020, 33021, 33022, 33068,
                                         32879, 32920, 32921, 32923, 33065,
                                         32942, 32946, 32947, 32948, 32943, 32944, 32945,
                                         32858, 32859, 32860, 32861, 32862, 32863, 32864,
                                         32868, 32869, 32870, 32871, 32940, 32941, 32957, 32958, 32959,
                                         32867, 32872, 32960, 32961, 32962, 32963, 32964, 32965, 32966};
    // The key of a listed id is its index (32809 gives 0, 32820 gives 2); an unlisted row with a
    // menu path gets the list's length, and one without gets one more, so rows without a menu item
    // end the list.
    const auto place = [](const EditorCommand& c) {
        const auto it = std::find(std::begin(kMenuOrder), std::end(kMenuOrder), c.id);
        return it == std::end(kMenuOrder) ? std::size(kMenuOrder) + (c.menuPath.empty() ? 1 : 0)
                                          : size_t(it - std::begin(kMenuOrder));
    };
    // A stable sort keeps the gathered order among rows of equal key, that is, among the unlisted
    // rows.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const EditorCommand& a, const EditorCommand& b) { return place(a) < place(b); });
    return rows;
}

std::vector<EditorCommand> MakeTable() {
    // The families' order here is the order of EditorCommands(); FindEditorCommand returns the
    // first row with an id, so an earlier family wins if two share one.
    std::vector<EditorCommand> rows = ColourCommands();
    for (EditorCommand& c : PrintCommands()) rows.push_back(std::move(c));
    for (EditorCommand& c : GradationCommands()) rows.push_back(std::move(c));
    for (EditorCommand& c : FilterRows()) rows.push_back(std::move(c));
    for (EditorCommand& c : EmptyCommands()) rows.push_back(std::move(c));
    for (EditorCommand& c : GeometryCommands()) rows.push_back(std::move(c));
    for (auto family : {&CompositeCommands, &MaskCommands, &EditorFileCommands})
        for (EditorCommand& c : family()) rows.push_back(std::move(c));
    return rows;
}

}  // namespace

// The menu path is always put under the filter popup, and the form is Open; every field not set
// here keeps its default from EditorCommand (two rows of progress per height, image-rect repaint,
// base pipeline).
EditorCommand FilterDialogRow(int id, const char* menu, const char* caption, int dialog, int mode, const char* effect,
                              EffectCall call) {
    EditorCommand c;
    c.id = id;
    c.menuPath = std::string("フィルタ|") + menu;
    c.caption = caption;
    c.form = CommandForm::Open;
    c.dialog = dialog;
    c.mode = mode;
    c.effect = effect;
    c.call = std::move(call);
    return c;
}

// An empty effect is left out, so a row without its own member lists only otherEffects, in their
// order and with duplicates kept.
std::vector<std::string> EditorCommand::Members() const {
    std::vector<std::string> members;
    if (!effect.empty()) members.push_back(effect);
    members.insert(members.end(), otherEffects.begin(), otherEffects.end());
    return members;
}

const std::vector<EditorCommand>& EditorCommands() {
    // A function-local static is built once, on the first call, and lives to the end of the
    // program, so references and pointers into it stay valid.
    static const std::vector<EditorCommand> rows = MakeTable();
    return rows;
}

const EditorCommand* FindEditorCommand(int id) {
    const std::vector<EditorCommand>& rows = EditorCommands();
    // Linear search by id; an unknown id gives nullptr.
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const EditorCommand& c) { return c.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

const char* FormName(CommandForm form) {
    switch (form) {
    case CommandForm::Guarded: return "guarded";
    case CommandForm::Open: return "open";
    case CommandForm::ActualSize: return "actual-size";
    case CommandForm::ColourKeyed: return "colour-keyed";
    case CommandForm::ActualSizeColourKeyed: return "actual-size colour-keyed";
    case CommandForm::Scratch: return "scratch";
    case CommandForm::ScratchReduced: return "scratch, reduced";
    case CommandForm::Direct: return "direct";
    case CommandForm::Empty: return "empty";
    }
    // Reached only by a value outside the enumerators, which gets an empty name.
    return "";
}
