// The history list of the side bar: one list box that holds three kinds of rows, the
// editor's steps, free texts of the photo commands and the photo mosaic's frames.
//
// Every row carries what it stands for (a step number, a frame index or nothing), so
// that undo, redo, the redo-tail cut and the frame services find their own rows by
// that identity rather than by a row number that a text row inserted at the top would
// have shifted. The plain row services (insert, select, delete by row number) remain
// for callers that mean a row position.
#pragma once

#include <QString>

class QListWidget;

enum class HistoryRowKind { Text = 0, Step = 1, Frame = 2 };

// The frame row's text: the mark ("○" enabled, "×" not), three blanks, the use count
// zero-padded to six digits (longer counts written in full), three blanks, the name.
QString FormatFrameRow(bool enabled, int useCount, const QString& name);

class HistoryList {
public:
    explicit HistoryList(QListWidget* list) : list_(list) {}

    QListWidget* widget() const { return list_; }

    // Row services. Rows count from 0 at the top.
    // Inserts a text row before `row` (-1 or the row count appends); returns the new
    // row, or -1 when `row` lies beyond the end (nothing inserted).
    int InsertItem(const QString& text, int row);
    // Selects `row` alone; -1 or a missing row clears the selection.
    void SelectItem(int row);
    void DeleteItem(int row);
    QString ItemText(int row) const;
    int ItemCount() const;
    bool IsItemSelected(int row) const;
    int SelectedRow() const;
    void Clear();

    HistoryRowKind KindOfRow(int row) const;
    // The step number of a step row, the frame index of a frame row, -1 otherwise.
    int NumberOfRow(int row) const;

    // Step rows. Step n goes directly below the row of the highest step below n (at
    // the top when there is none), so the steps stay together and in order whatever
    // text or frame rows are inserted around them.
    int InsertStep(int n, const QString& caption);
    int FindStep(int n) const;
    // Selects step n's row; clears the selection when it has none.
    void SelectStep(int n);
    void DeleteStep(int n);

    // Frame rows; new frames go to the top.
    int InsertFrame(int i, const QString& text);
    int FindFrame(int i) const;
    void SelectFrame(int i);
    // Rewrites frame i's row in place and selects it; nothing when it has no row.
    void ReplaceFrame(int i, const QString& text);

private:
    int Find(HistoryRowKind kind, int number) const;
    int InsertRow(const QString& text, int row, HistoryRowKind kind, int number);

    QListWidget* list_;
};
