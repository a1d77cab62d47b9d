// CShiftShakeDlg: the shift shake's offset, two sliders without a preview. Template 146.
// The ranges follow the photo: -(W / 2) .. W / 2 and -(H / 2) .. H / 2, starting at a
// tenth of each side.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& ShiftShakeTemplate();
const DialogTable& ShiftShakeTable();

class CShiftShakeDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CShiftShakeDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int ShiftX = 0;  // slider 1066, to the right on screen, written on OK
    int ShiftY = 0;  // slider 1067, downward on screen, written on OK
    ShiftShakeValues Values() const { return {ShiftX, ShiftY}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void ApplyPreview(ImageView, RowProgress) override {}
};
