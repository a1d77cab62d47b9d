// The photo tools' tests: the program's document and frame with the photo tools'
// commands routed, a generated photo opened, the processing window's "中止" at hand
// (abort_host.h), parameter dialogs answered with chosen slider positions, and the
// repaints of the left and right panes recorded.
#pragma once

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abort_host.h"
#include "commands/CommandFrame.h"
#include "effects/ParameterDialog.h"
#include "image/PixelBuffers.h"
#include "panes_fixture.h"
#include "platform/WaitCursor.h"
#include "tools/PhotoToolFrame.h"

class PhotoToolTest : public PanesTest {
protected:
    using Bytes = std::vector<uint8_t>;
    static Bytes Of(const ZOvUrize& im, const uint8_t* p) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

    // Opens a generated w x h photo.
    void SetUpWithPhoto(int w, int h) {
        PanesTest::SetUp();
        RegisterPhotoToolCommands(*doc, doc->Commands());
        // Written before the host is in force: the saver stops when it finds no operation running.
        photoPath = WritePhoto("photo.png", w, h, "png");
        host.BindFrame(frame.get(), frame.get());
        host.SetBusyHook([] { return TheDoc && TheDoc->Busy != 0; });
        host.SetPumpInterval(std::chrono::milliseconds(0));
        host.Install();
        ASSERT_TRUE(Open(photoPath));
        setCommandDialogRunner([this](TemplateDialog& d) {
            QTimer::singleShot(0, &d, [this, &d] {
                if (auto* p = dynamic_cast<ParameterDialog*>(&d)) shown.push_back({p->metaObject()->className(), p->Mode});
                captions.push_back(d.windowTitle().toStdString());
                for (const auto& [id, value] : sliders)
                    if (auto* slider = d.control<QSlider>(id)) slider->setValue(value);
                qobject_cast<QPushButton*>(d.item(cancel ? IDCANCEL : IDOK))->click();
            });
            return d.DoModal();
        });
        CImagePane::SetRepaintRecorder([this](const CImagePane& pane, const QRegion& r) {
            if (&pane == frame->RightPane) rightRepaints += r;
            if (&pane == frame->LeftPane) leftRepaints += r;
        });
    }
    void TearDown() override {
        setCommandDialogRunner({});
        host.BindFrame(nullptr, nullptr);
        setProgressHost(nullptr);
        PanesTest::TearDown();
    }

    // Opens another generated photo of w x h, written outside any operation.
    bool OpenGenerated(const char* name, int w, int h) {
        setProgressHost(nullptr);
        const QString path = WritePhoto(name, w, h, "png");
        host.Install();
        return Open(path);
    }

    bool Run(int id) { return CommandRegistry::Instance().Execute(id); }
    // A copy of the photo as a tool run finds the work image: the photo in its current
    // buffer and in its base.
    std::unique_ptr<ZOvUrize> PhotoAsWork() {
        auto image = std::make_unique<ZOvUrize>();
        image->width = doc->PhotoImage->width;
        image->height = doc->PhotoImage->height;
        image->bytesPerPixel = 3;
        image->currentPixels = NewZeroedBuffer(image->BufferSize());
        const Bytes photo = Photo();
        std::copy(photo.begin(), photo.end(), image->currentPixels);
        image->CopyToBase();
        return image;
    }
    bool Enabled(int id) { return CommandRegistry::Instance().UpdateUi(id).enabled; }
    ZOvUrize& Work() { return *doc->WorkImage; }
    Bytes Right() { return Of(Work(), Work().currentPixels); }
    Bytes Centre() { return Of(Work(), Work().overPixels); }
    Bytes Photo() { return Of(*doc->PhotoImage, doc->PhotoImage->currentPixels); }
    int HistoryRows() { return frame->GetHistoryItemCount(); }

    // Whether the repaints cover a pane's image rectangle.
    static bool Covers(const QRegion& repaints, const CRect& r) {
        const QRect image(r.left, r.top, r.Width(), r.Height());
        return !image.isEmpty() && (repaints & image) == QRegion(image);
    }
    bool RightPaneRepainted() { return Covers(rightRepaints, frame->RightPane->GetImageDisplayRect()); }
    bool LeftPaneRepainted() { return Covers(leftRepaints, frame->LeftPane->GetImageDisplayRect()); }

    // Pixels of the pane's top-left image.width x image.height that differ from the
    // image's current buffer (the panes draw at 1:1 from their top left corner); -1
    // when the pane is smaller.
    static int DifferingPixels(CImagePane* pane, const ZOvUrize& image) {
        const int w = image.width, h = image.height;
        const QImage shot = pane->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
        if (shot.width() < w || shot.height() < h) return -1;
        int differing = 0;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = image.currentPixels + size_t(h - 1 - y) * image.Stride();
            const uchar* shown = shot.constScanLine(y);
            for (int x = 0; x < w; ++x)
                differing += shown[3 * x] != row[3 * x + 2] || shown[3 * x + 1] != row[3 * x + 1] ||
                             shown[3 * x + 2] != row[3 * x];
        }
        return differing;
    }
    // The whole window as `name`, for a look by eye, when SORVANE_SHOT_DIR names a folder.
    void SaveShot(const QString& name) {
        const QString folder = qEnvironmentVariable("SORVANE_SHOT_DIR");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        EXPECT_TRUE(frame->grab().save(folder + "/" + name));
    }

    // Nothing of a command is left over: the flag, the processing window, the frame and
    // the wait cursor are as before it.
    void ExpectIdle() {
        EXPECT_EQ(doc->Busy, 0);
        EXPECT_FALSE(TheLeftView->ProcessingDlg && TheLeftView->ProcessingDlg->IsVisible());
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(WaitCursorCount(), 0);
    }

    QString photoPath;
    ClickingHost host;
    // The dialogs' answer: Cancel, or OK with these sliders moved (id, position).
    bool cancel = false;
    std::vector<std::pair<int, int>> sliders;
    // The parameter dialogs shown (class, mode) and every dialog's caption.
    std::vector<std::pair<std::string, int>> shown;
    std::vector<std::string> captions;
    QRegion rightRepaints, leftRepaints;
};
