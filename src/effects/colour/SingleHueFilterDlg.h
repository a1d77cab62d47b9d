// CSingleHueFilterDlg: the hue of the single-hue colour filter. It previews the whole
// photo scaled into one pane shaped like the photo, with the filter at the slider's
// hue. Template 188.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& SingleHueFilterTemplate();
const DialogTable& SingleHueFilterTable();

class CSingleHueFilterDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CSingleHueFilterDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Hue = 0;  // slider 1066, degrees
    SingleHueFilterValues Values() const { return {Hue}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    PreviewRule CapturePreview() override;
};
