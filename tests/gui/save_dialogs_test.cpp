// The save-option dialogs driven offscreen, and the dialog-template builder under them:
// control ids, dialog units, radio groups and the validation of value exchange.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/ImagingLibrary.h"
#include "image/SaveOptionDialogs.h"
#include "image/ZOvUrize.h"
#include "platform/DialogTemplate.h"

namespace {


// Relies on the id naming a push button in the template: control<QPushButton> gives nullptr for a
// missing id or a control of another kind, as the template test checks.
void Click(TemplateDialog& dlg, int id) { dlg.control<QPushButton>(id)->click(); }

// Collects message boxes instead of showing them.
struct MessageLog {
    MessageLog() {
        // Each text is recorded and IDOK is returned at once, so the code that asked goes on as if
        // the box had been acknowledged and the test can compare the exact messages afterwards.
        setMessageBoxHook([this](const QString& text, MsgButtons) {
            texts.push_back(text.toStdString());
            return IDOK;
        });
    }
    // The hook captures this, so it is reset to an empty function before the log's vector goes
    // away.
    ~MessageLog() { setMessageBoxHook({}); }
    std::vector<std::string> texts;
};

// Runs `drive` on the modal dialog as soon as the modal loop shows it.
void WhenModal(std::function<void(TemplateDialog&)> drive) {
    // A zero-delay single shot only runs once an event loop spins, which here is the modal loop of
    // the dialog opened next; call this before the call that opens the dialog, since that call
    // blocks until drive closes it.
    QTimer::singleShot(0, [drive] {
        auto* dlg = qobject_cast<TemplateDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        drive(*dlg);
    });
}

}  // namespace

// Quality and Progressive stay 0 until OK; showing loads the slider with 75 and the read-only edit
// mirrors it, and OK copies 75 back with the box unchecked.
TEST(JpegSaveDlg, OkAtOnceGivesSeventyFiveNotProgressive) {
    CJpegSaveDlg dlg;
    EXPECT_EQ(dlg.Quality, 0);
    EXPECT_EQ(dlg.Progressive, 0);
    dlg.show();
    EXPECT_EQ(dlg.control<QSlider>(1066)->value(), 75);
    EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), "75");
    Click(dlg, IDOK);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Quality, 75);
    EXPECT_EQ(dlg.Progressive, 0);
}

TEST(JpegSaveDlg, SliderEndsAndProgressive) {
    struct Case {
        QAbstractSlider::SliderAction move;
        bool progressive;
        int quality;
    } cases[] = {{QAbstractSlider::SliderToMinimum, false, 0}, {QAbstractSlider::SliderToMaximum, true, 100}};
    // Each case takes a fresh dialog so no value carries over from the previous case.
    for (const Case& c : cases) {
        CJpegSaveDlg dlg;
        dlg.show();
        dlg.control<QSlider>(1066)->triggerAction(c.move);
        EXPECT_EQ(dlg.control<QLineEdit>(1055)->text(), QString::number(c.quality));
        dlg.control<QCheckBox>(1192)->setChecked(c.progressive);
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.Quality, c.quality);
        // The bool check box is stored as 1 or 0, not as a bool.
        EXPECT_EQ(dlg.Progressive, c.progressive ? 1 : 0);
    }
}

// Every size and rectangle is given in dialog units and compared after conversion through the
// dialog's own base units, so the test holds whatever the font measures.
TEST(JpegSaveDlg, TemplateMatchesTheResource) {
    CJpegSaveDlg dlg;
    const DialogBaseUnits& u = dlg.BaseUnits();
    EXPECT_EQ(dlg.windowTitle(), "Jpeg形式で保存");
    EXPECT_EQ(dlg.TemplateId(), 167);
    // The dialog is 195 by 110 dialog units.
    EXPECT_EQ(dlg.size(), QSize(u.ToPixelsX(195), u.ToPixelsY(110)));
    // ToPixels takes x, y, width and height in dialog units.
    EXPECT_EQ(dlg.control<QSlider>(1066)->geometry(), u.ToPixels(34, 32, 97, 14));
    auto* edit = dlg.control<QLineEdit>(1055);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    EXPECT_EQ(edit->geometry(), u.ToPixels(153, 32, 23, 14));
    EXPECT_EQ(dlg.control<QCheckBox>(1192)->text(), "プログレッシブ");
    EXPECT_EQ(dlg.control<QPushButton>(IDCANCEL)->text(), "ｷｬﾝｾﾙ");
    EXPECT_TRUE(dlg.control<QPushButton>(IDOK)->isDefault());
    // Asking for the wrong kind, or an id the template lacks, gives nothing.
    EXPECT_EQ(dlg.control<QSlider>(1055), nullptr);
    // 1059 is a radio id of the TIFF template, which the JPEG template does not have.
    EXPECT_EQ(dlg.item(1059), nullptr);
    // The group box, last in the template, does not cover the slider it surrounds.
    QSlider* slider = dlg.control<QSlider>(1066);
    // The hit test at the slider's centre lands on the slider or one of its children, showing the
    // group box sits beneath it even though it is created last.
    QWidget* hit = dlg.childAt(slider->geometry().center());
    EXPECT_TRUE(hit == slider || slider->isAncestorOf(hit));
    const auto boxes = dlg.findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->title(), "圧縮率の設定");
}

TEST(PngSaveDlg, InterlaceFollowsTheCheckBox) {
    // Each pass uses a fresh dialog, whose box always starts unchecked.
    for (bool interlace : {false, true}) {
        CPngSaveDlg dlg;
        dlg.show();
        EXPECT_FALSE(dlg.control<QCheckBox>(1192)->isChecked());
        if (interlace) dlg.control<QCheckBox>(1192)->click();
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.Interlace, interlace ? 1 : 0);
    }
    CPngSaveDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "PNG形式で保存");
    // The PNG dialog measures 134 by 61 dialog units.
    EXPECT_EQ(dlg.size(), QSize(dlg.BaseUnits().ToPixelsX(134), dlg.BaseUnits().ToPixelsY(61)));
}

TEST(TiffSaveDlg, OpensUncompressedAndTakesPackBits) {
    CTiffSaveDlg dlg;
    // Before showing, Compression holds -1; showing still checks the first radio, and OK with no
    // change stores 0.
    EXPECT_EQ(dlg.Compression, -1);
    dlg.show();
    EXPECT_TRUE(dlg.control<QRadioButton>(1059)->isChecked());
    EXPECT_FALSE(dlg.control<QRadioButton>(1060)->isChecked());
    // Clicking 1060 unchecks 1059, so the two belong to one group; the index of the checked radio,
    // 1, becomes Compression.
    dlg.control<QRadioButton>(1060)->click();
    EXPECT_FALSE(dlg.control<QRadioButton>(1059)->isChecked());
    Click(dlg, IDOK);
    EXPECT_EQ(dlg.Compression, 1);

    CTiffSaveDlg plain;
    plain.show();
    Click(plain, IDOK);
    EXPECT_EQ(plain.Compression, 0);
    EXPECT_EQ(plain.control<QRadioButton>(1060)->text(), "PACKBITS圧縮");
}

TEST(SaveDialogs, CancelKeepsTheMembers) {
    CJpegSaveDlg jpeg;
    jpeg.show();
    // The slider is moved to 10, but Cancel does not copy control values back, so Quality keeps
    // its 0.
    jpeg.control<QSlider>(1066)->setValue(10);
    Click(jpeg, IDCANCEL);
    EXPECT_EQ(jpeg.result(), QDialog::Rejected);
    EXPECT_EQ(jpeg.Quality, 0);

    CTiffSaveDlg tiff;
    tiff.show();
    tiff.reject();  // Esc and the close box
    EXPECT_EQ(tiff.result(), QDialog::Rejected);
    EXPECT_EQ(tiff.Compression, -1);
}

// The savers' seam runs each dialog modally: OK gives its values, Cancel nothing.
TEST(SaveDialogs, OptionsSourceRunsTheDialogsModally) {
    // Installs the dialogs as the global source; it is reset to nullptr at the end so later tests
    // do not run dialogs.
    InstallSaveOptionDialogs();
    SaveOptionsSource* source = saveOptionsSource();
    ASSERT_NE(source, nullptr);

    // Queued before the Ask call because Ask blocks in the modal loop until the queued lambda
    // closes the dialog.
    WhenModal([](TemplateDialog& d) { Click(d, IDOK); });
    auto jpeg = source->AskJpegOptions();
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->quality, 75);
    EXPECT_FALSE(jpeg->progressive);

    WhenModal([](TemplateDialog& d) {
        // Only the slider is set; the value read back is 42, so the quality follows the slider.
        d.control<QSlider>(1066)->setValue(42);
        d.control<QCheckBox>(1192)->setChecked(true);
        Click(d, IDOK);
    });
    jpeg = source->AskJpegOptions();
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->quality, 42);
    EXPECT_TRUE(jpeg->progressive);

    WhenModal([](TemplateDialog& d) {
        d.control<QCheckBox>(1192)->setChecked(true);
        Click(d, IDOK);
    });
    EXPECT_EQ(source->AskPngInterlace(), std::optional<bool>(true));

    WhenModal([](TemplateDialog& d) { Click(d, IDOK); });
    // OK with the defaults gives None, and checking the second radio gives PackBits.
    EXPECT_EQ(source->AskTiffCompression(), std::optional<TiffCompression>(TiffCompression::None));
    WhenModal([](TemplateDialog& d) {
        d.control<QRadioButton>(1060)->setChecked(true);
        Click(d, IDOK);
    });
    EXPECT_EQ(source->AskTiffCompression(), std::optional<TiffCompression>(TiffCompression::PackBits));

    WhenModal([](TemplateDialog& d) { Click(d, IDCANCEL); });
    EXPECT_FALSE(source->AskJpegOptions().has_value());
    WhenModal([](TemplateDialog& d) { Click(d, IDCANCEL); });
    EXPECT_FALSE(source->AskPngInterlace().has_value());
    // reject, like Cancel, makes Ask return an empty optional.
    WhenModal([](TemplateDialog& d) { d.reject(); });
    EXPECT_FALSE(source->AskTiffCompression().has_value());
    setSaveOptionsSource(nullptr);
}

// SaveFile asks the installed dialogs: OK writes the file, Cancel fails and writes
// nothing, for each of the formats that ask.
TEST(SaveDialogs, SaveFileWritesOnlyAfterOk) {
    InstallSaveOptionDialogs();
    QTemporaryDir dir;
    ZOvUrize img(4, 3, 10, 20, 30);
    img.CopyBaseToOver();
    img.CopyOverToCurrent();
    img.CopyToMask();
    // The picture's PNG asks nothing; the mask's asks for interlacing.
    struct Case {
        // A pointer to member lets one table mix SaveFile and SaveMaskFile; each case pairs it
        // with the type number passed and a file name.
        bool (ZOvUrize::*save)(const std::string&, int32_t, FileProblem*);
        int type;
        const char* name;
    } cases[] = {{&ZOvUrize::SaveFile, 0, "a.jpg"},
                 {&ZOvUrize::SaveMaskFile, 2, "a.png"},
                 {&ZOvUrize::SaveFile, 3, "a.tif"}};
    for (const Case& c : cases) {
        // The cancelled attempt gets its own name so the saved file cannot make the absence check
        // pass or fail.
        const std::string cancelled = dir.filePath(QString("cancel-") + c.name).toStdString();
        WhenModal([](TemplateDialog& d) { Click(d, IDCANCEL); });
        EXPECT_FALSE((img.*c.save)(cancelled, c.type, nullptr)) << c.name;
        // A cancelled dialog must leave no file at all, not even an empty one.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(cancelled))) << c.name;

        const std::string saved = dir.filePath(c.name).toStdString();
        WhenModal([](TemplateDialog& d) { Click(d, IDOK); });
        EXPECT_TRUE((img.*c.save)(saved, c.type, nullptr)) << c.name;
        // A positive size shows the saver wrote data after OK.
        EXPECT_GT(QFileInfo(QString::fromStdString(saved)).size(), 0) << c.name;
    }
    setSaveOptionsSource(nullptr);
}

// ---------------------------------------------------------------------------------
// The template builder.

TEST(DialogUnits, ConvertWithTheFontsBaseUnits) {
    // With base units 7 and 15, x converts as x·7/4 and y as y·15/8, rounded half away from zero:
    // 10 gives 17.5, hence 18, and -10 gives -18.
    const DialogBaseUnits u{7, 15};
    EXPECT_EQ(u.ToPixelsX(4), 7);
    EXPECT_EQ(u.ToPixelsX(10), 18);  // 17.5 rounds up
    EXPECT_EQ(u.ToPixelsX(-10), -18);
    EXPECT_EQ(u.ToPixelsY(8), 15);
    EXPECT_EQ(u.ToPixelsY(3), 6);  // 5.625
    // 4, 8, 8, 16 give 7, 15, 14 and 30 pixels by the same rules.
    EXPECT_EQ(u.ToPixels(4, 8, 8, 16), QRect(7, 15, 14, 30));

    // The dialog font's units: average width of the 52 letters, rounded, and height.
    const QFont font = DialogFont(JpegSaveTemplate());
    const QFontMetrics fm(font);
    // The advance of the 52 letters divided by 26 is twice the average width; adding 1 and halving
    // rounds it, so 365 pixels give 14, then 15 / 2 = 7.
    const int letters = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const DialogBaseUnits f = DialogBaseUnits::Of(font);
    EXPECT_EQ(f.x, (letters / 26 + 1) / 2);
    // The vertical base unit is the font's full line height.
    EXPECT_EQ(f.y, fm.height());
    EXPECT_GT(f.x, 3);
    EXPECT_GT(f.y, 8);
}

namespace {

// Sizes are in dialog units; GroupStart opens a radio group that runs up to the next GroupStart,
// which gives two groups of three and two, and the Hidden and Disabled flags apply to the check
// boxes.
DialogTemplate ValueTemplate() {
    return DialogTemplate{
        900, "values", 200, 120,
        {
            {ControlKind::DefPushButton, IDOK, "OK", 10, 100, 50, 14, 0},
            {ControlKind::PushButton, IDCANCEL, "Cancel", 70, 100, 50, 14, 0},
            {ControlKind::Edit, 1000, {}, 10, 10, 40, 12, 0},
            {ControlKind::Edit, 1001, {}, 60, 10, 40, 12, 0},
            {ControlKind::RadioButton, 1010, "a", 10, 30, 30, 10, GroupStart},
            {ControlKind::RadioButton, 1011, "b", 50, 30, 30, 10, 0},
            {ControlKind::RadioButton, 1012, "c", 90, 30, 30, 10, 0},
            {ControlKind::RadioButton, 1020, "x", 10, 50, 30, 10, GroupStart},
            {ControlKind::RadioButton, 1021, "y", 50, 50, 30, 10, 0},
            {ControlKind::CheckBox, 1030, "hidden", 10, 70, 40, 10, Hidden},
            {ControlKind::CheckBox, 1031, "disabled", 60, 70, 40, 10, Disabled},
        }};
}

struct ValueDlg : TemplateDialog {
    ValueDlg() : TemplateDialog(ValueTemplate()) {}
    int count = 0;
    double ratio = 1.0;
    int first = -1;
    int second = 1;
    // Each edit is parsed by Text before MinMax checks its range, so a value that does not parse
    // reports the parse message, not the range message; Radio maps the checked button's index in
    // the group to the member, -1 meaning none.
    void DoDataExchange(DataExchange& dx) override {
        dx.Text(1000, count);
        dx.MinMax(1000, count, 0, 255);
        dx.Text(1001, ratio);
        dx.MinMax(1001, ratio, 0.5, 2.5);
        dx.Radio(1010, first);
        dx.Radio(1020, second);
    }
};

}  // namespace

TEST(DialogTemplateBuilder, RadioGroupsAreSeparateAndTakeNone) {
    ValueDlg dlg;
    dlg.show();
    // RadioGroup is looked up by the id of the group's first button.
    const auto a = dlg.RadioGroup(1010);
    const auto b = dlg.RadioGroup(1020);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 2u);
    for (QRadioButton* r : a) EXPECT_FALSE(r->isChecked());  // -1: none
    EXPECT_TRUE(b[1]->isChecked());
    // After a click in the first group, the second keeps its checked button.
    a[2]->click();
    EXPECT_TRUE(b[1]->isChecked());  // a click in one group leaves the other alone
    a[0]->click();
    EXPECT_FALSE(a[2]->isChecked());
    // Count's edit starts with no text, which would fail the integer check, so a valid number is
    // entered before OK.
    dlg.control<QLineEdit>(1000)->setText("7");
    Click(dlg, IDOK);
    // Clicking a[0] last gives index 0, and the untouched group keeps 1.
    EXPECT_EQ(dlg.first, 0);
    EXPECT_EQ(dlg.second, 1);
    // isVisibleTo is used because the Hidden flag must hold even while the dialog itself is shown.
    EXPECT_FALSE(dlg.item(1030)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.item(1031)->isEnabled());
}

// Each entry either passes (and lands in the member) or fails with the class
// library's message, the dialog staying open with the focus on the control.
TEST(DialogTemplateBuilder, ValidationOnOk) {
    struct Case {
        int id;
        const char* text;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {1000, "12", nullptr},
        {1000, " -0 ", nullptr},
        {1000, "+255", nullptr},
        {1000, "", "整数を入力してください。"},
        {1000, "12a", "整数を入力してください。"},
        {1000, "1.5", "整数を入力してください。"},
        {1000, "3000000000", "整数を入力してください。"},
        {1000, "256", "0 から 255 までの整数を入力してください。"},
        {1000, "-1", "0 から 255 までの整数を入力してください。"},
        {1001, "1.5", nullptr},
        {1001, "abc", "数値を入力してください。"},
        {1001, "", "数値を入力してください。"},
        {1001, "3", "0.5 から 2.5 までの数値を入力してください。"},
        {1001, "0.25", "0.5 から 2.5 までの数値を入力してください。"},
    };
    for (const Case& c : cases) {
        MessageLog log;
        ValueDlg dlg;
        dlg.show();
        // Both edits start valid, so only the case's own entry can fail.
        dlg.control<QLineEdit>(1000)->setText("1");
        dlg.control<QLineEdit>(1001)->setText("1");
        dlg.control<QLineEdit>(c.id)->setText(QString::fromUtf8(c.text));
        Click(dlg, IDOK);
        if (!c.message) {
            EXPECT_TRUE(log.texts.empty()) << c.text;
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.text;
            if (c.id == 1000) {
                EXPECT_EQ(dlg.count, QString::fromUtf8(c.text).trimmed().toInt()) << c.text;
            } else {
                EXPECT_DOUBLE_EQ(dlg.ratio, 1.5);
            }
            continue;
        }
        // Exactly one message, so validation stops at the first failing entry.
        ASSERT_EQ(log.texts.size(), 1u) << c.text;
        EXPECT_EQ(log.texts[0], c.message) << c.text;
        EXPECT_TRUE(dlg.isVisible()) << c.text;
        // A failure moves the focus to the failing edit.
        EXPECT_EQ(dlg.focusWidget(), dlg.item(c.id)) << c.text;
    }
}

TEST(DialogTemplateBuilder, ValuesAreWrittenIntoTheControlsOnOpening) {
    ValueDlg dlg;
    dlg.count = 42;
    dlg.ratio = 0.75;
    dlg.first = 2;
    // EnsureInitialized writes members into the controls without the dialog being shown; 0.75 is
    // shown without trailing zeros.
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.control<QLineEdit>(1000)->text(), "42");
    EXPECT_EQ(dlg.control<QLineEdit>(1001)->text(), "0.75");
    EXPECT_TRUE(dlg.RadioGroup(1010)[2]->isChecked());
    // A later load with -1 clears the group.
    dlg.first = -1;
    // UpdateData(false) loads members into controls again, and -1 unchecks every button in the
    // group.
    dlg.UpdateData(false);
    for (QRadioButton* r : dlg.RadioGroup(1010)) EXPECT_FALSE(r->isChecked());
}
