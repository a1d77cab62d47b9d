// CShakeDlg: the directional shake's six directions, with the region preview. Template
// 140. There is no drag: a release in the thumbnail moves the region there at once.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& ShakeTemplate();
const DialogTable& ShakeTable();

class CShakeDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CShakeDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // The checked direction 0..5 (filters::EchoKernel), written on OK; -1 until the
    // dialog has started, 0 from then on.
    int Direction = -1;
    ShakeValues Values() const { return {Direction}; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
