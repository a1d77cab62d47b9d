// The mask and over-layer commands through the document's command map: the ramps,
// invert and reset, the copies of the background, the over-layer shifts with and
// without an over layer, the blend redrawn after a layer changed, the id that replaces
// the one a dialog's OK sends; and the four that ask for files: open mask with its
// three ways of meeting the mask, save mask (always a BMP named .bmp), and the hidden
// loads of a mask and an over layer, with refused, missing and damaged files.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandSteps.h"
#include "commands/MaskFileCommands.h"
#include "commands/MaskOpenDlg.h"
#include "editor_fixture.h"
#include "effects/DialogFactory.h"
#include "effects/filters/ShakeKernels.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "views/CustomFileDialog.h"
#include "views/TavrelView.h"

using namespace editor_test;

namespace {

constexpr int kOpenMask = 32901, kSaveMask = 32781, kLoadMaskFile = 32780, kLoadOverFile = 32782;
constexpr int kInvert = 32887, kReset = 32898, kBaseToOver = 32798;
constexpr const char* kNoBackground = "背景画像が存在しません。\nまず背景画像を読み込んでください。";

// Every colour byte of the mask (padding excluded) as weight(column, buffer row).
bool MaskIs(const ZOvUrize& im, const std::function<int(int, int)>& weight) {
    if (!im.maskPixels) return false;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (im.maskPixels[size_t(y) * im.Stride() + 3 * x + c] != weight(x, y)) return false;
    return true;
}

// The blend of base and over through the mask, by the rule, byte for byte; the row
// padding is the current buffer's.
Bytes Blend(const ZOvUrize& im) {
    Bytes out = Of(im, im.currentPixels);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < 3 * im.width; ++x) {
            const size_t i = size_t(y) * im.Stride() + x;
            const unsigned m = im.maskPixels[i];
            out[i] = uint8_t((im.basePixels[i] * (255 - m) + im.overPixels[i] * m) / 255);
        }
    return out;
}

struct Layers {
    Bytes base, current, over, mask;
    bool operator==(const Layers&) const = default;
};
Layers LayersOf(const ZOvUrize& im) {
    return {Of(im, im.basePixels), Of(im, im.currentPixels), Of(im, im.overPixels), Of(im, im.maskPixels)};
}

}  // namespace

class MaskCommandsTest : public EditorCommandTest {
protected:
    void SetUp() override {
        EditorCommandTest::SetUp();
        RegisterMaskFileCommands(*doc, doc->Commands());
        setFileDialogHook([this](bool forSaving, const QString& filter, const QString& name) {
            fileDialogs.push_back({forSaving, filter, name});
            return answer;
        });
    }
    void TearDown() override {
        setFileDialogHook({});
        EditorCommandTest::TearDown();
    }

    // Compositing as entering leaves it: a background of its own in the base, the
    // picture in the over layer, mask 128, the blend in the current buffer.
    void EnterCompositing(int w, int h) {
        SetPhoto(w, h);
        ZOvUrize& im = Photo();
        im.CopyToOver();
        im.CopyToBase();
        MakeWritable(im.basePixels, im.BufferSize());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 3 * w; ++x) {
                uint8_t& b = im.basePixels[size_t(y) * im.Stride() + x];
                b = uint8_t(255 - b / 2);
            }
        im.SetMask(128);
        im.Composite();
        im.maskChanged = 0;
        doc->CompositeMode = 1;
    }
    int Shown() const { return frame->LeftPane->DrawMode; }
    // The photo pane painted as the user sees it.
    void Paint() { (void)frame->LeftPane->RenderClient(); }
    // The current buffer chosen for the pane (as the display command does), painted.
    void ShowCurrent() {
        frame->LeftPane->DrawMode = 4;
        Paint();
    }
    // A mask file of the photo's size whose weights are weight(column, buffer row).
    QString MaskFile(const QString& name, int w, int h, const std::function<int(int, int)>& weight) {
        ZOvUrize file(w, h, 0, 0, 0);
        file.SetMask(0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) file.maskPixels[size_t(y) * file.Stride() + 3 * x + c] = uint8_t(weight(x, y));
        const QString path = env.dir.path() + "/" + name;
        // Written aside from the frame, whose progress it would otherwise step.
        setProgressHost(nullptr);
        EXPECT_TRUE(file.SaveMaskFile(path.toStdString(), 1));
        host.Install();
        return path;
    }

    struct FileDialog {
        bool forSaving;
        QString filter, name;
    };
    std::vector<FileDialog> fileDialogs;
    QString answer;  // the path the file dialogs answer; empty: Cancel
};

// 32799 to 32802 on pictures of 256 and of 2 rows or columns, and on pictures one row
// high or one column wide, whose mask stays as it was; the blend follows at the next
// drawing.
TEST_F(MaskCommandsTest, RampsWeighTheRowsOrColumnsFromEdgeToEdge) {
    struct Case {
        int id, w, h;
        std::function<int(int, int)> weight;  // of column, buffer row
    };
    const auto unchanged = [](int, int) { return 128; };
    const Case cases[] = {
        {32799, 3, 256, [](int, int y) { return y; }},
        {32799, 3, 2, [](int, int y) { return y ? 255 : 0; }},
        {32800, 3, 256, [](int, int y) { return 255 - y; }},
        {32800, 2, 2, [](int, int y) { return y ? 0 : 255; }},
        {32801, 256, 2, [](int x, int) { return x; }},
        {32801, 2, 3, [](int x, int) { return x ? 255 : 0; }},
        {32802, 2, 3, [](int x, int) { return x ? 0 : 255; }},
        // Five rows from 0 to 255: trunc(255 / 4 x r).
        {32799, 1, 5, [](int, int y) { return (255 * y) / 4; }},
        {32799, 5, 1, unchanged},
        {32800, 4, 1, unchanged},
        {32801, 1, 5, unchanged},
        {32802, 1, 4, unchanged},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.id) + " on " + std::to_string(k.w) + "x" + std::to_string(k.h));
        EnterCompositing(k.w, k.h);
        frame->LeftPane->DrawMode = 2;
        ASSERT_TRUE(Run(k.id));
        EXPECT_TRUE(MaskIs(Photo(), k.weight));
        EXPECT_EQ(Shown(), 4);
        Paint();
        EXPECT_EQ(Current(), Blend(Photo()));
        EXPECT_EQ(doc->LastState, -1);
        ExpectIdle();
    }
}

// Inverting twice gives the mask back; a reset after any of the other commands puts
// 128 in every byte. Both are enabled only while compositing.
TEST_F(MaskCommandsTest, InvertTwiceIsTheMaskAndResetIsHalfEverywhere) {
    SetPhoto(6, 5);
    for (int id : {kInvert, kReset, kOpenMask, kSaveMask}) {
        EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(id).enabled) << id;
    }
    EXPECT_FALSE(Run(kInvert));
    EnterCompositing(6, 5);
    for (int id : {kInvert, kReset, kOpenMask, kSaveMask}) {
        EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(id).enabled) << id;
    }
    ASSERT_TRUE(Run(32801));
    const Bytes ramp = Of(Photo(), Photo().maskPixels);
    ASSERT_TRUE(Run(kInvert));
    EXPECT_TRUE(MaskIs(Photo(), [](int x, int) { return 255 - (255 * x) / 5; }));
    ASSERT_TRUE(Run(kInvert));
    EXPECT_EQ(Of(Photo(), Photo().maskPixels), ramp);

    for (int id : {32799, kInvert, 32802, ID_BASE_TO_OVER_FULL_MASK}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Run(id));
        ASSERT_TRUE(Run(kReset));
        EXPECT_TRUE(MaskIs(Photo(), [](int, int) { return 128; }));
        EXPECT_EQ(Shown(), 4);
        Paint();
        EXPECT_EQ(Current(), Blend(Photo()));
    }
}

// The over-layer shifts and the disc blur change only the over layer, and only where
// there is one: without it nothing changes, no message shows and the pane keeps its
// layer.
TEST_F(MaskCommandsTest, LayerCommandsDoNothingWithoutTheLayersTheyRead) {
    const filters::Kernel disc = filters::DiscKernel();
    struct Case {
        int id;
        int shows;
        std::function<void(ZOvUrize&)> member;  // on the over layer
    };
    const Case cases[] = {
        {32810, 2, [](ZOvUrize& im) { im.ChangeOverRGB(100, 50, 200); }},
        {32811, 2, [](ZOvUrize& im) { im.ChangeOverCMY(0, 0, 200); }},
        {32813, 2, [](ZOvUrize& im) { im.ChangeOverHSB(100, 50, 30); }},
        {32814, 2, [](ZOvUrize& im) { im.ColorOverAverage(100, 200, 250); }},
        {32815, 2, [&](ZOvUrize& im) { im.ConvolveOver(disc.cells.data(), 9, 57); }},
    };
    ASSERT_EQ(disc.size, 9);
    ASSERT_EQ(disc.divisor, 57);
    ASSERT_EQ(std::count(disc.cells.begin(), disc.cells.end(), 1), 57);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        // No over layer: nothing at all.
        SetPhoto(12, 11);
        Photo().FillBase(1, 2, 3);
        Photo().SetMask(9);
        frame->LeftPane->DrawMode = 3;
        env.messages.clear();
        const Layers before = LayersOf(Photo());
        ASSERT_TRUE(Run(k.id));
        EXPECT_EQ(LayersOf(Photo()), before);
        EXPECT_TRUE(env.messages.empty());
        EXPECT_EQ(Shown(), 3);
        ExpectIdle();

        // With one: the member on the over layer, shown; the blend follows when the
        // current buffer is shown.
        EnterCompositing(12, 11);
        setProgressHost(nullptr);
        std::unique_ptr<ZOvUrize> expected(Patterned(12, 11));
        expected->CopyToOver();
        k.member(*expected);
        host.Install();
        const Bytes base = Of(Photo(), Photo().basePixels);
        ASSERT_TRUE(Run(k.id));
        EXPECT_EQ(Of(Photo(), Photo().overPixels), Of(*expected, expected->overPixels));
        EXPECT_EQ(Of(Photo(), Photo().basePixels), base);
        EXPECT_EQ(Shown(), k.shows);
        ShowCurrent();
        EXPECT_EQ(Current(), Blend(Photo()));
    }
}

// Without a background the copies have nothing to copy: the over layer stays as it
// is (or absent), yet the rows go on. 32798 shows the over layer; the full-mask row
// sets every mask byte to 255 and shows the current buffer, which without a
// background is not recomposited.
TEST_F(MaskCommandsTest, TheCopiesOfTheBackgroundWithoutOneStillSetTheirMaskAndLayer) {
    struct Case {
        int id;
        bool withOver;
        int shows;
        bool fullMask;
    };
    const Case cases[] = {
        {kBaseToOver, true, 2, false},
        {kBaseToOver, false, 2, false},
        {ID_BASE_TO_OVER_FULL_MASK, true, 4, true},
        {ID_BASE_TO_OVER_FULL_MASK, false, 4, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.id) + (k.withOver ? " with" : " without") + " an over layer");
        SetPhoto(7, 4);
        ZOvUrize& im = Photo();
        if (k.withOver) {
            im.CopyToOver();
            MakeWritable(im.overPixels, im.BufferSize());
            std::fill(im.overPixels, im.overPixels + im.BufferSize(), uint8_t(40));
            im.SetMask(9);
            im.maskChanged = 0;
        }
        frame->LeftPane->DrawMode = 1;
        env.messages.clear();
        const Layers before = LayersOf(im);
        ASSERT_TRUE(Run(k.id));
        const Layers after = LayersOf(Photo());
        EXPECT_TRUE(Photo().IsBaseEmpty());
        EXPECT_EQ(after.current, before.current);
        EXPECT_EQ(after.over, before.over);
        if (k.fullMask) {
            EXPECT_TRUE(MaskIs(Photo(), [](int, int) { return 255; }));
        } else {
            EXPECT_EQ(after.mask, before.mask);
        }
        EXPECT_EQ(Shown(), k.shows);
        EXPECT_TRUE(env.messages.empty());
        EXPECT_EQ(doc->LastState, -1);
        ExpectIdle();
        Paint();
        EXPECT_EQ(Current(), before.current);
    }
}

// The background into the over layer (32798, the over layer shown), and with a full
// mask: the blend is then the background, drawn as soon as the current buffer shows.
TEST_F(MaskCommandsTest, TheBackgroundCopiedIntoTheOverLayerShowsInTheBlend) {
    EnterCompositing(9, 6);
    ASSERT_TRUE(Run(kBaseToOver));
    EXPECT_EQ(Of(Photo(), Photo().overPixels), Of(Photo(), Photo().basePixels));
    EXPECT_EQ(Shown(), 2);
    ShowCurrent();
    EXPECT_EQ(Current(), Of(Photo(), Photo().basePixels));  // the same picture through mask 128

    EnterCompositing(9, 6);
    ASSERT_TRUE(Run(ID_BASE_TO_OVER_FULL_MASK));
    EXPECT_TRUE(MaskIs(Photo(), [](int, int) { return 255; }));
    EXPECT_EQ(Shown(), 4);
    Paint();
    EXPECT_EQ(Current(), Of(Photo(), Photo().basePixels));
}

// The command that makes the over layer a copy of the background with a full mask has
// an id of its own: the 1 a dialog's OK sends, routed through the command map, runs
// nothing, nor does a dialog's OK button; no dialog control and no other row has the
// new id.
TEST_F(MaskCommandsTest, ADialogsOkCannotRunTheFullMaskCommand) {
    EnterCompositing(8, 5);
    const Layers before = LayersOf(Photo());
    EXPECT_EQ(FindEditorCommand(IDOK), nullptr);
    EXPECT_FALSE(CommandRegistry::Instance().IsHandled(IDOK));
    EXPECT_FALSE(CommandRegistry::Instance().Execute(IDOK));
    {
        CMaskOpenDlg dialog(frame.get());
        QTimer::singleShot(0, &dialog, [&] { qobject_cast<QPushButton*>(dialog.item(IDOK))->click(); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(LayersOf(Photo()), before);

    int rows = 0;
    for (const EditorCommand& c : EditorCommands()) {
        EXPECT_GT(c.id, 9) << "a row with the id of a dialog button";
        rows += c.id == ID_BASE_TO_OVER_FULL_MASK;
    }
    EXPECT_EQ(rows, 1);
    std::vector<const DialogTemplate*> templates = {&MaskOpenTemplate(), &CustomFilePanelTemplate()};
    for (const ParameterDialogEntry& entry : ParameterDialogs()) templates.push_back(&entry.dialogTemplate());
    for (const DialogTemplate* t : templates)
        for (const ControlTemplate& control : t->controls) EXPECT_NE(control.id, ID_BASE_TO_OVER_FULL_MASK) << t->id;

    ASSERT_TRUE(Run(ID_BASE_TO_OVER_FULL_MASK));
    EXPECT_TRUE(MaskIs(Photo(), [](int, int) { return 255; }));
}

// Open mask: the file dialog with the image panel, then template 172 opening on "新規に
// 開く"; the file replaces the mask, or each byte keeps the larger or the smaller of
// the two; the blend is made at once and the pane keeps its layer.
TEST_F(MaskCommandsTest, OpenMaskReplacesOrKeepsTheLighterOrTheDarker) {
    const auto fileWeight = [](int x, int y) { return (x * 37 + y * 91) & 255; };
    struct Case {
        int radio;  // 0: as the dialog opens
        std::function<int(int, int)> weight;
    };
    const Case cases[] = {
        {0, fileWeight},
        {IDC_MASK_REPLACE, fileWeight},
        {IDC_MASK_LIGHTER, [&](int x, int y) { return std::max(128, fileWeight(x, y)); }},
        {IDC_MASK_DARKER, [&](int x, int y) { return std::min(128, fileWeight(x, y)); }},
    };
    const QString file = MaskFile("weights.bmp", 10, 7, fileWeight);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.radio);
        EnterCompositing(10, 7);
        frame->LeftPane->DrawMode = 1;
        answer = file;
        fileDialogs.clear();
        radio = k.radio;
        std::vector<bool> replaceCheckedOnOpening;
        prepare = [&](TemplateDialog& d) {
            // Runs after the radio was clicked: the click, or the dialog's own choice.
            replaceCheckedOnOpening.push_back(d.control<QRadioButton>(IDC_MASK_REPLACE)->isChecked());
        };
        ASSERT_TRUE(Run(kOpenMask));
        prepare = nullptr;
        radio = 0;
        ASSERT_EQ(fileDialogs.size(), 1u);
        EXPECT_FALSE(fileDialogs[0].forSaving);
        EXPECT_EQ(fileDialogs[0].filter, "bmpファイル(*.bmp)|*.bmp||");
        EXPECT_EQ(templatesSeen, std::vector<int>{172});
        EXPECT_EQ(replaceCheckedOnOpening, std::vector<bool>{k.radio == 0 || k.radio == IDC_MASK_REPLACE});
        EXPECT_TRUE(MaskIs(Photo(), k.weight));
        EXPECT_EQ(Current(), Blend(Photo()));
        EXPECT_EQ(Shown(), 1);
        ExpectIdle();
    }
}

// Cancel in either dialog, a mask of another size, a missing, damaged or hostile
// file: every buffer as it was, and a file that could not be used is said so.
TEST_F(MaskCommandsTest, OpenMaskThatFailsLeavesEveryBuffer) {
    const QString good = MaskFile("good.bmp", 10, 7, [](int x, int) { return x; });
    const QString other = MaskFile("other.bmp", 11, 7, [](int x, int) { return x; });
    QFile::copy(good, env.dir.path() + "/short.bmp");
    QFile(env.dir.path() + "/short.bmp").resize(QFileInfo(good).size() - 30);
    QFile garbage(env.dir.path() + "/garbage.bmp");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("BM this is no picture");
    garbage.close();
    struct Case {
        QString path;
        bool cancelDialog;
        std::vector<QString> messages;
    };
    const QString cannotOpen = QString::fromUtf8(kMsgCannotOpenPhoto);
    const Case cases[] = {
        {QString(), false, {}},
        {good, true, {}},
        {other, false, {QString::fromUtf8(kMsgSizeMismatch), cannotOpen}},
        {env.dir.path() + "/missing.bmp", false, {cannotOpen}},
        {env.dir.path() + "/short.bmp", false, {QString::fromUtf8(kMsgUnsupportedFormat), cannotOpen}},
        {garbage.fileName(), false, {QString::fromUtf8(kMsgUnsupportedFormat), cannotOpen}},
        {env.dir.path(), false, {cannotOpen}},  // a folder
    };
    for (const int mode : {IDC_MASK_REPLACE, IDC_MASK_LIGHTER, IDC_MASK_DARKER}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.path.toStdString() + " " + std::to_string(mode));
            EnterCompositing(10, 7);
            const Layers before = LayersOf(Photo());
            answer = k.path;
            radio = mode;
            cancel = k.cancelDialog;
            env.messages.clear();
            ASSERT_TRUE(Run(kOpenMask));
            cancel = false;
            EXPECT_EQ(LayersOf(Photo()), before);
            EXPECT_EQ(env.messages, k.messages);
            EXPECT_EQ(dialogsShown, k.path.isEmpty() ? 0 : 1);
            ExpectIdle();
        }
    }
    radio = 0;
}

// Save mask: "名称未設定" proposed; whatever extension the name has, the file is a BMP
// named .bmp, which reads back as the mask; a file that cannot be written is said so,
// and an existing one is replaced only after asking.
TEST_F(MaskCommandsTest, SaveMaskWritesABmpNamedBmp) {
    EnterCompositing(6, 4);
    ASSERT_TRUE(Run(32801));
    const Bytes mask = Of(Photo(), Photo().maskPixels);
    struct Case {
        QString given, written;
    };
    const QString dir = env.dir.path() + "/";
    const Case cases[] = {
        {dir + "a.png", dir + "a.bmp"},
        {dir + "b", dir + "b.bmp"},
        {dir + "c.BMP", dir + "c.BMP"},
        {dir + "d.tar.jpg", dir + "d.tar.bmp"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.given.toStdString());
        answer = k.given;
        fileDialogs.clear();
        env.messages.clear();
        ASSERT_TRUE(Run(kSaveMask));
        ASSERT_EQ(fileDialogs.size(), 1u);
        EXPECT_TRUE(fileDialogs[0].forSaving);
        EXPECT_EQ(fileDialogs[0].name, "名称未設定");
        EXPECT_EQ(fileDialogs[0].filter, "bmpファイル|*.bmp||");
        EXPECT_TRUE(env.messages.empty());
        if (k.given != k.written) {
            EXPECT_FALSE(QFile::exists(k.given));
        }
        QFile written(k.written);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.read(2), "BM");
        ZOvUrize back(6, 4, 0, 0, 0);
        setProgressHost(nullptr);
        ASSERT_TRUE(back.LoadMaskFile(k.written.toStdString()));
        host.Install();
        EXPECT_EQ(Of(back, back.maskPixels), mask);
        ExpectIdle();
    }

    // Over an existing file: asked, and kept when the answer is No... then written
    // once the answer is Yes.
    answer = dir + "a.bmp";
    QFile(answer).resize(3);
    int asked = 0;
    setMessageBoxHook([&](const QString& text, MsgButtons) {
        env.messages.push_back(text);
        return ++asked == 1 ? IDNO : IDYES;
    });
    env.messages.clear();
    ASSERT_TRUE(Run(kSaveMask));
    EXPECT_EQ(env.messages, std::vector<QString>(2, QString::fromUtf8(kMsgReplaceFile).arg("a.bmp")));
    EXPECT_GT(QFileInfo(answer).size(), 3);

    answer = dir + "no/such/folder/m.bmp";
    env.messages.clear();
    ASSERT_TRUE(Run(kSaveMask));
    EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgCannotSave) + "\n" +
                                                 QString::fromUtf8(kMsgFileMissing) + "\n" + answer});
    ExpectIdle();
}

// The hidden loads: without a background they say so and ask for nothing; with one,
// the file becomes the mask (shown, the blend following) or the over layer (shown,
// blended at once); refused, missing and damaged files are said so and never crash.
TEST_F(MaskCommandsTest, LoadMaskAndOverFilesNeedABackground) {
    const QString weights = MaskFile("w.bmp", 8, 6, [](int x, int y) { return 20 * x + y; });
    for (int id : {kLoadMaskFile, kLoadOverFile}) {
        SCOPED_TRACE(id);
        SetPhoto(8, 6);
        answer = weights;
        fileDialogs.clear();
        env.messages.clear();
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kNoBackground)});
        EXPECT_TRUE(fileDialogs.empty());
        EXPECT_TRUE(Photo().IsMaskEmpty());
        EXPECT_TRUE(Photo().IsOverEmpty());

        EnterCompositing(8, 6);
        env.messages.clear();
        ASSERT_TRUE(Run(id));
        ASSERT_EQ(fileDialogs.size(), 1u);
        EXPECT_EQ(fileDialogs[0].filter, "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||");
        EXPECT_TRUE(env.messages.empty());
        const uint8_t* loaded = id == kLoadMaskFile ? Photo().maskPixels : Photo().overPixels;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(loaded[size_t(y) * Photo().Stride() + 3 * x], 20 * x + y);
        EXPECT_EQ(Shown(), id == kLoadMaskFile ? 3 : 2);
        ShowCurrent();
        EXPECT_EQ(Current(), Blend(Photo()));
        ExpectIdle();
    }

    const QString other = MaskFile("other.bmp", 8, 5, [](int, int) { return 1; });
    QFile::copy(weights, env.dir.path() + "/short.bmp");
    QFile(env.dir.path() + "/short.bmp").resize(60);
    struct Case {
        QString path;
        std::vector<QString> messages;
    };
    const QString cannotOpen = QString::fromUtf8(kMsgCannotOpenImage);
    const Case cases[] = {
        {QString(), {}},
        {other, {QString::fromUtf8(kMsgSizeMismatch)}},
        {env.dir.path() + "/short.bmp", {QString::fromUtf8(kMsgUnsupportedFormat)}},
        {env.dir.path() + "/missing.bmp", {cannotOpen}},
        {env.dir.path(), {cannotOpen}},
    };
    for (int id : {kLoadMaskFile, kLoadOverFile}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::to_string(id) + " " + k.path.toStdString());
            EnterCompositing(8, 6);
            const Layers before = LayersOf(Photo());
            answer = k.path;
            env.messages.clear();
            ASSERT_TRUE(Run(id));
            EXPECT_EQ(LayersOf(Photo()), before);
            EXPECT_EQ(env.messages, k.messages);
            ExpectIdle();
        }
    }
}

// Template 172 as the user sees it.
TEST_F(MaskCommandsTest, MaskOpenDialogOffersThreeWays) {
    const DialogTemplate& t = MaskOpenTemplate();
    EXPECT_EQ(t.id, 172);
    EXPECT_EQ(t.caption, "マスクを開く");
    EXPECT_EQ(t.cx, 179);
    EXPECT_EQ(t.cy, 94);
    CMaskOpenDlg dialog;
    EXPECT_EQ(dialog.CombineMode, -1);
    dialog.EnsureInitialized();
    const std::vector<QRadioButton*> group = dialog.RadioGroup(IDC_MASK_REPLACE);
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[0]->text(), "新規に開く");
    EXPECT_EQ(group[1]->text(), "明るい方を採用");
    EXPECT_EQ(group[2]->text(), "暗い方を採用");
    EXPECT_TRUE(group[0]->isChecked());
    bool grouped = false;
    for (const ControlTemplate& c : t.controls) grouped |= c.kind == ControlKind::GroupBox && c.text == "現在のマスクとの合成方法";
    EXPECT_TRUE(grouped);
    group[2]->click();
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.CombineMode, 2);
}

// Compositing shaped by a ramp in the photo pane, and the open-mask dialog, for a look
// by eye: SORVANE_SHOT_DIR names the folder the two pictures go to.
TEST_F(MaskCommandsTest, Screenshot) {
    const QString folder = qEnvironmentVariable("SORVANE_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "SORVANE_SHOT_DIR names no folder";
    EnterCompositing(480, 360);
    Photo().FillBase(200, 120, 40);
    ASSERT_TRUE(Run(32801));
    frame->resize(1000, 700);
    frame->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(folder + "/mask-ramp.png"));
    CMaskOpenDlg dialog(frame.get());
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(folder + "/mask-open-dialog.png"));
}
