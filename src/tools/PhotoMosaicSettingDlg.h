// CPhotoMosaicSettingDlg (template 209, "フォトモザイク設定"): the size of the mosaic
// and of one cell, how tiles are chosen and the colour corrections of the photo mosaic.
// The background is the work image, the frames are the frame list's images, and the
// photo's size stands for a frame's. The opener presets the members and reads them
// after OK; Cancel changes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "platform/DialogTemplate.h"
#include "tools/MosaicCommandTable.h"
#include "tools/MosaicSettings.h"

class CTavrelDoc;
class CommandMap;

inline constexpr int IDC_MOSAIC_WORK_WIDTH = 1055;
inline constexpr int IDC_MOSAIC_WORK_HEIGHT = 1056;
inline constexpr int IDC_MOSAIC_WIDTH = 1057;
inline constexpr int IDC_MOSAIC_HEIGHT = 1058;
inline constexpr int IDC_MOSAIC_PHOTO_WIDTH = 1059;
inline constexpr int IDC_MOSAIC_PHOTO_HEIGHT = 1060;
inline constexpr int IDC_MOSAIC_CELL_WIDTH = 1061;
inline constexpr int IDC_MOSAIC_CELL_HEIGHT = 1062;
inline constexpr int IDC_MOSAIC_USABLE_TILES = 1063;
inline constexpr int IDC_MOSAIC_CELL_COUNT = 1064;
inline constexpr int IDC_MOSAIC_KEEP_ASPECT = 1247;
inline constexpr int IDC_MOSAIC_KEEP_CELL_ASPECT = 1248;
inline constexpr int IDC_MOSAIC_CORRECT_TILES = 1249;
inline constexpr int IDC_MOSAIC_CORRECT_BACKGROUND = 1250;
inline constexpr int IDC_MOSAIC_TILE_STRENGTH = 1251;
inline constexpr int IDC_MOSAIC_BACKGROUND_STRENGTH = 1252;
inline constexpr int IDC_MOSAIC_CANDIDATES = 1253;
inline constexpr int IDC_MOSAIC_RED_WEIGHT = 1254;
inline constexpr int IDC_MOSAIC_GREEN_WEIGHT = 1255;
inline constexpr int IDC_MOSAIC_BLUE_WEIGHT = 1071;
inline constexpr int IDC_MOSAIC_TILE_STRENGTH_EDIT = 1256;
inline constexpr int IDC_MOSAIC_BACKGROUND_STRENGTH_EDIT = 1257;
inline constexpr int IDC_MOSAIC_CANDIDATES_EDIT = 1258;
inline constexpr int IDC_MOSAIC_RED_WEIGHT_EDIT = 1259;
inline constexpr int IDC_MOSAIC_GREEN_WEIGHT_EDIT = 1260;
inline constexpr int IDC_MOSAIC_BLUE_WEIGHT_EDIT = 1261;
inline constexpr int IDC_MOSAIC_BEST_MATCH = 1194;
inline constexpr int IDC_MOSAIC_WHOLE_LIST = 1195;
inline constexpr int IDC_MOSAIC_LIST_REPEAT = 1072;
inline constexpr int IDC_MOSAIC_FRAME_LIST = 1199;

// Shown when a list order is chosen without the tile correction, which is then checked.
inline constexpr const char* kMosaicTileCorrectionNotice =
    "色補正の「コマ画像を補正する。」をチェックします。不要ならチェックを外してください。";

const DialogTemplate& PhotoMosaicSettingTemplate();

class CPhotoMosaicSettingDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CPhotoMosaicSettingDlg(QWidget* parent = nullptr);

    // Work image width, height; mosaic width, height; photo width, height; cell width,
    // height.
    std::array<int32_t, 8> Sizes{};
    // Keep the mosaic's aspect, keep the cell's aspect, correct the tiles, correct the
    // background (0 or 1).
    std::array<int32_t, 4> Options{};
    // The tile choice (MosaicTileChoice); -1 for none.
    int32_t Selection = -1;
    // Enabled frames, shown only.
    int32_t UsableTiles = 0;
    // Tile correction, background correction, candidates, blue, green and red weights.
    std::array<int32_t, 6> Strengths{};
    // The frame names in list order, shown newest first.
    std::vector<QString> FrameNames;

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    // Enables what goes with the checked tile choice; outside the initialisation a list
    // order without the tile correction checks it, saying so.
    void UpdateSelectionControls();
    void OnCorrectTilesClicked();
    void OnCorrectBackgroundClicked();
    // An edited size: its partner follows when its aspect box is checked, and the cell
    // count is shown again.
    void OnSizeChanged(int editId);
    int64_t EditValue(int id) const;

    bool mosaicGuard_ = false;
    bool cellGuard_ = false;
    bool initializing_ = false;
};

// The settings the document holds, and back. Storing rounds the mosaic down to whole
// cells and lowers the candidate count to the number of frames.
MosaicSettings MosaicSettingsOf(const CTavrelDoc& doc);
void StoreMosaicSettings(CTavrelDoc& doc, MosaicSettings settings);

// 33094 "フォトモザイク設定": nothing while busy; otherwise the dialog preset from the
// document, its values stored on OK and the run enabled. True when the user confirmed.
bool RunPhotoMosaicSettings(CTavrelDoc& doc);
// The command with its prompt and tooltip and its enabling rule: a photo and a work
// image, not busy, no timed capture running and no capture range panel shown.
void RegisterPhotoMosaicSettingsCommand(CTavrelDoc& doc, CommandMap& map);
