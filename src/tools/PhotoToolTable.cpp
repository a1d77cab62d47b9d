// The photo tools' table gathered from its families, and the compare commands.
#include "tools/PhotoToolTable.h"

#include <algorithm>

#include "image/ZOvUrize.h"
#include "platform/Region.h"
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

bool RunPhotoToolSteps(ZOvUrize& work, const PhotoToolCommand& c, const DialogValues& values,
                       std::span<const CPoint> outline) {
    // The region is built once from the points as they are; the member works on it
    // alone. The retouch tools get none.
    OutlineRegion shape = c.inOutline ? BuildOutlineRegionOnRows(outline, work.height) : OutlineRegion{};
    PhotoToolTarget target{work, shape.region, shape.box};
    return c.call(target, values);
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
