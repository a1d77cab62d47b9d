// CPyramidDlg: the pyramids' block size (in fours of pixels) and apex. Template 161;
// one form, no modes. The apex sliders range over the middle half of the block, so
// they follow the block sliders.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& PyramidTemplate();
const DialogTable& PyramidTable();

class CPyramidDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CPyramidDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions, written on OK.
    int BlockWidth = 0;   // slider 1066, fours of pixels
    int BlockLength = 0;  // slider 1067, fours of pixels
    int CenterX = 0;      // slider 1068, pixels from the block's left corner
    int CenterY = 0;      // slider 1069, pixels from the block's bottom corner
    PyramidValues Values() const { return {BlockWidth, BlockLength, CenterX, CenterY}; }

    // Ranges of the apex sliders to the block sliders' positions (p .. 3p), each apex
    // held inside its range.
    void OnReleasedCaptureBlockSize();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
