// CCustomFilterDlg: the user's own 11 x 11 kernel and its weight (the divisor), typed
// into a grid of edits, previewed on a region of the photo. Template 139, one form.
#pragma once

#include <array>

#include "effects/ParameterDialog.h"

const DialogTemplate& CustomFilterTemplate();
const DialogTable& CustomFilterTable();

class CCustomFilterDlg : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int kSize = 11;
    static constexpr int kCells = kSize * kSize;

    explicit CCustomFilterDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // The grid as drawn, index row x 11 + column, row 0 the top row on screen; each
    // -255..255 after OK. The identity at the start.
    std::array<int, kCells> Kernel{};
    int Weight = 1;  // 1..3200 after OK
    CustomFilterValues Values() const { return {{Kernel.begin(), Kernel.end()}, Weight}; }

    // The edit of a grid cell (row 0 the top row).
    static int CellId(int row, int column);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;

private:
    void Reset();
};
