// CBlurDlg: one strength slider for six blur and sharpen effects, chosen by Mode:
// 1 blur, 2 sharpen, 3 strong blur (strength 1..5 from 1), 4 Gaussian, 5 horizontal
// and 6 vertical Gaussian (3..30 from the profile's "bokashi"/"gauss_ar"). Template 137.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& BlurTemplate();
const DialogTable& BlurTable();

class CBlurDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CBlurDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Strength = 0;  // slider 1066, written on OK
    BlurValues Values() const { return {Strength}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
