// CLineGlowDlg: radius, angle and threshold of the line glow. Template 157, one form.
// The preview is computed only while the check box 1192 is ticked.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& LineGlowTemplate();
const DialogTable& LineGlowTable();

class CLineGlowDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CLineGlowDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;     // slider 1066, written on OK
    int Angle = 0;      // slider 1067, degrees, written on OK
    int Threshold = 0;  // slider 1068, written on OK
    LineGlowValues Values() const { return {Radius, Angle, Threshold}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
