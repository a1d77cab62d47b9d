// Compositing mode through its commands: the chooser and what it lets through, entering
// (the blend of an earlier state and the image through a mask of 128), leaving by the
// floating window's cancel, Enter while compositing, what is enabled while it is on, and
// the floating window's capture, drag and border.
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QElapsedTimer>
#include <QThread>

#include "editor_fixture.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "views/CaptureFrameDlg.h"
#include "views/CompositeMode.h"
#include "views/CompositeSelectDlg.h"
#include "views/PaneMenus.h"
#include "views/TavrelView.h"
#include "views/TimedCapture.h"

using namespace editor_test;

namespace {

constexpr int kW = 40, kH = 30;

// Patterned(w, h) with every byte xor `k`: states that differ everywhere.
ZOvUrize* Shaded(int w, int h, uint8_t k) {
    ZOvUrize* im = Patterned(w, h);
    for (size_t i = 0; i < im->BufferSize(); ++i) im->currentPixels[i] ^= k;
    return im;
}

QString U(const char* text) { return QString::fromUtf8(text); }

// Lets events through until `done` or `ms` milliseconds have passed; whether it is done.
template <class Done>
bool WaitFor(Done done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace

class CompositeTest : public EditorCommandTest {
protected:
    void SetUp() override {
        EditorCommandTest::SetUp();
        RegisterCompositeCommands(*doc, doc->Commands());
    }
    void TearDown() override {
        // The window goes with the document, after the frame: as the program ends.
        EditorCommandTest::TearDown();
    }

    // The photo becomes `picture` and is written as the next state, with its row.
    void AddState(ZOvUrize* picture, const char* caption) {
        delete doc->PhotoImage;
        doc->PhotoImage = picture;
        ASSERT_TRUE(doc->CommitHistoryStep(caption));
    }
    // Three states of one size, the newest shown: 0, 1 and 2 (current).
    void ThreeStates() {
        SetPhoto(kW, kH);
        doc->ClearStateHistory();
        AddState(Shaded(kW, kH, 0x00), "開く");
        AddState(Shaded(kW, kH, 0x5A), "一");
        AddState(Shaded(kW, kH, 0xC3), "二");
    }
    // The chooser's row of state n, -1 for none.
    static int RowOf(const CCompositeSelectDlg& chooser, int n) {
        for (int row = 0; row < 64; ++row)
            if (chooser.StateOfRow(row) == n) return row;
        return -1;
    }
    // 32886 with the chooser's row of state n clicked, then OK when it is enabled.
    bool EnterWith(int n) {
        prepare = [n](TemplateDialog& d) {
            auto* chooser = dynamic_cast<CCompositeSelectDlg*>(&d);
            if (chooser) chooser->control<QListWidget>(IDC_COMPOSITE_STATES)->setCurrentRow(RowOf(*chooser, n));
        };
        const bool ran = Run(ID_COMPOSITE_MODE);
        prepare = {};
        return ran;
    }
    CCaptureFrameDlg* Window() { return doc->CaptureFrameWnd.get(); }
    Bytes StateBytes(int n) {
        ZOvUrize state;
        state.LoadTempFile(doc->MakeTempFileName(n));
        return Of(state, state.currentPixels);
    }
    void Key(QWidget* w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    void Mouse(QWidget* w, QEvent::Type type, QPoint local, QPoint global) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(local), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A drag of the window from `at` (window coordinates) by `by`.
    void Drag(CCaptureFrameDlg& w, QPoint at, QPoint by) {
        const QPoint global = w.geometry().topLeft() + at;
        Mouse(&w, QEvent::MouseButtonPress, at, global);
        Mouse(&w, QEvent::MouseMove, at + by, global + by);
        Mouse(&w, QEvent::MouseButtonRelease, at + by, global + by);
    }
};

// Entering with the state before the last one: the base holds that state, the over
// layer the image as it was, the mask 128 in every byte, and the current buffer the
// half-and-half blend, byte for byte the image class's own composite and the plain
// floor((b x 127 + o x 128) / 255). No state is written, the pane shows the blend and
// the floating window is open.
TEST_F(CompositeTest, EnteringBlendsTheChosenStateWithTheImageThroughAMaskOf128) {
    ThreeStates();
    const Bytes image = Current(), chosen = StateBytes(1);
    TheLeftView->DrawMode = 2;
    ASSERT_TRUE(EnterWith(1));
    ExpectIdle();
    EXPECT_TRUE(env.messages.empty());
    ASSERT_EQ(doc->CompositeMode, 1);
    EXPECT_EQ(Of(Photo(), Photo().basePixels), chosen);
    EXPECT_EQ(Of(Photo(), Photo().overPixels), image);
    EXPECT_EQ(Of(Photo(), Photo().maskPixels), Bytes(Photo().BufferSize(), 128));

    ZOvUrize rule(kW, kH, 0, 0, 0);
    std::copy(chosen.begin(), chosen.end(), rule.basePixels);
    rule.CopyBaseToOver();
    std::copy(image.begin(), image.end(), rule.overPixels);
    rule.SetMask(128);
    rule.Composite();
    EXPECT_EQ(Current(), Of(rule, rule.currentPixels));
    const int stride = Photo().Stride();
    for (int y = 0; y < kH; ++y)
        for (int i = 0; i < 3 * kW; ++i) {
            const size_t at = size_t(y) * stride + i;
            ASSERT_EQ(Current()[at], (chosen[at] * 127 + image[at] * 128) / 255) << at;
        }

    EXPECT_EQ(doc->CurrentState, 2);
    EXPECT_EQ(doc->LastState, 2);
    EXPECT_EQ(frame->GetHistoryItemCount(), 3);
    EXPECT_EQ(TheLeftView->DrawMode, 4);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsOpen());
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_TRUE(Window()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Window()->windowFlags() & Qt::FramelessWindowHint);
}

// Escape in the floating window leaves the mode: the image as it was on entering, with
// what was done to the over layer since, the layers gone, the pane on the current
// buffer, the compose tool back to 0 and the window closed; undo works again.
TEST_F(CompositeTest, LeavingByTheWindowsCancelRestoresTheOverLayerAndThePaneMode) {
    ThreeStates();
    const Bytes image = Current();
    ASSERT_TRUE(EnterWith(0));
    ASSERT_EQ(doc->CompositeMode, 1);
    MakeWritable(Photo().overPixels, Photo().BufferSize());
    Photo().overPixels[5] ^= 0xFF;  // as an over-layer command would
    Bytes expected = image;
    expected[5] ^= 0xFF;
    TheLeftView->DrawMode = 3;
    ASSERT_TRUE(Run(32828));
    ASSERT_EQ(frame->ComposeTool, 3);
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(ID_EDIT_UNDO_STATE).enabled);

    Key(Window(), Qt::Key_Escape);
    EXPECT_EQ(doc->CompositeMode, 0);
    EXPECT_EQ(Current(), expected);
    EXPECT_TRUE(Photo().IsBaseEmpty());
    EXPECT_TRUE(Photo().IsOverEmpty());
    EXPECT_TRUE(Photo().IsMaskEmpty());
    EXPECT_EQ(TheLeftView->DrawMode, 4);
    EXPECT_EQ(frame->ComposeTool, 0);
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(ID_EDIT_UNDO_STATE).enabled);
    EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(ID_COMPOSITE_MODE).enabled);
    doc->OnEditUndo();
    EXPECT_EQ(Current(), StateBytes(1));
}

// Enter while compositing records the window's rectangle as the capture rectangle and
// keeps the window, so the mode can still be left; closing the window by the window
// system is its cancel. The frame window of 33078, outside compositing, closes on Enter.
TEST_F(CompositeTest, EnterWhileCompositingKeepsTheWindowAndTheWayOut) {
    ThreeStates();
    ASSERT_TRUE(EnterWith(1));
    CCaptureFrameDlg* w = Window();
    w->move(w->pos() + QPoint(17, 11));
    Key(w, Qt::Key_Return);
    EXPECT_EQ(TheLeftView->CaptureRect, w->WindowRect());
    EXPECT_TRUE(w->IsOpen());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(doc->CompositeMode, 1);
    Key(w, Qt::Key_Enter);
    EXPECT_TRUE(w->IsOpen());

    w->close();
    EXPECT_EQ(doc->CompositeMode, 0);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_TRUE(Photo().IsOverEmpty());

    TheLeftView->Capture.SetGrabber([](const CRect& r) {
        QImage shot(r.Width(), r.bottom - r.top, QImage::Format_RGB888);
        shot.fill(QColor(10, 20, 30));
        return shot;
    });
    ASSERT_TRUE(Run(ID_START_CAPTURE_WINDOW));
    ASSERT_TRUE(Window()->IsOpen());
    Key(Window(), Qt::Key_Return);
    EXPECT_FALSE(Window()->IsOpen());
    EXPECT_EQ(TheLeftView->CaptureRect, Window()->WindowRect());
}

// While compositing: every editor command with an enabling rule (every menu item among
// them; the hidden ones without a rule stay enabled, as they always are), undo, redo,
// save-as and 32886 itself are disabled; the mask commands, the compose tools and the
// pane's display modes are enabled. After leaving, the reverse.
TEST_F(CompositeTest, EffectCommandsUndoRedoAndSaveAsAreDisabledWhileCompositing) {
    ThreeStates();
    doc->OnEditUndo();  // redo possible too
    CommandRegistry& registry = CommandRegistry::Instance();
    const auto documentRule = [&](int id) {
        const CommandMap::UpdateRule* rule = doc->Commands().FindUpdate(id);
        CommandUi ui;
        if (rule) (*rule)(ui);
        return rule && ui.enabled;
    };
    std::vector<int> effectItems;
    for (const EditorCommand& c : EditorCommands()) {
        if (c.windowHandler) continue;
        const bool ruled = doc->Commands().FindUpdate(c.id) != nullptr;
        EXPECT_TRUE(ruled || c.menuPath.empty()) << c.id << " has a menu item but no enabling rule";
        // The mask commands' rows follow the opposite rule, checked below.
        const bool maskCommand = std::ranges::find(kCompositingCommandIds, c.id) != std::end(kCompositingCommandIds);
        if (ruled && !maskCommand) effectItems.push_back(c.id);
    }
    for (int id : {32803, 32809, 32832, 33071})
        ASSERT_NE(std::find(effectItems.begin(), effectItems.end(), id), effectItems.end()) << id;
    for (int id : effectItems) ASSERT_TRUE(registry.UpdateUi(id).enabled) << id;

    ASSERT_TRUE(EnterWith(0));
    ASSERT_EQ(doc->CompositeMode, 1);
    for (int id : effectItems) EXPECT_FALSE(registry.UpdateUi(id).enabled) << id;
    for (int id : {ID_EDIT_UNDO_STATE, ID_EDIT_REDO_STATE, ID_COMPOSITE_MODE})
        EXPECT_FALSE(registry.UpdateUi(id).enabled) << id;
    EXPECT_FALSE(documentRule(ID_SAVE_IMAGE_AS));
    for (int id : kCompositingCommandIds) EXPECT_TRUE(documentRule(id)) << id;
    for (int id : {32828, 32826, 32827}) EXPECT_TRUE(registry.UpdateUi(id).enabled) << id;
    TheLeftView->Activate();
    for (int id : {ID_DISPLAY_BASE, ID_DISPLAY_OVER, ID_DISPLAY_MASK, ID_DISPLAY_CURRENT})
        EXPECT_TRUE(registry.UpdateUi(id).enabled) << id;

    Key(Window(), Qt::Key_Escape);
    for (int id : effectItems) EXPECT_TRUE(registry.UpdateUi(id).enabled) << id;
    for (int id : {ID_EDIT_UNDO_STATE, ID_EDIT_REDO_STATE, ID_COMPOSITE_MODE})
        EXPECT_TRUE(registry.UpdateUi(id).enabled) << id;
    EXPECT_TRUE(documentRule(ID_SAVE_IMAGE_AS));
    for (int id : kCompositingCommandIds) EXPECT_FALSE(documentRule(id)) << id;
    for (int id : {32828, 32826, 32827}) EXPECT_FALSE(registry.UpdateUi(id).enabled) << id;
}

// The chooser opens on the selected state, or the current one when no state's row is
// selected, with OK disabled; a state of another size is refused with its message and
// the selection goes back; rows that are no state cannot be chosen; the current state
// leaves OK disabled; an earlier state of the same size enables it.
TEST_F(CompositeTest, ChooserRefusesAnotherSizeTheCurrentStateAndRowsThatAreNoState) {
    SetPhoto(kW, kH);
    AddState(Shaded(kW / 2, kH / 2, 0x11), "小");  // 0: another size
    AddState(Shaded(kW, kH, 0x22), "一");          // 1
    AddState(Shaded(kW, kH, 0x33), "二");          // 2, current
    doc->Announce(DocEvent{DocChange::HistoryText, -1, false, "メモ"});  // a text row at the top
    frame->SelectHistoryItem(-1);

    CCompositeSelectDlg chooser(*doc);
    chooser.EnsureInitialized();
    auto* list = chooser.control<QListWidget>(IDC_COMPOSITE_STATES);
    auto* ok = chooser.control<QPushButton>(IDOK);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(chooser.CurrentIndex, 2);
    EXPECT_EQ(chooser.SelectedIndex, 2);
    EXPECT_EQ(chooser.StateOfRow(list->currentRow()), 2);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(chooser.Preview().isNull());
    const QImage currentPreview = chooser.Preview();

    list->setCurrentRow(RowOf(chooser, 0));
    EXPECT_EQ(env.messages, std::vector<QString>{U(kMsgCompositeSizeDiffers)});
    EXPECT_EQ(chooser.SelectedIndex, 2);
    EXPECT_EQ(chooser.StateOfRow(list->currentRow()), 2);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(chooser.Preview(), currentPreview);

    const int textRow = RowOf(chooser, -1);
    ASSERT_GE(textRow, 0);
    EXPECT_FALSE(list->item(textRow)->flags() & Qt::ItemIsSelectable);
    list->setCurrentRow(textRow);
    EXPECT_EQ(chooser.StateOfRow(list->currentRow()), 2);

    list->setCurrentRow(RowOf(chooser, 1));
    EXPECT_EQ(chooser.SelectedIndex, 1);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_NE(chooser.Preview(), currentPreview);
    list->setCurrentRow(RowOf(chooser, 2));
    EXPECT_EQ(chooser.SelectedIndex, 2);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(env.messages.size(), 1u);

    // The document refuses the state shown whatever leads there.
    EXPECT_FALSE(doc->EnterComposite(2));
    EXPECT_EQ(env.messages.back(), U(kMsgCompositeSameImage));
    EXPECT_FALSE(doc->EnterComposite(0));
    EXPECT_EQ(env.messages.back(), U(kMsgCompositeSizeDiffers));
    EXPECT_EQ(doc->CompositeMode, 0);
    EXPECT_TRUE(Photo().IsBaseEmpty());
    EXPECT_EQ(Photo().width, kW);
}

// The chooser previews from a picture of its own: after rows of another state and of
// another size were looked at, Cancel leaves the photo's size, buffers and bytes, the
// states and the mode exactly as they were, and opens no window.
TEST_F(CompositeTest, CancellingTheChooserChangesNothing) {
    SetPhoto(kW, kH);
    AddState(Shaded(kW * 2, kH, 0x11), "大");
    AddState(Shaded(kW, kH, 0x22), "一");
    AddState(Shaded(kW, kH, 0x33), "二");
    const ZOvUrize& photo = Photo();
    const uint8_t* pixels = photo.currentPixels;
    const Bytes before = Current();
    cancel = true;
    std::vector<int> seen;
    prepare = [&](TemplateDialog& d) {
        auto& chooser = dynamic_cast<CCompositeSelectDlg&>(d);
        auto* list = chooser.control<QListWidget>(IDC_COMPOSITE_STATES);
        for (int n : {1, 0}) {
            list->setCurrentRow(RowOf(chooser, n));
            seen.push_back(chooser.SelectedIndex);
        }
    };
    ASSERT_TRUE(Run(ID_COMPOSITE_MODE));
    cancel = false;
    prepare = {};
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    EXPECT_EQ(doc->PhotoImage, &photo);
    EXPECT_EQ(photo.currentPixels, pixels);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(photo.width, kW);
    EXPECT_EQ(photo.height, kH);
    EXPECT_TRUE(photo.IsBaseEmpty());
    EXPECT_TRUE(photo.IsOverEmpty());
    EXPECT_TRUE(photo.IsMaskEmpty());
    EXPECT_EQ(doc->CompositeMode, 0);
    EXPECT_EQ(doc->LastState, 2);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(env.messages, std::vector<QString>{U(kMsgCompositeSizeDiffers)});
    ExpectIdle();
}

// A state file that cannot be read: opening on it shows no preview and says nothing;
// choosing it says why and keeps the choice; a state damaged after it was chosen is
// refused on entering with the reader's message, changing nothing.
TEST_F(CompositeTest, AStateThatCannotBeReadCannotBeChosen) {
    ThreeStates();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(doc->MakeTempFileName(2))));
    {
        CCompositeSelectDlg chooser(*doc);
        chooser.EnsureInitialized();
        EXPECT_TRUE(chooser.Preview().isNull());
        EXPECT_TRUE(env.messages.empty());
        QFile damaged(QString::fromStdString(doc->MakeTempFileName(0)));
        ASSERT_TRUE(damaged.resize(100));
        auto* list = chooser.control<QListWidget>(IDC_COMPOSITE_STATES);
        list->setCurrentRow(RowOf(chooser, 0));
        EXPECT_EQ(env.messages.size(), 1u);
        EXPECT_EQ(chooser.SelectedIndex, 2);
        EXPECT_FALSE(chooser.control<QPushButton>(IDOK)->isEnabled());
        list->setCurrentRow(RowOf(chooser, 1));
        EXPECT_TRUE(chooser.control<QPushButton>(IDOK)->isEnabled());
        EXPECT_FALSE(chooser.Preview().isNull());
    }
    env.messages.clear();
    const Bytes before = Current();
    ASSERT_TRUE(QFile(QString::fromStdString(doc->MakeTempFileName(1))).resize(100));
    EXPECT_FALSE(doc->EnterComposite(1));
    EXPECT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(Current(), before);
    EXPECT_TRUE(Photo().IsBaseEmpty());
    EXPECT_TRUE(Photo().IsMaskEmpty());
    EXPECT_EQ(doc->CompositeMode, 0);
}

// 33078 opens the frame window and makes the photo a capture of the capture
// rectangle; while compositing it keeps the compositing window (whose cancel still
// leaves the mode); a test shot captures the window's own rectangle and shows the
// window again; a screen the platform does not give is said and keeps the photo.
TEST_F(CompositeTest, FrameWindowCapturesItsRectangleAndNeverStrandsTheMode) {
    ThreeStates();
    std::vector<CRect> grabbed;
    TheLeftView->Capture.SetGrabber([&](const CRect& r) {
        grabbed.push_back(r);
        QImage shot(r.Width(), r.bottom - r.top, QImage::Format_RGB888);
        shot.fill(QColor(200, 100, 50));
        return shot;
    });
    ASSERT_TRUE(EnterWith(1));
    CCaptureFrameDlg* compositing = Window();
    ASSERT_TRUE(Run(ID_START_CAPTURE_WINDOW));
    EXPECT_EQ(Window(), compositing);
    EXPECT_TRUE(compositing->IsOpen());
    ASSERT_EQ(grabbed.size(), 1u);
    EXPECT_EQ(grabbed[0], TheLeftView->CaptureRect);
    EXPECT_EQ(Photo().width, TheLeftView->CaptureRect.Width());
    EXPECT_EQ(Photo().currentPixels[0], 50);  // blue first, bottom row

    compositing->HideWaitMs = 0;
    compositing->resize(150, 120);
    compositing->control<QPushButton>(IDC_CAPTURE_FRAME_TEST_SHOT)->click();
    EXPECT_FALSE(compositing->isVisible());
    ASSERT_TRUE(WaitFor([&] { return grabbed.size() == 2; }, 5000));
    EXPECT_EQ(grabbed[1], compositing->WindowRect());
    EXPECT_EQ(Photo().width, 150);
    EXPECT_EQ(Photo().height, 120);
    EXPECT_TRUE(compositing->isVisible());

    Key(compositing, Qt::Key_Escape);
    EXPECT_EQ(doc->CompositeMode, 0);
    EXPECT_EQ(frame->ComposeTool, 0);

    TheLeftView->Capture.SetGrabber([](const CRect&) { return QImage(); });
    const ZOvUrize* photo = doc->PhotoImage;
    env.messages.clear();
    ASSERT_TRUE(Run(ID_START_CAPTURE_WINDOW));
    EXPECT_NE(Window(), compositing);
    EXPECT_EQ(env.messages, std::vector<QString>{U(kMsgNoScreenCapture)});
    EXPECT_EQ(doc->PhotoImage, photo);
    EXPECT_EQ(Photo().width, 150);
}

// The window is dragged by its body and sized by its border; letting go of the button
// records its rectangle as the capture rectangle.
TEST_F(CompositeTest, FrameWindowMovesByItsBodyAndSizesByItsBorder) {
    OpenCaptureFrame(*doc);
    CCaptureFrameDlg& w = *Window();
    const QRect start = w.geometry();
    Drag(w, QPoint(w.width() / 2, 2 * CCaptureFrameDlg::kBorder + 30), QPoint(30, 20));
    EXPECT_EQ(w.geometry(), start.translated(30, 20));
    EXPECT_EQ(TheLeftView->CaptureRect, w.WindowRect());

    const QRect moved = w.geometry();
    Drag(w, QPoint(w.width() - 2, w.height() - 2), QPoint(25, -15));
    EXPECT_EQ(w.geometry(), moved.adjusted(0, 0, 25, -15));
    Drag(w, QPoint(1, w.height() / 2), QPoint(-10, 40));
    EXPECT_EQ(w.geometry(), moved.adjusted(-10, 0, 25, -15));
    EXPECT_EQ(TheLeftView->CaptureRect, w.WindowRect());
    // Never smaller than its border allows.
    Drag(w, QPoint(w.width() - 1, w.height() / 2), QPoint(-5000, 0));
    EXPECT_EQ(w.width(), w.minimumWidth());
}

// The editor menu's "合成" popup: the mode, then the compose tools in their own popup;
// "ダミー" below "dummy" itself. The compose tools stay the main frame's: with the rows
// in the table they still set and mark the frame's tool.
TEST_F(CompositeTest, MenuItemsAndTheComposeToolsStayTheFramesOwn) {
    const MenuData menu = EditorMenu();
    const std::vector<MenuItem>& top = menu.at(0).items;
    const auto composite = std::find_if(top.begin(), top.end(), [](const MenuItem& m) { return m.text == "合成"; });
    ASSERT_NE(composite, top.end());
    ASSERT_FALSE(composite->items.empty());
    EXPECT_EQ(composite->items[0].id, ID_COMPOSITE_MODE);
    EXPECT_EQ(composite->items[0].text, "合成モード");
    // The mask commands' items may join the popup; the tools keep their own.
    const auto toolsAt = std::find_if(composite->items.begin(), composite->items.end(),
                                      [](const MenuItem& m) { return m.text == "合成ツール"; });
    ASSERT_NE(toolsAt, composite->items.end());
    const MenuItem& tools = *toolsAt;
    std::vector<std::pair<int, QString>> items;
    for (const MenuItem& m : tools.items) items.emplace_back(m.id, m.text);
    EXPECT_EQ(items, (std::vector<std::pair<int, QString>>{{32828, "斜め"}, {32826, "水平"}, {32827, "垂直"}}));
    EXPECT_NE(std::find_if(top.begin(), top.end(),
                           [](const MenuItem& m) { return m.id == ID_START_CAPTURE_WINDOW && m.text == "ダミー"; }),
              top.end());

    ThreeStates();
    ASSERT_TRUE(EnterWith(1));
    ASSERT_TRUE(Run(32826));
    EXPECT_EQ(frame->ComposeTool, 1);
    EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(32826).checked);
}

// The program in compositing mode with the floating window over it, for a look by
// eye: the whole screen where the platform gives it (xvfb-run), else the two windows.
TEST_F(CompositeTest, Screenshot) {
    const QString folder = qEnvironmentVariable("SORVANE_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "SORVANE_SHOT_DIR names no folder";
    // A soft picture: gradients and a bright disc off the centre.
    const auto soft = [] {
        ZOvUrize* im = Patterned(480, 360);
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 480; ++x) {
                uint8_t* p = im->currentPixels + size_t(y) * im->Stride() + 3 * size_t(x);
                const bool disc = (x - 150) * (x - 150) + (y - 200) * (y - 200) < 90 * 90;
                p[0] = uint8_t(disc ? 60 : 90 + x / 4);
                p[1] = uint8_t(disc ? 200 : 60 + y / 3);
                p[2] = uint8_t(disc ? 250 : 140 - x / 6);
            }
        return im;
    };
    SetPhoto(480, 360);
    doc->ClearStateHistory();
    AddState(soft(), "ファイルを開く ( portrait.png )");
    ZOvUrize* second = soft();
    second->CopyToBase();
    setProgressHost(nullptr);
    second->FlipHorizontal();
    second->FreeBase();
    host.Install();
    AddState(second, "左右反転");
    frame->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    frame->show();
    frame->RightBar->show();
    QDir().mkpath(folder);
    // The chooser on the first state, then OK.
    prepare = [&](TemplateDialog& d) {
        auto& chooser = dynamic_cast<CCompositeSelectDlg&>(d);
        chooser.control<QListWidget>(IDC_COMPOSITE_STATES)->setCurrentRow(RowOf(chooser, 0));
        EXPECT_TRUE(chooser.grab().save(folder + "/compositing-chooser.png"));
    };
    ASSERT_TRUE(Run(ID_COMPOSITE_MODE));
    prepare = {};
    ASSERT_EQ(doc->CompositeMode, 1);
    TheLeftView->FitToWindow = 1;
    TheLeftView->UpdateScale();
    TheLeftView->InvalidateAll();
    WaitFor([] { return false; }, 1500);
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (QGuiApplication::platformName() != "xcb" || shot.isNull()) {
        shot = frame->grab().toImage();
        QPainter dc(&shot);
        dc.drawPixmap(Window()->geometry().topLeft() - frame->geometry().topLeft(), Window()->grab());
    }
    EXPECT_TRUE(shot.save(folder + "/compositing.png"));
}
