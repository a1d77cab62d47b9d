// Command ids of the menus, toolbars and accelerators.
#pragma once

// The class library's standard commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// The product's commands (menu 128, toolbar 220).
inline constexpr int ID_OPEN_PHOTO = 33098;
inline constexpr int ID_RUN_HAIR_SIMULATION = 33183;
inline constexpr int ID_SET_HAIR_COLOR = 33149;
inline constexpr int ID_POINT_COLOR = 33133;
inline constexpr int ID_POINT_SENSITIVITY = 33154;
inline constexpr int ID_SAVE_POINTS = 33150;
inline constexpr int ID_LOAD_POINTS = 33151;
inline constexpr int ID_DELETE_ALL_POINTS = 33128;
inline constexpr int ID_HOW_TO = 33072;

// The frame's own commands.
inline constexpr int ID_FULL_SCREEN = 32976;
inline constexpr int ID_TOGGLE_REBAR = 32977;
inline constexpr int ID_TOGGLE_BOTTOM_BAR = 32978;
inline constexpr int ID_TOGGLE_RIGHT_BAR = 32979;
inline constexpr int ID_MANUAL = 32904;
inline constexpr int ID_LAUNCH_DRAW_PROGRAM = 33173;
inline constexpr int ID_MAKER_PAGE = 33070;
inline constexpr int ID_MAKER_PAGE_CONFIRM = 32949;
inline constexpr int ID_SPLIT_TYPE_12 = 33163;
inline constexpr int ID_SPLIT_TYPE_13 = 33164;
// Compose-tool modes 1 to 9 of the compositing mode, in mode order.
inline constexpr int kComposeToolIds[9] = {32826, 32827, 32828, 32829, 32889,
                                           32888, 32894, 32891, 32892};

// The document's commands.
inline constexpr int ID_EDIT_UNDO_STATE = 32884;
inline constexpr int ID_EDIT_REDO_STATE = 32885;
inline constexpr int ID_COMPOSITE_MODE = 32886;
// The floating frame window alone (editor menu item "ダミー").
inline constexpr int ID_START_CAPTURE_WINDOW = 33078;
inline constexpr int kCompositingCommandIds[4] = {32887, 32898, 32901, 32781};
inline constexpr int ID_OPEN_BACKGROUND = 32899;
// The over layer made a copy of the background with a full mask. Its number stands
// apart from the dialogs' control ids, so that no button (OK sends 1) can run it.
inline constexpr int ID_BASE_TO_OVER_FULL_MASK = 34001;
static_assert(ID_BASE_TO_OVER_FULL_MASK >= 0x8000 && ID_BASE_TO_OVER_FULL_MASK < 0xE000,
              "a command id of the program's own range, beyond every dialog control id");
// The outline's: "色変更" of the left (215), centre (218) and right (217) point menus,
// one behaviour for the three; the copy of the selected point (no menu carries it);
// the editor's line colour.
inline constexpr int ID_CHANGE_POINT_COLOR_LEFT = 33126;
inline constexpr int ID_CHANGE_POINT_COLOR_CENTRE = 33159;
inline constexpr int ID_CHANGE_POINT_COLOR_RIGHT = 33160;
inline constexpr int kChangePointColorIds[3] = {ID_CHANGE_POINT_COLOR_LEFT, ID_CHANGE_POINT_COLOR_CENTRE,
                                                ID_CHANGE_POINT_COLOR_RIGHT};
inline constexpr int ID_DUPLICATE_POINT = 33124;
inline constexpr int ID_LINE_COLOR = 33132;
inline constexpr int ID_ADD_FRAME_FOLDER = 33099;
inline constexpr int ID_CLEAR_FRAMES = 33100;
// The timed capture (editor menu and toolbars only).
inline constexpr int ID_CAPTURE_RANGE = 33079;
inline constexpr int ID_SET_WORK_FOLDER = 33080;
inline constexpr int ID_TEST_CAPTURE_START = 33081;
inline constexpr int ID_TEST_CAPTURE_STOP = 33082;
inline constexpr int ID_TEST_CAPTURE_PAUSE = 33083;
inline constexpr int ID_CAPTURE_START = 33084;
inline constexpr int ID_CAPTURE_STOP = 33085;
inline constexpr int ID_CAPTURE_SETTINGS = 33086;
inline constexpr int ID_CAPTURE_PAUSE = 33091;
inline constexpr int ID_SAVE_IMAGE_AS = 32900;

// The hair commands beyond the product menu: the flat fill (no menu), the editor's
// "微調整モード", the result exports of the centre (216) and right (207) pane menus, and
// the region cut-outs (no menu; "test" in the editor's menu).
inline constexpr int ID_FILL_HAIR_REGION = 33145;
inline constexpr int ID_FINE_ADJUST_MODE = 33148;
inline constexpr int ID_SAVE_CENTER_JPEG = 33152;
inline constexpr int ID_SAVE_RIGHT_JPEG = 33153;
inline constexpr int ID_SAVE_CENTER_PNG = 33171;
inline constexpr int ID_SAVE_RIGHT_PNG = 33172;
inline constexpr int ID_CUT_OUT_TEST = 33174;
inline constexpr int ID_CUT_OUT_JPEG = 33175;
inline constexpr int ID_CUT_OUT_PNG = 33176;
// The region tools (editor menu only): the photo tools that act inside the outline.
inline constexpr int ID_REGION_MOSAIC = 33127;
inline constexpr int ID_REGION_FILL_COLOR = 33129;
inline constexpr int ID_REGION_INVERT = 33130;
inline constexpr int ID_REGION_FILL_AVERAGE = 33131;
inline constexpr int ID_REGION_SHIFTED_MOSAIC = 33134;
inline constexpr int ID_REGION_GAPPED_MOSAIC = 33135;
inline constexpr int ID_REGION_CHOCOLATE_MOSAIC = 33136;
inline constexpr int ID_REGION_BRICK_MOSAIC = 33137;
inline constexpr int ID_REGION_SPRAY = 33138;
inline constexpr int ID_REGION_BLUR_HORIZONTAL = 33139;
inline constexpr int ID_REGION_BLUR_VERTICAL = 33140;
inline constexpr int ID_REGION_BLUR = 33143;
// The retouch tools (no menu): each recomputes the right pane from the whole photo.
inline constexpr int ID_FOCUS_CORRECTION = 33113;
inline constexpr int ID_RETOUCH_BLUR = 33114;
inline constexpr int ID_RETOUCH_DETAIL = 33115;
inline constexpr int ID_RETOUCH_SKIN = 33116;
inline constexpr int ID_RETOUCH_ILLUSTRATION = 33117;
inline constexpr int ID_RETOUCH_BRIGHTNESS = 33118;
inline constexpr int ID_RETOUCH_VIVIDNESS = 33119;
inline constexpr int ID_RETOUCH_NOISE_REMOVAL = 33123;
// The left/right compare (editor menu only): confirm, undo confirm and the two saves.
inline constexpr int ID_CONFIRM_EDIT = 33120;
inline constexpr int ID_UNDO_CONFIRM = 33121;
inline constexpr int ID_SAVE_LEFT_IMAGE = 33122;
inline constexpr int ID_SAVE_RIGHT_IMAGE = 33103;
