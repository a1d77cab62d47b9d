/*
 * These functions wrap Qt's colour, file and folder dialogs. Each first asks its hook, held in a
 * function-local static, where an empty function means the real dialog is used. The file dialogs
 * share one start folder in the profile: DialogStartFolder reads it and RememberDialogFolder
 * stores the folder of each chosen path, including paths a hook answers. InstallDocumentDialogs
 * gives the document an adapter that routes its questions to these functions and to
 * CLimitDistanceDlg.
 */
#include "views/CommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "app/TavrelApp.h"
#include "document/DocumentDialogs.h"
#include "views/CustomFileDialog.h"
#include "views/LimitDistanceDlg.h"

namespace {

ColorDialogHook& ColorHook() {
    static ColorDialogHook hook;
    return hook;
}

FileDialogHook& FileHook() {
    static FileDialogHook hook;
    return hook;
}

FolderDialogHook& FolderHook() {
    static FolderDialogHook hook;
    return hook;
}

// A null parent falls back to the active window, which itself may be null.
QWidget* ParentOr(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

}  // namespace

void setColorDialogHook(ColorDialogHook hook) { ColorHook() = std::move(hook); }
void setFileDialogHook(FileDialogHook hook) { FileHook() = std::move(hook); }
void setFolderDialogHook(FolderDialogHook hook) { FolderHook() = std::move(hook); }

QString ChooseFolder(const QString& title, QWidget* parent, const QString& folder) {
    // The hook receives only the title; the start folder is not passed to it.
    if (FolderHook()) return FolderHook()(title);
    return QFileDialog::getExistingDirectory(ParentOr(parent), title, folder, QFileDialog::ShowDirsOnly);
}

std::optional<RgbBytes> ChooseColor(RgbBytes initial, QWidget* parent) {
    if (ColorHook()) return ColorHook()(initial);
    QColorDialog dialog(QColor(initial.r, initial.g, initial.b), ParentOr(parent));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor c = dialog.selectedColor();
    return RgbBytes{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

// Pairs are read until an empty text or an odd trailing part. For example, "Bitmap|*.bmp;*.dib||"
// gives "Bitmap (*.bmp *.BMP *.dib *.DIB)". A pattern already in capitals is not doubled.
QString DialogFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            patterns << p;
            if (p.toUpper() != p) patterns << p.toUpper();
        }
        entries << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return entries.join(";;");
}

QString DialogStartFolder() {
    const QString remembered =
        GetProfileString(QString::fromUtf8(kLastFolderSection), QString::fromUtf8(kLastFolderKey));
    // A remembered path that no longer names an existing directory falls through to the start
    // folder.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return QDir::cleanPath(remembered);
    return CTavrelApp::StartFolder.isEmpty() ? QDir::currentPath() : CTavrelApp::StartFolder;
}

// This stores the directory that contains the chosen path, not the path itself.
void RememberDialogFolder(const QString& chosenPath) {
    if (chosenPath.isEmpty()) return;
    WriteProfileString(QString::fromUtf8(kLastFolderSection), QString::fromUtf8(kLastFolderKey),
                       QFileInfo(chosenPath).absolutePath());
}

namespace {

// The dialog's answer: the first selected file, its folder remembered; empty on Cancel.
QString RunFileDialog(QFileDialog& dialog) {
    // Cancel or an empty selection returns empty and leaves the remembered folder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString path = dialog.selectedFiles().first();
    RememberDialogFolder(path);
    return path;
}

}  // namespace

QString ChooseOpenFile(const QString& filter, QWidget* parent, const QString& folder) {
    if (FileHook()) {
        const QString path = FileHook()(false, filter, QString());
        RememberDialogFolder(path);
        return path;
    }
    QFileDialog dialog(ParentOr(parent), QString(), folder.isEmpty() ? DialogStartFolder() : folder,
                       DialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog);
}

QString ChooseImagePanelFile(const QString& filter, QWidget* parent) {
    if (FileHook()) {
        const QString path = FileHook()(false, filter, QString());
        RememberDialogFolder(path);
        return path;
    }
    CCustomFileDialog dialog(true, QString(), QString(), filter, ParentOr(parent));
    return RunFileDialog(dialog);
}

QString ChooseSaveFile(const QString& filter, const QString& name, QWidget* parent) {
    if (FileHook()) {
        const QString path = FileHook()(true, filter, name);
        RememberDialogFolder(path);
        return path;
    }
    // A bare name goes in the folder last used; a path keeps the folder it names.
    const QString folder = DialogStartFolder();
    // With start folder F, "a.bmp" is proposed as F/a.bmp, and an absolute name is kept as given.
    // An empty name opens the dialog in F with no file proposed.
    const QString proposal = name.isEmpty()             ? QString()
                             : QDir::isAbsolutePath(name) ? name
                                                          : QDir(folder).filePath(name);
    QFileDialog dialog(ParentOr(parent), QString(), proposal.isEmpty() ? folder : proposal, DialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!proposal.isEmpty()) dialog.selectFile(proposal);
    // The caller asks before it writes over a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    return RunFileDialog(dialog);
}

namespace {

// This adapter gives the document access to these dialogs without depending on the view code.
class ViewDocumentDialogs final : public DocumentDialogs {
public:
    std::optional<RgbBytes> ChooseColor(RgbBytes initial, QWidget* parent) override {
        return ::ChooseColor(initial, parent);
    }
    QString ChooseOpenFile(const QString& filter) override { return ::ChooseOpenFile(filter); }
    // Cancel gives nothing, so the document keeps its current distance.
    std::optional<int32_t> ChooseLimitDistance(int32_t distance) override {
        CLimitDistanceDlg dlg(QApplication::activeWindow());
        dlg.Distance = distance;
        if (dlg.DoModal() != IDOK) return std::nullopt;
        return dlg.Distance;
    }
};

}  // namespace

// The static adapter lives until the program exits, so the pointer handed to the document stays
// valid.
void InstallDocumentDialogs() {
    static ViewDocumentDialogs dialogs;
    setDocumentDialogs(&dialogs);
}
