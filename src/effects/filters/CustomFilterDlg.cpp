/*
 * Builds the dialog for an 11 x 11 user kernel and its divisor: a grid of 121 edits, a weight
 * edit, a reset button and a preview check. The constructor starts Kernel as the identity, and
 * OnInitDialog links every grid and weight edit to a repaint and the reset button to Reset.
 * CapturePreview parses the edit texts directly, without the OK range checks, into 16-bit cells
 * and an int divisor and returns a convolution rule. DoDataExchange runs only on OK, moving the
 * texts into Kernel and Weight and checking each against its range, cells first in grid order,
 * then the weight.
 */
#include "effects/filters/CustomFilterDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "effects/filters/EditChecks.h"
#include "effects/filters/FilterPreviews.h"
#include "effects/filters/LinearFilters.h"

namespace {

constexpr int kThumbnailPane = 1177;
constexpr int kPreviewPane = 1178;
constexpr int kWeightEdit = 1182;
constexpr int kResetButton = 1183;
// The centre's flat index, 60, and the grid's reach from the centre, 5 cells each way.
constexpr int kCentre = CCustomFilterDlg::kCells / 2;
constexpr int kRadius = CCustomFilterDlg::kSize / 2;

// The leading decimal integer of an edit's text, as typed and before any check:
// blanks, a sign, digits; 0 when there is none. Long runs of digits saturate.
int64_t LeadingInteger(const QString& text) {
    // Blanks, then one optional sign, then digits: "  -12ab" gives -12, and "+", "" or "ab" give
    // 0.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = std::min<int64_t>(v * 10 + (text[i].unicode() - u'0'), int64_t(1) << 40);
    return negative ? -v : v;
}

// Grid edits, their texts at the grid's cells; columns 24 units apart, rows 14.
constexpr int kGridX = 125, kGridY = 7, kCellW = 22, kCellH = 12, kPitchX = 24, kPitchY = 14;

}  // namespace

// Row 0 is 1055..1057 then 1061..1068, middle rows run 1070 + (row - 1) x 11 + column up to 1168,
// and row 10 is 1169..1176 then 1179..1181, stepping over the pane ids 1177 and 1178.
int CCustomFilterDlg::CellId(int row, int column) {
    if (row == 0) return column < 3 ? 1055 + column : 1061 + (column - 3);
    if (row == kSize - 1) return column < 8 ? 1169 + column : 1179 + (column - 8);
    return 1070 + (row - 1) * kSize + column;
}

// One fixed mode, the preview check as its one option button, and the two panes named for the base
// class.
const DialogTable& CustomFilterTable() {
    static const DialogTable table{
        .modes = {.modes = {{0}}, .single = true},
        .optionButtons = {kPreviewCheck},
        .thumbnailPane = kThumbnailPane,
        .previewPane = kPreviewPane,
    };
    return table;
}

const DialogTemplate& CustomFilterTemplate() {
    static const DialogTemplate t = [] {
        std::vector<ControlTemplate> c = {
            DialogControl(ControlKind::Picture, kPreviewPane, "", 7, 7, 110, 110, BlackFrame),
            DialogControl(ControlKind::Picture, kThumbnailPane, "", 7, 124, 110, 84, BlackFrame),
        };
        // Column c sits at x = 125 + 24c and row r at y = 7 + 14r, so cell (10, 10) is at (365,
        // 147).
        for (int row = 0; row < CCustomFilterDlg::kSize; ++row)
            for (int column = 0; column < CCustomFilterDlg::kSize; ++column)
                c.push_back(DialogControl(ControlKind::Edit, CCustomFilterDlg::CellId(row, column), "",
                                          kGridX + column * kPitchX, kGridY + row * kPitchY, kCellW, kCellH,
                                          AlignRight | Border));
        // The row below the grid: 7 + 11 x 14 + 6 = 167.
        const int below = kGridY + CCustomFilterDlg::kSize * kPitchY + 6;
        c.push_back(DialogControl(ControlKind::Text, kStaticId, "重み係数", kGridX, below + 2, 36, 9));
        c.push_back(DialogControl(ControlKind::Edit, kWeightEdit, "", kGridX + 40, below, 34, 12, AlignRight | Border));
        c.push_back(DialogControl(ControlKind::PushButton, kResetButton, "リセット", kGridX + 84, below - 1, 50, 14));
        c.push_back(DialogControl(ControlKind::CheckBox, kPreviewCheck, "プレビュー", kGridX + 146, below + 1, 60, 10));
        c.push_back(DialogControl(ControlKind::DefPushButton, IDOK, "OK", 283, 194, 50, 14, GroupStart));
        c.push_back(DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 339, 194, 50, 14));
        return ParameterTemplate(139, "カスタムフィルタ", 396, 215, std::move(c));
    }();
    return t;
}

CCustomFilterDlg::CCustomFilterDlg(ZOvUrize* image, QWidget* parent)
    : ParameterDialog(CustomFilterTemplate(), CustomFilterTable(), image, parent) {
    // A 1 at the centre and 0 elsewhere, with Weight 1, leaves the picture unchanged.
    Kernel[kCentre] = 1;
}

bool CCustomFilterDlg::OnInitDialog() {
    // The base setup runs first so the controls exist before they are connected.
    ParameterDialog::OnInitDialog();
    // Every keystroke in the grid or the weight shows in the preview.
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
            if (auto* edit = control<QLineEdit>(CellId(row, column)))
                connect(edit, &QLineEdit::textChanged, this, [this] { RequestRepaint(); });
    if (auto* weight = control<QLineEdit>(kWeightEdit))
        connect(weight, &QLineEdit::textChanged, this, [this] { RequestRepaint(); });
    OnClicked(kResetButton, [this] { Reset(); });
    // The preview starts switched on, when the check box exists.
    if (PreviewCheck) PreviewCheck->setChecked(true);
    RequestRepaint();
    return true;
}

void CCustomFilterDlg::Reset() {
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
            if (auto* edit = control<QLineEdit>(CellId(row, column))) edit->setText(QStringLiteral("0"));
    if (auto* centre = control<QLineEdit>(CellId(kRadius, kRadius))) centre->setText(QStringLiteral("1"));
    if (auto* weight = control<QLineEdit>(kWeightEdit)) weight->setText(QStringLiteral("1"));
}

void CCustomFilterDlg::DoDataExchange(DataExchange& dx) {
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column) {
            const int id = CellId(row, column);
            int& cell = Kernel[size_t(row * kSize + column)];
            // Each cell is read and then range-checked before the next, so the first bad cell in
            // row-major order is the one reported, matching CustomFilterRefusal.
            dx.Text(id, cell);
            dx.MinMax(id, cell, filters::kCustomCellRange.min, filters::kCustomCellRange.max);
        }
    dx.Text(kWeightEdit, Weight);
    dx.MinMax(kWeightEdit, Weight, filters::kCustomWeightRange.min, filters::kCustomWeightRange.max);
}

// The region copy runs top-down, so the grid goes to the kernel as drawn: its top row
// weighs the row five above. The texts are taken as they stand: a cell beyond the
// 16-bit range is held at its end, and a weight of 0 (or none typed) leaves the
// region unprocessed rather than divide by it.
PreviewRule CCustomFilterDlg::CapturePreview() {
    const auto* weightEdit = control<QLineEdit>(kWeightEdit);
    const int64_t weight = weightEdit ? LeadingInteger(weightEdit->text()) : 0;
    if (weight == 0) return {};
    // A cell whose edit is missing stays 0.
    std::vector<int16_t> cells(kCells, 0);
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
            if (const auto* edit = control<QLineEdit>(CellId(row, column)))
                cells[size_t(row * kSize + column)] = static_cast<int16_t>(
                    std::clamp<int64_t>(LeadingInteger(edit->text()), std::numeric_limits<int16_t>::min(),
                                        std::numeric_limits<int16_t>::max()));
    // Nor the 1..3200 range: "5000" divides by 5000, and a negative weight divides by that
    // negative number.
    const int divisor = static_cast<int>(
        std::clamp<int64_t>(weight, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // The cells move into the rule, which owns them for as long as it lives.
    return {[cells = std::move(cells), divisor](ImageView region, RowProgress progress) {
        // The kernel reads the snapshot and writes the region, so no output pixel feeds a later
        // one.
        const std::vector<uint8_t> copy = previews::Copy(region);
        filters::Convolve(previews::ViewOf(copy, region), region, {cells.data(), kSize, divisor}, false,
                          filters::Edges::Skip, progress);
        // The margin given is kRadius, 5 pixels, the distance the 11-wide kernel reaches past its
        // centre.
        previews::WhiteMargin(region, kRadius);
    }};
}
