/*
 * Builds the shell's fixed resources: four dialog templates, the product menu, the toolbar, the
 * accelerator table and the command prompts. Each getter keeps its table in a function-local
 * static, built on the first call, and returns a reference to that one object for the rest of the
 * run. The three toolbar commands, ID_OPEN_PHOTO, ID_RUN_HAIR_SIMULATION and ID_SET_HAIR_COLOR,
 * also sit in the menu, are the only ones given prompts here, and are the ids ToolBarIcon switches
 * on.
 */
#include "resources/ShellResources.h"

#include "resources/CommandIds.h"

const DialogTemplate& AboutDialogTemplate() {
    // Four controls: an icon, two lines of text sharing the static id, and OK as the default
    // button.
    static const DialogTemplate t{
        100,
        QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"),
        191,
        69,
        {
            DialogControl(ControlKind::Icon, IDC_ABOUT_ICON, "", 11, 17, 20, 20),
            DialogControl(ControlKind::Text, kStaticId, "Sorvane Ver.1.0", 42, 16, 119, 8),
            DialogControl(ControlKind::Text, kStaticId, "Copyright (C) Kestrane", 41, 31, 143, 8),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 69, 48, 50, 14, GroupStart),
        }};
    return t;
}

// The second text starts at 9 and the status text at 451, and both end at 777 (9 + 768, 451 +
// 326), so the second text also lies over the progress bar, which starts at 6 and spans 146.
const DialogTemplate& BottomBarTemplate() {
    // The second text spans the bar over the progress bar and the status text: it
    // shows the mosaic cell while no operation has shown the bar.
    static const DialogTemplate t{
        128,
        QString(),
        778,
        12,
        {
            DialogControl(ControlKind::Text, IDC_STATUS_TEXT, "", 451, 2, 326, 8),
            DialogControl(ControlKind::Progress, IDC_PROGRESS, "", 6, 0, 146, 12, Smooth | Border | Hidden),
            DialogControl(ControlKind::Text, IDC_SECOND_TEXT, "", 9, 1, 768, 8),
        }};
    return t;
}

const DialogTemplate& SideBarTemplate() {
    // No sort style: rows go where they are inserted, and a sorting list would move them.
    static const DialogTemplate t{
        163,
        QString(),
        146,
        284,
        {
            DialogControl(ControlKind::ListBox, IDC_HISTORY_LIST, "", 7, 7, 132, 215, Border),
        }};
    return t;
}

const DialogTemplate& ProcessingDialogTemplate() {
    // The OK and cancel buttons start Hidden, so the abort button is the only one visible when the
    // window opens.
    static const DialogTemplate t{
        210,
        QString::fromUtf8("処理中"),
        187,
        92,
        {
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 130, 7, 50, 14, Hidden),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 130, 24, 50, 14, Hidden),
            DialogControl(ControlKind::PushButton, IDC_ABORT, "中止", 67, 39, 50, 14),
        }};
    return t;
}

const MenuData& ProductMenu() {
    using M = MenuItem;
    // Five popups; separators split each of the three longer popups into groups.
    static const MenuData menu{
        M::Popup("ファイル", {M::Command(ID_OPEN_PHOTO, "写真を開く"), M::Separator(),
                              M::Command(ID_APP_EXIT, "終了")}),
        M::Popup("編集", {M::Command(ID_RUN_HAIR_SIMULATION, "髪色シミュレーションを実行")}),
        M::Popup("設定", {M::Command(ID_SET_HAIR_COLOR, "髪色を設定"), M::Separator(),
                          M::Command(ID_POINT_COLOR, "ポイント色"),
                          M::Command(ID_POINT_SENSITIVITY, "ポイント追加の感度")}),
        M::Popup("ポイント", {M::Command(ID_SAVE_POINTS, "ポイントの保存"),
                              M::Command(ID_LOAD_POINTS, "ポイントの読み込み"), M::Separator(),
                              M::Command(ID_DELETE_ALL_POINTS, "全削除")}),
        M::Popup("ヘルプ", {M::Command(ID_APP_ABOUT, "バージョン情報..."), M::Separator(),
                            M::Command(ID_HOW_TO, "使い方")}),
    };
    return menu;
}

const ToolBarData& ProductToolBar() {
    // 16 and 15 match the smallest size ToolBarIcon renders; the 0 entries between the three ids
    // name no command, and ToolBarIcon returns a null icon for 0.
    static const ToolBarData bar{220, 16, 15, QString(),
                                 {ID_OPEN_PHOTO, 0, ID_RUN_HAIR_SIMULATION, 0, ID_SET_HAIR_COLOR}};
    return bar;
}

const std::vector<Accelerator>& ProductAccelerators() {
    // Several keys share a command: Ctrl+Z and Alt+Backspace both undo, Ctrl+X and Shift+Delete
    // both cut, Ctrl+C and Ctrl+Insert both copy, Ctrl+V and Shift+Insert both paste.
    static const std::vector<Accelerator> table{
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
    return table;
}

void InstallProductPrompts(CommandRegistry& registry) {
    // Each prompt repeats its text on both sides of the \n, so the status prompt and the tooltip
    // read the same.
    registry.SetPrompt(ID_OPEN_PHOTO, QString::fromUtf8("写真を開く\n写真を開く"));
    registry.SetPrompt(ID_RUN_HAIR_SIMULATION,
                       QString::fromUtf8("髪色シミュレーションを実行\n髪色シミュレーションを実行"));
    registry.SetPrompt(ID_SET_HAIR_COLOR, QString::fromUtf8("髪色を設定\n髪色を設定"));
}
