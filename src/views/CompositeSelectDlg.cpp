/*
 * This dialog picks an earlier history state to composite with the current image. The list mirrors
 * the main frame's history rows. rowStates_ maps each row to a state number, or -1 for a row that
 * is no state, which is shown disabled. SelectedIndex holds the accepted choice. Each new choice
 * is tried by reading its temp file; a state that is unreadable or sized unlike the photo is
 * refused, and the list returns to the previous choice. OK needs a readable state other than the
 * one shown.
 */
#include "views/CompositeSelectDlg.h"

#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/MainFrame.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "resources/Strings.h"

const DialogTemplate& CompositeSelectTemplate() {
    static const DialogTemplate t{
        164,
        QString::fromUtf8("合成画像の設定"),
        323,
        213,
        {
            DialogControl(ControlKind::Picture, IDC_COMPOSITE_PREVIEW, "", 7, 7, 200, 199, Border),
            DialogControl(ControlKind::Text, kStaticId, "現在編集中の画像に合成する\n画像を選んでください。", 214, 7,
                          102, 20),
            DialogControl(ControlKind::ListBox, IDC_COMPOSITE_STATES, "", 214, 30, 102, 150),
            DialogControl(ControlKind::DefPushButton, IDOK, "OK", 214, 190, 50, 14),
            DialogControl(ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 266, 190, 50, 14),
        }};
    return t;
}

CCompositeSelectDlg::CCompositeSelectDlg(CTavrelDoc& doc, QWidget* parent)
    : TemplateDialog(CompositeSelectTemplate(), parent), doc_(doc) {
    // The handler paints the cached preview at the top left, then a one-pixel frame. The -1
    // adjustment keeps the right and bottom edges inside the widget.
    if (auto* preview = control<PictureControl>(IDC_COMPOSITE_PREVIEW))
        preview->SetPaintHandler([this](QPainter& dc, PictureControl& area) {
            if (!preview_.isNull()) dc.drawImage(0, 0, preview_);
            // The framed area, drawn over the picture's edge as the frame static is.
            dc.setPen(area.palette().color(QPalette::Dark));
            dc.drawRect(area.rect().adjusted(0, 0, -1, -1));
        });
    if (auto* list = control<QListWidget>(IDC_COMPOSITE_STATES)) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    }
}

// Any row outside the list, including -1 for no current row, maps to -1.
int CCompositeSelectDlg::StateOfRow(int row) const {
    return row >= 0 && row < int(rowStates_.size()) ? rowStates_[size_t(row)] : -1;
}

bool CCompositeSelectDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    auto* list = control<QListWidget>(IDC_COMPOSITE_STATES);
    // Signals are blocked so that filling the list does not trigger OnSelectionChanged, which
    // would try states and could show messages.
    const QSignalBlocker quiet(list);
    list->clear();
    rowStates_.clear();
    int selectedState = -1;
    const int rows = TheMainFrame ? TheMainFrame->GetHistoryItemCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const int state = TheMainFrame->StepOfRow(row);
        auto* item = new QListWidgetItem(TheMainFrame->GetHistoryItemText(row), list);
        if (state < 0) item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        rowStates_.push_back(state);
        if (state >= 0 && TheMainFrame->IsHistoryItemSelected(row)) selectedState = state;
    }
    // With no state row selected, the choice falls back to the state shown. That equals
    // doc_.CurrentState, so OK starts disabled. CurrentIndex keeps the starting choice.
    CurrentIndex = SelectedIndex = selectedState >= 0 ? selectedState : doc_.CurrentState;
    // Opening says nothing: a state that cannot be shown just has no preview.
    choiceReadable_ = TryState(SelectedIndex, false);
    SelectRowOfChoice();
    UpdateOk();
    return true;
}

void CCompositeSelectDlg::OnSelectionChanged() {
    const int state = StateOfRow(control<QListWidget>(IDC_COMPOSITE_STATES)->currentRow());
    // Picking a non-state row or the current choice again only restores the highlight, without
    // reading the file again.
    if (state < 0 || state == SelectedIndex) return SelectRowOfChoice();
    if (!TryState(state, true)) return SelectRowOfChoice();
    SelectedIndex = state;
    choiceReadable_ = true;
    UpdateOk();
    if (QWidget* preview = item(IDC_COMPOSITE_PREVIEW)) preview->update();
}

bool CCompositeSelectDlg::TryState(int n, bool say) {
    const ZOvUrize* photo = doc_.PhotoImage;
    // A state number outside 0..LastState, or a missing photo, is refused before any file is
    // touched.
    if (!photo || n < 0 || n > doc_.LastState) return false;
    const std::string path = doc_.MakeTempFileName(n);
    try {
        // The size first, from the file's header: a state of another size is not read.
        if (ZOvUrize::GetTempFileWidth(path) != photo->width || ZOvUrize::GetTempFileHeight(path) != photo->height) {
            if (say) MessageBox(QString::fromUtf8(kMsgCompositeSizeDiffers), MsgButtons::Ok);
            return false;
        }
        ZOvUrize state;
        state.LoadTempFile(path);
        const QWidget* area = item(IDC_COMPOSITE_PREVIEW);
        // The preview fits the picture area while keeping the aspect ratio. For an 800x400 state
        // in a 200x150 area, the scale is min(0.25, 0.375) = 0.25, giving a 200x100 image. The
        // max(1, …) keeps a tiny state from producing an empty image.
        const float scale = std::min(float(area->width()) / float(state.width),
                                     float(area->height()) / float(state.height));
        QImage preview(std::max(1, int(std::ceil(float(state.width) * scale))),
                       std::max(1, int(std::ceil(float(state.height) * scale))), QImage::Format_RGB32);
        preview.fill(Qt::white);
        QPainter dc(&preview);
        state.Draw(dc, scale);
        dc.end();
        preview_ = preview;
        return true;
    } catch (const CFileException& e) {
        if (say) MessageBox(QString::fromUtf8(e.what()), MsgButtons::Ok);
        return false;
    }
}

void CCompositeSelectDlg::SelectRowOfChoice() {
    auto* list = control<QListWidget>(IDC_COMPOSITE_STATES);
    const auto it = std::find(rowStates_.begin(), rowStates_.end(), SelectedIndex);
    const QSignalBlocker quiet(list);
    // When the choice is not among the rows, the list is left with no current row.
    list->setCurrentRow(SelectedIndex >= 0 && it != rowStates_.end() ? int(it - rowStates_.begin()) : -1);
}

void CCompositeSelectDlg::UpdateOk() {
    // OK is enabled only when the chosen state was read successfully and differs from the state
    // the document shows.
    if (auto* ok = control<QPushButton>(IDOK)) ok->setEnabled(choiceReadable_ && SelectedIndex != doc_.CurrentState);
}
