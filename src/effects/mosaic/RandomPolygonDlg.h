// CRandomPolygonDlg: the fineness of the random triangles (mode 0) and quadrilaterals
// (mode 1). Template 182. The opener gives the picture's size and the slider's range,
// both from the photo, before the dialog is shown.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& RandomPolygonTemplate();
const DialogTable& RandomPolygonTable();

class CRandomPolygonDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CRandomPolygonDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Set by the opener.
    int ImageWidth = 0;
    int ImageHeight = 0;
    int RangeMin = 0;
    int RangeMax = 0;
    // The commands' presets from the picture previewed: its size, and the fineness
    // from a 25th to half its shorter side. Without a picture nothing changes.
    void PresetFromPicture();

    int Fineness = 0;  // slider 1066, written on OK
    RandomPolygonValues Values() const { return {Fineness}; }

    // The preview's grid for fineness f in a pane `paneWidth` pixels wide: columns
    // f * paneWidth / W, rows columns * H / W (0 for a zero width; the kernels take
    // counts below 1 as 1).
    static int PreviewColumns(int fineness, int paneWidth, int imageWidth);
    static int PreviewRows(int columns, int imageWidth, int imageHeight);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
