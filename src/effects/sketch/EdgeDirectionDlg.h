// What the sketch and contour dialogs share: the 3 x 3 grid of direction buttons
// (the centre one hidden, "左上" checked at opening), the sensitivity slider 1066 and
// the strength slider 1067, and their coupling: when the mouse lets go of the
// sensitivity slider (the end of a thumb drag or of a click on its groove) the
// strength's range becomes 1..sensitivity, and the slider pulls its position into it.
// A sensitivity changed from the keyboard or the wheel leaves the strength's range as
// it was; a strength above the sensitivity then simply gives no edge step.
#pragma once

#include "effects/ParameterDialog.h"

namespace sketch {

inline constexpr int kSensitivitySlider = 1066;
inline constexpr int kStrengthSlider = 1067;
// The direction buttons in grid order, row by row from the top left; the direction is
// the index of the checked one. The centre (4) is hidden.
inline constexpr int kDirectionButtons[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};

// The nine buttons of the grid as template rows, the first starting their group, with
// the rows of buttons at the three heights given (dialog units).
std::vector<ControlTemplate> DirectionGrid(int topRow, int middleRow, int bottomRow);

}  // namespace sketch

class CEdgeDirectionDlg : public ParameterDialog {
    Q_OBJECT
public:
    using ParameterDialog::ParameterDialog;

    // The index of the first checked direction button in grid order, -1 when none.
    int CheckedDirection() const;

protected:
    // The frame's start, then "左上" checked and the sensitivity slider watched.
    bool OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NarrowStrength();
};
