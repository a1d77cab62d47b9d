// CRollDlg: shade and turn of the roll round a cylinder. Template 198; mode 1 rolls
// the width, mode 2 the height. The whole picture is previewed, rolled, in one pane
// shaped like the photo.
#pragma once

#include <QColor>

#include "effects/ParameterDialog.h"

const DialogTemplate& RollTemplate();
const DialogTable& RollTable();

class CRollDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CRollDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions, written on OK.
    int Shade = 0;  // 1066 "陰影", -100..100
    int Angle = 0;  // 1067 "角度", 0..360 degrees
    RollValues Values() const { return {Shade, Angle}; }

    // The pixel rules of the two modes on the pane's picture (top row first), which
    // holds the photo scaled to `scaled` at its top-left corner. The photo's own
    // arguments (shade and shift as the command converts them) are taken to the pane's
    // scale z; the rolled picture is left at the top-left corner on `background`.
    static void PreviewRollHorizontal(ImageView pane, QSize scaled, float z, double shade, int shift,
                                      QColor background);
    static void PreviewRollVertical(ImageView pane, QSize scaled, float z, double shade, int shift,
                                    QColor background);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
