// CTwoColorDlg: two colours for four families of effects, chosen by Mode: 1 the
// two-colour tint, 2 to 15 the gradations (with a white or black base and a bias),
// 16 to 18 the two-colour prints, 19 to 23 the fade-outs (second colour and position
// only). It previews the whole picture scaled into one pane, shows the two colours in
// boxes and keeps them in the profile: a colour picked with a button is stored at
// once, even when the dialog is then cancelled. Template 187.
#pragma once

#include <QString>
#include <cstdint>

#include "effects/ParameterDialog.h"

const DialogTemplate& TwoColorTemplate();
const DialogTable& TwoColorTable();

class CTwoColorDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CTwoColorDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider 1066's position × 0.01, kept current while the slider is shown.
    double Bias = 0.0;
    // ParameterDialog::Mode selects 1 to 23.
    uint32_t Color1 = 0;  // 0x00BBGGRR, the left box
    uint32_t Color2 = 0;  // the right box
    uint8_t Red1 = 0, Green1 = 0, Blue1 = 0;
    uint8_t Red2 = 0, Green2 = 0, Blue2 = 0;
    // Radios 1059 "白ベース" 0 and 1060 "黒ベース" 1; -1 when neither is selected.
    int Base = -1;
    // The colours as their byte copies give them, which the tint takes.
    TwoColorValues Values() const;
    // Slider 1066 after OK (nobody reads it: Bias carries the value). Hides the base
    // class's SliderPos(id), which this class calls qualified.
    int SliderPos = 0;

    // The profile keys of the two colours in this dialog's mode.
    QString Color1Key() const;
    QString Color2Key() const;

    // The colour buttons 1057 and 1072.
    void OnColor1Button();
    void OnColor2Button();

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    PreviewRule CapturePreview() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void LoadColor1();
    void LoadColor2();
    void SetColor1(uint32_t colorRef);
    void SetColor2(uint32_t colorRef);
};
