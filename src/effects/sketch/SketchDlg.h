// CSketchDlg: the parameter dialog of the ten sketch commands (template 178). The
// opener sets Mode (0..9, in the order of sketch::SketchMode), which chooses the
// caption and the three sliders after the contour's own with their labels, ranges and
// starts; any other mode keeps the template's caption and the sliders' 0..100 and
// previews the region unprocessed. The preview runs the command's pipeline on the
// region (sketch::PreviewSketch), white within 10 pixels of its edges and around a
// picture smaller than the pane.
#pragma once

#include "effects/sketch/EdgeDirectionDlg.h"

const DialogTemplate& SketchTemplate();
const DialogTable& SketchTable();

class CSketchDlg : public CEdgeDirectionDlg {
    Q_OBJECT
public:
    explicit CSketchDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Written on OK.
    int Direction = -1;   // the checked button's index in the grid, -1 none
    int Sensitivity = 0;  // slider 1066
    int Strength = 0;     // slider 1067
    int Vagueness = 0;    // slider 1068: smoothing passes, pen pressure or roughness by mode
    int Density = 0;      // slider 1069: brightness (modes 0..2) or density
    int Sharpness = 0;    // slider 1070
    SketchValues Values() const { return {Direction, Sensitivity, Strength, Vagueness, Density, Sharpness}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
