// Slow previews in the parameter-dialog frame: a rule that takes longer than the
// window thread's short wait finishes in the background while the pane shows the
// region unprocessed and the dialog keeps taking input; a changed value stops it and
// starts the new values; what is finally shown is what the rule gives for the values
// in the controls. The probe's rule adds the slider's value to every byte and can be
// held at a gate until the test opens it.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSlider>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "effects_pictures.h"
#include "effects/ParameterDialog.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

using effects_gui::Bytes;

std::unique_ptr<ZOvUrize> Photo(int w, int h) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = new uint8_t[im->BufferSize()]();
    for (size_t i = 0; i < im->BufferSize(); ++i) im->currentPixels[i] = static_cast<uint8_t>(i * 13 + 5);
    return im;
}

std::vector<uint8_t> Plus(std::vector<uint8_t> bytes, int v) {
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(b + v);
    return bytes;
}

// What the rules did: how many ran to the end, how many were stopped, and a gate the
// held ones wait at (at most a few seconds, so a fault cannot hang the run).
struct Runs {
    std::atomic<int> finished{0};
    std::atomic<int> stopped{0};
    std::atomic<int> started{0};
    std::atomic<bool> open{false};
};

class ProbeDlg : public ParameterDialog {
public:
    ProbeDlg(const DialogTemplate& t, const DialogTable& table, ZOvUrize* image) : ParameterDialog(t, table, image) {}

    std::shared_ptr<Runs> runs = std::make_shared<Runs>();
    bool held = false;

protected:
    PreviewRule CapturePreview() override {
        const int v = SliderPos(1066);
        return {[v, held = held, runs = runs](ImageView region, RowProgress progress) {
                    ++runs->started;
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                    while (held && !runs->open && std::chrono::steady_clock::now() < until) {
                        if (!progress(0)) {
                            ++runs->stopped;
                            return;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                    for (int y = 0; y < region.height; ++y) {
                        if (!progress(1)) {
                            ++runs->stopped;
                            return;
                        }
                        for (int i = 0; i < region.width * 3; ++i)
                            region.Row(y)[i] = static_cast<uint8_t>(region.Row(y)[i] + v);
                    }
                    ++runs->finished;
                },
                1, false};
    }
};

DialogTemplate ProbeTemplate(bool withCheckBox) {
    std::vector<ControlTemplate> controls = {
        {ControlKind::Picture, kThumbnailControl, {}, 5, 5, 120, 90, BlackFrame},
        {ControlKind::Picture, kPreviewControl, {}, 140, 5, 60, 50, BlackFrame},
        {ControlKind::Slider, 1066, {}, 5, 140, 150, 15, 0},
        {ControlKind::Progress, kPreviewProgress, {}, 140, 60, 60, 8, 0},
        {ControlKind::DefPushButton, IDOK, "OK", 200, 180, 40, 14, 0},
        {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 250, 180, 40, 14, 0},
    };
    if (withCheckBox) controls.push_back({ControlKind::CheckBox, kPreviewCheck, "プレビュー", 140, 100, 60, 10, 0});
    return DialogTemplate{901, "T", 300, 200, controls};
}

// The region at the opening origin (the bottom-left corner) as the pane shows it
// unprocessed, its top row first.
std::vector<uint8_t> Region(const ZOvUrize& im, QSize pane) {
    std::vector<uint8_t> bytes;
    const int w = std::min(pane.width(), im.width), h = std::min(pane.height(), im.height);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = im.currentPixels + size_t(h - 1 - y) * im.Stride();
        bytes.insert(bytes.end(), row, row + 3 * w);
    }
    return bytes;
}

const DialogTable kTable{.modes = {.sliders = {{1066, 0, 0}}}};

TEST(BackgroundPreview, AQuickRuleShowsAtOnceAsIfComputedOnTheWindowThread) {
    auto photo = Photo(200, 150);
    ProbeDlg dlg(ProbeTemplate(false), kTable, photo.get());
    dlg.show();
    dlg.control<QSlider>(1066)->setValue(7);
    dlg.RequestRepaint();
    const std::vector<uint8_t> region = Region(*photo, dlg.item(kPreviewControl)->size());
    EXPECT_EQ(Bytes(dlg.ShownPreview()), Plus(region, 7));
    EXPECT_FALSE(dlg.PreviewComputing());
    EXPECT_EQ(dlg.runs->finished, 1);
    EXPECT_TRUE(dlg.isEnabled());
}

TEST(BackgroundPreview, ASlowRuleLeavesTheDialogFreeAndAChangedValueRestartsIt) {
    auto photo = Photo(200, 150);
    ProbeDlg dlg(ProbeTemplate(false), kTable, photo.get());
    dlg.held = true;
    dlg.show();
    auto* slider = dlg.control<QSlider>(1066);
    slider->setValue(3);
    dlg.RequestRepaint();
    const std::vector<uint8_t> region = Region(*photo, dlg.item(kPreviewControl)->size());

    // The window thread waits a moment, then shows the region as it is.
    EXPECT_EQ(Bytes(dlg.ShownPreview()), region);
    EXPECT_TRUE(dlg.PreviewComputing());
    EXPECT_EQ(dlg.runs->finished, 0);
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(dlg.item(IDOK)->isEnabled());

    // A new value while it computes: the first run is stopped, the second one shows.
    slider->setValue(40);
    EXPECT_EQ(Bytes(dlg.ShownPreview()), region);
    dlg.runs->open = true;
    EXPECT_EQ(Bytes(dlg.PreviewPicture()), Plus(region, 40));
    EXPECT_FALSE(dlg.PreviewComputing());
    EXPECT_EQ(dlg.runs->started, 2);
    EXPECT_EQ(dlg.runs->stopped, 1);
    EXPECT_EQ(dlg.runs->finished, 1);
}

TEST(BackgroundPreview, TheFinishedPreviewReachesThePaneWithoutBeingAskedAgain) {
    auto photo = Photo(200, 150);
    ProbeDlg dlg(ProbeTemplate(false), kTable, photo.get());
    dlg.held = true;
    dlg.show();
    dlg.control<QSlider>(1066)->setValue(9);
    dlg.RequestRepaint();
    const std::vector<uint8_t> region = Region(*photo, dlg.item(kPreviewControl)->size());
    EXPECT_EQ(Bytes(dlg.ShownPreview()), region);
    dlg.runs->open = true;
    QElapsedTimer waited;
    waited.start();
    while (dlg.PreviewComputing() && waited.elapsed() < 5000) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(dlg.PreviewComputing());
    EXPECT_EQ(Bytes(dlg.ShownPreview()), Plus(region, 9));
    auto* bar = dlg.control<QProgressBar>(kPreviewProgress);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(dlg.runs->started, 1);
}

TEST(BackgroundPreview, TheCheckBoxStillGatesTheRuleAndClosingStopsAHeldOne) {
    auto photo = Photo(200, 150);
    auto runs = std::make_shared<Runs>();
    {
        ProbeDlg dlg(ProbeTemplate(true), kTable, photo.get());
        dlg.runs = runs;
        dlg.held = true;
        dlg.show();
        const std::vector<uint8_t> region = Region(*photo, dlg.item(kPreviewControl)->size());
        EXPECT_EQ(Bytes(dlg.PreviewPicture()), region);
        EXPECT_EQ(runs->started, 0);
        dlg.PreviewCheck->setChecked(true);
        dlg.RequestRepaint();
        EXPECT_EQ(Bytes(dlg.ShownPreview()), region);
        EXPECT_TRUE(dlg.PreviewComputing());
        EXPECT_TRUE(dlg.isEnabled());
    }
    // The dialog is gone: its held rule was told to stop and did.
    EXPECT_EQ(runs->started, 1);
    EXPECT_EQ(runs->stopped, 1);
    EXPECT_EQ(runs->finished, 0);
}

}  // namespace
