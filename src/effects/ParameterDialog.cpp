/*
 * Computes and shows an effect's preview inside a parameter dialog. In whole-picture mode the
 * preview is drawn in the thumbnail pane; otherwise the thumbnail shows the image with a red frame
 * and the preview pane shows a processed copy of the region at PreviewX/PreviewY. Value changes
 * call RequestRepaint, which only marks the preview stale; the next paint calls ComputePreview
 * through ShownPreview. RunPreview then runs the rule either on the window thread, with the
 * progress bar stepping, or on a PreviewWorker through RunInBackground, where a 30 ms timer polls
 * the job and FinishBackground takes its image.
 */
#include "effects/ParameterDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "document/Globals.h"
#include "document/TavrelDoc.h"
#include "effects/FrameGeometry.h"
#include "image/ZOvUrize.h"
#include "platform/WaitCursor.h"

// One background thread per dialog that computes its slow previews, one at a time. A
// new preview stops the one running (through its progress, for the rules that listen)
// and replaces any still waiting, so only the latest values are ever finished.
struct PreviewWorkerJob {
    // The worker writes into this image while the window thread holds the job through a
    // shared_ptr, so the job stays alive until both sides let go of it.
    QImage image;  // the region copy, processed in place
    PreviewRule rule;
    // Set by Drop and read by the progress callback in Loop, so a rule that listens to its
    // progress stops early.
    std::atomic<bool> cancelled{false};
    // Rows the rule has reported so far; OnBackgroundTick copies this into the progress bar
    // without taking the lock.
    std::atomic<int64_t> steps{0};
    // WaitFor and Wait read this in their wait predicate under mutex_, so it must only be written
    // while that lock is held.
    bool done = false;  // under the worker's lock
};

// Holds at most one job waiting (pending_) and one running (running_); each submit cancels the
// running job and replaces the waiting one.
class PreviewWorker {
public:
    using Job = PreviewWorkerJob;

    // Members are constructed in declaration order and thread_ is declared last, so the mutex, the
    // condition variable and stopping_ already exist when Loop starts.
    PreviewWorker() : thread_([this] { Loop(); }) {}
    ~PreviewWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Loop checks stopping_ only between jobs, so join waits for a running rule to return;
            // Drop marks that job cancelled so a listening rule returns sooner.
            stopping_ = true;
            Drop();
        }
        changed_.notify_all();
        thread_.join();
    }
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    std::shared_ptr<Job> Submit(QImage image, PreviewRule rule) {
        auto job = std::make_shared<Job>();
        job->image = std::move(image);
        job->rule = std::move(rule);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A job that was waiting is marked done here, so anyone blocked in Wait on it wakes up
            // instead of hanging.
            Drop();
            pending_ = job;
        }
        changed_.notify_all();
        return job;
    }
    // Stops the running job and forgets the waiting one.
    void Cancel() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Drop();
        }
        changed_.notify_all();
    }
    // True when the job is done (finished, or dropped) within `wait`.
    bool WaitFor(const Job& job, std::chrono::milliseconds wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        // When time runs out, wait_for returns the predicate's value, so false means the job is
        // still running after `wait`.
        return changed_.wait_for(lock, wait, [&] { return job.done; });
    }
    void Wait(const Job& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return job.done; });
    }

private:
    // Under the lock.
    void Drop() {
        // The running job is only flagged, not marked done; Loop marks it done when its run
        // returns.
        if (running_) running_->cancelled = true;
        if (pending_) {
            pending_->cancelled = true;
            pending_->done = true;
            pending_.reset();
        }
    }

    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || pending_; });
            // A stop request wins over a waiting job, so that job is never started.
            if (stopping_) return;
            // Moved to running_ under the lock, so a Submit arriving during the run reaches it
            // through Drop.
            running_ = std::move(pending_);
            Job& job = *running_;
            // Unlocked while the rule runs, so Submit, Cancel and WaitFor are not held up by the
            // computation.
            lock.unlock();
            auto step = [&job](int rows) {
                job.steps += rows;
                return !job.cancelled.load();
            };
            job.rule.run({job.image.bits(), job.image.width(), job.image.height(), job.image.bytesPerLine(), false},
                         RowProgress(step));
            lock.lock();
            // Set even for a cancelled job, so waiters wake; FinishBackground checks cancelled
            // before using the image.
            job.done = true;
            running_.reset();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<Job> running_;
    std::shared_ptr<Job> pending_;
    bool stopping_ = false;
    std::thread thread_;
};

ParameterDialog::ParameterDialog(const DialogTemplate& t, ZOvUrize* image, QWidget* parent)
    : ParameterDialog(t, DialogTable{}, image, parent) {}

ParameterDialog::ParameterDialog(const DialogTemplate& t, const DialogTable& table, ZOvUrize* image,
                                 QWidget* parent)
    : TemplateDialog(t, parent), table_(table), image_(image) {}

ParameterDialog::~ParameterDialog() = default;

// Uses the image given at construction, otherwise the document's photo image, and null when there
// is neither.
ZOvUrize* ParameterDialog::Image() const {
    if (image_) return image_;
    return TheDoc ? TheDoc->PhotoImage : nullptr;
}

bool ParameterDialog::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    PreviewX = 0;
    PreviewY = 0;
    modeRow_ = ApplyMode(table_.modes, Mode);
    for (const SliderControls& c : table_.modes.sliders) RepaintOnRelease(c.slider);
    for (int id : table_.optionButtons) RepaintOnClick(id);
    // In whole-picture mode the thumbnail pane shows the processed picture itself; otherwise it
    // shows the image and the red frame.
    if (auto* thumb = control<PictureControl>(table_.thumbnailPane)) {
        if (WholePicture())
            thumb->SetPaintHandler([this](QPainter& p, PictureControl&) { PaintPreview(p); });
        else
            thumb->SetPaintHandler([this](QPainter& p, PictureControl&) { PaintThumbnail(p); });
    }
    if (!WholePicture())
        if (auto* pane = control<PictureControl>(table_.previewPane))
            pane->SetPaintHandler([this](QPainter& p, PictureControl& c) {
                if (table_.whiteAroundRegion) p.fillRect(c.rect(), Qt::white);
                PaintPreview(p);
            });
    // While the check exists, RunPreview computes nothing until it is checked.
    PreviewCheck = control<QCheckBox>(kPreviewCheck);
    if (PreviewCheck) {
        PreviewCheck->setChecked(false);
        connect(PreviewCheck, &QCheckBox::toggled, this, [this] { OnPreviewCheck(); });
        if (QWidget* bar = item(kPreviewProgress)) bar->hide();
    }
    // Marks the preview stale, so the first paint computes it.
    RequestRepaint();
    return true;
}

// Recomputation waits for the next paint, so several requests made before a paint cost only one
// computation.
void ParameterDialog::RequestRepaint() {
    stale_ = true;
    for (PictureControl* pane : findChildren<PictureControl*>()) pane->update();
}

// Unlike ShownPreview, this blocks until a background job is done, so the caller always gets the
// processed result.
const QImage& ParameterDialog::PreviewPicture() {
    if (stale_) ComputePreview();
    if (computing_ && job_) {
        worker_->Wait(*job_);
        FinishBackground();
    }
    return preview_;
}

const QImage& ParameterDialog::ShownPreview() {
    if (stale_) ComputePreview();
    return preview_;
}

bool ParameterDialog::PreviewComputing() const { return computing_; }

bool ParameterDialog::IsChecked(int id) const {
    const auto* b = control<QAbstractButton>(id);
    return b && b->isChecked();
}

PreviewRule ParameterDialog::CapturePreview() {
    return {[this](ImageView region, RowProgress progress) { ApplyPreview(region, progress); }, 1, true};
}

int ParameterDialog::SliderPos(int id) const {
    const auto* s = control<QSlider>(id);
    return s ? s->value() : 0;
}

// Built from the pane's geometry in dialog coordinates, with right and bottom exclusive; an empty
// rect means there is no thumbnail pane.
CRect ParameterDialog::ThumbnailRect() const {
    const QWidget* thumb = item(table_.thumbnailPane);
    if (!thumb) return CRect();
    const QRect g = thumb->geometry();
    return CRect(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
}

float ParameterDialog::ThumbnailScale() const {
    const ZOvUrize* im = Image();
    const CRect t = ThumbnailRect();
    // Returns 0 when there is no image to scale.
    return im ? frame::ThumbnailScale(t.Width(), t.Height(), im->width, im->height) : 0.0f;
}

void ParameterDialog::FitPaneToPicture(QPoint topLeft) {
    QWidget* pane = item(table_.thumbnailPane);
    const ZOvUrize* im = Image();
    if (!pane || !im) return;
    const CPoint size = frame::FitToPicture(pane->width(), pane->height(), im->width, im->height);
    pane->setGeometry(topLeft.x(), topLeft.y(), size.x, size.y);
    RequestRepaint();
}

void ParameterDialog::PaintThumbnail(QPainter& p) {
    const CRect area = ThumbnailRect();
    p.setPen(Qt::black);
    // Width - 1 and Height - 1 keep the border inside the pane.
    p.drawRect(0, 0, area.Width() - 1, area.Height() - 1);
    ZOvUrize* im = Image();
    if (!im) return;
    const float s = ThumbnailScale();
    im->Draw(p, s);
    const QWidget* pane = item(table_.previewPane);
    const CRect f = frame::RedFrame(PreviewX, PreviewY, pane ? pane->width() : 0, pane ? pane->height() : 0,
                                    im->width, im->height, s);
    // No frame is drawn when RedFrame gives an empty rect.
    if (f == CRect()) return;
    p.setPen(QPen(QColor(255, 0, 0), 0));
    // Five points, the last equal to the first, close the outline.
    const QPoint path[5] = {{f.left, f.top}, {f.left, f.bottom}, {f.right, f.bottom}, {f.right, f.top},
                            {f.left, f.top}};
    p.drawPolyline(path, 5);
}

void ParameterDialog::PaintPreview(QPainter& p) {
    const QImage& picture = ShownPreview();
    if (!picture.isNull()) p.drawImage(0, 0, picture);
}

void ParameterDialog::ComputePreview() {
    stale_ = false;
    // Cleared first, so every early return below leaves the pane blank rather than showing old
    // values.
    preview_ = QImage();
    // Whatever was computing is for values no longer shown.
    if (computing_) {
        worker_->Cancel();
        job_.reset();
        computing_ = false;
        if (tick_) tick_->stop();
    }
    ZOvUrize* im = Image();
    if (!im) return;

    if (WholePicture()) {
        // The pane's picture: the image at the thumbnail scale over black, the rule
        // run on all of it, the black outside the image included.
        const QWidget* pane = item(table_.thumbnailPane);
        if (!pane || pane->width() <= 0 || pane->height() <= 0) return;
        // Sized to the pane, so the computed picture fills it exactly; the black fill remains
        // wherever the scaled image does not reach.
        QImage drawn(pane->size(), QImage::Format_RGB32);
        if (drawn.isNull()) return;
        drawn.fill(Qt::black);
        {
            QPainter p(&drawn);
            im->Draw(p, ThumbnailScale());
        }
        // Converted to the same three-bytes-per-pixel format as the region copy, so the rule sees
        // one layout in both modes.
        QImage copy = drawn.convertToFormat(QImage::Format_BGR888);
        RunPreview(copy);
        // After a background hand-off this stores the unprocessed copy, and OnBackgroundTick later
        // swaps in the result.
        preview_ = copy;
        return;
    }

    const QWidget* pane = item(table_.previewPane);
    if (!pane) return;
    // Brings currentPixels up to date before the region is copied out of it.
    im->RecompositeIfChanged();
    const CRect r = frame::Region(PreviewX, PreviewY, pane->width(), pane->height(), im->width, im->height);
    if (r.IsRectEmpty() || !im->currentPixels) return;

    // The region copy, its highest buffer row first as the screen shows it.
    QImage copy(r.Width(), r.Height(), QImage::Format_BGR888);
    if (copy.isNull()) return;
    const size_t stride = static_cast<size_t>(im->Stride());
    for (int y = 0; y < r.Height(); ++y)
        std::memcpy(copy.scanLine(y), im->currentPixels + (r.bottom - 1 - y) * stride + size_t(r.left) * 3,
                    size_t(r.Width()) * 3);
    RunPreview(copy);
    preview_ = copy;
}

void ParameterDialog::RunPreview(QImage& copy) {
    const bool wanted = !PreviewCheck || PreviewCheck->isChecked();
    // While the region is being dragged the copy is shown unprocessed, so moving the frame stays
    // responsive.
    if (dragging_ || !wanted || copy.isNull()) return;
    PreviewRule rule = CapturePreview();
    if (!rule.run) return;
    auto* bar = control<QProgressBar>(kPreviewProgress);
    if (bar) {
        // One bar step per row per pass, with passes below 1 counted as 1: 2 passes over 300 rows
        // give a range of 600, capped at INT32_MAX.
        bar->setRange(0, int(std::clamp<int64_t>(int64_t(std::max(rule.passes, 1)) * copy.height(), 0, INT32_MAX)));
        bar->setValue(0);
    }
    if (!rule.windowThreadOnly) {
        RunInBackground(copy, std::move(rule));
        return;
    }
    WaitCursor wait;
    // Controls are disabled when the preview check exists or the table asks for it, so values
    // cannot change mid-run.
    const bool disable = PreviewCheck || table_.disableWhileComputing;
    if (disable) EnablePreviewControls(false);
    auto step = [bar](int rows) { bar->setValue(bar->value() + rows); };
    const RowProgress progress = bar ? RowProgress(step) : RowProgress();
    // Runs to the end on the window thread, inside the wait cursor.
    rule.run({copy.bits(), copy.width(), copy.height(), copy.bytesPerLine(), false}, progress);
    if (disable) EnablePreviewControls(true);
}

// The rule runs on the worker; the window thread waits for it a moment, so a quick
// preview shows at once as if computed here. A slow one is left to finish in the
// background while the pane shows the region unprocessed and the dialog takes input:
// a changed value drops it and starts the new one.
void ParameterDialog::RunInBackground(QImage& copy, PreviewRule rule) {
    // Created on first use, then reused for every later preview of this dialog.
    if (!worker_) worker_ = std::make_unique<PreviewWorker>();
    const bool disable = PreviewCheck || table_.disableWhileComputing;
    {
        WaitCursor wait;
        if (disable) EnablePreviewControls(false);
        // The worker gets a deep copy, so the window keeps its own unprocessed pixels to display
        // while the job runs.
        job_ = worker_->Submit(copy.copy(), std::move(rule));
        const bool done = worker_->WaitFor(*job_, std::chrono::milliseconds(kForegroundMilliseconds));
        if (done) {
            // A quick job's result goes into the caller's copy, which ComputePreview then stores
            // as the preview.
            copy = job_->image;
            job_.reset();
            if (auto* bar = control<QProgressBar>(kPreviewProgress)) bar->setValue(bar->maximum());
        }
        if (disable) EnablePreviewControls(true);
        if (done) return;
    }
    // The pane shows the unprocessed copy until the timer finds the job done.
    computing_ = true;
    if (!tick_) {
        tick_ = new QTimer(this);
        tick_->setInterval(30);
        connect(tick_, &QTimer::timeout, this, [this] { OnBackgroundTick(); });
    }
    tick_->start();
}

void ParameterDialog::OnBackgroundTick() {
    if (!computing_ || !job_) {
        tick_->stop();
        return;
    }
    if (auto* bar = control<QProgressBar>(kPreviewProgress))
        bar->setValue(int(std::min<int64_t>(job_->steps.load(), bar->maximum())));
    // A zero wait only tests done and never blocks the window thread.
    if (worker_->WaitFor(*job_, std::chrono::milliseconds(0))) {
        FinishBackground();
        // The panes are updated directly, not through RequestRepaint, which would mark the preview
        // stale and throw this result away.
        for (PictureControl* pane : findChildren<PictureControl*>()) pane->update();
    }
}

void ParameterDialog::FinishBackground() {
    computing_ = false;
    if (tick_) tick_->stop();
    // A cancelled job's image is for values no longer shown, so the current preview_ is kept.
    if (job_ && !job_->cancelled) preview_ = job_->image;
    job_.reset();
    if (auto* bar = control<QProgressBar>(kPreviewProgress)) bar->setValue(bar->maximum());
}

void ParameterDialog::EnablePreviewControls(bool enable) {
    for (int id : {IDCANCEL, IDOK, kPreviewCheck})
        if (QWidget* w = item(id)) w->setEnabled(enable);
    for (QSlider* s : findChildren<QSlider*>()) s->setEnabled(enable);
    for (int id : {table_.previewPane, table_.thumbnailPane, kPreviewProgress})
        if (QWidget* w = item(id)) w->setEnabled(enable);
    setEnabled(enable);
}

void ParameterDialog::OnPreviewCheck() {
    auto* bar = control<QProgressBar>(kPreviewProgress);
    if (!bar) return;
    if (PreviewCheck->isChecked()) {
        const QWidget* pane = item(table_.previewPane);
        // One step per preview-pane row.
        bar->setRange(0, pane ? pane->height() : 0);
        bar->setValue(0);
        bar->show();
    } else {
        bar->hide();
    }
}

void ParameterDialog::RepaintOnRelease(int sliderId) {
    auto* slider = control<QSlider>(sliderId);
    if (!slider) return;
    connect(slider, &QSlider::sliderReleased, this, [this] { RequestRepaint(); });
    connect(slider, &QSlider::valueChanged, this, [this, slider] {
        // Changes while the thumb is held are ignored, and the release repaints; keyboard steps
        // and track clicks repaint at once.
        if (!slider->isSliderDown()) RequestRepaint();
    });
}

void ParameterDialog::RepaintOnClick(int id) {
    OnClicked(id, [this] { RequestRepaint(); });
}

void ParameterDialog::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // Region mode always starts a drag; whole-picture mode only when the table asks for click
    // placement.
    const bool grabs = !WholePicture() || table_.clickToPlace;
    if (grabs && e->button() == Qt::LeftButton && frame::StartsDrag(ThumbnailRect(), {pt.x(), pt.y()}))
        dragging_ = true;
    TemplateDialog::mousePressEvent(e);
}

void ParameterDialog::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) {
        if (!(e->buttons() & Qt::LeftButton)) {
            dragging_ = false;  // the capture went elsewhere
            RequestRepaint();
        } else if (!WholePicture()) {
            MoveRegionTo(e->position().toPoint());
        } else if (table_.followMouse) {
            RequestRepaint();
        }
    }
    TemplateDialog::mouseMoveEvent(e);
}

void ParameterDialog::mouseReleaseEvent(QMouseEvent* e) {
    if (dragging_ && e->button() == Qt::LeftButton) {
        dragging_ = false;
        const QPoint at = e->position().toPoint();
        // In whole-picture mode the release point is turned into an image point by PlacedPoint and
        // handed to OnPlace.
        if (WholePicture()) {
            const CRect pane = ThumbnailRect();
            if (const ZOvUrize* im = Image())
                OnPlace(frame::PlacedPoint({at.x(), at.y()}, {pane.left, pane.top}, ThumbnailScale(), im->height));
            RequestRepaint();
        } else {
            MoveRegionTo(at);
        }
    }
    TemplateDialog::mouseReleaseEvent(e);
}

void ParameterDialog::MoveRegionTo(QPoint mouse) {
    const ZOvUrize* im = Image();
    const QWidget* pane = item(table_.previewPane);
    if (!im) return;
    const CRect thumb = ThumbnailRect();
    // A missing preview pane counts as size 0; the new origin goes into PreviewX/PreviewY and the
    // preview is recomputed on the next paint.
    const CPoint origin = frame::DragOrigin({mouse.x(), mouse.y()}, {thumb.left, thumb.top}, ThumbnailScale(),
                                            im->width, im->height, pane ? pane->width() : 0,
                                            pane ? pane->height() : 0);
    PreviewX = origin.x;
    PreviewY = origin.y;
    RequestRepaint();
}
