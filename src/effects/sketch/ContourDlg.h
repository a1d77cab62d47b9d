// CContourDlg: the direction, sensitivity and strength of the contour "輪郭を描く"
// (template 162), one form. The preview is the plain directional filter on the region
// (sketch::PreviewContour): light lines on black, white within the kernel's reach of
// the region's edges and around a picture smaller than the pane.
#pragma once

#include "effects/sketch/EdgeDirectionDlg.h"

const DialogTemplate& ContourTemplate();
const DialogTable& ContourTable();

class CContourDlg : public CEdgeDirectionDlg {
    Q_OBJECT
public:
    explicit CContourDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Written on OK.
    int Direction = -1;   // the checked button's index in the grid, -1 none
    int Sensitivity = 0;  // slider 1066
    int Strength = 0;     // slider 1067
    ContourValues Values() const { return {Direction, Sensitivity, Strength}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
