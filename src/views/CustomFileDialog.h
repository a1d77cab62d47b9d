// CCustomFileDialog: the open-file dialog with a panel (template 171) below the file
// list that shows the size of the image being edited and, for the file the user
// selects, the size and colour depth its BMP headers give, with whether the editor
// reads that depth. It helps the user pick a mask of the right size before opening it.
#pragma once

#include <QFileDialog>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/DialogTemplate.h"

class QLineEdit;

inline constexpr int IDC_CUSTOM_FILE_SIZE = 1055;     // selected file's size
inline constexpr int IDC_CUSTOM_IMAGE_SIZE = 1056;    // current image's size
inline constexpr int IDC_CUSTOM_FILE_DEPTH = 1057;    // selected file's colour depth

const DialogTemplate& CustomFilePanelTemplate();

// What the panel reads of a file: the information header's signed width and height
// and its bit count, at the places a BMP keeps them (bytes 18, 22 and 28). The
// signature is not tested; a file shorter than the two headers (54 bytes) gives
// nothing.
struct BmpHeaderFields {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
};
std::optional<BmpHeaderFields> ReadBmpHeaderFields(const QString& path);

// The depth text of a bit count; nothing for a count the table does not hold.
std::optional<QString> BmpDepthText(int bitCount);
QString SelectedImageSizeText(int32_t width, int32_t height);
QString CurrentImageSizeText(int32_t width, int32_t height);

class CCustomFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // Open (true) or save dialog, default extension (no dot; empty for none), initial
    // file name, filter in the string table's notation, parent.
    CCustomFileDialog(bool openFileDialog, const QString& defaultExtension, const QString& fileName,
                      const QString& filter, QWidget* parent = nullptr, const QString& folder = QString());

    // IDOK or IDCANCEL.
    int DoModal();
    QString GetPathName() const;

    // The panel's edits by id (1055, 1056, 1057).
    QLineEdit* PanelEdit(int id) const;

    // The selection changed to `path`: the panel shows what its headers say.
    void OnFileNameChange(const QString& path);
    // Shows the photo image's size; the dialog runs it as it opens.
    void OnInitDialog();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* panel_ = nullptr;
    bool initialized_ = false;
};
