#include "views/CommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

namespace {

ColorDialogHook& ColorHook() {
    static ColorDialogHook hook;
    return hook;
}

FileDialogHook& FileHook() {
    static FileDialogHook hook;
    return hook;
}

QWidget* ParentOr(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

}  // namespace

void setColorDialogHook(ColorDialogHook hook) { ColorHook() = std::move(hook); }
void setFileDialogHook(FileDialogHook hook) { FileHook() = std::move(hook); }

std::optional<RgbBytes> ChooseColor(RgbBytes initial, QWidget* parent) {
    if (ColorHook()) return ColorHook()(initial);
    QColorDialog dialog(QColor(initial.r, initial.g, initial.b), ParentOr(parent));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor c = dialog.selectedColor();
    return RgbBytes{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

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

QString ChooseOpenFile(const QString& filter, QWidget* parent) {
    if (FileHook()) return FileHook()(false, filter, QString());
    QFileDialog dialog(ParentOr(parent), QString(), QString(), DialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QString ChooseSaveFile(const QString& filter, const QString& name, QWidget* parent) {
    if (FileHook()) return FileHook()(true, filter, name);
    QFileDialog dialog(ParentOr(parent), QString(), name, DialogFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks before it writes over a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}
