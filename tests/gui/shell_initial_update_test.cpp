// The frame's initial update keeps each image pane's mode: after a new document
// (Ctrl+N), a dropped file or a file named on the command line, a pane in fit mode
// shows the photo at its fit scale without scroll range, and a pane at 1:1 shows it at
// scale 1 with the photo's scroll range, whichever mode the other panes are in.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/TavrelApp.h"
#include "panes_fixture.h"
#include "resources/CommandIds.h"

namespace {

constexpr int kPhotoW = 900;
constexpr int kPhotoH = 1000;

std::string Name(const CImagePane* p) { return p->objectName().toStdString(); }

// A generated photo of w x h written as JPEG; its path.
QString WriteJpeg(const QString& path, int w, int h) {
    ZOvUrize image;
    image.width = w;
    image.height = h;
    image.bytesPerPixel = 3;
    image.currentPixels = new uint8_t[image.BufferSize()]();
    FillPhotoPattern(image);
    EXPECT_TRUE(image.SaveJpeg(QFile::encodeName(path).toStdString()));
    return path;
}

}  // namespace

class InitialUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.CreateDocumentAndFrame(QSize(1920, 1080)));
        frame = app.Frame();
        doc = app.Document();
        // Panes of a known size, each smaller than the photo.
        frame->resize(1400, 700);
        frame->Splitter->setSizes({100, 400, 400, 400});
        frame->show();
        QApplication::processEvents();
        photoPath = WriteJpeg(env.dir.path() + "/photo.jpg", kPhotoW, kPhotoH);
        ASSERT_TRUE(doc->OpenPhotoFile(photoPath));
        // A document file for the new-document, drop and command-line paths (they read
        // nothing from it).
        QFile document(env.dir.path() + "/face.tvl");
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        documentPath = QFileInfo(document).absoluteFilePath();
    }
    void TearDown() override { app.ExitInstance(); }

    std::vector<CImagePane*> Panes() const { return {frame->LeftPane, frame->CentrePane, frame->RightPane}; }

    // Puts the panes in the modes given (true: fit), through their commands.
    void SetModes(std::vector<bool> fit) {
        const std::vector<CImagePane*> panes = Panes();
        for (size_t i = 0; i < panes.size(); ++i) {
            if (fit[i])
                panes[i]->OnFitToWindow();
            else
                panes[i]->OnActualSize();
            ASSERT_EQ(panes[i]->FitToWindow != 0, fit[i]) << Name(panes[i]);
        }
    }

    // Every pane's scale and scroll range agree with its mode.
    void ExpectPanesAgreeWithTheirModes(const char* path) {
        for (CImagePane* p : Panes()) {
            SCOPED_TRACE(std::string(path) + " in " + Name(p));
            const QSize client = p->ClientSize();
            ASSERT_GT(client.width(), 0);
            ASSERT_GT(client.height(), 0);
            const QScrollBar* h = p->horizontalScrollBar();
            const QScrollBar* v = p->verticalScrollBar();
            if (p->FitToWindow) {
                const double fit = std::min(double(client.width()) / kPhotoW, double(client.height()) / kPhotoH);
                EXPECT_NEAR(p->Scale, fit, 1e-6);
                EXPECT_LT(p->Scale, 1.0f);
                EXPECT_EQ(h->maximum(), 0);
                EXPECT_EQ(v->maximum(), 0);
                // The whole photo shows, not a cut of it at 1:1.
                EXPECT_EQ(p->GetImageDisplayRect(), CRect(0, 0, int(kPhotoW * double(p->Scale)),
                                                          int(kPhotoH * double(p->Scale))));
                EXPECT_LE(p->GetImageDisplayRect().Width(), client.width());
                EXPECT_LE(p->GetImageDisplayRect().Height(), client.height());
            } else {
                EXPECT_EQ(p->Scale, 1.0f);
                EXPECT_EQ(h->maximum(), kPhotoW - client.width());
                EXPECT_EQ(v->maximum(), kPhotoH - client.height());
                EXPECT_EQ(p->GetImageDisplayRect(), CRect(0, 0, client.width(), client.height()));
            }
        }
    }

    // Events handled until the panes' sizes have settled (scroll bars shown or hidden
    // change the client area; the scale follows after kSizeSettleMs).
    static void Settle() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3 * kSizeSettleMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The new-document command through its key, Ctrl+N, as the frame binds it.
    void PressCtrlN() {
        QAction* key = nullptr;
        for (QAction* a : frame->actions())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_N)) key = a;
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(key->data().toInt(), ID_FILE_NEW);
        key->trigger();
    }

    // A file dropped on the main window, as the window system delivers it.
    void Drop(const QString& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPointF at(frame->width() / 2, frame->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    ShellEnvironment env;
    CTavrelApp app;
    CMainFrame* frame = nullptr;
    CTavrelDoc* doc = nullptr;
    QString photoPath;
    QString documentPath;
};

const std::vector<std::vector<bool>> kModes = {
    {true, true, true}, {false, false, false}, {true, false, true}, {false, true, false}};

TEST_F(InitialUpdateTest, NewDocumentKeepsEachPanesMode) {
    for (const auto& modes : kModes) {
        SetModes(modes);
        ExpectPanesAgreeWithTheirModes("before");
        PressCtrlN();
        ExpectPanesAgreeWithTheirModes("Ctrl+N");
        for (size_t i = 0; i < modes.size(); ++i) EXPECT_EQ(Panes()[i]->FitToWindow != 0, modes[i]);
        // And so it stays once the scroll bars have come or gone and the sizes settled.
        Settle();
        ExpectPanesAgreeWithTheirModes("Ctrl+N, sizes settled");
    }
    // The new-document command itself, as the menu or a toolbar would send it.
    SetModes({true, true, true});
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_FILE_NEW));
    ExpectPanesAgreeWithTheirModes("new-document command");
}

TEST_F(InitialUpdateTest, DroppedFileKeepsEachPanesMode) {
    for (const auto& modes : kModes) {
        SetModes(modes);
        Drop(documentPath);
        EXPECT_EQ(app.PathName(), documentPath);
        ExpectPanesAgreeWithTheirModes("drop");
    }
    // A dropped photo file too opens as a document (the photo stays as it was).
    SetModes({true, false, true});
    Drop(photoPath);
    EXPECT_EQ(app.PathName(), QFileInfo(photoPath).absoluteFilePath());
    ExpectPanesAgreeWithTheirModes("dropped photo");
}

// The command line's files open through OpenDocumentFile (InitInstance's steps 8 and
// 11); here with the panes already holding a photo in either mode.
TEST_F(InitialUpdateTest, CommandLineFileKeepsEachPanesMode) {
    for (const auto& modes : kModes) {
        SetModes(modes);
        ASSERT_TRUE(app.OpenDocumentFile(documentPath));
        ExpectPanesAgreeWithTheirModes("command-line file");
    }
}

// The whole start with a file on the command line: the panes start at 1:1, scale 1,
// and, once a photo is opened, agree with their modes through every later update.
TEST(InitialUpdateAtStart, CommandLineFileStartsThePanesAtActualSize) {
    ShellEnvironment env;
    const QString name = QCoreApplication::applicationName();
    const QString displayName = QGuiApplication::applicationDisplayName();
    const QString document = env.dir.path() + "/start.tvl";
    {
        QFile f(document);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CTavrelApp app;
    ASSERT_TRUE(app.InitInstance({document}, env.dir.path() + "/instance"));
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(displayName);
    EXPECT_EQ(app.PathName(), QFileInfo(document).absoluteFilePath());
    CMainFrame* frame = app.Frame();
    for (CImagePane* p : {static_cast<CImagePane*>(frame->LeftPane), static_cast<CImagePane*>(frame->CentrePane),
                          static_cast<CImagePane*>(frame->RightPane)}) {
        EXPECT_EQ(p->FitToWindow, 0) << Name(p);
        EXPECT_EQ(p->Scale, 1.0f) << Name(p);
        EXPECT_EQ(p->horizontalScrollBar()->maximum(), 0) << Name(p);
        EXPECT_EQ(p->verticalScrollBar()->maximum(), 0) << Name(p);
    }

    // A photo, fit mode in the left pane, and the command line's file opened again.
    QApplication::processEvents();
    const QString photo = WriteJpeg(env.dir.path() + "/start.jpg", 3000, 2000);
    ASSERT_TRUE(app.Document()->OpenPhotoFile(photo));
    frame->LeftPane->OnFitToWindow();
    const float fit = frame->LeftPane->Scale;
    ASSERT_LT(fit, 1.0f);
    ASSERT_TRUE(app.OpenDocumentFile(document));
    EXPECT_EQ(frame->LeftPane->Scale, fit);
    EXPECT_EQ(frame->LeftPane->horizontalScrollBar()->maximum(), 0);
    for (CImagePane* p : {static_cast<CImagePane*>(frame->CentrePane), static_cast<CImagePane*>(frame->RightPane)}) {
        EXPECT_EQ(p->Scale, 1.0f) << Name(p);
        EXPECT_EQ(p->horizontalScrollBar()->maximum(), std::max(0, 3000 - p->ClientSize().width())) << Name(p);
        EXPECT_EQ(p->verticalScrollBar()->maximum(), std::max(0, 2000 - p->ClientSize().height())) << Name(p);
    }
    app.ExitInstance();
}
