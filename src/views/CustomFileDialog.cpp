/*
 * Builds a file dialog that is not the platform's native one, with a read-only panel of three
 * edits laid out from template 171 in a new row below the file list. Each edit carries its control
 * id as a property, so PanelEdit finds it by id and no pointers are kept. The first show event
 * runs OnInitDialog, which writes the photo's size. Each currentChanged signal reads the
 * highlighted file's first 54 bytes and writes their width, height and depth text. DoModal and
 * GetPathName hand back the result as IDOK or IDCANCEL and the first selected path.
 */
#include "views/CustomFileDialog.h"

#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <array>
#include <cstdio>

#include "document/Globals.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "platform/LittleEndian.h"
#include "platform/RegularFile.h"
#include "views/CommonDialogs.h"

namespace {

// The file header and the information header together, 14 + 40 = 54 bytes, are all that is ever
// read of a file.
constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;

QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace

const DialogTemplate& CustomFilePanelTemplate() {
    static const DialogTemplate t{
        171, QString(), 271, 68,
        {
            DialogControl(ControlKind::Edit, IDC_CUSTOM_FILE_DEPTH, "", 7, 7, 94, 14, ReadOnly),
            DialogControl(ControlKind::Edit, IDC_CUSTOM_FILE_SIZE, "", 7, 27, 257, 14, ReadOnly),
            DialogControl(ControlKind::Edit, IDC_CUSTOM_IMAGE_SIZE, "", 7, 47, 257, 14, ReadOnly),
        }};
    return t;
}

std::optional<BmpHeaderFields> ReadBmpHeaderFields(const QString& path) {
    std::FILE* file = OpenRegularFileStream(QFile::encodeName(path).toStdString());
    if (!file) return std::nullopt;
    std::array<uint8_t, kFileHeaderBytes + kInfoHeaderBytes> bytes{};
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // The stream is closed before the length check, so it is closed on the short-read path as well
    // as on success.
    std::fclose(file);
    if (got != bytes.size()) return std::nullopt;
    // Offsets count from the start of the information header, 14 bytes into the file: info + 4 is
    // file byte 18.
    const uint8_t* info = bytes.data() + kFileHeaderBytes;
    return BmpHeaderFields{Int32At(info + 4), Int32At(info + 8), Uint16At(info + 14)};
}

// Six counts have a text, and two of them, 8 and 24, are described as supported; any other count,
// such as 0 or 2, gives nothing.
std::optional<QString> BmpDepthText(int bitCount) {
    switch (bitCount) {
        case 1: return U("2色：非対応形式です。");
        case 4: return U("16色：非対応形式です。");
        case 8: return U("256色：対応形式です。");
        case 16: return U("32000色：非対応形式です。");
        case 24: return U("24ビット色：対応形式です。");
        case 32: return U("32ビット色：非対応形式です。");
        default: return std::nullopt;
    }
}

// Width and height are printed as the header holds them, so a negative height, as a top-down BMP
// stores it, shows with its sign.
QString SelectedImageSizeText(int32_t width, int32_t height) {
    return U("選択されている画像サイズは   Width = ") + QString::number(width) + U(" pixels , Length = ") +
           QString::number(height) + U(" pixels");
}

QString CurrentImageSizeText(int32_t width, int32_t height) {
    return U("現在編集中の画像サイズは    Width = ") + QString::number(width) + U(" pixels , Length = ") +
           QString::number(height) + U(" pixels");
}

CCustomFileDialog::CCustomFileDialog(bool openFileDialog, const QString& defaultExtension, const QString& fileName,
                                     const QString& filter, QWidget* parent, const QString& folder)
    : QFileDialog(parent, QString(), folder.isEmpty() ? DialogStartFolder() : folder, DialogFilter(filter)) {
    // The panel lives inside the dialog's own layout, which the platform's native
    // dialog does not expose.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Open mode accepts only an existing file; save mode accepts any name. An empty folder falls
    // back to DialogStartFolder.
    setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(openFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!defaultExtension.isEmpty()) setDefaultSuffix(defaultExtension);
    if (!fileName.isEmpty()) selectFile(fileName);

    const DialogTemplate& t = CustomFilePanelTemplate();
    const DialogBaseUnits units = DialogBaseUnits::Of(DialogFont(t));
    panel_ = new QWidget(this);
    // The panel's size and each edit's place come from the template's dialog units, converted with
    // the base units of the template font.
    panel_->setFixedSize(units.ToPixelsX(t.cx), units.ToPixelsY(t.cy));
    for (const ControlTemplate& c : t.controls) {
        auto* edit = new QLineEdit(panel_);
        edit->setReadOnly(true);
        edit->setFont(DialogFont(t));
        edit->setGeometry(units.ToPixels(c.x, c.y, c.cx, c.cy));
        edit->setProperty("controlId", c.id);
    }
    // The panel takes a new last row spanning every column of the grid; if the layout is not a
    // grid, the panel stays a child without a place in the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(panel_, grid->rowCount(), 0, 1, -1);

    // This fires for each highlighted entry; a path whose first 54 bytes cannot be read leaves the
    // panel as it was.
    connect(this, &QFileDialog::currentChanged, this, &CCustomFileDialog::OnFileNameChange);
}

// A linear search of the panel's edits; it returns null for an id that is not in the template.
QLineEdit* CCustomFileDialog::PanelEdit(int id) const {
    for (QLineEdit* edit : panel_->findChildren<QLineEdit*>())
        if (edit->property("controlId").toInt() == id) return edit;
    return nullptr;
}

void CCustomFileDialog::OnInitDialog() {
    // Set before the photo test, so a later show does not run it again even when there was no
    // photo to show.
    initialized_ = true;
    // The open-mask command runs only in compositing mode, which needs a photo.
    if (!TheDoc || !TheDoc->PhotoImage) return;
    PanelEdit(IDC_CUSTOM_IMAGE_SIZE)
        ->setText(CurrentImageSizeText(TheDoc->PhotoImage->width, TheDoc->PhotoImage->height));
}

void CCustomFileDialog::showEvent(QShowEvent* e) {
    if (!initialized_) OnInitDialog();
    QFileDialog::showEvent(e);
}

void CCustomFileDialog::OnFileNameChange(const QString& path) {
    // Any readable 54 bytes update the size line, whatever the file is.
    const std::optional<BmpHeaderFields> fields = ReadBmpHeaderFields(path);
    if (!fields) return;
    PanelEdit(IDC_CUSTOM_FILE_SIZE)->setText(SelectedImageSizeText(fields->width, fields->height));
    // A depth outside the table leaves the previous file's text in place.
    if (const std::optional<QString> depth = BmpDepthText(fields->bitCount))
        PanelEdit(IDC_CUSTOM_FILE_DEPTH)->setText(*depth);
}

// Any result other than Accepted, closing the window included, maps to IDCANCEL.
int CCustomFileDialog::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

QString CCustomFileDialog::GetPathName() const {
    const QStringList files = selectedFiles();
    // In ExistingFile mode there is at most one file; with none selected the result is an empty
    // string.
    return files.isEmpty() ? QString() : files.first();
}
