// CBrightMaxMinDlg: radius and shape of the brightness maximum (Mode 0) and minimum
// (Mode 1). Template 147.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& BrightMaxMinTemplate();
const DialogTable& BrightMaxMinTable();

class CBrightMaxMinDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CBrightMaxMinDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;  // slider 1066, written on OK
    int Shape = -1;  // index of the checked shape button, written on OK
    BrightMaxMinValues Values() const { return {Radius, Shape}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
