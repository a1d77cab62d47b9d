// The photo mosaic settings dialog: presets from the document, the aspect-linked size
// edits and the cell count (in 64 bits), the range messages on OK in the order of the
// edits, the notice of the list orders, the storing with the mosaic rounded down to
// whole cells and the candidate count held to the frames, the round trip of every
// setting through the document, and the command's enabling rule.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "platform/Commands.h"
#include "resources/Strings.h"
#include "shell_fixture.h"
#include "tools/PhotoMosaicSettingDlg.h"
#include "views/TavrelView.h"

namespace {

// Every literal and message constant compared in these tests is read as UTF-8, so the Japanese
// texts compare equal to what the dialog and the message boxes hold.
QString U(const char* s) { return QString::fromUtf8(s); }

// Each test starts on a new document with no images and no frames; the tests read the messages
// shown from env.messages.
class PhotoMosaicSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { doc = std::make_unique<CTavrelDoc>(); }
    // The document is destroyed here, while env is still alive, rather than with the fixture's
    // members.
    void TearDown() override { doc.reset(); }

    // The work image (background) and the photo (frame size) of the document.
    void SetImages(int workWidth, int workHeight, int photoWidth, int photoHeight) {
        // The document holds its images through raw pointers, so the old ones are deleted before
        // new ones replace them.
        delete doc->WorkImage;
        delete doc->PhotoImage;
        doc->WorkImage = new ZOvUrize(workWidth, workHeight, 0, 0, 0);
        doc->PhotoImage = new ZOvUrize(photoWidth, photoHeight, 0, 0, 0);
    }
    void AddFrames(int count, int disabled = 0) {
        for (int i = 0; i < count; ++i) {
            const std::string name = "f" + std::to_string(i) + ".jpg";
            // The paths name no files on disk; the dialog needs only the display names, which the
            // frame list shows.
            doc->AppendFrame("/frames/" + name, name, "/tmp/mmp_" + name);
            // The first `disabled` frames are switched off. AddFrames(3, 1) leaves f0 disabled and
            // f1 and f2 enabled, which the first test reads back as 2 usable tiles.
            if (i < disabled) doc->FrameEnabled.back() = 0;
        }
    }

    // Runs the command with `drive` acting on the dialog once it shows; a drive that
    // leaves the dialog open gets it cancelled.
    bool RunWith(std::function<void(CPhotoMosaicSettingDlg&)> drive) {
        bool driven = false;
        // The zero-delay timer is queued before the command runs. It fires once the dialog's modal
        // loop handles events, so activeModalWidget then finds the dialog.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<CPhotoMosaicSettingDlg*>(QApplication::activeModalWidget());
            // A failed ASSERT here returns from the lambda only; driven stays false, and the
            // EXPECT_TRUE after the run reports that no dialog showed.
            ASSERT_NE(dlg, nullptr);
            driven = true;
            drive(*dlg);
            // Without this, a drive that only reads the fields would leave the modal loop running
            // and the test would never return.
            if (dlg->isVisible()) dlg->reject();
        });
        // Blocks in the dialog's modal loop until the drive accepts or rejects it. The tests take
        // the result as true only after OK was accepted.
        const bool confirmed = RunPhotoMosaicSettings(*doc);
        EXPECT_TRUE(driven);
        return confirmed;
    }

    // A dialog opened (not shown) on these presets.
    static std::unique_ptr<CPhotoMosaicSettingDlg> Open(std::array<int32_t, 8> sizes, int32_t selection = 0,
                                                        std::array<int32_t, 4> options = {1, 1, 0, 1}) {
        auto dialog = std::make_unique<CPhotoMosaicSettingDlg>();
        // Sizes holds the work image, mosaic, photo and cell sizes as width and height pairs, in
        // that order, as the size tests' comments read them.
        dialog->Sizes = sizes;
        dialog->Options = options;
        dialog->Selection = selection;
        dialog->Strengths = {100, 100, 20, 50, 50, 50};
        // The controls are filled from these members without showing the dialog, so edits can be
        // typed and read at once. Only the OK-order test shows it, to read the focus back.
        dialog->EnsureInitialized();
        return dialog;
    }
    static QString Text(const TemplateDialog& d, int id) { return d.control<QLineEdit>(id)->text(); }
    static void Type(TemplateDialog& d, int id, const QString& text) { d.control<QLineEdit>(id)->setText(text); }
    static void Click(TemplateDialog& d, int id) { d.control<QAbstractButton>(id)->click(); }
    static bool Enabled(const TemplateDialog& d, int id) { return d.item(id)->isEnabled(); }
    static bool PressOk(TemplateDialog& d) {
        // The result is reset first so that an Accepted left from an earlier OK can't pass for
        // this one; a refused OK leaves it Rejected.
        d.setResult(QDialog::Rejected);
        Click(d, IDOK);
        return d.result() == QDialog::Accepted;
    }

    ShellEnvironment env;
    std::unique_ptr<CTavrelDoc> doc;
};

TEST_F(PhotoMosaicSettingsTest, FirstOpeningShowsTheImageSizesCellCountAndFramesNewestFirst) {
    SetImages(640, 480, 320, 240);
    AddFrames(3, 1);
    RunWith([&](CPhotoMosaicSettingDlg& d) {
        // The mosaic starts at the work image's size and the cells at the photo's. That gives 640
        // / 320 = 2 columns by 480 / 240 = 2 rows, a cell count of 4, and two of the three frames
        // are enabled.
        const std::pair<int, const char*> shown[] = {
            {IDC_MOSAIC_WORK_WIDTH, "640"},   {IDC_MOSAIC_WORK_HEIGHT, "480"}, {IDC_MOSAIC_WIDTH, "640"},
            {IDC_MOSAIC_HEIGHT, "480"},       {IDC_MOSAIC_PHOTO_WIDTH, "320"}, {IDC_MOSAIC_PHOTO_HEIGHT, "240"},
            {IDC_MOSAIC_CELL_WIDTH, "320"},   {IDC_MOSAIC_CELL_HEIGHT, "240"}, {IDC_MOSAIC_CELL_COUNT, "4"},
            {IDC_MOSAIC_USABLE_TILES, "2"},   {IDC_MOSAIC_TILE_STRENGTH_EDIT, "100"},
            {IDC_MOSAIC_CANDIDATES_EDIT, "20"}, {IDC_MOSAIC_RED_WEIGHT_EDIT, "50"},
        };
        for (const auto& [id, text] : shown) EXPECT_EQ(Text(d, id), U(text)) << id;
        auto* list = d.control<QListWidget>(IDC_MOSAIC_FRAME_LIST);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), "f2.jpg");
        EXPECT_EQ(list->item(2)->text(), "f0.jpg");
        // The frames are listed newest first, so the current row, 2, is the oldest frame, f0.
        EXPECT_EQ(list->currentRow(), 2);
        // The document's defaults: best match, background corrected, tiles not.
        EXPECT_TRUE(d.control<QRadioButton>(IDC_MOSAIC_BEST_MATCH)->isChecked());
        // The frame list is only used under a list order, so with best match it is hidden and
        // disabled.
        EXPECT_FALSE(d.item(IDC_MOSAIC_WHOLE_LIST)->isVisibleTo(&d));
        EXPECT_FALSE(Enabled(d, IDC_MOSAIC_FRAME_LIST));
        EXPECT_FALSE(Enabled(d, IDC_MOSAIC_TILE_STRENGTH));
        EXPECT_TRUE(Enabled(d, IDC_MOSAIC_BACKGROUND_STRENGTH));
        EXPECT_TRUE(Enabled(d, IDC_MOSAIC_CANDIDATES));
    });
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(PhotoMosaicSettingsTest, SizesFollowTheirAspectBoxAndTheCellCountFollowsBoth) {
    struct Case {
        const char* what;
        int edit;
        const char* typed;
        bool keep;
        int partner;
        const char* partnerText;  // what the partner shows afterwards
        const char* cells;
    };
    // Work image 640 x 480, photo 320 x 240; the mosaic starts at 640 x 480 and the
    // cells at 64 x 48 (100 cells).
    const Case cases[] = {
        {"mosaic width", IDC_MOSAIC_WIDTH, "2000", true, IDC_MOSAIC_HEIGHT, "1500", "961"},
        {"mosaic height", IDC_MOSAIC_HEIGHT, "1500", true, IDC_MOSAIC_WIDTH, "2000", "961"},
        {"mosaic width unlinked", IDC_MOSAIC_WIDTH, "2000", false, IDC_MOSAIC_HEIGHT, "480", "310"},
        {"cell width", IDC_MOSAIC_CELL_WIDTH, "32", true, IDC_MOSAIC_CELL_HEIGHT, "24", "400"},
        {"cell height", IDC_MOSAIC_CELL_HEIGHT, "24", true, IDC_MOSAIC_CELL_WIDTH, "32", "400"},
        {"cell width unlinked", IDC_MOSAIC_CELL_WIDTH, "32", false, IDC_MOSAIC_CELL_HEIGHT, "48", "200"},
        {"no digits", IDC_MOSAIC_WIDTH, "abc", true, IDC_MOSAIC_HEIGHT, "0", "0"},
        {"cell side zero", IDC_MOSAIC_CELL_WIDTH, "0", false, IDC_MOSAIC_CELL_HEIGHT, "48", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Linked, a typed width of 2000 gives a height of 2000 × 480 / 640 = 1500, and 2000 / 64 =
        // 31 by 1500 / 48 = 31 whole cells, 961. Unlinked, the height stays 480 and the count is
        // 31 × 10 = 310.
        auto d = Open({640, 480, 640, 480, 320, 240, 64, 48}, 0, {c.keep, c.keep, 0, 1});
        EXPECT_EQ(Text(*d, IDC_MOSAIC_CELL_COUNT), "100");
        Type(*d, c.edit, U(c.typed));
        EXPECT_EQ(Text(*d, c.edit), U(c.typed));
        EXPECT_EQ(Text(*d, c.partner), U(c.partnerText));
        // "abc" reads as 0, so the linked height and the count are 0. A cell side of 0 leaves the
        // count at its earlier 100.
        EXPECT_EQ(Text(*d, IDC_MOSAIC_CELL_COUNT), U(c.cells));
    }
}

TEST_F(PhotoMosaicSettingsTest, WithoutAnImageItsSizesLinkNothing) {
    // No work image: the mosaic edits neither link nor count; the cells still do.
    auto d = Open({0, 0, 0, 0, 320, 240, 64, 48});
    Type(*d, IDC_MOSAIC_WIDTH, "2000");
    // With a 0 × 0 work image there is no aspect to follow, so the mosaic height stays 0.
    EXPECT_EQ(Text(*d, IDC_MOSAIC_HEIGHT), "0");
    EXPECT_EQ(Text(*d, IDC_MOSAIC_CELL_COUNT), "0");
    Type(*d, IDC_MOSAIC_CELL_WIDTH, "100");
    // The cells are 4:3, so a width of 100 gives a height of 100 × 48 / 64 = 75. The count stays 0
    // because the mosaic height is still 0.
    EXPECT_EQ(Text(*d, IDC_MOSAIC_CELL_HEIGHT), "75");
    EXPECT_EQ(Text(*d, IDC_MOSAIC_CELL_COUNT), "0");
}

TEST_F(PhotoMosaicSettingsTest, LargeTypedSizesAreMultipliedInSixtyFourBits) {
    // 999999999 x 1000 / 3 and the cell count of the result need more than 32 bits; the
    // partner is read back from its first nine characters, as typed sizes are.
    auto d = Open({3, 1000, 640, 480, 320, 240, 10, 10});
    Type(*d, IDC_MOSAIC_WIDTH, "999999999");
    EXPECT_EQ(Text(*d, IDC_MOSAIC_HEIGHT), "333333333000");
    // The height read back as 333333333 and the width 999999999 give, with 10-pixel cells,
    // 33333333 rows by 99999999 columns.
    EXPECT_EQ(Text(*d, IDC_MOSAIC_CELL_COUNT), QString::number(int64_t(33333333) * 99999999));
    // OK refuses it with the range message rather than storing a wrapped value.
    EXPECT_FALSE(PressOk(*d));
    ASSERT_EQ(env.messages.size(), 1u);
    // The mosaic width is tested first and is already above 10000, so the message carries the
    // mosaic range.
    EXPECT_EQ(env.messages[0], U(kMsgParseIntRange).arg(500).arg(10000));
}

TEST_F(PhotoMosaicSettingsTest, OkTestsTheEditsInOrderAndFocusesTheFirstThatFails) {
    struct Case {
        std::vector<std::pair<int, const char*>> typed;
        int failing;  // 0: accepted
        const char* message;
    };
    // Both ranges include their ends: 500 and 10000 pass for the mosaic and 10 and 500 for a cell,
    // while one step past either end fails.
    const QString mosaicRange = U(kMsgParseIntRange).arg(500).arg(10000);
    const QString cellRange = U(kMsgParseIntRange).arg(10).arg(500);
    const Case cases[] = {
        {{{IDC_MOSAIC_WIDTH, "499"}}, IDC_MOSAIC_WIDTH, "mosaic"},
        {{{IDC_MOSAIC_WIDTH, "500"}}, 0, nullptr},
        {{{IDC_MOSAIC_HEIGHT, "10001"}}, IDC_MOSAIC_HEIGHT, "mosaic"},
        {{{IDC_MOSAIC_HEIGHT, "10000"}}, 0, nullptr},
        {{{IDC_MOSAIC_CELL_WIDTH, "9"}}, IDC_MOSAIC_CELL_WIDTH, "cell"},
        {{{IDC_MOSAIC_CELL_WIDTH, "10"}}, 0, nullptr},
        {{{IDC_MOSAIC_CELL_HEIGHT, "501"}}, IDC_MOSAIC_CELL_HEIGHT, "cell"},
        {{{IDC_MOSAIC_CELL_HEIGHT, "500"}}, 0, nullptr},
        {{{IDC_MOSAIC_CELL_WIDTH, "6a"}}, IDC_MOSAIC_CELL_WIDTH, "integer"},
        {{{IDC_MOSAIC_HEIGHT, ""}}, IDC_MOSAIC_HEIGHT, "integer"},
        // Both wrong: the mosaic's edit comes first.
        {{{IDC_MOSAIC_CELL_HEIGHT, "5"}, {IDC_MOSAIC_WIDTH, "20000"}}, IDC_MOSAIC_WIDTH, "mosaic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed.front().first << " = " << c.typed.front().second);
        env.messages.clear();
        // Unlinked, so that each edit holds what was typed.
        auto d = Open({640, 480, 1000, 750, 320, 240, 64, 48}, 0, {0, 0, 0, 1});
        // The dialog is shown so that focusWidget can report which edit got the focus.
        d->show();
        for (const auto& [id, text] : c.typed) Type(*d, id, U(text));
        EXPECT_EQ(PressOk(*d), c.failing == 0);
        if (c.failing == 0) {
            EXPECT_TRUE(env.messages.empty());
            continue;
        }
        // Text that is not a whole number, such as "6a" or an empty edit, gets the plain integer
        // message instead of a range.
        const QString expected = std::string(c.message) == "mosaic" ? mosaicRange
                                 : std::string(c.message) == "cell" ? cellRange
                                                                    : U(kMsgParseInt);
        ASSERT_EQ(env.messages.size(), 1u);
        EXPECT_EQ(env.messages[0], expected);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->item(c.failing));
        // The refused dialog is still open and is closed here before the next case.
        d->reject();
    }
}

TEST_F(PhotoMosaicSettingsTest, APhotoLargerThanACellMayBeIsRefusedUntilTheCellIsMadeSmaller) {
    SetImages(1000, 750, 640, 480);
    const bool confirmed = RunWith([&](CPhotoMosaicSettingDlg& d) {
        // The cells start at the photo's 640 × 480, above the 500 limit, so the first OK fails
        // with the cell range.
        EXPECT_FALSE(PressOk(d));
        ASSERT_EQ(env.messages.size(), 1u);
        EXPECT_EQ(env.messages[0], U(kMsgParseIntRange).arg(10).arg(500));
        // 64 × 480 / 640 gives the linked cell height of 48, inside the range.
        Type(d, IDC_MOSAIC_CELL_WIDTH, "64");  // the cell height follows: 48
        EXPECT_TRUE(PressOk(d));
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(doc->CellWidth, 64);
    EXPECT_EQ(doc->CellHeight, 48);
}

TEST_F(PhotoMosaicSettingsTest, OkStoresTheMosaicInWholeCellsAndTheCandidatesHeldToTheFrames) {
    struct Case {
        int frames;
        const char* candidates;  // slider position set, as decimal
        int32_t stored;
    };
    // The candidate count is held to the number of frames. A setting of 100 stores 12 with 12
    // frames and 0 with none; settings at or below the frame count are stored as they are.
    const Case cases[] = {{12, "100", 12}, {0, "100", 0}, {30, "25", 25}, {12, "1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.candidates << " with " << c.frames << " frames");
        // Each case uses a new document, so the frames of earlier cases don't add up.
        doc = std::make_unique<CTavrelDoc>();
        SetImages(1000, 750, 640, 480);
        AddFrames(c.frames);
        EXPECT_TRUE(RunWith([&](CPhotoMosaicSettingDlg& d) {
            Click(d, IDC_MOSAIC_KEEP_ASPECT);  // off: 1000 x 750 stays as typed
            Type(d, IDC_MOSAIC_WIDTH, "1000");
            Type(d, IDC_MOSAIC_HEIGHT, "750");
            // The cell aspect is switched off as well, so 64 and 48 each stay as typed.
            Click(d, IDC_MOSAIC_KEEP_CELL_ASPECT);
            Type(d, IDC_MOSAIC_CELL_WIDTH, "64");
            Type(d, IDC_MOSAIC_CELL_HEIGHT, "48");
            d.control<QSlider>(IDC_MOSAIC_CANDIDATES)->setValue(QString(c.candidates).toInt());
            // 1000 / 64 = 15 and 750 / 48 = 15 whole cells give 225.
            EXPECT_EQ(Text(d, IDC_MOSAIC_CELL_COUNT), "225");
            EXPECT_TRUE(PressOk(d));
        }));
        // Everything else keeps the document's defaults.
        const MosaicSettings expected{.MosaicWidth = 960, .MosaicHeight = 720, .CellWidth = 64, .CellHeight = 48,
                                      .MosaicCols = 15, .MosaicRows = 15, .KeepMosaicAspect = 0,
                                      .KeepCellAspect = 0, .CandidateCount = c.stored};
        // The mosaic is stored rounded down to whole cells: 15 × 64 = 960 by 15 × 48 = 720.
        EXPECT_EQ(MosaicSettingsOf(*doc), expected);
        EXPECT_EQ(doc->MosaicSettingsDone, 1);
    }
}

TEST_F(PhotoMosaicSettingsTest, EverySettingRoundTripsThroughTheDocument) {
    SetImages(1000, 750, 640, 480);
    AddFrames(40);
    // With 40 frames, a candidate count of 9 is under the frame limit and stays 9.
    StoreMosaicSettings(*doc, MosaicSettings{.MosaicWidth = 2000, .MosaicHeight = 1500, .CellWidth = 40,
                                             .CellHeight = 30, .KeepMosaicAspect = 0, .KeepCellAspect = 1,
                                             .CorrectTiles = 1, .CorrectBackground = 0,
                                             .TileChoice = kTileChoiceListRepeat, .TileCorrectStrength = 7,
                                             .BackgroundCorrectStrength = 8, .CandidateCount = 9, .RedWeight = 12,
                                             .GreenWeight = 11, .BlueWeight = 10});
    const MosaicSettings before = MosaicSettingsOf(*doc);
    // The columns and rows are worked out on storing: 2000 / 40 = 50 and 1500 / 30 = 50, which the
    // dialog shows as 2500 cells.
    EXPECT_EQ(before.MosaicCols, 50);
    EXPECT_EQ(before.MosaicRows, 50);
    // A second pass checks that OK on the values as shown stores them again unchanged.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(RunWith([&](CPhotoMosaicSettingDlg& d) {
            const std::pair<int, const char*> shown[] = {
                {IDC_MOSAIC_WIDTH, "2000"},         {IDC_MOSAIC_HEIGHT, "1500"},
                {IDC_MOSAIC_CELL_WIDTH, "40"},      {IDC_MOSAIC_CELL_HEIGHT, "30"},
                {IDC_MOSAIC_CELL_COUNT, "2500"},    {IDC_MOSAIC_TILE_STRENGTH_EDIT, "7"},
                {IDC_MOSAIC_BACKGROUND_STRENGTH_EDIT, "8"}, {IDC_MOSAIC_CANDIDATES_EDIT, "9"},
                {IDC_MOSAIC_BLUE_WEIGHT_EDIT, "10"}, {IDC_MOSAIC_GREEN_WEIGHT_EDIT, "11"},
                {IDC_MOSAIC_RED_WEIGHT_EDIT, "12"},
            };
            for (const auto& [id, text] : shown) EXPECT_EQ(Text(d, id), U(text)) << id;
            EXPECT_TRUE(d.control<QRadioButton>(IDC_MOSAIC_LIST_REPEAT)->isChecked());
            EXPECT_TRUE(Enabled(d, IDC_MOSAIC_FRAME_LIST));
            // The background strength is disabled because CorrectBackground is 0 in what was
            // stored.
            EXPECT_FALSE(Enabled(d, IDC_MOSAIC_BACKGROUND_STRENGTH));
            EXPECT_TRUE(PressOk(d));
        }));
        EXPECT_EQ(MosaicSettingsOf(*doc), before);
    }
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(PhotoMosaicSettingsTest, ValuesOutsideTheSlidersAreHeldToThemAndStoredSo) {
    // Values set from outside the dialog (a headless run's arguments, say) are held to
    // the sliders' ranges when the dialog opens, and OK stores them so.
    SetImages(1000, 750, 320, 240);
    AddFrames(200);
    struct Field {
        int32_t CTavrelDoc::*member;
        int32_t set;
        int32_t held;
    };
    const Field fields[] = {
        {&CTavrelDoc::TileCorrectStrength, -20, 0}, {&CTavrelDoc::BackgroundCorrectStrength, 101, 100},
        {&CTavrelDoc::CandidateCount, 0, 1},        {&CTavrelDoc::BlueWeight, 1000, 100},
        {&CTavrelDoc::GreenWeight, -1, 0},          {&CTavrelDoc::RedWeight, INT32_MAX, 100},
    };
    // Each value is written straight into the document through its member pointer, bypassing the
    // dialog.
    for (const Field& f : fields) (*doc).*f.member = f.set;
    EXPECT_TRUE(RunWith([&](CPhotoMosaicSettingDlg& d) {
        Type(d, IDC_MOSAIC_CELL_WIDTH, "32");
        EXPECT_TRUE(PressOk(d));
    }));
    // -20 is held to 0, 101 and INT32_MAX to 100, -1 to 0 and a candidate count of 0 to 1. The 200
    // frames keep the frame limit on the candidate count from changing it.
    for (const Field& f : fields) EXPECT_EQ((*doc).*f.member, f.held) << f.set;
}

TEST_F(PhotoMosaicSettingsTest, AListOrderWithoutTileCorrectionChecksItWithANotice) {
    const QString notice = U(kMosaicTileCorrectionNotice);
    struct Case {
        int radio;
        bool notice;
    };
    for (const Case& c : {Case{IDC_MOSAIC_LIST_REPEAT, true}, Case{IDC_MOSAIC_BEST_MATCH, false}}) {
        SCOPED_TRACE(c.radio);
        env.messages.clear();
        auto d = Open({640, 480, 1000, 750, 320, 240, 64, 48});
        // Choosing the list order while tile correction is off checks it and shows the notice;
        // choosing best match does neither.
        Click(*d, c.radio);
        EXPECT_EQ(env.messages, c.notice ? std::vector<QString>{notice} : std::vector<QString>{});
        EXPECT_EQ(d->control<QAbstractButton>(IDC_MOSAIC_CORRECT_TILES)->isChecked(), c.notice);
        EXPECT_EQ(Enabled(*d, IDC_MOSAIC_TILE_STRENGTH), c.notice);
        EXPECT_EQ(Enabled(*d, IDC_MOSAIC_TILE_STRENGTH_EDIT), c.notice);
        EXPECT_EQ(Enabled(*d, IDC_MOSAIC_FRAME_LIST), c.radio == IDC_MOSAIC_LIST_REPEAT);
        // Under a list order the candidate slider and the colour weights are disabled; under best
        // match they are enabled.
        for (int id : {IDC_MOSAIC_CANDIDATES, IDC_MOSAIC_RED_WEIGHT, IDC_MOSAIC_GREEN_WEIGHT, IDC_MOSAIC_BLUE_WEIGHT,
                       IDC_MOSAIC_CANDIDATES_EDIT, IDC_MOSAIC_BLUE_WEIGHT_EDIT})
            EXPECT_EQ(Enabled(*d, id), c.radio == IDC_MOSAIC_BEST_MATCH) << id;
    }

    // Unchecking it afterwards sticks, and reopening on that shows no notice; the
    // disabled sliders keep their values for OK.
    auto d = Open({640, 480, 1000, 750, 320, 240, 64, 48});
    Click(*d, IDC_MOSAIC_LIST_REPEAT);
    Click(*d, IDC_MOSAIC_CORRECT_TILES);
    // The tile strength slider is set after its box is unchecked; OK still stores its 33, while
    // the disabled candidate count keeps its 20.
    d->control<QSlider>(IDC_MOSAIC_TILE_STRENGTH)->setValue(33);
    EXPECT_TRUE(PressOk(*d));
    EXPECT_EQ(d->Options[2], 0);
    EXPECT_EQ(d->Selection, kTileChoiceListRepeat);
    EXPECT_EQ(d->Strengths[0], 33);
    EXPECT_EQ(d->Strengths[2], 20);
    env.messages.clear();
    // Opening on a list order with tile correction off shows no notice and leaves the box
    // unchecked. The notice comes only from clicking the radio button.
    auto again = Open({640, 480, 1000, 750, 320, 240, 64, 48}, kTileChoiceListRepeat, {1, 1, 0, 1});
    EXPECT_TRUE(env.messages.empty());
    EXPECT_FALSE(again->control<QAbstractButton>(IDC_MOSAIC_CORRECT_TILES)->isChecked());
    EXPECT_FALSE(Enabled(*again, IDC_MOSAIC_CANDIDATES));
}

TEST_F(PhotoMosaicSettingsTest, CancelAndABusyDocumentChangeNothing) {
    SetImages(1000, 750, 320, 240);
    AddFrames(5);
    const MosaicSettings before = MosaicSettingsOf(*doc);
    EXPECT_FALSE(RunWith([&](CPhotoMosaicSettingDlg& d) {
        Type(d, IDC_MOSAIC_WIDTH, "3000");
        Click(d, IDC_MOSAIC_CORRECT_TILES);
        Click(d, IDCANCEL);
    }));
    doc->Busy = 1;
    // RunWith is not used here: with Busy set the command returns before any dialog, so the timer
    // would find no modal widget.
    EXPECT_FALSE(RunPhotoMosaicSettings(*doc));  // no dialog at all
    EXPECT_EQ(MosaicSettingsOf(*doc), before);
    // Neither the cancelled dialog nor the refused run marks the settings as confirmed.
    EXPECT_EQ(doc->MosaicSettingsDone, 0);
}

TEST_F(PhotoMosaicSettingsTest, CommandIsEnabledWithBothImagesWhenIdle) {
    CommandMap map;
    RegisterPhotoMosaicSettingsCommand(*doc, map);
    EXPECT_EQ(CommandRegistry::Instance().Prompt(ID_PHOTO_MOSAIC_SETTINGS), U("フォトモザイク設定"));
    EXPECT_EQ(CommandRegistry::Instance().ToolTip(ID_PHOTO_MOSAIC_SETTINGS), U("フォトモザイク設定"));
    const auto enabled = [&] {
        CommandUi ui;
        (*map.FindUpdate(ID_PHOTO_MOSAIC_SETTINGS))(ui);
        return ui.enabled;
    };
    // A new document has neither image, so the command is disabled.
    EXPECT_FALSE(enabled());
    SetImages(100, 100, 100, 100);
    EXPECT_TRUE(enabled());
    doc->Busy = 1;
    EXPECT_FALSE(enabled());
    doc->Busy = 0;
    // The photo alone is removed; the work image is still there, and the command is disabled
    // again.
    delete doc->PhotoImage;
    doc->PhotoImage = nullptr;
    EXPECT_FALSE(enabled());
}

TEST_F(PhotoMosaicSettingsTest, Screenshot) {
    const QString folder = qEnvironmentVariable("SORVANE_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "SORVANE_SHOT_DIR names no folder";
    SetImages(1280, 960, 640, 480);
    AddFrames(14, 2);
    // Cells of 64 × 48 on a 1280 × 960 image fill the shot with a cell count other than 1, and
    // AddFrames(14, 2) gives a long list with two frames disabled.
    doc->CellWidth = 64;
    doc->CellHeight = 48;
    RunWith([&](CPhotoMosaicSettingDlg& d) {
        QDir().mkpath(folder);
        EXPECT_TRUE(d.grab().save(folder + "/mosaic-settings.png"));
    });
}

}  // namespace

namespace {

class PhotoMosaicSettingsCommandTest : public ShellTest {};

TEST_F(PhotoMosaicSettingsCommandTest, ATimedCaptureOrItsRangePanelDisablesTheCommand) {
    Build();
    ASSERT_NE(TheLeftView, nullptr);
    // The settings command needs both images before either view flag is tested.
    doc->PhotoImage = MakePhoto(100, 100, 0);
    doc->WorkImage = MakePhoto(100, 100, 0);
    CommandMap map;
    RegisterPhotoMosaicSettingsCommand(*doc, map);
    struct Case {
        int32_t captureActive, rangePanelShown;
        bool enabled;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        // A running timed capture and the shown range panel each disable the command on their own.
        TheLeftView->Capture.CaptureActive = c.captureActive;
        TheLeftView->RangePanelShown = c.rangePanelShown;
        CommandUi ui;
        (*map.FindUpdate(ID_PHOTO_MOSAIC_SETTINGS))(ui);
        EXPECT_EQ(ui.enabled, c.enabled) << c.captureActive << c.rangePanelShown;
    }
    // TheLeftView is reached as a global, so both flags are put back before the test ends.
    TheLeftView->Capture.CaptureActive = 0;
    TheLeftView->RangePanelShown = 0;
}

}  // namespace
