// CButtonDlg: band height and brightnesses of the button bevel. Template 180; one
// form. The whole picture is previewed in one pane shaped like the photo.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& ButtonTemplate();
const DialogTable& ButtonTable();

class CButtonDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CButtonDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions, written on OK.
    int Height = 0;     // 1066, 0..m / 2 with m the photo's shorter side
    int LeftRight = 0;  // 1067, -255..255
    int TopBottom = 0;  // 1068, -255..255
    ButtonValues Values() const { return {Height, LeftRight, TopBottom}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
