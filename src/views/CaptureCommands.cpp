/*
 * Binds the timed-capture and test-capture commands to the left pane. Each enable rule combines
 * the document's Busy flag, whether a capture run is active, whether the range panel is shown, and
 * whether a range and a work folder are set. Capture commands go through WhenIdle, so one that
 * slips past its disabled state still does nothing while busy. The work-folder and test-capture
 * commands call the pane directly.
 */
#include "views/CaptureCommands.h"

#include "document/Globals.h"
#include "document/TavrelDoc.h"
#include "platform/Commands.h"
#include "resources/CommandIds.h"
#include "views/CaptureSettingsDlg.h"
#include "views/TavrelView.h"

namespace {

// A missing document counts as busy, so every rule that uses this disables its command.
bool Busy() { return !TheDoc || TheDoc->Busy != 0; }
bool RunInProgress() { return TheLeftView && TheLeftView->Capture.CaptureActive != 0; }

// A handler on the left pane that does nothing while an operation runs.
template <class F>
CommandMap::Handler WhenIdle(F f) {
    return [f] {
        if (TheLeftView && !Busy()) f(*TheLeftView);
    };
}

}  // namespace

void RegisterCaptureCommands(CommandMap& m) {
    m.On(ID_CAPTURE_RANGE, WhenIdle([](CTavrelView& v) { v.ShowCaptureRange(); }), [](CommandUi& ui) {
        ui.enabled = TheLeftView && !Busy() && !RunInProgress() && !TheLeftView->RangePanelShown;
    });
    // Start also needs a recorded range and a chosen work folder; TheDoc is dereferenced only
    // after !Busy() has shown it is not null.
    m.On(ID_CAPTURE_START, WhenIdle([](CTavrelView& v) { v.StartCapture(); }), [](CommandUi& ui) {
        ui.enabled = TheLeftView && !Busy() && !RunInProgress() && !TheLeftView->RangePanelShown &&
                     TheLeftView->CaptureRangeSet && TheDoc->WorkFolderChosen;
    });
    m.On(ID_CAPTURE_STOP, WhenIdle([](CTavrelView& v) { v.Capture.StopCapture(); }),
         [](CommandUi& ui) { ui.enabled = !Busy() && RunInProgress(); });
    // Checked marks a run that is active but not running, that is, paused.
    m.On(ID_CAPTURE_PAUSE, WhenIdle([](CTavrelView& v) { v.Capture.TogglePauseCapture(); }), [](CommandUi& ui) {
        ui.enabled = !Busy() && RunInProgress();
        ui.checked = RunInProgress() && !TheLeftView->Capture.CaptureRunning;
    });
    m.On(ID_CAPTURE_SETTINGS, WhenIdle([](CTavrelView& v) { RunCaptureSettingsDialog(v, *TheDoc, v.window()); }),
         [](CommandUi& ui) { ui.enabled = TheLeftView && !Busy() && !RunInProgress(); });
    m.On(ID_SET_WORK_FOLDER, [] {
        if (TheLeftView) TheLeftView->OnSetWorkFolder();
    });
    // The test loop is not guarded by Busy; only a second start is refused.
    m.On(
        ID_TEST_CAPTURE_START, [] {
            if (TheLeftView) TheLeftView->Capture.StartTestCapture();
        },
        [](CommandUi& ui) { ui.enabled = TheLeftView && !TheLeftView->Capture.TestCaptureRunning(); });
    m.On(ID_TEST_CAPTURE_STOP, [] {
        if (TheLeftView) TheLeftView->Capture.StopTestCapture();
    });
    m.On(ID_TEST_CAPTURE_PAUSE, [] {
        if (TheLeftView) TheLeftView->Capture.TogglePauseTestCapture();
    });
}
