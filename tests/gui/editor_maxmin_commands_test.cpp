// Brightness maximum and minimum through the command frame: the dialog's radius and
// shape reach the members unchanged (bytes against the members run directly), the
// caption, the progress total of two rows per image row, the history row, undo and
// redo, and cancel.
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandFrame.h"
#include "commands/CommandTable.h"
#include "effects/ParameterDialog.h"
#include "image/PixelBuffers.h"
#include "platform/Commands.h"
#include "platform/FrameProgressHost.h"
#include "platform/WaitCursor.h"
#include "shell_fixture.h"

namespace {

FrameProgressHost* installedHost = nullptr;

using Bytes = std::vector<uint8_t>;
Bytes Of(const ZOvUrize& im, const uint8_t* p) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

ZOvUrize* Patterned(int w, int h) {
    auto* im = new ZOvUrize();
    im->width = w;
    im->height = h;
    im->bytesPerPixel = 3;
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            im->currentPixels[size_t(y) * im->Stride() + x] = uint8_t((x * 37 + y * 11 + x * y) & 255);
    return im;
}

// The members run directly on Patterned(w, h): `run` between CopyToBase and FreeBase.
// The plain runs report their progress to nobody, so that the frame stays enabled;
// the test's host is put back after them.
template <class Run>
Bytes Direct(int w, int h, Run run) {
    setProgressHost(nullptr);
    std::unique_ptr<ZOvUrize> im(Patterned(w, h));
    im->CopyToBase();
    run(*im);
    Bytes result = Of(*im, im->currentPixels);
    if (installedHost) installedHost->Install();
    return result;
}

// Passes the frame services on to the main frame, keeping the status texts and the
// progress ranges the commands set.
class Recorder : public ProgressFrame {
public:
    explicit Recorder(ProgressFrame& to) : to_(to) {}
    int GetProgressPos() override { return to_.GetProgressPos(); }
    void SetProgressPos(int pos) override { to_.SetProgressPos(pos); }
    void SetProgressRange(int low, int high) override {
        ranges.push_back(high);
        to_.SetProgressRange(low, high);
    }
    bool IsProgressVisible() override { return to_.IsProgressVisible(); }
    void BeginProgress() override { to_.BeginProgress(); }
    void SetStatusText(const QString& text) override {
        texts.push_back(text.toStdString());
        to_.SetStatusText(text);
    }
    std::vector<std::string> texts;
    std::vector<int> ranges;

private:
    ProgressFrame& to_;
};


}  // namespace

class MaxMinCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        Build();
        RegisterEditorCommands(*doc, doc->Commands());
        recorder = std::make_unique<Recorder>(*frame);
        host.BindFrame(recorder.get(), frame.get());
        host.SetPumpInterval(std::chrono::milliseconds(0));
        host.Install();
        installedHost = &host;
        setCommandDialogRunner([this](TemplateDialog& d) {
            if (auto* p = dynamic_cast<ParameterDialog*>(&d)) dialogsSeen.push_back(p->metaObject()->className());
            QTimer::singleShot(0, &d, [this, &d] {
                if (radio)
                    if (auto* b = d.control<QRadioButton>(radio)) b->click();
                for (const auto& [id, value] : sliders)
                    if (auto* slider = d.control<QSlider>(id)) slider->setValue(value);
                if (auto* button = qobject_cast<QPushButton*>(d.item(cancel ? IDCANCEL : IDOK))) button->click();
            });
            return d.DoModal();
        });
    }
    void TearDown() override {
        setCommandDialogRunner({});
        installedHost = nullptr;
        host.BindFrame(nullptr, nullptr);
        setProgressHost(nullptr);
        ShellTest::TearDown();
    }
    void SetPhoto(ZOvUrize* im) {
        doc->ClearStateHistory();
        delete doc->PhotoImage;
        doc->PhotoImage = im;
        recorder->texts.clear();
        recorder->ranges.clear();
        dialogsSeen.clear();
    }
    bool Run(int id) { return CommandRegistry::Instance().Execute(id); }
    ZOvUrize& Photo() { return *doc->PhotoImage; }
    Bytes Current() { return Of(Photo(), Photo().currentPixels); }
    void ExpectIdle() {
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(WaitCursorCount(), 0);
    }

    FrameProgressHost host;
    std::unique_ptr<Recorder> recorder;
    bool cancel = false;
    int radio = 0;
    std::vector<std::pair<int, int>> sliders;
    std::vector<std::string> dialogsSeen;
};


namespace {

constexpr int kShapeRadios[9] = {1059, 1060, 1061, 1062, 1187, 1188, 1193, 1194, 1195};

}  // namespace

// Each command with each shape button and a radius from the slider: the bytes of the
// member called with that radius and shape number, one state and one history row
// with the caption, a progress range of 2 x height; then undo and redo.
TEST_F(MaxMinCommandsTest, DialogValuesReachTheMembersAndEachRunIsOneUndoableState) {
    struct Case {
        int id;
        const char* caption;
        bool maximum;
    } cases[] = {{32855, "明るさの最大値", true}, {32856, "明るさの最小値", false}};
    for (const Case& c : cases)
        for (int shape = 0; shape < 9; ++shape) {
            SCOPED_TRACE(std::string(c.caption) + " shape " + std::to_string(shape));
            const int radius = 1 + 2 * shape;
            SetPhoto(Patterned(37, 23));
            const Bytes start = Current();
            radio = kShapeRadios[shape];
            sliders = {{1066, radius}};
            ASSERT_TRUE(Run(c.id));
            ExpectIdle();
            EXPECT_EQ(dialogsSeen, std::vector<std::string>{"CBrightMaxMinDlg"});
            EXPECT_EQ(Current(), Direct(37, 23, [&](ZOvUrize& im) {
                          c.maximum ? im.FilterMax(radius, shape) : im.FilterMin(radius, shape);
                      }));
            EXPECT_NE(Current(), start);
            EXPECT_EQ(recorder->ranges, std::vector<int>{2 * 23});
            EXPECT_EQ(recorder->texts, std::vector<std::string>{c.caption});
            EXPECT_EQ(doc->CurrentState, 0);
            EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption);
            EXPECT_TRUE(Photo().IsBaseEmpty());

            const Bytes first = Current();
            ASSERT_TRUE(Run(c.id));
            const Bytes second = Current();
            doc->OnEditUndo();
            EXPECT_EQ(Current(), first);
            doc->OnEditRedo();
            EXPECT_EQ(Current(), second);
        }
}

// The dialog as it opens (radius 10, the disc) is what OK with no change runs; cancel
// leaves the picture and the history alone.
TEST_F(MaxMinCommandsTest, UntouchedDialogRunsTheDiscOfRadiusTenAndCancelDoesNothing) {
    SetPhoto(Patterned(30, 25));
    const Bytes start = Current();
    cancel = true;
    ASSERT_TRUE(Run(32855));
    EXPECT_EQ(Current(), start);
    EXPECT_EQ(doc->LastState, -1);
    ExpectIdle();
    cancel = false;
    ASSERT_TRUE(Run(32856));
    EXPECT_EQ(Current(), Direct(30, 25, [](ZOvUrize& im) { im.FilterMin(10, 0); }));
    EXPECT_EQ(doc->LastState, 0);
}
