// CCloudDlg: radius and threshold of the cloud glow. Template 160, one form. The
// preview, which can take long, is computed only while the check box 1192 is ticked.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& CloudTemplate();
const DialogTable& CloudTable();

class CCloudDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CCloudDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;     // slider 1066, written on OK
    int Threshold = 0;  // slider 1067, written on OK
    CloudValues Values() const { return {Radius, Threshold}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
