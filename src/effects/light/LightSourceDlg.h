// CLightSourceDlg: the light sources' position, size, spread and colour, and in its
// third mode the picture frame's width and colour. Mode 0 previews the ball, 1 the
// cross laser, 2 the frame, each on the whole picture scaled into one pane; a click in
// the pane places the light. The colour is kept in the profile section "color", one
// key per mode, and stored as soon as it is picked. Template 174.
#pragma once

#include <QString>
#include <cstdint>

#include "effects/ParameterDialog.h"

const DialogTemplate& LightSourceTemplate();
const DialogTable& LightSourceTable();

class CLightSourceDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CLightSourceDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // The light in image pixels, the row counted from the bottom; the picture's centre
    // at first, then wherever a click in the pane puts it (not clamped).
    int LightX = 0;
    int LightY = 0;
    int Size = 0;    // slider 1066, written on OK: the core's radius or the frame's width
    int Spread = 0;  // slider 1067, written on OK
    uint32_t Color = 0xFFFFFF;  // 0x00BBGGRR
    uint8_t ColorR = 0xFF, ColorG = 0xFF, ColorB = 0xFF;
    LightSourceValues Values() const;

    // The profile key of the colour in this dialog's mode ("Light1_kyu", ...).
    QString ColorKey() const;
    // The button "カラー設定" (1057).
    void OnColorButton();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
    void OnPlace(CPoint p) override;

private:
    void SetColor(uint32_t colorRef);
};
