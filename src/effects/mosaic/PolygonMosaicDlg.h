// CPolygonMosaicDlg: the side length of the triangle, diamond and hexagon mosaics.
// Template 186; the mode (0 triangles, 1 diamonds, 2 hexagons) picks the caption and
// the preview, any other mode keeps the template's caption and previews nothing.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& PolygonMosaicTemplate();
const DialogTable& PolygonMosaicTable();

class CPolygonMosaicDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CPolygonMosaicDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int SideLength = 0;  // slider 1066, written on OK
    PolygonMosaicValues Values() const { return {SideLength}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    PreviewRule CapturePreview() override;
};
