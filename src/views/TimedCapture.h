// The timed capture ("コマ撮り") without its windows: on every tick of a timer it
// photographs a screen rectangle into the document's photo, saves it as a numbered
// JPEG frame in the work folder and appends it to the frame lists; the stop checks
// end a run. The screen, the clock, the disk and the timers are injected, so the
// whole run can be driven by a test; the left pane supplies the real ones.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "views/CaptureSettings.h"

class CTavrelDoc;

inline constexpr const char* kAddFrameFolderTitle = "追加するフォルダを選択してください。";
// Said when the platform gives no screen pixels (a Wayland session, for one).
inline constexpr const char* kMsgNoScreenCapture = "画面を取り込めません。";

class TimedCapture {
public:
    // The screen pixels of a rectangle in screen coordinates (left, top, right,
    // bottom); a null image when the platform gives none.
    using Grabber = std::function<QImage(const CRect&)>;
    // Milliseconds of a monotonic clock: a run never sees time go back.
    using Clock = std::function<int64_t()>;
    // KiB available to the user on the disk of a folder; nullopt when it cannot be read.
    using FreeSpace = std::function<std::optional<uint64_t>(const std::string& folder)>;
    // Starts (or restarts) timer `id` with a period in ms, stops it. The owner calls
    // OnTimer(id) when it fires.
    struct TimerDriver {
        std::function<void(int id, int periodMs)> start;
        std::function<void(int id)> stop;
    };
    using Messenger = std::function<void(const QString&)>;

    static constexpr int kCaptureTimer = 1;
    static constexpr int kTestTimer = 2;
    static constexpr int kTestFrameCount = 3000;

    // The document is asked for at each use: the pane that owns the capture may exist
    // before it, and does nothing while there is none.
    using DocumentSource = std::function<CTavrelDoc*()>;

    TimedCapture(DocumentSource doc, Grabber grab, Clock clock, FreeSpace freeSpace, TimerDriver timers,
                 Messenger message);

    // Read at each start and tick. The work folder is the document's, not the copy
    // held here (which only the settings dialog uses).
    CaptureSettings Settings;

    // PhotoImage := a new 24-bit image of CaptureRect from the screen, rows bottom-up
    // in blue, green, red. False (photo unchanged) when the grabber gives nothing.
    bool CaptureScreenRect();
    // Another screen (tests, the editor's capture window).
    void SetGrabber(Grabber grab) { grab_ = std::move(grab); }
    // Another clock (tests on a loaded machine, where a real tick may overrun).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    void StartCapture();
    void StopCapture();
    void TogglePauseCapture();
    void OnTimer(int id);

    // The test loop: up to kTestFrameCount frames, one per timer tick, into the
    // private temp folder as "test" + six-digit index + ".jpg".
    void StartTestCapture();
    void StopTestCapture();
    void TogglePauseTestCapture();
    bool TestCaptureRunning() const { return testRunning_; }

    // Every *.jpg (any case) of the folder onto the frame lists; the number added.
    int ImportFrameFolder(const std::string& folder);

    // The six-digit frame name of counter k, and a frame's temporary tile path.
    static std::string FrameName(const std::string& prefix, int32_t k);
    static std::string TempTilePath(const CTavrelDoc& doc, const std::string& name);
    // The highest frame number of prefix + digits + ".jpg" in the folder, 0 without one.
    static int32_t HighestFrameNumber(const std::string& folder, const std::string& prefix);

    // Capture state.
    int32_t CaptureRunning = 0;
    int32_t CaptureActive = 0;
    int32_t CaptureFirstTick = 1;
    int32_t CaptureCounter = 0;
    int32_t CaptureStartCounter = 0;
    int64_t CaptureTickStart = 0;
    int64_t CaptureLastTickEnd = 0;
    int64_t CaptureRunStart = 0;

private:
    void OnCaptureTick();
    void OnTestTick();
    void StopWithMessage(const std::string& text);
    void StopTestWithMessage(const std::string& text);
    void AnnounceStates() const;
    bool SaveFrame(const std::string& path);

    DocumentSource doc_;
    Grabber grab_;
    Clock clock_;
    FreeSpace freeSpace_;
    TimerDriver timers_;
    Messenger message_;
    bool testRunning_ = false;
    int testCount_ = 0;
};

// The real screen, clock and disk.
namespace capture_sources {
// QScreen::grabWindow of the screen under the rectangle's top-left corner; a null
// image where the platform does not let programs read the screen.
QImage GrabScreen(const CRect& rect);
int64_t MonotonicMs();
std::optional<uint64_t> FreeKiB(const std::string& folder);
}  // namespace capture_sources
