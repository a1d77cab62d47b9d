// The custom filter and the black- and white-based edge commands through the frame:
// the grid typed into the dialog reaching the convolution as drawn, the identity
// start, the traces' bytes, the progress totals, no photo, and undo and redo.
#include <QLineEdit>
#include <memory>
#include <vector>

#include "editor_fixture.h"
#include "effects/filters/CustomFilterDlg.h"

using namespace editor_test;

namespace {

constexpr int kCustomFilter = 32820;

}  // namespace

class EdgeCommandsTest : public EditorCommandTest {
protected:
    void ExpectIdle() {
        EditorCommandTest::ExpectIdle();
        EXPECT_TRUE(Photo().IsBaseEmpty());
    }
};

// The rows as the editor menu lists them.
TEST_F(EdgeCommandsTest, RowsCarryTheirCaptionsFormsAndDialogs) {
    const struct {
        int id;
        const char* path;
        const char* caption;
        CommandForm form;
        int dialog;
    } rows[] = {
        {32820, "フィルタ|その他|カスタムフィルタ ", "カスタムフィルタ", CommandForm::Open, 139},
        {33019, "フィルタ|エッジ|黒ベース", "エッジ（黒ベース）", CommandForm::Guarded, 0},
        {33020, "フィルタ|エッジ|白ベース", "エッジ（白ベース）", CommandForm::Guarded, 0},
    };
    for (const auto& r : rows) {
        const EditorCommand* c = FindEditorCommand(r.id);
        ASSERT_NE(c, nullptr) << r.id;
        EXPECT_EQ(c->menuPath, r.path);
        EXPECT_EQ(c->caption, r.caption);
        EXPECT_EQ(c->form, r.form);
        EXPECT_EQ(c->dialog, r.dialog);
    }
}

// Black base, then white base: each state holds the member's bytes, the total is two
// heights, and undo and redo move between the two.
TEST_F(EdgeCommandsTest, TheTracesWriteTheMembersBytesAndUndo) {
    setProgressHost(nullptr);
    const Bytes black = Expected(40, 30, [](ZOvUrize& im) { im.TraceEdgesBlackBase(); });
    host.Install();
    SetPhoto(Patterned(40, 30));
    ASSERT_TRUE(Run(33019));
    EXPECT_EQ(Current(), black);
    EXPECT_EQ(ProgressTotal(), 60);
    EXPECT_TRUE(templatesSeen.empty());
    ExpectIdle();

    // White base over the black result: 255 - (P xor Q) of the black picture.
    setProgressHost(nullptr);
    std::unique_ptr<ZOvUrize> expected(Patterned(40, 30));
    std::copy(black.begin(), black.end(), expected->currentPixels);
    expected->CopyToBase();
    expected->TraceEdgesWhiteBase();
    const Bytes white = Of(*expected, expected->currentPixels);
    host.Install();
    ASSERT_TRUE(Run(33020));
    EXPECT_EQ(Current(), white);
    EXPECT_EQ(frame->GetHistoryItemText(1), "エッジ（白ベース）");
    doc->OnEditUndo();
    EXPECT_EQ(Current(), black);
    doc->OnEditRedo();
    EXPECT_EQ(Current(), white);
    ExpectIdle();
}

// Without a photo the menu items are disabled, and the guarded traces, reached anyway,
// return at once.
TEST_F(EdgeCommandsTest, TheTracesDoNothingWithoutAPhoto) {
    SetPhoto(nullptr);
    for (int id : {33019, 33020, kCustomFilter}) {
        EXPECT_FALSE(Run(id)) << id;
        RunEditorCommand(*doc, *FindEditorCommand(id));
        EXPECT_EQ(doc->LastState, -1) << id;
        EXPECT_EQ(frame->GetHistoryItemCount(), 0) << id;
    }
    EXPECT_TRUE(templatesSeen.empty());
}

// The start grid gives the picture back; a 1 in the grid's top row, middle column, with
// weight 1 gives each pixel away from the borders the pixel five rows above it on
// screen (buffer row y + 5). Undo goes back to the first result.
TEST_F(EdgeCommandsTest, TheCustomFilterAppliesTheGridAsDrawn) {
    std::unique_ptr<ZOvUrize> original(Patterned(40, 30));
    const Bytes start = Of(*original, original->currentPixels);
    SetPhoto(Patterned(40, 30));
    ASSERT_TRUE(Run(kCustomFilter));
    EXPECT_EQ(templatesSeen, std::vector<int>{139});
    EXPECT_EQ(Current(), start);
    EXPECT_EQ(ProgressTotal(), 60);
    ExpectIdle();

    prepare = [](TemplateDialog& d) {
        d.control<QLineEdit>(CCustomFilterDlg::CellId(5, 5))->setText("0");
        d.control<QLineEdit>(CCustomFilterDlg::CellId(0, 5))->setText("1");
    };
    ASSERT_TRUE(Run(kCustomFilter));
    const ZOvUrize& im = *doc->PhotoImage;
    const size_t s = size_t(im.Stride());
    const Bytes shifted = Current();
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(shifted[y * s + 3 * x + c], start[(y + 5) * s + 3 * x + c]) << x << "," << y;
    EXPECT_EQ(frame->GetHistoryItemText(1), "カスタムフィルタ");
    doc->OnEditUndo();
    EXPECT_EQ(Current(), start);
    doc->OnEditRedo();
    EXPECT_EQ(Current(), shifted);
    ExpectIdle();
}

// The weight divides: a grid of one 2 over weight 2 is the identity again; over weight
// 4 every byte halves (truncated).
TEST_F(EdgeCommandsTest, TheCustomFilterDividesByTheWeight) {
    std::unique_ptr<ZOvUrize> original(Patterned(20, 16));
    const Bytes start = Of(*original, original->currentPixels);
    for (const auto& [weight, halves] : {std::pair{"2", false}, std::pair{"4", true}}) {
        SCOPED_TRACE(weight);
        SetPhoto(Patterned(20, 16));
        prepare = [w = weight](TemplateDialog& d) {
            d.control<QLineEdit>(CCustomFilterDlg::CellId(5, 5))->setText("2");
            d.control<QLineEdit>(1182)->setText(w);
        };
        ASSERT_TRUE(Run(kCustomFilter));
        const Bytes got = Current();
        const ZOvUrize& im = *doc->PhotoImage;
        for (int y = 0; y < im.height; ++y)
            for (int i = 0; i < 3 * im.width; ++i) {
                const size_t k = size_t(y) * im.Stride() + i;
                ASSERT_EQ(got[k], halves ? start[k] / 2 : start[k]) << i << "," << y;
            }
    }
}
