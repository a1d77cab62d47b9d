// CLimitDistanceDlg (template 199): the line-click sensitivity, how many pixels away
// from an outline segment a click still inserts a point on it. The caller sets
// Distance before DoModal and reads it after OK.
#pragma once

#include <cstdint>

#include "document/DocumentDialogs.h"
#include "platform/DialogTemplate.h"

inline constexpr int IDC_LIMIT_SLIDER = 1066;
inline constexpr int IDC_LIMIT_EDIT = 1055;

const DialogTemplate& LimitDistanceTemplate();

class CLimitDistanceDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CLimitDistanceDlg(QWidget* parent = nullptr);

    // The slider position (1 to 50): shown on opening, read back on OK.
    int32_t Distance = 0;
    // Set by the editor commands that borrow the dialog; the dialog never reads it.
    int32_t Mode = 0;

protected:
    // Opening puts the slider at Distance (kept within its range); OK reads it back.
    void DoDataExchange(DataExchange& dx) override;
};
