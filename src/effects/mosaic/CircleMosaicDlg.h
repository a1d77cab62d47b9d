// CCircleMosaicDlg: radius and squareness of the circle mosaic. Template 149; one form,
// no modes.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& CircleMosaicTemplate();
const DialogTable& CircleMosaicTable();

class CCircleMosaicDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CCircleMosaicDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;      // slider 1066, written on OK
    int Squareness = 0;  // slider 1067, written on OK
    CircleMosaicValues Values() const { return {Radius, Squareness}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
