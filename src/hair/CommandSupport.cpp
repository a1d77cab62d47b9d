/*
 * Keeps command state consistent and picks save paths. FrameStateGuard records whether the main
 * frame is enabled and restores that state when it goes out of scope. UninterruptibleScope sets
 * the document's Busy flag, disables the frame and announces the change to command states. When
 * the scope ends, its member guard and wait cursor undo the rest. AskSavePath loops on the save
 * dialog until it gets a name that is new or whose overwrite is confirmed.
 */
#include "hair/CommandSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/MainFrame.h"
#include "document/TavrelDoc.h"
#include "platform/FileProblem.h"
#include "platform/MessageBox.h"
#include "resources/Strings.h"
#include "views/CommonDialogs.h"

FrameStateGuard::FrameStateGuard() : frame_(TheMainFrame) {
    if (frame_) enabled_ = frame_->isEnabled();
}

FrameStateGuard::~FrameStateGuard() {
    // The QPointer is null once the frame is destroyed, so a guard that outlives the frame does
    // nothing.
    if (frame_ && frame_->isEnabled() != enabled_) frame_->setEnabled(enabled_);
}

// The frame_ member is built before this body runs, so it records the enabled state before it is
// set to false here. After the destructor body, that member re-enables the frame.
UninterruptibleScope::UninterruptibleScope(CTavrelDoc& doc) : doc_(doc), busy_(doc.Busy) {
    doc_.Busy = 1;
    if (TheMainFrame) TheMainFrame->setEnabled(false);
    doc_.Announce(DocChange::CommandStates);
}

UninterruptibleScope::~UninterruptibleScope() {
    doc_.Busy = busy_;
    doc_.Announce(DocChange::CommandStates);
}

QString AskSavePath(const char* filter, const char* defaultExtension, OverwriteQuestion question,
                    const QString& firstProposal, bool forceExtension) {
    QString proposal = firstProposal.isEmpty() ? QString::fromUtf8(kUntitledFileName) : firstProposal;
    const QString extension = QString::fromUtf8(defaultExtension);
    for (;;) {
        QString path = ChooseSaveFile(QString::fromUtf8(filter), proposal);
        if (path.isEmpty()) return path;
        QFileInfo info(path);
        if (info.suffix().isEmpty()) {
            // A name with no suffix gets the extension: "scan" becomes "scan.png".
            path += extension;
        } else if (forceExtension && ("." + info.suffix()).compare(extension, Qt::CaseInsensitive) != 0) {
            // completeBaseName keeps inner dots: "a.b.jpg" becomes "a.b.png".
            path = info.dir().filePath(info.completeBaseName() + extension);
        }
        // This checks again because the path may have been renamed above.
        info = QFileInfo(path);
        if (!info.exists()) return path;
        const bool replace =
            question == OverwriteQuestion::FileExists
                ? MessageBox(QString::fromUtf8(kMsgFileExistsOverwrite), MsgButtons::OkCancel) == IDOK
                : MessageBox(QString::fromUtf8(kMsgReplaceFile).arg(info.fileName()), MsgButtons::YesNo) == IDYES;
        if (replace) return path;
        // The image dialogs come back with the name that was refused; the point-set
        // command starts over with its first proposal.
        if (question == OverwriteQuestion::Replace) proposal = path;
    }
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string CannotSaveMessage(const QString& path, const FileProblem& problem) {
    return FileProblemMessage(kMsgCannotSave, problem, path.toStdString());
}
