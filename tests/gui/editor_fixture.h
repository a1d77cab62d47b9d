// The editor commands' tests: a document and frame with the command rows registered,
// the progress host bound through a recorder of status texts and ranges, and dialogs
// answered as they open with the values a test sets. The expected bytes come from the
// members run directly on the same picture.
#pragma once

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandFrame.h"
#include "commands/CommandTable.h"
#include "effects/ParameterDialog.h"
#include "effects/filters/LinearFilters.h"
#include "image/PixelBuffers.h"
#include "platform/Commands.h"
#include "platform/DialogTemplate.h"
#include "platform/FrameProgressHost.h"
#include "platform/WaitCursor.h"
#include "shell_fixture.h"
#include "views/CommonDialogs.h"

namespace editor_test {

using Bytes = std::vector<uint8_t>;
inline Bytes Of(const ZOvUrize& im, const uint8_t* p) { return p ? Bytes(p, p + im.BufferSize()) : Bytes(); }

// A photo-like picture: every byte a different mix of position and channel.
inline ZOvUrize* Patterned(int w, int h) {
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

// The bytes the member gives on Patterned(w, h) with its base a copy of the picture.
// It reports to whatever progress host is in force.
inline Bytes Expected(int w, int h, const std::function<void(ZOvUrize&)>& effect) {
    std::unique_ptr<ZOvUrize> im(Patterned(w, h));
    im->CopyToBase();
    effect(*im);
    return Of(*im, im->currentPixels);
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

}  // namespace editor_test

class EditorCommandTest : public ShellTest {
protected:
    using Bytes = editor_test::Bytes;

    void SetUp() override {
        Build();
        RegisterEditorCommands(*doc, doc->Commands());
        recorder = std::make_unique<editor_test::Recorder>(*frame);
        host.BindFrame(recorder.get(), frame.get());
        host.SetPumpInterval(std::chrono::milliseconds(0));
        host.Install();
        // Dialogs are accepted as they open, with their start values changed only by
        // what the test sets: the radio button, the sliders, then `prepare`; `cancel`
        // answers Cancel instead.
        setCommandDialogRunner([this](TemplateDialog& d) {
            ++dialogsShown;
            dialogsOpened.push_back(&d);
            templatesSeen.push_back(d.TemplateId());
            if (auto* p = dynamic_cast<ParameterDialog*>(&d)) {
                dialogsSeen.emplace_back(p->metaObject()->className());
                dialogModes.push_back(p->Mode);
            }
            QTimer::singleShot(0, &d, [this, &d] {
                if (radio)
                    if (auto* b = d.control<QRadioButton>(radio)) b->click();
                for (const auto& [id, value] : sliders)
                    if (auto* slider = d.control<QSlider>(id)) slider->setValue(value);
                if (prepare) prepare(d);
                // A dialog whose OK stays disabled (a size that does not shrink) can
                // only be cancelled.
                auto* ok = qobject_cast<QPushButton*>(d.item(IDOK));
                const bool confirm = !cancel && ok && ok->isEnabled();
                if (!cancel && ok && !ok->isEnabled()) ++unconfirmable;
                if (auto* button = qobject_cast<QPushButton*>(d.item(confirm ? IDOK : IDCANCEL))) button->click();
            });
            return d.DoModal();
        });
        // The colour dialog of the colour-keyed rows likewise.
        setColorDialogHook([this](RgbBytes) -> std::optional<RgbBytes> {
            ++dialogsShown;
            if (cancel) return std::nullopt;
            return RgbBytes{30, 144, 255};
        });
    }
    void TearDown() override {
        setCommandDialogRunner({});
        setColorDialogHook({});
        host.BindFrame(nullptr, nullptr);
        setProgressHost(nullptr);
        ShellTest::TearDown();
    }

    // A new photo (the history cleared), and nothing recorded yet.
    void SetPhoto(ZOvUrize* im) {
        doc->ClearStateHistory();
        delete doc->PhotoImage;
        doc->PhotoImage = im;
        recorder->texts.clear();
        recorder->ranges.clear();
        dialogsShown = 0;
        unconfirmable = 0;
        dialogsOpened.clear();
        templatesSeen.clear();
        dialogsSeen.clear();
        dialogModes.clear();
    }
    void SetPhoto(int w, int h) { SetPhoto(editor_test::Patterned(w, h)); }
    bool Run(int id) { return CommandRegistry::Instance().Execute(id); }
    ZOvUrize& Photo() { return *doc->PhotoImage; }
    Bytes Current() { return editor_test::Of(Photo(), Photo().currentPixels); }
    void ExpectIdle() {
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_EQ(WaitCursorCount(), 0);
    }
    // A second run of `id` on the first one's result: undo gives the first back, redo
    // the second.
    void ExpectSecondRunUndoesAndRedoes(int id) {
        const Bytes first = Current();
        ASSERT_TRUE(Run(id));
        const Bytes second = Current();
        doc->OnEditUndo();
        EXPECT_EQ(Current(), first);
        doc->OnEditRedo();
        EXPECT_EQ(Current(), second);
    }
    // Cancel in the dialog of `id` on a fresh w x h picture: one dialog shown, and the
    // picture, the states, the status texts and the frame left as they were.
    void ExpectCancelChangesNothing(int id, int w, int h) {
        SetPhoto(editor_test::Patterned(w, h));
        const Bytes start = Current();
        cancel = true;
        const bool ran = Run(id);
        cancel = false;
        EXPECT_TRUE(ran);
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_EQ(Current(), start);
        EXPECT_EQ(doc->LastState, -1);
        EXPECT_TRUE(recorder->texts.empty());
        ExpectIdle();
    }
    // Runs `id` on a fresh w x h picture with the dialogs answered as the test set them
    // (sliders, prepare): one dialog in `mode`, the frame given back, and the picture
    // changed into what `member` makes of it.
    void ExpectRunGives(int id, int mode, int w, int h, const std::function<void(ZOvUrize&)>& member) {
        SetPhoto(editor_test::Patterned(w, h));
        const Bytes start = Current();
        ASSERT_TRUE(Run(id));
        ExpectIdle();
        EXPECT_EQ(dialogModes, std::vector<int>{mode});
        EXPECT_EQ(Current(), Direct(w, h, member));
        EXPECT_NE(Current(), start);
    }
    // What the frame records of one run: `total` as the only progress range, the
    // caption as the only status text and as the newest history row, and no base
    // layer left behind.
    void ExpectOneRecordedRun(const std::string& caption, int total) {
        EXPECT_EQ(recorder->ranges, std::vector<int>{total});
        EXPECT_EQ(recorder->texts, std::vector<std::string>{caption});
        EXPECT_EQ(frame->GetHistoryItemText(frame->GetHistoryItemCount() - 1).toStdString(), caption);
        EXPECT_TRUE(Photo().IsBaseEmpty());
    }
    // The upper end of the progress range the last command set.
    int ProgressTotal() {
        frame->SetProgressPos(INT32_MAX);
        return frame->GetProgressPos();
    }

    // Expected() with the progress reported to nobody, so that the frame stays
    // enabled; the test's host is put back after.
    Bytes Direct(int w, int h, const std::function<void(ZOvUrize&)>& run) {
        setProgressHost(nullptr);
        Bytes result = editor_test::Expected(w, h, run);
        host.Install();
        return result;
    }
    Bytes Convolved(int w, int h, const filters::Kernel& k) {
        return Direct(w, h, [&](ZOvUrize& im) { im.Convolve(k.cells.data(), k.size, k.divisor); });
    }

    FrameProgressHost host;
    std::unique_ptr<editor_test::Recorder> recorder;
    // What the dialogs get: Cancel or OK, a radio button to click (0: none), slider
    // positions, and anything else.
    bool cancel = false;
    int radio = 0;
    std::vector<std::pair<int, int>> sliders;
    std::function<void(TemplateDialog&)> prepare;
    // What was shown: the count (colour dialogs too), every dialog's template, and the
    // parameter dialogs' class and mode.
    int dialogsShown = 0;
    // Dialogs cancelled because their OK button was disabled.
    int unconfirmable = 0;
    std::vector<TemplateDialog*> dialogsOpened;
    std::vector<int> templatesSeen;
    std::vector<std::string> dialogsSeen;
    std::vector<int> dialogModes;
};
