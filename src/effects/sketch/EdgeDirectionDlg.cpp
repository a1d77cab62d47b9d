/*
 * Builds the shared direction grid and gives the sketch and contour dialogs their common
 * behaviour. OnInitDialog checks the first direction and watches the sensitivity slider.
 * eventFilter turns a left-button release on that slider into NarrowStrength. CheckedDirection
 * reads the grid in order.
 */
#include "effects/sketch/EdgeDirectionDlg.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QSlider>
#include <algorithm>

namespace sketch {

std::vector<ControlTemplate> DirectionGrid(int topRow, int middleRow, int bottomRow) {
    // Captions, columns and widths of the grid, row by row.
    struct Cell {
        const char* caption;
        int x, cx;
    };
    // Two-character captions get 30 units and one-character captions get 23.
    static constexpr Cell kCells[9] = {{"左上", 18, 30}, {"上", 57, 23},   {"右上", 90, 30},
                                       {"左", 18, 23},   {"中央", 57, 30}, {"右", 90, 23},
                                       {"左下", 18, 30}, {"下", 57, 23},   {"右下", 90, 30}};
    const int rows[3] = {topRow, middleRow, bottomRow};
    std::vector<ControlTemplate> grid;
    // Button i lands in row i / 3 at its cell's column, so index 5, "右", sits on the middle row at
    // x 90.
    for (int i = 0; i < 9; ++i) {
        uint32_t style = i == 0 ? uint32_t{GroupStart} : 0u;
        if (i == 4) style |= Hidden;
        grid.push_back(DialogControl(ControlKind::RadioButton, kDirectionButtons[i], kCells[i].caption, kCells[i].x,
                                     rows[i / 3], kCells[i].cx, 10, style));
    }
    return grid;
}

}  // namespace sketch

int CEdgeDirectionDlg::CheckedDirection() const {
    for (int i = 0; i < 9; ++i)
        if (IsChecked(sketch::kDirectionButtons[i])) return i;
    return -1;
}

bool CEdgeDirectionDlg::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    if (auto* first = control<QAbstractButton>(sketch::kDirectionButtons[0])) first->setChecked(true);
    if (QWidget* sensitivity = item(sketch::kSensitivitySlider)) sensitivity->installEventFilter(this);
    RequestRepaint();
    return true;
}

// The release reaches the filter before the slider: with tracking on, as the
// template's sliders have it, the position is already where the mouse left it.
bool CEdgeDirectionDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == item(sketch::kSensitivitySlider) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        NarrowStrength();
    // The event is passed on in every case, so the slider still handles the release itself.
    return ParameterDialog::eventFilter(watched, event);
}

void CEdgeDirectionDlg::NarrowStrength() {
    RequestRepaint();
    auto* strength = control<QSlider>(sketch::kStrengthSlider);
    if (!strength) return;
    // The floor of 1 keeps the range non-empty. For example, sensitivity 2 gives 1..2 and pulls a
    // strength of 3 down to 2.
    strength->setRange(1, std::max(1, SliderPos(sketch::kSensitivitySlider)));
}
