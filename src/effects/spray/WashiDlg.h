// CWashiDlg: the Japanese paper command's radius, rank and roughness. The picture is
// sprayed with the roughness as the square's side, then a rank filter with the radius
// and rank passes over the spray. The rank slider is hidden: it always sits on the
// median of the window the radius gives. Template 181.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& WashiTemplate();
const DialogTable& WashiTable();

class CWashiDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CWashiDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;     // slider 1066, written on OK
    int Rank = 0;       // slider 1067 (hidden), written on OK
    int Roughness = 0;  // slider 1068, written on OK
    WashiValues Values() const { return {Radius, Rank, Roughness}; }

    // The roughness range of a photo: 2 up to a tenth of its larger side, never below
    // 2; and its start, a tenth of that maximum brought into the range.
    static int RoughnessMax(int width, int height);
    static int RoughnessStart(int width, int height);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;

private:
    void RerangeRank();
};
