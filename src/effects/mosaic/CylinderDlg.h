// CCylinderDlg: tile width and length, light, shade, the stagger of the bands, the
// feed direction and the direction of the curvature of the cylinder mosaic.
// Template 151.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& CylinderTemplate();
const DialogTable& CylinderTable();

class CCylinderDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CCylinderDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Written on OK.
    int Width = 0;           // slider 1066
    int Length = 0;          // slider 1067
    int Light = 0;           // slider 1068
    int Shade = 0;           // slider 1069, tenths of the shade step
    int Feed = 0;            // slider 1070
    int FeedDirection = -1;  // 0 "横送り", 1 "縦送り"
    int Roundness = -1;      // 0 "縦", 1 "横"
    CylinderValues Values() const {
        return {Width, Length, Light, Shade, Feed, FeedDirection, Roundness};
    }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
