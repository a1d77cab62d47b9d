/*
 * Builds each image pane's two context menus once, from that pane's command-id set, and hands them
 * out by menu id. A view menu carries fit, actual size, point and line display, and refresh; a
 * point menu carries colour change, delete and snap. The point save, load and delete-all commands
 * use the same ids in every pane.
 */
#include "views/PaneMenus.h"

#include "resources/CommandIds.h"

namespace {


MenuItem ViewMenu(const char* caption, const PaneCommandIds& ids) {
    using M = MenuItem;
    std::vector<M> items{
        M::Command(ids.fit, "画面にフィット"),
        M::Command(ids.actual, "等倍で表示"),
        M::Separator(),
        M::Popup("ポイント", {M::Command(ids.showPoints, "ポイントを表示する"),
                                 M::Command(ids.hidePoints, "ポイントを表示しない"), M::Separator(),
                                 M::Command(ID_SAVE_POINTS, "ポイントの保存"),
                                 M::Command(ID_LOAD_POINTS, "ポイントの読み込み"), M::Separator(),
                                 M::Command(ID_DELETE_ALL_POINTS, "全削除")}),
        M::Popup("ライン", {M::Command(ids.showLines, "ラインを表示する"),
                               M::Command(ids.hideLines, "ラインを表示しない")}),
        M::Command(ids.refresh, "表示の更新"),
    };
    // The left set has saveJpeg 0, so only the centre and right view menus get the image-saving
    // popup. savePng is not checked on its own.
    if (ids.saveJpeg) {
        items.push_back(M::Separator());
        items.push_back(M::Popup("画像の保存", {M::Command(ids.saveJpeg, "JPEG形式で保存"),
                                                    M::Command(ids.savePng, "PNG形式で保存")}));
    }
    return M::Popup(QString::fromUtf8(caption), std::move(items));
}

MenuItem PointMenu(const char* caption, const PaneCommandIds& ids) {
    using M = MenuItem;
    return M::Popup(QString::fromUtf8(caption), {M::Command(ids.changeColor, "色変更"), M::Separator(),
                                 M::Command(ids.deletePoint, "削除"),
                                 M::Command(ids.snapPoint, "最も近い点に重ねる")});
}

}  // namespace

const MenuItem& PaneMenu(int id) {
    // Each menu is built on the first call and then shared, so the returned references stay valid
    // for the rest of the program.
    static const MenuItem left = ViewMenu("View", kLeftPaneIds);
    static const MenuItem centre = ViewMenu("中央のビュー", kCentrePaneIds);
    static const MenuItem right = ViewMenu("QRNVIEW", kRightPaneIds);
    static const MenuItem leftPoint = PointMenu("Point", kLeftPaneIds);
    static const MenuItem centrePoint = PointMenu("CENTER_POINT", kCentrePaneIds);
    static const MenuItem rightPoint = PointMenu("QRN_POINT", kRightPaneIds);
    static const MenuItem none = MenuItem::Popup(QString(), {});
    // These ids equal the sets' viewMenu and pointMenu fields but are written out here rather than
    // read from them.
    switch (id) {
    case 170: return left;
    case 216: return centre;
    case 207: return right;
    case 215: return leftPoint;
    case 218: return centrePoint;
    case 217: return rightPoint;
    default: return none;
    }
}
