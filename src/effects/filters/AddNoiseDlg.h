// CAddNoiseDlg: the noise colour (kept in the profile "color"/"Noise", stored as soon
// as it is picked, even when the dialog is then cancelled), the type (even grid or
// random) and two numbers in edits with spin arrows, the block size 1..10 and the
// roughness 10..10000. Its preview draws the blocks from the region's top-left
// corner: it shows the look of the noise, not the effect's positions. Template 144.
#pragma once

#include <cstdint>

#include "effects/ParameterDialog.h"

const DialogTemplate& AddNoiseTemplate();
const DialogTable& AddNoiseTable();

class CAddNoiseDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CAddNoiseDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Size = 1;         // edit 1055: the block side
    int Roughness = 10;   // edit 1056: the grid step (even) or the divisor (random)
    int NoiseType = -1;   // 0 "均等", 1 "ランダム"
    uint8_t NoiseColorR = 0, NoiseColorG = 0, NoiseColorB = 0;
    uint32_t NoiseColor = 0;  // 0x00BBGGRR
    AddNoiseValues Values() const;

    // The button "カラー設定" (1057).
    void OnColorButton();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;

private:
    void SetColor(uint32_t colorRef);
    // A spin's position as the arrows would start from it: what its edit shows when
    // that is a number in range, else the position it last had.
    int SpinPosition(int id) const;
};
