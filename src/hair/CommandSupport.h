// What the hair commands share: scopes that put the frame and the busy flag back on
// every way out, and the save dialog with its default extension and overwrite question.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/WaitCursor.h"

class CTavrelDoc;
struct FileProblem;

// The main frame's enabled state at construction, restored at destruction: the loops
// a command runs may disable the frame (the progress steps of the savers do), and
// enabling it again also ends the wait cursor they showed.
class FrameStateGuard {
public:
    FrameStateGuard();
    ~FrameStateGuard();
    FrameStateGuard(const FrameStateGuard&) = delete;
    FrameStateGuard& operator=(const FrameStateGuard&) = delete;

private:
    QPointer<QWidget> frame_;
    bool enabled_ = true;
};

// Work that cannot be aborted (a save, the "test" cut-out): `Busy` set, the frame
// disabled and the wait cursor shown while the scope lives; all three put back after.
class UninterruptibleScope {
public:
    explicit UninterruptibleScope(CTavrelDoc& doc);
    ~UninterruptibleScope();
    UninterruptibleScope(const UninterruptibleScope&) = delete;
    UninterruptibleScope& operator=(const UninterruptibleScope&) = delete;

private:
    CTavrelDoc& doc_;
    int32_t busy_;
    FrameStateGuard frame_;
    WaitCursor cursor_;
};

// How an existing file is asked about before it is written over.
enum class OverwriteQuestion {
    // "ファイルが既に存在します。\n上書きしますか？", OK or Cancel (point sets).
    FileExists,
    // "<name> は既に存在します。\n上書きしますか？", Yes or No (images).
    Replace,
};

// The save dialog with the filter (string-table notation) and the proposed name
// (`proposal`, or "名称未設定" when empty). A chosen name without an extension gets
// `defaultExtension` (with its dot). An existing file is asked about; declining shows
// the dialog again (with the refused name for images, the first proposal for point
// sets). Empty on Cancel. With `forceExtension`, a name with another extension takes
// `defaultExtension` in its place (extensions compared without regard to case), before
// the question.
QString AskSavePath(const char* filter, const char* defaultExtension, OverwriteQuestion question,
                    const QString& proposal = QString(), bool forceExtension = false);

// Local file-system path of a dialog's answer.
std::string LocalPath(const QString& path);

// "ファイルを保存できませんでした。" for a failed save to `path` (a dialog's answer),
// with why and the file on lines of their own when the file was the cause.
std::string CannotSaveMessage(const QString& path, const FileProblem& problem);
