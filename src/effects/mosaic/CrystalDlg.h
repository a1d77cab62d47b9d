// CCrystalDlg: radius, light, shade and the type ("上向き", "下向き") of the crystal
// mosaic, with its preview. Template 152; one form, no mode.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& CrystalTemplate();
const DialogTable& CrystalTable();

class CCrystalDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CCrystalDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Written on OK.
    int Radius = 0;  // slider 1066
    int Light = 0;   // slider 1067
    int Shade = 0;   // slider 1068, tenths of the shade step
    int Type = -1;   // 0 "上向き", 1 "下向き" (the hidden "タイプ４" would be 2)
    CrystalValues Values() const { return {Radius, Light, Shade, Type}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
