#include "views/PaneMenus.h"

#include "resources/CommandIds.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

MenuItem ViewMenu(const char* caption, const PaneCommandIds& ids) {
    using M = MenuItem;
    std::vector<M> items{
        M::Command(ids.fit, U("画面にフィット")),
        M::Command(ids.actual, U("等倍で表示")),
        M::Separator(),
        M::Popup(U("ポイント"), {M::Command(ids.showPoints, U("ポイントを表示する")),
                                 M::Command(ids.hidePoints, U("ポイントを表示しない")), M::Separator(),
                                 M::Command(ID_SAVE_POINTS, U("ポイントの保存")),
                                 M::Command(ID_LOAD_POINTS, U("ポイントの読み込み")), M::Separator(),
                                 M::Command(ID_DELETE_ALL_POINTS, U("全削除"))}),
        M::Popup(U("ライン"), {M::Command(ids.showLines, U("ラインを表示する")),
                               M::Command(ids.hideLines, U("ラインを表示しない"))}),
        M::Command(ids.refresh, U("表示の更新")),
    };
    if (ids.saveJpeg) {
        items.push_back(M::Separator());
        items.push_back(M::Popup(U("画像の保存"), {M::Command(ids.saveJpeg, U("JPEG形式で保存")),
                                                    M::Command(ids.savePng, U("PNG形式で保存"))}));
    }
    return M::Popup(U(caption), std::move(items));
}

MenuItem PointMenu(const char* caption, const PaneCommandIds& ids) {
    using M = MenuItem;
    return M::Popup(U(caption), {M::Command(ids.changeColor, U("色変更")), M::Separator(),
                                 M::Command(ids.deletePoint, U("削除")),
                                 M::Command(ids.snapPoint, U("最も近い点に重ねる"))});
}

}  // namespace

const MenuItem& PaneMenu(int id) {
    static const MenuItem left = ViewMenu("View", kLeftPaneIds);
    static const MenuItem centre = ViewMenu("中央のビュー", kCentrePaneIds);
    static const MenuItem right = ViewMenu("QRNVIEW", kRightPaneIds);
    static const MenuItem leftPoint = PointMenu("Point", kLeftPaneIds);
    static const MenuItem centrePoint = PointMenu("CENTER_POINT", kCentrePaneIds);
    static const MenuItem rightPoint = PointMenu("QRN_POINT", kRightPaneIds);
    static const MenuItem none = MenuItem::Popup(QString(), {});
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
