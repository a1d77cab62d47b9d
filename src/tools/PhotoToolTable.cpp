// The photo tools' table gathered from its families, and the compare commands.
#include "tools/PhotoToolTable.h"

#include <algorithm>

#include "resources/CommandIds.h"

const std::vector<PhotoToolCommand>& PhotoToolCommands() {
    static const std::vector<PhotoToolCommand> rows = [] {
        std::vector<PhotoToolCommand> all = RetouchToolRows();
        for (PhotoToolCommand& c : RegionToolRows()) all.push_back(std::move(c));
        std::stable_sort(all.begin(), all.end(),
                         [](const PhotoToolCommand& a, const PhotoToolCommand& b) { return a.id < b.id; });
        return all;
    }();
    return rows;
}

const PhotoToolCommand* FindPhotoToolCommand(int id) {
    const std::vector<PhotoToolCommand>& rows = PhotoToolCommands();
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const PhotoToolCommand& c) { return c.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

const std::vector<CompareCommand>& CompareCommands() {
    static const std::vector<CompareCommand> rows = {
        {ID_SAVE_RIGHT_IMAGE, "右の画像を保存　→"},
        {ID_CONFIRM_EDIT, "編集を確定"},
        {ID_UNDO_CONFIRM, "確定の取り消し"},
        {ID_SAVE_LEFT_IMAGE, "←　左の画像を保存"},
    };
    return rows;
}
