// The product's road from end to end on the real main window: a JPEG photo opened
// through the menu, the hair outlined by double clicks in the left pane, a hair colour
// chosen, the simulation run, both results exported from the panes' menus as PNG and
// JPEG, and a second run aborted with the processing window's "中止" button.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>

#include "app/TavrelApp.h"
#include "hair/HairSimulation.h"
#include "hair_fixture.h"
#include "platform/FrameProgressHost.h"
#include "platform/Progress.h"
#include "platform/WaitCursor.h"
#include "resources/Strings.h"
#include "shell_fixture.h"
#include "support/TempDir.h"
#include "views/CommonDialogs.h"
#include "views/PaneMenus.h"
#include "views/ProcessingDlg.h"
#include "views/TavrelView.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 240;

QString Plain(QString text) { return text.section('\t', 0, 0).remove('&'); }

// The enabled menu-bar item with this text, triggered as a click on it would.
bool TriggerMenuItem(QMenuBar* bar, const QString& text) {
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        if (!menu) continue;
        emit menu->aboutToShow();  // the items take their enabling rules' state
        for (QAction* item : menu->actions())
            if (Plain(item->text()) == text) {
                if (!item->isEnabled()) return false;
                item->trigger();
                return true;
            }
    }
    return false;
}

// The item of a pane's context menu, as choosing it there would run it.
bool TriggerPaneMenuItem(int menuId, const QString& submenu, const QString& text, QWidget* owner) {
    std::unique_ptr<QMenu> menu(CommandRegistry::Instance().BuildMenu(PaneMenu(menuId), owner));
    for (QAction* a : menu->actions())
        if (a->menu() && Plain(a->text()) == submenu)
            for (QAction* item : a->menu()->actions())
                if (Plain(item->text()) == text && item->isEnabled()) {
                    item->trigger();
                    return true;
                }
    return false;
}

std::vector<uint8_t> Bytes(const ZOvUrize& image, const uint8_t* buffer) {
    return std::vector<uint8_t>(buffer, buffer + image.BufferSize());
}

}  // namespace

class HairRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::unique_ptr<ZOvUrize> portrait(hairtest::MakePortrait(kW, kH));
        photoPath = QString::fromStdString(files.path("portrait.jpg"));
        ASSERT_TRUE(portrait->SaveJpeg(files.path("portrait.jpg")));

        ASSERT_TRUE(app.CreateDocumentAndFrame(QSize(1280, 800)));
        frame = app.Frame();
        doc = app.Document();
        frame->resize(1280, 800);
        frame->show();
        for (int i = 0; i < 200 && !(frame->windowHandle() && frame->windowHandle()->isExposed()); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(frame->windowHandle()->isExposed());
        // Every poll of the run lets events through, so the abort lands where it is aimed.
        if (auto* host = dynamic_cast<FrameProgressHost*>(&progressHost()))
            host->SetPumpInterval(std::chrono::milliseconds(0));

        setFileDialogHook([this](bool, const QString&, const QString&) {
            if (answers.empty()) return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
        setColorDialogHook([](RgbBytes) { return std::optional<RgbBytes>(RgbBytes{170, 40, 200}); });
    }
    void TearDown() override {
        setFileDialogHook({});
        setColorDialogHook({});
        app.ExitInstance();
    }

    QString Path(const char* name) const { return QString::fromStdString(files.path(name)); }

    // Double clicks in the left pane at image points around the hair.
    void OutlineTheHair() {
        CTavrelView* pane = frame->LeftPane;
        for (int k = 0; k < 6; ++k) {
            const double a = 2.0 * 3.14159265358979 * k / 6;
            const CPoint image{static_cast<int>(kW * 0.5 + std::cos(a) * kW * 0.36),
                               static_cast<int>(kH * 0.42 + std::sin(a) * kH * 0.36)};
            const CPoint client = pane->ClientPointOf(image);
            hairtest::DoubleClick(pane->viewport(), QPoint(client.x, client.y));
        }
    }

    // What the engine makes of the document's photo, outline and hair colour.
    std::unique_ptr<ZOvUrize> EngineResult() {
        auto image = std::make_unique<ZOvUrize>();
        image->width = kW;
        image->height = kH;
        image->currentPixels = new uint8_t[image->BufferSize()];
        std::memcpy(image->currentPixels, doc->PhotoImage->currentPixels, image->BufferSize());
        image->CopyToBase();
        const OutlineRegion shape = BuildOutlineRegion(doc->Points, kH, image->GetRect());
        const RgbBytes c = doc->HairColor;
        doc->Busy = 1;  // the polls must not read an abort
        EXPECT_EQ(image->SimulateHairColor(shape.region, shape.box, doc->Points, c.r, c.g, c.b), HairResult::Done);
        doc->Busy = 0;
        return image;
    }

    ShellEnvironment env;
    TempDir files;
    CTavrelApp app;
    CMainFrame* frame = nullptr;
    CTavrelDoc* doc = nullptr;
    QString photoPath;
    std::deque<QString> answers;
};

TEST_F(HairRoadTest, OpenOutlineColourRunExportAndAbort) {
    answers = {photoPath};
    ASSERT_TRUE(TriggerMenuItem(frame->menuBar(), "写真を開く"));
    ASSERT_NE(doc->PhotoImage, nullptr);
    ASSERT_EQ(doc->PhotoImage->width, kW);
    EXPECT_FALSE(TriggerMenuItem(frame->menuBar(), "髪色シミュレーションを実行"));  // no outline yet

    OutlineTheHair();
    ASSERT_EQ(doc->Points.size(), 6u);
    ASSERT_TRUE(TriggerMenuItem(frame->menuBar(), "髪色を設定"));
    EXPECT_EQ(doc->HairColor, (RgbBytes{170, 40, 200}));

    const std::unique_ptr<ZOvUrize> expected = EngineResult();
    const std::vector<CPoint> outline = doc->Points;
    ASSERT_TRUE(TriggerMenuItem(frame->menuBar(), "髪色シミュレーションを実行"));
    ASSERT_EQ(doc->HasResult, 1);
    ZOvUrize& work = *doc->WorkImage;
    EXPECT_EQ(Bytes(work, work.currentPixels), Bytes(*expected, expected->currentPixels));
    EXPECT_EQ(Bytes(work, work.overPixels), Bytes(*expected, expected->overPixels));
    EXPECT_EQ(doc->Points, outline);

    answers = {Path("right"), Path("right.jpg"), Path("centre"), Path("centre.jpg")};
    ASSERT_TRUE(TriggerPaneMenuItem(207, "画像の保存", "PNG形式で保存", frame));
    ASSERT_TRUE(TriggerPaneMenuItem(207, "画像の保存", "JPEG形式で保存", frame));
    ASSERT_TRUE(TriggerPaneMenuItem(216, "画像の保存", "PNG形式で保存", frame));
    ASSERT_TRUE(TriggerPaneMenuItem(216, "画像の保存", "JPEG形式で保存", frame));
    EXPECT_TRUE(hairtest::SameAsImage(work, work.currentPixels, QImage(Path("right.PNG"))));
    EXPECT_TRUE(hairtest::SameAsImage(work, work.overPixels, QImage(Path("centre.png"))));
    for (const char* name : {"right.jpg", "centre.jpg"}) {
        EXPECT_TRUE(hairtest::IsBaselineQuality100(ReadAllBytes(files.path(name)))) << name;
        EXPECT_EQ(QImage(Path(name)).size(), QSize(kW, kH)) << name;
    }

    // A second run, aborted in its recolouring pass: each poll lets the zero timer run.
    // The centre layer still shows the first result until the grid passes end and it is
    // reset to the photo; the button is pressed once it has begun to differ again,
    // however many polls the grid passes took.
    const std::vector<uint8_t> photo = Bytes(*doc->PhotoImage, doc->PhotoImage->currentPixels);
    CProcessingDlg& processing = *frame->LeftPane->ProcessingDlg;
    QTimer clicker;
    clicker.setInterval(0);
    bool reset = false;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (!processing.IsVisible() || !work.overPixels) return;
        const bool showsPhoto = Bytes(work, work.overPixels) == photo;
        reset = reset || showsPhoto;
        if (!reset || showsPhoto) return;
        clicker.stop();
        hairtest::Click(processing.AbortButton(), processing.AbortButton()->rect().center());
    });
    bool partlyRecoloured = false;
    setMessageBoxHook([&](const QString& text, MsgButtons) {
        env.messages.push_back(text);
        partlyRecoloured = Bytes(work, work.overPixels) != photo;
        return IDOK;
    });
    clicker.start();
    ASSERT_TRUE(TriggerMenuItem(frame->menuBar(), "髪色シミュレーションを実行"));
    clicker.stop();

    EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgAborted)});
    EXPECT_TRUE(partlyRecoloured);
    EXPECT_EQ(Bytes(work, work.currentPixels), photo);
    EXPECT_EQ(Bytes(work, work.overPixels), photo);
    EXPECT_EQ(doc->HasResult, 0);
    EXPECT_EQ(doc->Busy, 0);
    EXPECT_FALSE(processing.IsVisible());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(WaitCursorCount(), 0);
    EXPECT_EQ(doc->Points, outline);
    EXPECT_FALSE(TriggerPaneMenuItem(207, "画像の保存", "PNG形式で保存", frame));  // no result to save
}
