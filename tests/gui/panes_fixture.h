// The image panes' tests: the shell's document and frame, shown offscreen at a known
// size, with small generated photos written as JPEG and PNG files.
#pragma once

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSplitter>
#include <cstring>
#include <string>

#include "image/ZOvUrize.h"
#include "shell_fixture.h"
#include "views/CenterView.h"
#include "views/CommonDialogs.h"
#include "views/QRNView.h"
#include "views/TavrelView.h"

// A photo-like picture: smooth gradients with a darker disc, every byte defined.
inline void FillPhotoPattern(ZOvUrize& image) {
    const int32_t stride = image.Stride();
    for (int32_t row = 0; row < image.height; ++row) {
        const int32_t y = image.height - 1 - row;
        uint8_t* p = image.currentPixels + size_t(row) * size_t(stride);
        for (int32_t x = 0; x < image.width; ++x) {
            const int dx = x - image.width / 2, dy = y - image.height / 3;
            const bool disc = dx * dx + dy * dy < (image.width * image.width) / 16;
            p[3 * x + 0] = uint8_t(disc ? 40 : 90 + (x * 120) / std::max(1, image.width));    // blue
            p[3 * x + 1] = uint8_t(disc ? 30 : 110 + (y * 100) / std::max(1, image.height));  // green
            p[3 * x + 2] = uint8_t(disc ? 25 : 150 + ((x + y) * 90) / std::max(1, image.width + image.height));
        }
    }
}

class PanesTest : public ShellTest {
protected:
    void SetUp() override {
        Build();
        // Panes of a known size: the frame is shown offscreen with equal image panes.
        frame->resize(1400, 700);
        frame->Splitter->setSizes({100, 400, 400, 400});
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        setColorDialogHook({});
        setFileDialogHook({});
        CImagePane::SetRepaintRecorder({});
        CImagePane::ReleaseCapture();
        ShellTest::TearDown();
    }

    // Writes a generated photo of w x h; format "jpg" or "png". Returns its path.
    QString WritePhoto(const char* name, int w, int h, const char* format = "jpg") {
        ZOvUrize image;
        image.width = w;
        image.height = h;
        image.bytesPerPixel = 3;
        image.currentPixels = new uint8_t[image.BufferSize()]();
        FillPhotoPattern(image);
        const QString path = env.dir.path() + "/" + name;
        const std::string native = QFile::encodeName(path).toStdString();
        const bool ok = std::strcmp(format, "png") == 0 ? image.SavePng(native) : image.SaveJpeg(native);
        EXPECT_TRUE(ok) << name;
        return path;
    }

    bool Open(const QString& path) { return doc->OpenPhotoFile(path); }

    static bool SameBuffer(const ZOvUrize& a, const uint8_t* pa, const ZOvUrize& b, const uint8_t* pb) {
        return pa && pb && a.width == b.width && a.height == b.height &&
               std::memcmp(pa, pb, a.BufferSize()) == 0;
    }

    std::vector<CImagePane*> Panes() const { return {frame->LeftPane, frame->CentrePane, frame->RightPane}; }

    // Mouse input as the window system delivers it to a pane's viewport.
    static void Mouse(CImagePane* pane, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), pane->viewport()->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : held, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &e);
    }
    static void Click(CImagePane* pane, QPoint at) {
        Mouse(pane, QEvent::MouseButtonPress, at);
        Mouse(pane, QEvent::MouseButtonRelease, at);
    }
    static void DoubleClick(CImagePane* pane, QPoint at) {
        Mouse(pane, QEvent::MouseButtonPress, at);
        Mouse(pane, QEvent::MouseButtonRelease, at);
        Mouse(pane, QEvent::MouseButtonDblClick, at);
        Mouse(pane, QEvent::MouseButtonRelease, at);
    }
};
