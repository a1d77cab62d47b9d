// The image panes' command ids and context menus: the view menus 170 (left), 216
// (centre) and 207 (right), opened by a right click away from the selected point, and
// the point menus 215, 218 and 217, opened by a right click on it.
#pragma once

#include "platform/Commands.h"
#include "resources/CommandIds.h"

// The commands each image pane carries under its own ids.
struct PaneCommandIds {
    CommandId fit;          // "画面にフィット"
    CommandId actual;       // "等倍で表示"
    CommandId showPoints;   // "ポイントを表示する"
    CommandId hidePoints;   // "ポイントを表示しない"
    CommandId showLines;    // "ラインを表示する"
    CommandId hideLines;    // "ラインを表示しない"
    CommandId refresh;      // "表示の更新"
    CommandId deletePoint;  // "削除"
    CommandId snapPoint;    // "最も近い点に重ねる"
    CommandId changeColor;  // "色変更" (the document's, one behaviour for the three ids)
    CommandId saveJpeg;     // "JPEG形式で保存" (centre and right: the result exports), 0 none
    CommandId savePng;      // "PNG形式で保存", 0 none
    int viewMenu;
    int pointMenu;
};

inline constexpr PaneCommandIds kLeftPaneIds{32880, 32881, 33167, 33168, 33186, 33189, 33155,
                                             33125, 33179, ID_CHANGE_POINT_COLOR_LEFT,
                                             0,     0,     170,   215};
inline constexpr PaneCommandIds kCentrePaneIds{33146, 33147, 33169, 33170, 33185, 33187, 33157,
                                               33158, 33178, ID_CHANGE_POINT_COLOR_CENTRE,
                                               33152, 33171, 216,   218};
inline constexpr PaneCommandIds kRightPaneIds{33095, 33096, 33165, 33166, 33184, 33188, 33156,
                                              33161, 33177, ID_CHANGE_POINT_COLOR_RIGHT,
                                              33153, 33172, 207,   217};

// The left pane's display modes of the photo's buffers (no menu carries them).
inline constexpr CommandId ID_DISPLAY_CURRENT = 32787;
inline constexpr CommandId ID_DISPLAY_OVER = 32788;
inline constexpr CommandId ID_DISPLAY_MASK = 32789;
inline constexpr CommandId ID_DISPLAY_BASE = 32790;
// The left pane's "リージョンを囲む点を描画" (editor menu only).
inline constexpr CommandId ID_BUILD_SELECTED_SEGMENT_REGION = 33144;

// Context menu `id` (170, 207, 215, 216, 217 or 218) as its one popup; an empty popup
// for any other id.
const MenuItem& PaneMenu(int id);
