// CToneDlg: one slider for four tone effects, chosen by Mode: 1 contrast, 2
// brightness, 3 posterisation, 4 two-level conversion. Template 143; here the
// preview is the large pane and the thumbnail the small one.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& ToneTemplate();
const DialogTable& ToneTable();

class CToneDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CToneDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Value = 0;  // slider 1066
    ToneValues Values() const { return {Value}; }
    // ParameterDialog::Mode selects 1 to 4.

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
