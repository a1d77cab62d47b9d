// The application shell's resources: the product menu 128, toolbar 220, accelerator
// table 128, the command prompts, the dialog templates of the About box (100), the
// bottom bar (128), the side bar (163) and the processing window (210), and the icons.
#pragma once

#include <QIcon>
#include <vector>

#include "platform/Commands.h"
#include "platform/DialogTemplate.h"

// Controls of the bars and windows.
inline constexpr int IDC_STATUS_TEXT = 1048;
inline constexpr int IDC_SECOND_TEXT = 1063;
inline constexpr int IDC_PROGRESS = 1186;
inline constexpr int IDC_HISTORY_LIST = 1199;
inline constexpr int IDC_ABORT = 1248;
inline constexpr int IDC_ABOUT_ICON = 128;

const DialogTemplate& AboutDialogTemplate();
const DialogTemplate& BottomBarTemplate();
const DialogTemplate& SideBarTemplate();
const DialogTemplate& ProcessingDialogTemplate();

// Menu 128, the product menu.
const MenuData& ProductMenu();
// Toolbar 220.
const ToolBarData& ProductToolBar();
// Accelerator table 128: the class library's standard keys.
const std::vector<Accelerator>& ProductAccelerators();
// The string-table prompts ("prompt\ntooltip") of the product's commands.
void InstallProductPrompts(CommandRegistry& registry);

// The document template string 128 and its parts.
inline constexpr const char* kDocTemplateString =
    "Tavrel\n\nTavri\nTavri ﾌｧｲﾙ (*.tvl)\n.tvl\nTavrel.Document\nTavri Document";
inline constexpr const char* kDocFileFilter = "Tavri ﾌｧｲﾙ (*.tvl)";
inline constexpr const char* kDocExtension = ".tvl";

// Icon 128 of the application, and the button images of toolbar 220 (one per
// command id; a null icon for an id without one).
QIcon ApplicationIcon();
QIcon ToolBarIcon(int commandId);
