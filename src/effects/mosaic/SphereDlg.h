// CSphereDlg: the pattern dialog of discs, spheres, raised circles and honeycombs.
// Template 185, seven modes: the mode picks the caption, the controls shown, the
// radius range and the preview. The radius never exceeds 0.92 x the interval, except
// in the honeycombs, whose spacing is the radius itself. The background colour lives
// in the profile ("color"/"CircleNew") and is stored as soon as it is picked.
#pragma once

#include <cstdint>

#include "effects/ParameterDialog.h"

const DialogTemplate& SphereTemplate();
const DialogTable& SphereTable();

class CSphereDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CSphereDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions, written on OK (hidden sliders keep their start values).
    int Interval = 0;       // slider 1066
    int Radius = 0;         // slider 1067
    int Brightness = 0;     // slider 1068
    int Shade = 0;          // slider 1069
    int LightPosition = 0;  // slider 1070: 0 centre, 1 upper left, ... 6 lower left
    uint32_t BackColor = 0;  // 0x00BBGGRR
    uint8_t BackColorR = 0, BackColorG = 0, BackColorB = 0;
    SphereValues Values() const { return {Interval, Radius, Brightness, Shade, LightPosition, BackColor}; }

    // The button "カラー設定" (1059).
    void OnColorButton();
    // The interval slider let go: the radius range follows it.
    void OnIntervalReleased();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;

private:
    void SetColor(uint32_t colorRef);
    bool Honeycomb() const { return Mode == 5 || Mode == 6; }
};
