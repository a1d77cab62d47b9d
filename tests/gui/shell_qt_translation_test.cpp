// Qt's own texts in Japanese: once the application object is set up, the standard
// buttons, the file and colour dialogs and the program's message boxes speak Japanese,
// whatever the locale; without the application object Qt's texts are its own again.
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/TavrelApp.h"
#include "shell_fixture.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Whether the text has a kana or kanji in it.
bool HasJapanese(const QString& text) {
    for (const QChar c : text)
        if ((c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF))
            return true;
    return false;
}

QString PlatformText(const char* source) { return QCoreApplication::translate("QPlatformTheme", source); }

}  // namespace

TEST(QtTranslation, TheFileIsWhereQtLooksForIt) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    EXPECT_TRUE(QFileInfo::exists(folder + "/" + kQtTranslationFile + ".qm"))
        << "qt6-translations-l10n is missing from " << folder.toStdString();
}

TEST(QtTranslation, StandardButtonsAndDialogsAreJapaneseWhileTheApplicationIsSetUp) {
    ShellEnvironment env;
    // Whatever the user's locale says.
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(PlatformText("Cancel"), "Cancel");
    {
        CTavrelApp app;
        ASSERT_TRUE(app.QtTranslationInstalled());
        EXPECT_EQ(PlatformText("Cancel"), U("キャンセル"));
        // ("OK" is "OK" in Japanese too.)
        EXPECT_EQ(PlatformText("OK"), "OK");
        for (const char* source : {"Cancel", "&Yes", "&No", "Open", "Save", "Close", "Retry"}) {
            EXPECT_NE(PlatformText(source), QString::fromLatin1(source)) << source;
            EXPECT_TRUE(HasJapanese(PlatformText(source))) << source;
        }

        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No |
                             QDialogButtonBox::Save | QDialogButtonBox::Open);
        for (QAbstractButton* b : box.buttons()) EXPECT_TRUE(HasJapanese(b->text())) << b->text().toStdString();

        QFileDialog files(nullptr, QString(), env.dir.path());
        files.setOption(QFileDialog::DontUseNativeDialog, true);
        files.setAcceptMode(QFileDialog::AcceptOpen);
        auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_NE(lookIn->text(), "Look in:");
        EXPECT_TRUE(HasJapanese(lookIn->text())) << lookIn->text().toStdString();
        EXPECT_EQ(lookIn->text(), QCoreApplication::translate("QFileDialog", "Look in:"));
        EXPECT_TRUE(HasJapanese(files.windowTitle())) << files.windowTitle().toStdString();  // "Open"
        files.setAcceptMode(QFileDialog::AcceptSave);
        EXPECT_TRUE(HasJapanese(files.windowTitle())) << files.windowTitle().toStdString();  // "Save As"

        QColorDialog colours;
        colours.setOption(QColorDialog::DontUseNativeDialog, true);
        EXPECT_TRUE(HasJapanese(colours.windowTitle())) << colours.windowTitle().toStdString();  // "Select Color"
    }
    // The translator leaves with the application object.
    EXPECT_EQ(PlatformText("Cancel"), "Cancel");
    QLocale::setDefault(savedLocale);
}

TEST(QtTranslation, TheProgramsMessageBoxesShowJapaneseButtons) {
    ShellEnvironment env;
    CTavrelApp app;
    setMessageBoxHook({});  // the real boxes
    struct Case {
        MsgButtons buttons;
        int expected;
        int count;
    } cases[] = {{MsgButtons::Ok, IDOK, 1},
                 {MsgButtons::OkCancel, IDCANCEL, 2},
                 {MsgButtons::YesNo, IDNO, 2},
                 {MsgButtons::YesNoCancel, IDCANCEL, 3},
                 {MsgButtons::RetryCancel, IDCANCEL, 2}};
    for (const Case& c : cases) {
        QStringList texts;
        QTimer::singleShot(0, [&texts] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            // Esc: the escape button's answer.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &esc);
        });
        EXPECT_EQ(MessageBox(U("テスト"), c.buttons), c.expected);
        EXPECT_EQ(texts.size(), c.count);
        // Every button but OK (which is "OK" in Japanese too) in Japanese.
        for (const QString& t : texts) {
            if (t != "OK") {
                EXPECT_TRUE(HasJapanese(t)) << t.toStdString();
            }
        }
        if (c.buttons != MsgButtons::Ok) {
            EXPECT_GE(texts.size(), 2);
        }
    }
}
