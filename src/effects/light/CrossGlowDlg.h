// CCrossGlowDlg: radius, two angles and threshold of the cross glow. Template 158, one
// form. The preview is computed only while the check box 1192 is ticked.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& CrossGlowTemplate();
const DialogTable& CrossGlowTable();

class CCrossGlowDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CCrossGlowDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;     // slider 1066, written on OK
    int Angle1 = 0;     // slider 1067, degrees, written on OK
    int Angle2 = 0;     // slider 1068, degrees, written on OK
    int Threshold = 0;  // slider 1069, written on OK
    CrossGlowValues Values() const { return {Radius, Angle1, Angle2, Threshold}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
