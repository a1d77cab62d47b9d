// CHueGradationDlg: base hue, interval and (for the hexagons) side length of the seven
// hue gradations, chosen by Mode: 0 horizontal, 1 vertical, 2 left diagonal, 3
// concentric, 4 rotation, 5 right diagonal, 6 hexagon cells. The rotation and the
// hexagons offer intervals 1..6, which their commands multiply by 5, and so does the
// preview. Template 190.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& HueGradationTemplate();
const DialogTable& HueGradationTable();

class CHueGradationDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CHueGradationDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int BaseHue = 0;     // slider 1066, degrees
    int Interval = 0;    // slider 1067
    int SideLength = 0;  // slider 1068, pixels; stored in every mode, read in mode 6
    HueGradationValues Values() const { return {BaseHue, Interval, SideLength}; }
    // ParameterDialog::Mode selects 0 to 6.

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
