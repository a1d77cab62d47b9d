// CPaintingDlg: the painting command's radius and rank, with a preview of the plain
// rank value (the command blends it with each pixel; the preview does not). Template
// 155.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& PaintingTemplate();
const DialogTable& PaintingTable();

class CPaintingDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CPaintingDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;  // slider 1066, written on OK
    int Rank = 0;    // slider 1067, written on OK
    PaintingValues Values() const { return {Radius, Rank}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;

private:
    void RerangeRank();
};
