// CBeadsDlg: radius, light, shade (in tenths), squareness and layering of the beads.
// Template 148; one form, no modes.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& BeadsTemplate();
const DialogTable& BeadsTable();

class CBeadsDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CBeadsDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions and the checked layering, written on OK.
    int Radius = 0;      // slider 1066
    int Light = 0;       // slider 1067
    int Shade = 0;       // slider 1068, tenths
    int Squareness = 0;  // slider 1069
    int Type = -1;       // 0 "シングル", 1 "ダブル"
    BeadsValues Values() const { return {Radius, Light, Shade, Squareness, Type}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
