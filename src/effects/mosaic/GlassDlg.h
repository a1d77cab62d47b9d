// CGlassDlg: the glass cells' width, length and shape. Template 156; one form, no
// modes.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& GlassTemplate();
const DialogTable& GlassTable();

class CGlassDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CGlassDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions and the checked shape, written on OK.
    int Width = 0;    // slider 1066
    int Length = 0;   // slider 1067
    int Shape = -1;   // 0 "三角形", 1 "ひし形", 2 "六角形"
    GlassValues Values() const { return {Width, Length, Shape}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
