// CPileDlg: the piles, random tiles and brightness piles in four directions each.
// Template 195; twelve modes (0-3 piles, 4-7 random tiles, 8-11 brightness piles,
// each family left to right, right to left, top to bottom, bottom to top).
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& PileTemplate();
const DialogTable& PileTable();

class CPileDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CPileDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions and the gloss button, written on OK.
    int Value1 = 0;  // slider 1066: the run length bound
    int Value2 = 0;  // slider 1067: shade x 10, or the band thickness of the random tiles
    int Value3 = 0;  // slider 1068: shade x 10 of the random tiles
    int Gloss = -1;  // 0 "光沢あり" (the ramp lightens), 1 "光沢なし" (it darkens)
    PileValues Values() const { return {Value1, Value2, Value3, Gloss}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    PreviewRule CapturePreview() override;
};
