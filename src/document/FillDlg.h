// CFillDlg (template 132, "塗りつぶし"): the colour of the fill command and the colour
// and size of a new solid image. The document keeps one for its whole life and runs
// it again for each use, so what the size fields hold carries from one run to the
// next; the colour is read from the profile ("color"/"NewSolid") at every opening, and
// its button asks the document's colour dialog (DocumentDialogs.h).
#pragma once

#include <cstdint>

#include "platform/DialogTemplate.h"

inline constexpr int IDC_FILL_WIDTH = 1055;
inline constexpr int IDC_FILL_LENGTH = 1056;
inline constexpr int IDC_FILL_COLOR_BUTTON = 1057;
inline constexpr int IDC_FILL_SWATCH = 1058;
inline constexpr int kMinFillSize = 1;
inline constexpr int kMaxFillSize = 30000;
// Pure red (0x00BBGGRR) on a profile without "NewSolid"; the colour button starts
// from white instead.
inline constexpr uint32_t kFillOpeningColor = 255;
inline constexpr uint32_t kFillButtonColor = 0xFFFFFF;

const DialogTemplate& FillTemplate();

class CFillDlg : public TemplateDialog {
    Q_OBJECT
public:
    // `sizeEditable` is the document's NewImageSizeEditable, read at every opening
    // (nullptr: the size edits stay disabled).
    explicit CFillDlg(const uint8_t* sizeEditable = nullptr, QWidget* parent = nullptr);

    int32_t Width = 100;
    int32_t Length = 100;
    uint32_t Color = kFillOpeningColor;  // 0x00BBGGRR

    // "カラー設定" (1057): the colour dialog from the stored colour; OK keeps the choice
    // here and in the profile, Cancel changes nothing.
    void OnColorButton();

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void showEvent(QShowEvent* e) override;

private:
    const uint8_t* sizeEditable_;
    bool opened_ = false;
    // The fields as the dialog opened: a rejected OK may already have written an
    // out-of-range size into them, and Cancel puts them back.
    int32_t openedWidth_ = 100;
    int32_t openedLength_ = 100;
    uint32_t openedColor_ = kFillOpeningColor;
};
