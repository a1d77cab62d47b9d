// CWeaveDlg: the weave's twelve relief types, radius, light and shade, with its
// preview. Template 154; Mode 0 (the command "縦横組織") only renames it.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& WeaveTemplate();
const DialogTable& WeaveTable();

class CWeaveDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CWeaveDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Written on OK.
    int Radius = 0;  // slider 1066
    int Light = 0;   // slider 1067
    int Shade = 0;   // slider 1068, in the type's shade factor (WeaveTypes.h)
    int Type = -1;   // the type button 0..11, in template order
    WeaveValues Values() const { return {Radius, Light, Shade, Type}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
