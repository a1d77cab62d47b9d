/*
 * Runs the timed capture and its test loop against injected sources. Each tick of the capture
 * timer checks the frame, disk and time limits, grabs the screen rectangle into the document's
 * photo, saves it as a numbered JPEG in the work folder and appends it to the frame lists. The
 * test loop saves into the temp folder instead, one frame per zero-period tick, up to
 * kTestFrameCount. The Start, Stop and TogglePause calls set the run state and announce
 * CommandStates; all but TogglePauseCapture also start or stop a timer. OnTimer dispatches each
 * firing by id. Helpers name frames, find the highest existing frame number and import a folder of
 * JPEGs, while capture_sources supplies the real screen, clock and free space.
 */
#include "views/TimedCapture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStorageInfo>
#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "document/DocumentEvents.h"
#include "document/TavrelDoc.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/FileProblem.h"
#include "resources/Strings.h"

namespace {

// The stop messages passed to the messenger when a run ends by itself.
constexpr const char* kMsgFrameLimit = "コマ撮り枚数が指定枚数に達しました。処理を停止します。";
constexpr const char* kMsgLowDisk = "ハードディスクの残存容量が設定値に達しました。処理を停止します。";
constexpr const char* kMsgTimeLimit = "コマ撮り時間が指定時間に達しました。処理を停止します。";
constexpr const char* kMsgTooSlow = "処理が間に合いません。";

// 1024 * 1024 KiB per GiB, so CaptureMinFreeGB is compared in the unit FreeSpace returns.
constexpr uint64_t kKiBPerGiB = 1048576;

// Zero-padded to at least six digits: 42 gives 000042, while 1234567 keeps all seven.
std::string SixDigits(int64_t k) { return QStringLiteral("%1").arg(k, 6, 10, QChar(u'0')).toStdString(); }

// Folder and name joined by the platform's rules, as a local 8-bit path for the codecs.
std::string JoinPath(const std::string& folder, const std::string& name) {
    const QString joined = QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(name));
    // encodeName gives the path in the local 8-bit encoding, with native separators.
    return QFile::encodeName(QDir::toNativeSeparators(joined)).toStdString();
}

}  // namespace

TimedCapture::TimedCapture(DocumentSource doc, Grabber grab, Clock clock, FreeSpace freeSpace, TimerDriver timers,
                           Messenger message)
    : doc_(std::move(doc)),
      grab_(std::move(grab)),
      clock_(std::move(clock)),
      freeSpace_(std::move(freeSpace)),
      timers_(std::move(timers)),
      message_(std::move(message)) {}

// Example: prefix pic_ and k 42 give pic_000042.jpg.
std::string TimedCapture::FrameName(const std::string& prefix, int32_t k) { return prefix + SixDigits(k) + ".jpg"; }

std::string TimedCapture::TempTilePath(const CTavrelDoc& doc, const std::string& name) {
    // The last three characters give way to "tmp" whatever the extension's case.
    const QString n = QString::fromStdString(name);
    // Example: pic_000042.jpg becomes mmp_pic_000042.tmp; a name of three characters or fewer
    // becomes mmp_tmp.
    const QString tile = QStringLiteral("mmp_") + n.left(std::max<qsizetype>(0, n.size() - 3)) + QStringLiteral("tmp");
    return JoinPath(doc.CaptureTempFolder, tile.toStdString());
}

int32_t TimedCapture::HighestFrameNumber(const std::string& folder, const std::string& prefix) {
    const QDir dir(QString::fromStdString(folder));
    // The prefix is escaped so it matches literally. A name must be the prefix, six or more digits
    // and a lowercase .jpg, matched case-sensitively.
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(QString::fromStdString(prefix)) +
                                     QStringLiteral("(\\d{6,})\\.jpg$"));
    int32_t highest = 0;
    for (const QString& entry : dir.entryList(QDir::Files)) {
        const auto match = pattern.match(entry);
        if (!match.hasMatch()) continue;
        bool ok = false;
        const qlonglong k = match.captured(1).toLongLong(&ok);
        // Numbers not below the int32 maximum are skipped, so the counter can still be
        // incremented. Example: pic_000007.jpg and pic_000120.jpg give 120.
        if (ok && k < std::numeric_limits<int32_t>::max()) highest = std::max(highest, int32_t(k));
    }
    return highest;
}

bool TimedCapture::CaptureScreenRect() {
    CTavrelDoc* doc = doc_();
    const CRect& r = Settings.CaptureRect;
    const int32_t w = r.Width();
    const int32_t h = r.bottom - r.top;
    // A missing document, an empty or inverted rectangle, or a side above kMaxDimension fails
    // before the screen is read, leaving the photo as it was.
    if (!doc || w <= 0 || h <= 0 || w > ZOvUrize::kMaxDimension || h > ZOvUrize::kMaxDimension) return false;
    QImage shot = grab_ ? grab_(r) : QImage();
    if (shot.isNull()) return false;
    // A scaled screen gives more device pixels than the rectangle has.
    if (shot.width() != w || shot.height() != h) shot = shot.scaled(w, h);
    // RGB888 gives three bytes per pixel in red, green, blue order, which the copy below reorders.
    shot = shot.convertToFormat(QImage::Format_RGB888);

    auto image = std::make_unique<ZOvUrize>();
    const size_t stride = size_t(ZOvUrize::StrideOf(w));
    // Rows are padded to StrideOf(w), and the zeroed buffer leaves the padding bytes zero.
    image->currentPixels = NewZeroedBuffer(stride * size_t(h));
    image->width = w;
    image->height = h;
    image->bytesPerPixel = 3;
    image->bitCount = 24;
    for (int32_t y = 0; y < h; ++y) {
        const uchar* src = shot.constScanLine(y);
        // Screen row y lands in buffer row h-1-y, so the top screen row becomes the last buffer
        // row.
        uint8_t* dst = image->currentPixels + size_t(h - 1 - y) * stride;
        for (int32_t x = 0; x < w; ++x) {
            // Red and blue trade places, so each pixel is stored as blue, green, red.
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    // Only the photo slot: the slot copies rebuild the others at this size when used.
    delete doc->PhotoImage;
    // The unique_ptr gives up the image only here, after every failure exit, and the old photo is
    // deleted first.
    doc->PhotoImage = image.release();
    return true;
}

void TimedCapture::AnnounceStates() const {
    if (CTavrelDoc* doc = doc_()) doc->Announce(DocChange::CommandStates);
}

void TimedCapture::StartCapture() {
    CTavrelDoc* doc = doc_();
    if (!doc) return;
    // A new run never overwrites frames of an earlier one.
    CaptureCounter = std::max(CaptureCounter, HighestFrameNumber(doc->WorkFolder, Settings.CaptureFileName));
    if (timers_.start) timers_.start(kCaptureTimer, Settings.CaptureInterval);
    // The frame limit counts from here, so it caps the frames of this run, not the counter's
    // total.
    CaptureStartCounter = CaptureCounter;
    // The first tick resets CaptureRunStart, so the time limit starts at that tick rather than at
    // this call.
    CaptureFirstTick = 1;
    CaptureRunning = 1;
    CaptureActive = 1;
    CaptureLastTickEnd = clock_();
    AnnounceStates();
}

void TimedCapture::StopCapture() {
    if (timers_.stop) timers_.stop(kCaptureTimer);
    CaptureRunning = 0;
    CaptureActive = 0;
    AnnounceStates();
}

void TimedCapture::TogglePauseCapture() {
    // Pausing and resuming both re-arm the first tick, so after a resume the time limit counts
    // from zero again. The timer keeps firing while paused.
    CaptureFirstTick = 1;
    CaptureLastTickEnd = clock_();
    CaptureRunning = 1 - CaptureRunning;
    AnnounceStates();
}

void TimedCapture::StopWithMessage(const std::string& text) {
    StopCapture();
    if (message_) message_(QString::fromStdString(text));
}

void TimedCapture::OnTimer(int id) {
    // A tick for a paused or stopped run is dropped here, which is how a pause works without
    // stopping the timer.
    if (id == kCaptureTimer && CaptureRunning) OnCaptureTick();
    if (id == kTestTimer && testRunning_) OnTestTick();
}

void TimedCapture::OnCaptureTick() {
    CTavrelDoc* doc = doc_();
    // Without a document the run stops with no message.
    if (!doc) return StopCapture();
    if (CaptureFirstTick) {
        CaptureLastTickEnd = CaptureRunStart = clock_();
        CaptureFirstTick = 0;
    }
    CaptureTickStart = clock_();

    // Example: a start counter of 12 with CaptureMaxFrames 1000 stops on the tick that finds the
    // counter at 1012, after 1000 frames.
    if (Settings.CaptureStopAtCount &&
        int64_t(CaptureCounter) >= int64_t(CaptureStartCounter) + Settings.CaptureMaxFrames)
        return StopWithMessage(kMsgFrameLimit);
    if (Settings.CaptureStopOnLowDisk && freeSpace_) {
        // A disk that cannot be asked is not taken for a full one.
        const auto freeKiB = freeSpace_(doc->WorkFolder);
        // Example: CaptureMinFreeGB 1 is 1048576 KiB, so 1000000 KiB free stops the run, and so
        // does exactly 1048576.
        if (freeKiB && uint64_t(Settings.CaptureMinFreeGB) * kKiBPerGiB >= *freeKiB) return StopWithMessage(kMsgLowDisk);
    }
    // From the first tick after the start or resume to the end of the previous tick.
    if (Settings.CaptureStopAtTime &&
        (CaptureLastTickEnd - CaptureRunStart) / 1000 >= int64_t(Settings.CaptureMaxMinutes) * 60)
        return StopWithMessage(kMsgTimeLimit);

    // The limits are checked before the grab, so a tick that stops takes no frame.
    if (!CaptureScreenRect()) return StopWithMessage(kMsgNoScreenCapture);
    const int32_t k = CaptureCounter + 1;
    const std::string name = FrameName(Settings.CaptureFileName, k);
    const std::string path = JoinPath(doc->WorkFolder, name);
    FileProblem problem;
    const bool saved = doc->PhotoImage->SaveJpeg(path, &problem);
    if (saved) {
        // The counter advances and the frame is listed only after a successful save; a failed save
        // stops the run with the counter unchanged.
        CaptureCounter = k;
        doc->AppendFrame(path, name, TempTilePath(*doc, name));
    }
    // Announced even when the save failed, since the photo already holds the new grab.
    doc->AnnouncePhotoChanged(true);
    if (!saved) return StopWithMessage(FileProblemMessage(kMsgCannotSave, problem, path));

    CaptureLastTickEnd = clock_();
    // Example: an interval of 1000 with a tick that took 1200 ms from its start stops the run;
    // that tick's frame is already saved.
    if (CaptureLastTickEnd - CaptureTickStart > Settings.CaptureInterval) StopWithMessage(kMsgTooSlow);
}

void TimedCapture::StartTestCapture() {
    CTavrelDoc* doc = doc_();
    // A start while the loop runs does nothing; each start resets the pause and stop flags and the
    // count.
    if (!doc || testRunning_) return;
    doc->TestCapturePaused = 0;
    doc->TestCaptureStop = 0;
    testCount_ = 0;
    testRunning_ = true;
    // As fast as the event loop allows, while commands still get through between frames.
    if (timers_.start) timers_.start(kTestTimer, 0);
    AnnounceStates();
}

void TimedCapture::StopTestCapture() {
    // The stop flag is set even when no loop runs; the next start clears it.
    if (CTavrelDoc* doc = doc_()) doc->TestCaptureStop = 1;
    if (!testRunning_) return;
    testRunning_ = false;
    if (timers_.stop) timers_.stop(kTestTimer);
    AnnounceStates();
}

void TimedCapture::TogglePauseTestCapture() {
    CTavrelDoc* doc = doc_();
    if (!doc) return;
    // With no loop running the flag still flips, though the next start clears it.
    doc->TestCapturePaused = uint8_t(1 - doc->TestCapturePaused);
    if (!testRunning_) return;
    // A zero-period timer left running while paused would only spin the processor.
    if (doc->TestCapturePaused) {
        if (timers_.stop) timers_.stop(kTestTimer);
    } else if (timers_.start) {
        timers_.start(kTestTimer, 0);
    }
}

void TimedCapture::StopTestWithMessage(const std::string& text) {
    StopTestCapture();
    if (message_) message_(QString::fromStdString(text));
}

void TimedCapture::OnTestTick() {
    CTavrelDoc* doc = doc_();
    if (!doc) return StopTestCapture();
    // While paused no frame is taken, but the stop check below still runs.
    if (!doc->TestCapturePaused) {
        if (!CaptureScreenRect()) return StopTestWithMessage(kMsgNoScreenCapture);
        const std::string name = "test" + SixDigits(testCount_ + 1) + ".jpg";
        const std::string path = JoinPath(doc->CaptureTempFolder, name);
        FileProblem problem;
        if (!doc->PhotoImage->SaveJpeg(path, &problem))
            return StopTestWithMessage(FileProblemMessage(kMsgCannotSave, problem, path));
        // Each saved test frame is reported by name as history text.
        doc->Announce(DocEvent{DocChange::HistoryText, -1, false, name});
        ++testCount_;
    }
    // Ends after kTestFrameCount frames, or on the first tick after the document's stop flag is
    // set.
    if (testCount_ >= kTestFrameCount || doc->TestCaptureStop) StopTestCapture();
}

int TimedCapture::ImportFrameFolder(const std::string& folder) {
    CTavrelDoc* doc = doc_();
    if (!doc) return 0;
    // Sorted by name: the order a directory lists its files in differs between file
    // systems, and the frames' rows should come out the same everywhere.
    const QDir dir(QString::fromStdString(folder));
    const QStringList names =
        dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const std::string n = name.toStdString();
        doc->AppendFrame(JoinPath(folder, n), n, TempTilePath(*doc, n));
    }
    // The count of names found, each of which was appended.
    return int(names.size());
}

namespace capture_sources {

QImage GrabScreen(const CRect& rect) {
    const QPoint corner(rect.left, rect.top);
    QScreen* screen = QGuiApplication::screenAt(corner);
    // A corner on no screen falls back to the primary screen; with no screen at all the result is
    // null.
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return QImage();
    // grabWindow(0) takes screen-local coordinates.
    const QPoint local = corner - screen->geometry().topLeft();
    // Example: a screen starting at (1920, 0) and a corner at (2000, 100) grab from local (80,
    // 100).
    return screen->grabWindow(0, local.x(), local.y(), rect.Width(), rect.bottom - rect.top).toImage();
}

int64_t MonotonicMs() {
    using namespace std::chrono;
    // steady_clock never goes back, which the elapsed-time checks rely on.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<uint64_t> FreeKiB(const std::string& folder) {
    const QStorageInfo storage(QString::fromStdString(folder));
    // An invalid or unready volume gives nullopt, which the low-disk check treats as unknown, not
    // as full.
    if (!storage.isValid() || !storage.isReady()) return std::nullopt;
    // bytesAvailable is the space open to the user, cut down to whole KiB.
    return uint64_t(storage.bytesAvailable()) / 1024;
}

}  // namespace capture_sources
