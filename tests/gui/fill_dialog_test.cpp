// The new-image and fill dialog: the colour read from the profile at every opening,
// the colour button from the stored colour, the size kept between runs and checked
// on OK, and Cancel leaving every field as it was.
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <optional>

#include "document/FillDlg.h"
#include "platform/Profile.h"
#include "shell_fixture.h"
#include "views/CommonDialogs.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

int StoredNewSolid() { return GetProfileInt("color", "NewSolid", -1); }
void ForgetNewSolid() { QSettings(kProfileOrganization, kProfileApplication).remove("color/NewSolid"); }

class FillDialogTest : public ::testing::Test {
protected:
    void TearDown() override { setColorDialogHook({}); }

    // One modal run: `inside` acts on the open dialog, then `button` is clicked; a
    // button that leaves the dialog open (a refused OK) is followed by Cancel.
    int Run(std::function<void()> inside, int button = IDOK) {
        QTimer::singleShot(0, &dlg, [this, inside, button] {
            if (inside) inside();
            Click(button);
            if (dlg.isVisible()) {
                stayedOpen = true;
                Click(IDCANCEL);
            }
        });
        stayedOpen = false;
        return dlg.DoModal();
    }
    void Click(int id) { qobject_cast<QPushButton*>(dlg.item(id))->click(); }
    QLineEdit* Edit(int id) { return dlg.control<QLineEdit>(id); }
    // The swatch's colour as 0x00BBGGRR, at its corner and at its centre.
    std::pair<uint32_t, uint32_t> Swatch() {
        QWidget* w = dlg.item(IDC_FILL_SWATCH);
        const QImage shot = w->grab().toImage();
        const auto ref = [](QColor c) { return MakeColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); };
        return {ref(shot.pixelColor(0, 0)), ref(shot.pixelColor(shot.width() / 2, shot.height() / 2))};
    }

    ShellEnvironment env;  // a profile of the test's own, message boxes recorded
    uint8_t editable = 0;
    CFillDlg dlg{&editable};
    bool stayedOpen = false;
};

}  // namespace

// Every opening takes the colour from the profile, whatever the field held: red on a
// profile without the value, then what was stored in between; the swatch shows it to
// its very edge.
TEST_F(FillDialogTest, EveryOpeningReadsTheStoredColour) {
    std::optional<uint32_t> seen;
    std::pair<uint32_t, uint32_t> swatch;
    const auto look = [&] {
        seen = dlg.Color;
        swatch = Swatch();
    };
    ASSERT_EQ(Run(look), IDOK);
    EXPECT_EQ(seen, kRed);
    EXPECT_EQ(swatch, std::make_pair(kRed, kRed));

    WriteProfileInt("color", "NewSolid", int(kBlue));
    dlg.Color = kWhite;
    ASSERT_EQ(Run(look), IDOK);
    EXPECT_EQ(seen, kBlue);
    EXPECT_EQ(swatch, std::make_pair(kBlue, kBlue));
    EXPECT_EQ(dlg.Color, kBlue);
}

// "カラー設定" starts from the stored colour, white when there is none (not the red
// the dialog opened with). OK keeps the choice in the field and the profile and shows
// it at once; Cancel changes nothing, the field included.
TEST_F(FillDialogTest, ColourButtonStartsFromTheStoredColour) {
    const struct {
        const char* name;
        std::optional<int> stored;
        std::optional<RgbBytes> answer;
        RgbBytes initial;
        uint32_t color;
        int profile;
    } cases[] = {
        {"fresh, OK blue", std::nullopt, RgbBytes{0, 0, 255}, RgbBytes{255, 255, 255}, kBlue, 16711680},
        {"fresh, Cancel", std::nullopt, std::nullopt, RgbBytes{255, 255, 255}, kRed, -1},
        {"stored green, Cancel", 0x00FF00, std::nullopt, RgbBytes{0, 255, 0}, 0x00FF00, 0x00FF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetNewSolid();
        if (c.stored) WriteProfileInt("color", "NewSolid", *c.stored);
        std::optional<RgbBytes> initial;
        setColorDialogHook([&](RgbBytes start) {
            initial = start;
            return c.answer;
        });
        std::pair<uint32_t, uint32_t> swatch;
        ASSERT_EQ(Run([&] {
                      Click(IDC_FILL_COLOR_BUTTON);
                      swatch = Swatch();
                  }),
                  IDOK);
        EXPECT_EQ(initial, c.initial);
        EXPECT_EQ(dlg.Color, c.color);
        EXPECT_EQ(swatch, std::make_pair(c.color, c.color));
        EXPECT_EQ(StoredNewSolid(), c.profile);
    }
    // A choice is what the next opening shows.
    ForgetNewSolid();
    setColorDialogHook([](RgbBytes) { return std::optional<RgbBytes>(RgbBytes{0, 0, 255}); });
    ASSERT_EQ(Run([&] { Click(IDC_FILL_COLOR_BUTTON); }), IDOK);
    dlg.Color = kWhite;
    std::pair<uint32_t, uint32_t> swatch;
    ASSERT_EQ(Run([&] { swatch = Swatch(); }), IDOK);
    EXPECT_EQ(swatch, std::make_pair(kBlue, kBlue));
}

// The size edits follow the document's flag at each opening; they stay hidden.
TEST_F(FillDialogTest, SizeEditsEnabledByTheDocumentsFlag) {
    for (uint8_t flag : {0, 1, 0}) {
        editable = flag;
        bool enabled = !flag;
        ASSERT_EQ(Run([&] { enabled = Edit(IDC_FILL_WIDTH)->isEnabled() && Edit(IDC_FILL_LENGTH)->isEnabled(); }),
                  IDOK);
        EXPECT_EQ(enabled, flag != 0) << int(flag);
        EXPECT_TRUE(Edit(IDC_FILL_WIDTH)->isHidden());
        EXPECT_TRUE(Edit(IDC_FILL_LENGTH)->isHidden());
    }
}

// A size typed in one run is what the next run shows and keeps; 1 and 30000 pass, 0
// and 30001 are refused with the range message, and the Cancel that follows a refusal
// leaves the fields as the dialog opened, though the refused value had been read.
TEST_F(FillDialogTest, SizeKeptBetweenRunsAndCheckedOnOk) {
    editable = 1;
    EXPECT_EQ(dlg.Width, 100);
    EXPECT_EQ(dlg.Length, 100);
    ASSERT_EQ(Run([&] {
                  Edit(IDC_FILL_WIDTH)->setText("640");
                  Edit(IDC_FILL_LENGTH)->setText("480");
              }),
              IDOK);
    QString shownWidth, shownLength;
    ASSERT_EQ(Run([&] {
                  shownWidth = Edit(IDC_FILL_WIDTH)->text();
                  shownLength = Edit(IDC_FILL_LENGTH)->text();
              }),
              IDOK);
    EXPECT_EQ(shownWidth, "640");
    EXPECT_EQ(shownLength, "480");
    EXPECT_EQ(dlg.Width, 640);
    EXPECT_EQ(dlg.Length, 480);

    const struct {
        int edit;
        const char* text;
        bool accepted;
    } cases[] = {
        {IDC_FILL_WIDTH, "1", true},      {IDC_FILL_WIDTH, "30000", true}, {IDC_FILL_WIDTH, "0", false},
        {IDC_FILL_WIDTH, "30001", false}, {IDC_FILL_LENGTH, "1", true},    {IDC_FILL_LENGTH, "30000", true},
        {IDC_FILL_LENGTH, "0", false},    {IDC_FILL_LENGTH, "30001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " " + c.text);
        env.messages.clear();
        const int width = dlg.Width, length = dlg.Length;
        const int answer = Run([&] { Edit(c.edit)->setText(c.text); });
        EXPECT_EQ(answer, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(stayedOpen, !c.accepted);
        const int32_t& field = c.edit == IDC_FILL_WIDTH ? dlg.Width : dlg.Length;
        if (c.accepted) {
            EXPECT_EQ(field, QString(c.text).toInt());
            EXPECT_TRUE(env.messages.empty());
        } else {
            EXPECT_EQ(dlg.Width, width);
            EXPECT_EQ(dlg.Length, length);
            ASSERT_EQ(env.messages.size(), 1u);
            EXPECT_EQ(env.messages[0], "1 から 30000 までの整数を入力してください。");
        }
    }
}

// Cancel after choosing a colour and typing a size: the fields keep the values they
// had before the dialog opened (the choice itself was stored when it was made).
TEST_F(FillDialogTest, CancelChangesNoField) {
    editable = 1;
    ASSERT_EQ(Run({}), IDOK);
    ASSERT_EQ(dlg.Color, kRed);
    setColorDialogHook([](RgbBytes) { return std::optional<RgbBytes>(RgbBytes{0, 0, 255}); });
    ASSERT_EQ(Run(
                  [&] {
                      Click(IDC_FILL_COLOR_BUTTON);
                      Edit(IDC_FILL_WIDTH)->setText("7");
                      Edit(IDC_FILL_LENGTH)->setText("9");
                  },
                  IDCANCEL),
              IDCANCEL);
    EXPECT_EQ(dlg.Color, kRed);
    EXPECT_EQ(dlg.Width, 100);
    EXPECT_EQ(dlg.Length, 100);
    EXPECT_EQ(StoredNewSolid(), int(kBlue));
}
