// CSprayDlg: one dialog for the 29 spray and texture commands. The opener sets Mode
// (0..28), which chooses the caption, the sliders shown with their labels, ranges and
// starts, the drawing-colour controls and the preview routine; a mode outside the
// table is refused (DoModal returns Cancel without showing anything). Template 175.
//
// Mode 0, the even spray, opens at the size the region spray last used ("spray" /
// "delta"); modes 19, 20 and 21 draw in a colour kept in the profile section "color",
// stored as soon as it is picked.
#pragma once

#include <cstdint>

#include "effects/ParameterDialog.h"
#include "effects/spray/SprayPreviews.h"

const DialogTemplate& SprayTemplate();
const DialogTable& SprayTable();
// The preview routine of a mode (None outside the table).
spray::SprayPreview SprayPreviewOf(int mode);

class CSprayDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CSprayDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Value1 = 0;             // slider 1066, written on OK
    int Value2 = 0;             // slider 1067, written on OK
    uint32_t Color = 0xFFFFFF;  // 0x00BBGGRR; read from the profile in the colour modes
    SprayValues Values() const { return {Value1, Value2, Color}; }

    // The button "カラー設定" (1225).
    void OnColorButton();

    int exec() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;

private:
    // The colour modes' profile key, or nullptr.
    const ProfileKey* ColourKey() const;
};
