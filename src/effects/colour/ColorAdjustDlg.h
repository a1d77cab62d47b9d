// CColorAdjustDlg: one three-slider dialog for seven colour adjustments, chosen by
// Mode: 1 colour balance, 2 cyan/magenta/yellow, 3 hue/saturation/brightness, 4
// average colour, 5 gamma (tenths), 6 and 7 the retouch tools' brightness and
// vividness (one slider each). Template 136.
#pragma once

#include <QString>

#include "effects/ParameterDialog.h"
#include "effects/colour/ColourKernels.h"

const DialogTemplate& ColorAdjustTemplate();
const DialogTable& ColorAdjustTable();

class CColorAdjustDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CColorAdjustDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Value1 = 0;  // slider 1066
    int Value2 = 0;  // slider 1067
    int Value3 = 0;  // slider 1068
    // ParameterDialog::Mode selects 1 to 7.
    // Decimal text of the visible slider that changed last (gamma without its point).
    QString ValueText;
    ColorAdjustValues Values() const { return {Value1, Value2, Value3, ValueText.toStdString()}; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    PreviewRule CapturePreview() override;

private:
    colour::ChannelAmounts photoMean_{0, 0, 0};
};
