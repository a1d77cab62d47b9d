// CTileMosaicDlg: tile sizes and bevel of the chocolate-bar tiles (Mode 0, and any
// value other than 1..5), and the looks the region tools gather with it: 1 normal
// mosaic, 2 shifted mosaic, 3 shifted mosaic with gaps, 4 chocolate-bar tiles, 5 brick
// tiles, each started from the profile's "mosaic" keys. Template 150.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& TileMosaicTemplate();
const DialogTable& TileMosaicTable();

class CTileMosaicDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CTileMosaicDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Written on OK.
    int TileWidth = 0;   // slider 1066
    int TileLength = 0;  // slider 1067
    int Value3 = 0;      // slider 1068: bevel, horizontal gap or tile height by mode
    int Value4 = 0;      // slider 1069: light and shade, vertical gap or shading by mode
    int Fraction = 0;    // slider 1070 (hidden)
    int Feed = -1;       // 0 "横送り", 1 "縦送り" (hidden)
    TileMosaicValues Values() const { return {TileWidth, TileLength, Value3, Value4, Fraction, Feed}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
