// The editor commands through their one frame: every row of the table on a 1 x 1 image
// and on a small photo, with undo and redo; Cancel; the redo tail; the forms the table
// does not use yet, on rows made here; a state file that cannot be written; the
// editor menu built from the rows; the blur and sharpen rows' values, passes and
// progress totals.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "commands/EditorFileHandlers.h"
#include "commands/MaskFileCommands.h"
#include "editor_fixture.h"
#include "effects/Catalogue.h"
#include "effects/filters/LinearFilters.h"
#include "resources/CommandIds.h"
#include "views/CompositeMode.h"

using namespace editor_test;

namespace {

// Every colour byte of the mask 255 (the padding stays 0).
bool MaskIsFull(const ZOvUrize& im) {
    if (!im.maskPixels) return false;
    for (int y = 0; y < im.height; ++y)
        for (int i = 0; i < im.Stride(); ++i)
            if (im.maskPixels[size_t(y) * im.Stride() + i] != (i < 3 * im.width ? 255 : 0)) return false;
    return true;
}

// The bytes of `passes` in-place passes over the over layer of Patterned(w, h).
Bytes OverPasses(int w, int h, const filters::Kernel& k, int passes) {
    std::unique_ptr<ZOvUrize> im(Patterned(w, h));
    im->CopyToOver();
    for (int i = 0; i < passes; ++i) im->ConvolveOver(k.cells.data(), k.size, k.divisor);
    return Of(*im, im->overPixels);
}
Bytes Gaussian(int w, int h, double sigma) {
    return Expected(w, h, [sigma](ZOvUrize& im) { im.BlurGaussian(sigma); });
}

// The size dialogs open at the picture's size, and the resize only accepts a change:
// half the size (at least 1 pixel) is typed into both edits.
void HalveTheSize(TemplateDialog& d) {
    const auto* dialog = dynamic_cast<ParameterDialog*>(&d);
    const ZOvUrize* im = dialog ? dialog->Image() : nullptr;
    if (!im) return;
    for (const auto& [id, side] : {std::pair{1218, im->width}, std::pair{1219, im->height}})
        if (auto* edit = d.control<QLineEdit>(id)) edit->setText(QString::number(std::max(1, side / 2)));
}

bool IsEffectForm(CommandForm f) {
    return f == CommandForm::Guarded || f == CommandForm::Open || f == CommandForm::ActualSize ||
           f == CommandForm::ColourKeyed || f == CommandForm::ActualSizeColourKeyed || f == CommandForm::Scratch;
}

}  // namespace

class EditorCommandsTest : public EditorCommandTest {
protected:
    // The window side's handlers, as the program registers them, with every file
    // dialog cancelled.
    void SetUp() override {
        EditorCommandTest::SetUp();
        RegisterEditorFileCommands(*doc, doc->Commands());
        RegisterMaskFileCommands(*doc, doc->Commands());
        RegisterCompositeCommands(*doc, doc->Commands());
        setFileDialogHook([](bool, const QString&, const QString&) { return QString(); });
    }
    void TearDown() override {
        setFileDialogHook({});
        EditorCommandTest::TearDown();
    }
    // A row whose handler the window side installs: handled, and with its questions
    // cancelled (where its enabling rule lets it run) the photo and the states stay.
    void ExpectWindowRowCancelledChangesNothing(const EditorCommand& c) {
        SCOPED_TRACE(c.id);
        SetPhoto(40, 30);
        const Bytes start = Current();
        EXPECT_TRUE(CommandRegistry::Instance().IsHandled(c.id));
        cancel = true;
        if (CommandRegistry::Instance().UpdateUi(c.id).enabled) {
            EXPECT_TRUE(Run(c.id));
        }
        cancel = false;
        EXPECT_EQ(Current(), start);
        EXPECT_EQ(doc->LastState, -1);
        ExpectIdle();
    }
    bool StateFileHolds(int n, const Bytes& pixels) {
        QFile f(QString::fromStdString(doc->MakeTempFileName(n)));
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray all = f.readAll();
        return all.size() == qsizetype(8 + pixels.size()) &&
               std::equal(pixels.begin(), pixels.end(), reinterpret_cast<const uint8_t*>(all.constData()) + 8);
    }
};

// Each command of the table, on a 1 x 1 image and on a small photo: one state and one
// history row (none for the reduced scratch form), the layers released, the frame
// given back; undo and redo put the bytes of the states back. Every member a row
// names is in the catalogue, and every row reads the values its own dialog gives (a
// row reading another dialog's values throws). A direct row may call only layer
// operations, which the catalogue does not hold, and the rows enabled only while
// compositing run in compositing mode; the rows that ask for files or keep a window
// open are the window side's, and with their questions cancelled they change nothing.
TEST_F(EditorCommandsTest, EveryCommandWritesItsStateAndUndoes) {
    prepare = HalveTheSize;
    for (const EditorCommand& c : EditorCommands()) {
        if (c.form == CommandForm::Empty) continue;
        // 33078 asks nothing: it opens the frame window and takes the screen into the
        // photo at once (its own tests cover it).
        if (c.windowHandler && c.id == ID_START_CAPTURE_WINDOW) continue;
        if (c.windowHandler) {
            ExpectWindowRowCancelledChangesNothing(c);
            continue;
        }
        if (c.form != CommandForm::Direct) {
            EXPECT_FALSE(c.effect.empty()) << c.id;
        }
        for (const std::string& member : c.Members())
            EXPECT_NE(effect::FindEffect(member), nullptr) << c.id << " names " << member;
        const bool inComposite = std::ranges::find(kCompositingCommandIds, c.id) != std::end(kCompositingCommandIds);
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{40, 30}}) {
            SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(w) + "x" + std::to_string(h));
            SetPhoto(w, h);
            doc->CompositeMode = inComposite ? 1 : 0;
            const int rowsBefore = frame->GetHistoryItemCount();
            const Bytes start = Of(Photo(), Photo().currentPixels);
            dialogsShown = 0;
            env.messages.clear();
            ASSERT_TRUE(Run(c.id));
            EXPECT_EQ(dialogsShown, c.dialog || !c.colourKey.empty() ? 1 : 0);
            ExpectIdle();
            if (doc->LastState == -1 && (!env.messages.empty() || unconfirmable)) {
                // Refused with a message (a roll or a reduction the picture is too
                // small for), or a reduction a 1 x 1 picture cannot make: nothing changed.
                EXPECT_TRUE(c.refusal || unconfirmable) << "no refusal of its own";
                EXPECT_EQ(w, 1);
                EXPECT_EQ(Of(Photo(), Photo().currentPixels), start);
                continue;
            }
            EXPECT_TRUE(Photo().IsBaseEmpty());
            if (c.form != CommandForm::ScratchReduced) {
                EXPECT_TRUE(Photo().IsOverEmpty());
            }
            if (c.form == CommandForm::Direct) {
                EXPECT_EQ(doc->LastState, -1);
                doc->CompositeMode = 0;
                continue;
            }
            const Bytes first = Of(Photo(), Photo().currentPixels);
            EXPECT_EQ(doc->CurrentState, 0);
            EXPECT_EQ(doc->LastState, 0);
            EXPECT_TRUE(StateFileHolds(0, first));
            const bool withRow = IsEffectForm(c.form);
            EXPECT_EQ(frame->GetHistoryItemCount(), rowsBefore + (withRow ? 1 : 0));
            if (withRow) {
                EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption);
            }
            if (c.form == CommandForm::ScratchReduced) {
                EXPECT_TRUE(MaskIsFull(Photo()));
            }
            const effect::Entry* member = effect::FindEffect(c.effect);
            if (c.form == CommandForm::ScratchReduced && member && (member->writes & effect::kOver)) {
                // An over-layer effect: the visible image stays; the result is in the over layer.
                EXPECT_EQ(first, start);
                EXPECT_NE(Photo().overPixels, nullptr);
            }

            // A second run, then back and forth.
            ASSERT_TRUE(Run(c.id));
            const Bytes second = Of(Photo(), Photo().currentPixels);
            EXPECT_TRUE(StateFileHolds(1, second));
            doc->OnEditUndo();
            EXPECT_EQ(doc->CurrentState, 0);
            EXPECT_EQ(Of(Photo(), Photo().currentPixels), first);
            doc->OnEditRedo();
            EXPECT_EQ(doc->CurrentState, 1);
            EXPECT_EQ(Of(Photo(), Photo().currentPixels), second);
        }
    }
    prepare = nullptr;
}

// Cancel in the dialog: no state, no row, no redo cut, nothing waiting.
TEST_F(EditorCommandsTest, CancelChangesNothingAndKeepsTheRedoTail) {
    SetPhoto(20, 10);
    for (int id : {32832, 32833, 32832}) ASSERT_TRUE(Run(id));  // states 0, 1, 2
    doc->OnEditUndo();
    doc->OnEditUndo();
    const Bytes shown = Of(Photo(), Photo().currentPixels);
    cancel = true;
    for (const EditorCommand& c : EditorCommands()) {
        if (!c.dialog && c.colourKey.empty()) continue;
        ASSERT_TRUE(Run(c.id)) << c.id;
        EXPECT_EQ(doc->CurrentState, 0) << c.id;
        EXPECT_EQ(doc->LastState, 2) << c.id;
        EXPECT_EQ(frame->GetHistoryItemCount(), 3) << c.id;
        EXPECT_EQ(Of(Photo(), Photo().currentPixels), shown) << c.id;
        ExpectIdle();
    }
    doc->OnEditRedo();
    EXPECT_EQ(doc->CurrentState, 1);
}

// Three commands, two undos, one new command: the newer states' files go, their rows
// go newest first, and the new result is state 1.
TEST_F(EditorCommandsTest, ACommandAfterUndoCutsTheRedoTail) {
    SetPhoto(20, 10);
    for (int id : {32832, 32833, 32832}) ASSERT_TRUE(Run(id));
    doc->OnEditUndo();
    doc->OnEditUndo();
    ASSERT_TRUE(Run(32833));
    EXPECT_EQ(doc->CurrentState, 1);
    EXPECT_EQ(doc->LastState, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(doc->MakeTempFileName(2))));
    EXPECT_TRUE(StateFileHolds(1, Of(Photo(), Photo().currentPixels)));
    ASSERT_EQ(frame->GetHistoryItemCount(), 2);
    // Row n is state n.
    EXPECT_EQ(frame->GetHistoryItemText(0), "反転");
    EXPECT_EQ(frame->GetHistoryItemText(1), "グレースケール");
}

// The forms no row of the table uses yet, on rows made here: the actual-size switch
// after the state, the colour from the profile and back, the scratch form keeping the
// base rows, and the direct and empty forms.
TEST_F(EditorCommandsTest, EveryFormRunsItsSteps) {
    SetPhoto(30, 20);
    std::vector<uint32_t> coloursSeen;
    EditorCommand row;
    row.id = 40001;
    row.caption = "試し";
    row.effect = "FillColor";
    row.call = [&](ZOvUrize& im, const ColourValues& v) {
        coloursSeen.push_back(v.color);
        const RgbBytes c = SplitColorRef(v.color);
        im.FillColor(c.r, c.g, c.b);
    };

    // Colour-keyed: the colour dialog opens at the profile's colour; Cancel leaves the
    // profile and the history alone; OK stores the colour before the effect.
    row.form = CommandForm::ColourKeyed;
    row.colourKey = "TestColour";
    WriteProfileColor("color", "TestColour", RgbBytes{1, 2, 3});
    std::vector<RgbBytes> initials;
    std::optional<RgbBytes> answer;
    setColorDialogHook([&](RgbBytes initial) {
        initials.push_back(initial);
        return answer;
    });
    RunEditorCommand(*doc, row);
    EXPECT_EQ(doc->LastState, -1);
    ExpectIdle();
    answer = RgbBytes{200, 100, 50};
    RunEditorCommand(*doc, row);
    ASSERT_EQ(initials.size(), 2u);
    EXPECT_EQ(initials[0].r, 1);
    EXPECT_EQ(GetProfileColor("color", "TestColour", 0).r, 200);
    ASSERT_EQ(coloursSeen.size(), 1u);
    EXPECT_EQ(coloursSeen[0], MakeColorRef(200, 100, 50));
    EXPECT_EQ(doc->LastState, 0);
    ExpectIdle();

    // Scratch: the base rows wait in the scratch file while the effect borrows the
    // base, the mask is set to 255, and the row carries the caption.
    row.form = CommandForm::Scratch;
    Photo().FillBase(9, 8, 7);
    const Bytes background = Of(Photo(), Photo().basePixels);
    Bytes baseSeen;
    row.call = [&](ZOvUrize& im, const DialogValues&) {
        baseSeen = Of(im, im.basePixels);
        im.ChangeOverRGB(0, 0, 0);
    };
    Photo().CopyToOver();
    RunEditorCommand(*doc, row);
    EXPECT_EQ(baseSeen, Of(Photo(), Photo().currentPixels));  // the copy of the current pixels
    EXPECT_NE(baseSeen, background);
    EXPECT_TRUE(Photo().IsBaseEmpty());
    EXPECT_TRUE(MaskIsFull(Photo()));
    EXPECT_EQ(doc->LastState, 1);
    EXPECT_EQ(frame->GetHistoryItemText(0), "試し");
    ExpectIdle();

    // Direct: no state, no row.
    row.form = CommandForm::Direct;
    row.call = [](ZOvUrize& im, const DialogValues&) { im.FillColor(1, 1, 1); };
    RunEditorCommand(*doc, row);
    EXPECT_EQ(doc->LastState, 1);
    EXPECT_EQ(frame->GetHistoryItemCount(), 2);
    EXPECT_EQ(Photo().currentPixels[0], 1);

    // Empty: nothing at all.
    row.form = CommandForm::Empty;
    row.call = [](ZOvUrize&, const DialogValues&) { FAIL() << "an empty command ran its effect"; };
    RunEditorCommand(*doc, row);
    EXPECT_EQ(doc->LastState, 1);

    // Without a photo every form returns at once.
    delete doc->PhotoImage;
    doc->PhotoImage = nullptr;
    for (CommandForm f : {CommandForm::Guarded, CommandForm::Open, CommandForm::Scratch, CommandForm::Direct}) {
        row.form = f;
        RunEditorCommand(*doc, row);
    }
    EXPECT_EQ(doc->LastState, 1);
    ExpectIdle();
}

// A state that cannot be written: the counters stay, the user is told, the window
// and the cursor are given back, and no row is added.
TEST_F(EditorCommandsTest, AStateThatCannotBeWrittenLeavesTheHistoryAsItWas) {
    SetPhoto(20, 10);
    ASSERT_TRUE(Run(32832));
    // A folder where state 1 would go.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(doc->MakeTempFileName(1))));
    env.messages.clear();
    ASSERT_TRUE(Run(32833));
    EXPECT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(doc->CurrentState, 0);
    EXPECT_EQ(doc->LastState, 0);
    EXPECT_EQ(frame->GetHistoryItemCount(), 1);
    ExpectIdle();
    QDir().rmdir(QString::fromStdString(doc->MakeTempFileName(1)));
}

// The editor menu: the "dummy" popup with the rows' items by path, in table order; the
// empty item and the item with only an enabling rule are enabled with a photo and do
// nothing.
TEST_F(EditorCommandsTest, EditorMenuHoldsTheRowsByPath) {
    const MenuData menu = EditorMenu();
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].text, "dummy");
    const MenuItem& colour = menu[0].items.at(0);
    EXPECT_EQ(colour.text, "色補正");
    std::vector<int> ids;
    for (const MenuItem& m : colour.items) ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<int>{32803, 32805, 32830, 32831, 32832, 32833, 32834, 32835, 32836, 32837}));
    const MenuItem& filters = menu[0].items.at(1);
    EXPECT_EQ(filters.text, "フィルタ");

    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(32819).enabled);
    SetPhoto(4, 4);
    const Bytes before = Of(Photo(), Photo().currentPixels);
    for (int id : {32819, 32863}) EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(id).enabled) << id;
    EXPECT_TRUE(Run(32819));
    EXPECT_FALSE(Run(32863));  // enabled, but nobody handles it
    EXPECT_EQ(Of(Photo(), Photo().currentPixels), before);
    EXPECT_EQ(doc->LastState, -1);
    // Compositing disables the effect commands.
    doc->CompositeMode = 1;
    for (int id : {32832, 32809, 32818, 32822, 32823, 33071})
        EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(id).enabled) << id;
    doc->CompositeMode = 0;
    for (int id : {32809, 32818, 32822, 32823, 33071})
        EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(id).enabled) << id;
    delete doc->PhotoImage;
    doc->PhotoImage = nullptr;
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(32809).enabled);
}

// The filter popups keep the menu texts' trailing blanks.
TEST_F(EditorCommandsTest, FilterMenuItemsKeepTheirTrailingBlanks) {
    const MenuData menu = EditorMenu();
    const MenuItem& filters = menu[0].items.at(1);
    ASSERT_EQ(filters.text, "フィルタ");
    // The popup's items as (id, text); nothing when there is no such popup.
    const auto items = [&](const QString& popup) {
        std::vector<std::pair<int, QString>> v;
        for (const MenuItem& p : filters.items)
            if (p.kind == MenuItem::Kind::Popup && p.text == popup)
                for (const MenuItem& m : p.items) v.emplace_back(m.id, m.text);
        return v;
    };
    using Items = std::vector<std::pair<int, QString>>;
    EXPECT_EQ(items("ぼかし"),
              (Items{{32809, "ぼかし "},
                     {32822, "ぼかし強 "},
                     {32823, "流れるように "},
                     {33071, "ガウスぼかし"},
                     {33063, "もやをかける"},
                     {33064, "くすませる"}}));
    EXPECT_EQ(items("シャープ"), (Items{{32818, "シャープ "}, {32819, "アンシャープマスク "}}));
}

// The blur and sharpen rows end to end: the dialog's class and mode, the slider
// values mapped to the kernel, the number of passes and the progress total, the
// layers released at the end.
TEST_F(EditorCommandsTest, FilterRowsRunTheirKernelsWithTheDialogsValues) {
    using filters::ConeKernel;
    struct Case {
        int id;
        std::vector<std::pair<int, int>> sliders;  // slider id, position
        std::pair<std::string, int> dialog;        // class, mode
        int w, h;
        std::function<Bytes()> expected;
        int total;
    };
    const Case cases[] = {
        {32809, {{1066, 3}}, {"CBlurDlg", 1}, 40, 30, [this] { return Convolved(40, 30, ConeKernel(3)); }, 60},
        {32818, {{1066, 5}}, {"CBlurDlg", 2}, 40, 30, [this] { return Convolved(40, 30, filters::SharpenKernel(5)); }, 60},
        // Strength s: s + 1 passes of the 11 x 11 cone, (s + 2) x height.
        {32822, {{1066, 1}}, {"CBlurDlg", 3}, 40, 30, [] { return OverPasses(40, 30, ConeKernel(5), 2); }, 90},
        {32822, {{1066, 5}}, {"CBlurDlg", 3}, 40, 30, [] { return OverPasses(40, 30, ConeKernel(5), 6); }, 210},
        // Angle in slider 1066, strength in 1067.
        {32823, {{1066, 3}, {1067, 2}}, {"CUnsharpMaskDlg", 5}, 40, 30,
         [] { return OverPasses(40, 30, filters::FlowKernel(3), 3); }, 120},
        {33071, {{1066, 4}}, {"CBlurDlg", 4}, 100, 50, [] { return Gaussian(100, 50, 4.0); }, 200},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::to_string(t.id) + " at " + std::to_string(t.sliders[0].second));
        // The plain run reports its progress to nobody, so that the frame stays enabled.
        setProgressHost(nullptr);
        const Bytes expected = t.expected();
        host.Install();
        SetPhoto(t.w, t.h);
        sliders = t.sliders;
        ASSERT_TRUE(Run(t.id));
        EXPECT_EQ(dialogsSeen, std::vector<std::string>{t.dialog.first});
        EXPECT_EQ(dialogModes, std::vector<int>{t.dialog.second});
        EXPECT_EQ(Of(Photo(), Photo().currentPixels), expected);
        EXPECT_EQ(ProgressTotal(), t.total);
        EXPECT_TRUE(Photo().IsBaseEmpty());
        EXPECT_TRUE(Photo().IsOverEmpty());
        EXPECT_EQ(doc->LastState, 0);
        ExpectIdle();
    }
    // The pass counts above are told apart by the bytes.
    setProgressHost(nullptr);
    EXPECT_NE(OverPasses(40, 30, ConeKernel(5), 2), OverPasses(40, 30, ConeKernel(5), 3));
}

// Kernels whose weights sum to their divisor leave a uniform image as it is: blur at
// strength 1 (64 / 64), sharpen at 5 (centre 9, divisor 1).
TEST_F(EditorCommandsTest, BlurAndSharpenKeepAUniformImage) {
    for (const auto& [id, strength] : {std::pair{32809, 1}, std::pair{32818, 5}}) {
        SCOPED_TRACE(id);
        SetPhoto(12, 9);
        Photo().FillColor(200, 90, 17);
        const Bytes uniform = Of(Photo(), Photo().currentPixels);
        sliders = {{1066, strength}};
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(Of(Photo(), Photo().currentPixels), uniform);
    }
}

// Angle 9 is angle 1 again (180 degrees); another angle gives another picture.
TEST_F(EditorCommandsTest, FlowingBlurAtAngleNineIsAngleOne) {
    std::vector<Bytes> results;
    for (int angle : {1, 9, 5}) {
        SetPhoto(40, 30);
        sliders = {{1066, angle}, {1067, 2}};
        ASSERT_TRUE(Run(32823));
        results.push_back(Of(Photo(), Photo().currentPixels));
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0], results[2]);
}
