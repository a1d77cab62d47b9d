// CUnsharpMaskDlg: two sliders for six sharpen and soften effects, chosen by Mode:
// 4 focus correction, 5 flowing blur, 6 detail, 7 skin, 8 illustration, 9 noise
// removal. Template 138.
#pragma once

#include <QString>

#include "effects/ParameterDialog.h"

const DialogTemplate& UnsharpMaskTemplate();
const DialogTable& UnsharpMaskTable();

class CUnsharpMaskDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CUnsharpMaskDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Value1 = 0;      // slider 1066, written on OK
    int Value2 = 0;      // slider 1067, written on OK
    float Factor = 0.0f; // 0.1 x slider 1067, read by the focus and detail openers
    QString Label1;      // the text beside slider 1066
    QString Label2;      // the text beside slider 1067
    UnsharpMaskValues Values() const { return {Value1, Value2, Factor, Label1.toStdString(), Label2.toStdString()}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
