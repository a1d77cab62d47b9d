// CBlindDlg: stripe width and brightness of the blinds. Template 179; modes 0..5
// (horizontal, vertical, left diagonal, right diagonal, grid, both diagonals); the
// two-pass modes 4 and 5 show a second brightness.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& BlindTemplate();
const DialogTable& BlindTable();

class CBlindDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CBlindDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions, written on OK; the commands pass the brightnesses x 0.1.
    int Width = 0;        // 1066, 10..150
    int Brightness = 0;   // 1067, -255..255
    int Brightness2 = 0;  // 1068, -255..255 (modes 4 and 5)
    BlindValues Values() const { return {Width, Brightness, Brightness2}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
