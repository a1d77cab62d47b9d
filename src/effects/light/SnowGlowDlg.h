// CSnowGlowDlg: radius, three angles and threshold of the snow glow. Template 159, one
// form. The preview is computed only while the check box 1192 is ticked.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& SnowGlowTemplate();
const DialogTable& SnowGlowTable();

class CSnowGlowDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CSnowGlowDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;     // slider 1066, written on OK
    int Angle1 = 0;     // slider 1067, degrees, written on OK
    int Angle2 = 0;     // slider 1068, degrees, written on OK
    int Angle3 = 0;     // slider 1069, degrees, written on OK
    int Threshold = 0;  // slider 1070, written on OK
    SnowGlowValues Values() const { return {Radius, Angle1, Angle2, Angle3, Threshold}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
