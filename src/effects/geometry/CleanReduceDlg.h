// CCleanReduceDlg: the smaller width and height of the clean reduction and the colour
// it leaves out of its averages. The thumbnail drags the region shown unprocessed at
// 1:1; with "指定色を無視する" checked, a click in that region picks the colour under
// the mouse. OK only while both sides are below the picture's. Template 196.
#pragma once

#include <cstdint>

#include "effects/geometry/ResizeDlg.h"

inline constexpr const char* kCleanReduceAdvice =
    "「綺麗に縮小」は縮小画像の各ピクセルの色を決定するのに、元画像のピクセルの色をぼかします。\n"
    "「無視する色」に設定された色はぼかす対象になりません。\n"
    "そのため「無視する色」の周囲は縮小後もシャープさが保たれます。\n\n"
    "「無視する色」の設定は「指定色を無視する」をチェックした状態で、左上の画像内をクリックすることでできます。";

const DialogTemplate& CleanReduceTemplate();
const DialogTable& CleanReduceTable();

class CCleanReduceDlg : public CSizeEditsDlg {
    Q_OBJECT
public:
    explicit CCleanReduceDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // The colour left out of the averages, 0x00BBGGRR; white at every opening.
    uint32_t IgnoreColor = 0xFFFFFF;
    CleanReduceValues Values() const { return {Width, Height, IgnoreColor}; }

    static constexpr int kSwatch = 1221;
    static constexpr int kPickCheck = 1222;

protected:
    bool OnInitDialog() override;
    PreviewRule CapturePreview() override;
    void OnSizeEdited() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The part of the preview pane the region fills (dialog coordinates).
    QRect VisiblePreview() const;

    // The button went down in the visible preview.
    bool pressedInPreview_ = false;
};
