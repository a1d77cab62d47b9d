/*
 * Hands local paths, URLs and programs to the desktop through Qt, and switches a widget's input on
 * or off. ShellOpen decides between URL and path, refusing a local file that does not exist before
 * the desktop sees it. LaunchProgram starts a detached process, and both window helpers accept a
 * null widget.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

bool ShellOpen(const QString& pathOrUrl) {
    // A scheme of two or more letters marks a URL; "C:" style drive letters and plain
    // paths are files.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (scheme.match(pathOrUrl).hasMatch()) {
        url = QUrl(pathOrUrl);
        if (!url.isValid()) return false;
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    } else {
        const QFileInfo info(pathOrUrl);
        if (pathOrUrl.isEmpty() || !info.exists()) return false;
        // A relative path is resolved against the current directory, since a file URL carries only
        // an absolute path.
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    return QDesktopServices::openUrl(url);
}

bool LaunchProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

void EnableWindow(QWidget* window, bool enable) {
    if (window) window->setEnabled(enable);
}

bool IsWindowEnabled(const QWidget* window) { return window && window->isEnabled(); }
