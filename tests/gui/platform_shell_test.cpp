// Desktop services, message boxes and the wait cursor.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"

namespace {

// Polls every 20 ms for up to 20 seconds. The file counts as finished only once it ends with the
// END line the script writes last; an empty result means it never got there.
QByteArray WaitForFile(const QString& path) {
    // Waits for a detached process to finish writing; not a timing check.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            if (data.endsWith("END\n")) return data;
        }
        QThread::msleep(20);
    }
    return {};
}

}  // namespace

// Each argument reaches the program as one argument, blanks and quotes included: no
// shell ever splits or interprets them.
TEST(LaunchProgram, PassesArgumentsVerbatim) {
    // The script prints each positional argument in brackets. The first argument after the script
    // becomes $0, the output path, so the remaining six, the empty one included, give six
    // bracketed lines.
    QTemporaryDir dir;
    const QString out = dir.filePath("args.txt");
    const QStringList args = {"-c", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0\"; echo END >> \"$0\"",
                              out, "two words", "say \"hi\"", "it's", "$HOME", "a;b|c", ""};
    ASSERT_TRUE(LaunchProgram("/bin/sh", args, dir.path()));
    EXPECT_EQ(WaitForFile(out),
              QByteArray("[two words]\n[say \"hi\"]\n[it's]\n[$HOME]\n[a;b|c]\n[]\nEND\n"));
}

TEST(LaunchProgram, ReportsAProgramThatCannotStart) {
    EXPECT_FALSE(LaunchProgram(QDir::temp().filePath("no-such-program-here")));
    EXPECT_FALSE(LaunchProgram(QString()));
}

// A missing path, an empty string and a file URL to a missing file all make ShellOpen return
// false.
TEST(ShellOpen, ReportsMissingFiles) {
    QTemporaryDir dir;
    EXPECT_FALSE(ShellOpen(dir.filePath("Vivirared/Vivirared.htm")));
    EXPECT_FALSE(ShellOpen(QString()));
    EXPECT_FALSE(ShellOpen("file://" + dir.filePath("missing.html")));
}

TEST(MessageBoxHook, AnswersInPlaceOfTheBox) {
    QString seen;
    MsgButtons kind = MsgButtons::Ok;
    setMessageBoxHook([&](const QString& text, MsgButtons b) {
        seen = text;
        kind = b;
        return IDNO;
    });
    // MessageBox gives back the hook's answer, IDNO, and the hook sees the text and the button
    // kind. The hook is cleared afterwards so it answers no later test.
    EXPECT_EQ(MessageBox("question", MsgButtons::YesNo), IDNO);
    EXPECT_EQ(seen, "question");
    EXPECT_EQ(kind, MsgButtons::YesNo);
    setMessageBoxHook({});
}

TEST(WaitCursor, CountsNestedScopes) {
    // Counts are taken relative to before, so each scope is seen to add exactly one.
    const int before = WaitCursorCount();
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            EXPECT_EQ(WaitCursorCount(), before + 2);
        }
        EXPECT_EQ(WaitCursorCount(), before + 1);
    }
    EXPECT_EQ(WaitCursorCount(), before);
    EndWaitCursor();  // unmatched: nothing happens
    EXPECT_EQ(WaitCursorCount(), before);
}
