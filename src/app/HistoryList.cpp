/*
 * Wraps a list widget so that each row carries a kind and a number in two item data roles, and
 * steps and frames can then be found by what they stand for instead of by position. InsertRow is
 * the only path that creates rows, so every row is tagged. Find scans from the top and compares
 * both roles; the step and frame services are built on it, while the plain row services work by
 * position alone.
 */
#include "app/HistoryList.h"

#include <QListWidget>

namespace {
// The kind and the number sit in two separate roles on the same item, so the two values must never
// share a role.
constexpr int kKindRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;
}  // namespace

// Example: enabled, count 42, name "a" gives "○   000042   a"; a count of 1234567 is written in
// full as "1234567".
QString FormatFrameRow(bool enabled, int useCount, const QString& name) {
    const QString mark = enabled ? QStringLiteral("○") : QStringLiteral("×");
    QString digits = QString::number(useCount);
    while (digits.size() < 6) digits.prepend('0');
    return mark + "   " + digits + "   " + name;
}

// -1 becomes the row count, and a row equal to the count appends. With 3 rows, row 4 returns -1
// before any item is made, so nothing is allocated.
int HistoryList::InsertRow(const QString& text, int row, HistoryRowKind kind, int number) {
    const int count = list_->count();
    if (row == -1) row = count;
    if (row < 0 || row > count) return -1;
    auto* item = new QListWidgetItem(text);
    item->setData(kKindRole, static_cast<int>(kind));
    item->setData(kNumberRole, number);
    list_->insertItem(row, item);
    return row;
}

int HistoryList::InsertItem(const QString& text, int row) {
    return InsertRow(text, row, HistoryRowKind::Text, -1);
}

void HistoryList::SelectItem(int row) {
    if (row < 0 || row >= list_->count()) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
        return;
    }
    list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void HistoryList::DeleteItem(int row) {
    if (row < 0 || row >= list_->count()) return;
    delete list_->takeItem(row);
}

QString HistoryList::ItemText(int row) const {
    const QListWidgetItem* item = list_->item(row);
    return item ? item->text() : QString();
}

int HistoryList::ItemCount() const { return list_->count(); }

bool HistoryList::IsItemSelected(int row) const {
    const QListWidgetItem* item = list_->item(row);
    return item && item->isSelected();
}

int HistoryList::SelectedRow() const {
    for (int r = 0; r < list_->count(); ++r)
        if (list_->item(r)->isSelected()) return r;
    return -1;
}

void HistoryList::Clear() { list_->clear(); }

HistoryRowKind HistoryList::KindOfRow(int row) const {
    const QListWidgetItem* item = list_->item(row);
    // A missing row reads as Text, so the caller gets -1 for any number it asks for.
    return item ? static_cast<HistoryRowKind>(item->data(kKindRole).toInt()) : HistoryRowKind::Text;
}

int HistoryList::NumberOfRow(int row) const {
    const QListWidgetItem* item = list_->item(row);
    return item ? item->data(kNumberRole).toInt() : -1;
}

// The first match from the top wins. Frames are never checked for duplicates on insert, so the
// topmost duplicate is the one returned.
int HistoryList::Find(HistoryRowKind kind, int number) const {
    for (int r = 0; r < list_->count(); ++r)
        if (KindOfRow(r) == kind && NumberOfRow(r) == number) return r;
    return -1;
}

int HistoryList::InsertStep(int n, const QString& caption) {
    const int existing = FindStep(n);
    // An existing step is renamed in place, so each step number keeps one row.
    if (existing >= 0) {
        list_->item(existing)->setText(caption);
        return existing;
    }
    int below = -1;  // row of the highest step under n
    int best = -1;
    for (int r = 0; r < list_->count(); ++r) {
        if (KindOfRow(r) != HistoryRowKind::Step) continue;
        const int s = NumberOfRow(r);
        if (s < n && s > best) { best = s; below = r; }
    }
    // Example: steps 1, 2 and 5 are at rows 3, 4 and 5, and step 3 is inserted. best ends at 2
    // with below at 4, so the new row goes to 5, above step 5. With no lower step, below stays -1
    // and the row goes to 0.
    return InsertRow(caption, below + 1, HistoryRowKind::Step, n);
}

int HistoryList::FindStep(int n) const { return Find(HistoryRowKind::Step, n); }

void HistoryList::SelectStep(int n) { SelectItem(FindStep(n)); }

void HistoryList::DeleteStep(int n) { DeleteItem(FindStep(n)); }

int HistoryList::InsertFrame(int i, const QString& text) {
    // Row 0 shifts every step row down by one, which is harmless because InsertStep and Find
    // locate rows by number.
    return InsertRow(text, 0, HistoryRowKind::Frame, i);
}

int HistoryList::FindFrame(int i) const { return Find(HistoryRowKind::Frame, i); }

void HistoryList::SelectFrame(int i) { SelectItem(FindFrame(i)); }

void HistoryList::ReplaceFrame(int i, const QString& text) {
    const int r = FindFrame(i);
    if (r < 0) return;
    list_->item(r)->setText(text);
    // The selection is set by row, so it lands on the row that was just rewritten.
    SelectItem(r);
}
