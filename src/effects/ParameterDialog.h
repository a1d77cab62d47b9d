// The frame every previewing parameter dialog shares: a thumbnail of the whole image
// (control 1064) with a red frame around the previewed region, the region itself at
// 1:1 with the effect applied (control 1063), a drag in the thumbnail that moves the
// region, the repaint request that recomputes the preview, slider echoes, and, for
// the dialogs whose templates have them, the preview check box (1192) and progress
// control (1186). Variants: other pane ids, the whole picture in one pane with a click
// that places a point, controls disabled while a preview computes.
//
// A dialog is its template, its table (modes, panes, variants) and a subclass that
// exchanges its values and gives its pixel rule in ApplyPreview. The rule reads the
// controls (not the value members), so the preview shows what the controls show.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "effects/DialogValues.h"
#include "image/ImageView.h"
#include "platform/DialogTemplate.h"
#include "platform/Rect.h"

class QCheckBox;
class QTimer;
class QProgressBar;
class QSlider;
class ZOvUrize;

inline constexpr int kPreviewControl = 1063;
inline constexpr int kThumbnailControl = 1064;
inline constexpr int kPreviewCheck = 1192;
inline constexpr int kPreviewProgress = 1186;

// A parameter dialog's template, caption in UTF-8, sizes in dialog units, in the common
// dialog font.
inline DialogTemplate ParameterTemplate(int id, const char* caption, int cx, int cy,
                                        std::vector<ControlTemplate> controls) {
    return DialogTemplate{id, QString::fromUtf8(caption), cx, cy, std::move(controls)};
}

// What the preview shows: a region of the image at 1:1 beside a thumbnail with a red
// frame around it, or the whole image scaled into one pane.
enum class PreviewLayout { Region, WholePicture };

// A parameter dialog beside its template: its modes, the option buttons its preview
// depends on, its panes and the variants of the frame it takes.
struct DialogTable {
    DialogModes modes = {};
    std::vector<int> optionButtons = {};  // a click asks for a repaint
    int thumbnailPane = kThumbnailControl;  // the whole picture in that layout
    int previewPane = kPreviewControl;
    PreviewLayout layout = PreviewLayout::Region;
    // Controls and dialog disabled while the preview computes (as the preview check
    // box does), for a dialog without the check box.
    bool disableWhileComputing = false;
    // WholePicture: a click in the pane places a point (OnPlace); with followMouse the
    // pane shows the picture unprocessed while the button is held.
    bool clickToPlace = false;
    bool followMouse = false;
    // Region: the preview pane is white wherever the region leaves it (a picture
    // smaller than the pane), not the dialog's face.
    bool whiteAroundRegion = false;
};

// What a preview computes, captured on the window thread from the controls: the rule
// runs on a private copy of the region, possibly on another thread, so it reads
// nothing of the dialog. A rule that does (the default, which calls ApplyPreview) says
// so and always runs on the window thread.
struct PreviewRule {
    std::function<void(ImageView region, RowProgress progress)> run;
    // The progress control counts the region's rows this many times.
    int passes = 1;
    bool windowThreadOnly = false;
};

class PreviewWorker;
struct PreviewWorkerJob;

class ParameterDialog : public TemplateDialog {
    Q_OBJECT
public:
    // image: the picture previewed; nullptr previews the document's photo.
    explicit ParameterDialog(const DialogTemplate& t, ZOvUrize* image = nullptr, QWidget* parent = nullptr);
    ParameterDialog(const DialogTemplate& t, const DialogTable& table, ZOvUrize* image = nullptr,
                    QWidget* parent = nullptr);
    ~ParameterDialog() override;

    // Set by the opener before the dialog is shown; selects the row of the dialog's
    // modes. Dialogs with one form ignore it.
    int Mode = 0;

    // The region's origin: its first column and its first buffer row (counted from the
    // picture's bottom row). Both start at 0 at every opening.
    int PreviewX = 0;
    int PreviewY = 0;

    // The check box 1192 where the template has one.
    QCheckBox* PreviewCheck = nullptr;

    const DialogTable& Table() const { return table_; }
    // The mode row applied at opening (nullptr: none, the template as it is).
    const ModeRow* AppliedMode() const { return modeRow_; }

    // The repaint request: thumbnail and preview are drawn again in full and the
    // preview is recomputed with the controls' current values.
    void RequestRepaint();

    ZOvUrize* Image() const;
    // The preview with the controls' current values (recomputed first when a repaint is
    // pending, and waited for when it computes in the background): the clipped region,
    // top row first; in the whole-picture layout the pane's picture.
    const QImage& PreviewPicture();
    // What the pane shows now: the finished preview, or the region unprocessed while a
    // slow one computes in the background.
    const QImage& ShownPreview();
    // A preview is computing in the background.
    bool PreviewComputing() const;

    // How long the window thread waits for a preview before leaving it to the
    // background (and showing the region unprocessed until it is done).
    static constexpr int kForegroundMilliseconds = 50;
    // A drag of the region, or a press that places a point, is under way.
    bool Dragging() const { return dragging_; }

    // Current position of a slider of the template (0 when it has none).
    int SliderPos(int id) const;

    // Enables or disables, in this order, Cancel, OK, the check box, every slider, the
    // preview, the thumbnail, the progress control and the dialog itself.
    void EnablePreviewControls(bool enable);

protected:
    // The dialog's pixel rule over the region copy (top row first, so its rows run the
    // other way from the effect's) with the controls' current values. The frame calls
    // CapturePreview on the window thread and runs what it returns; a dialog whose
    // preview may be slow returns a rule that captures the values it needs, so that the
    // rule can run in the background. The default runs ApplyPreview, on the window
    // thread. progress steps control 1186 where there is one.
    virtual PreviewRule CapturePreview();
    virtual void ApplyPreview(ImageView, RowProgress) {}
    // Whether control `id` (a radio button or check box) is checked.
    bool IsChecked(int id) const;

    // A click in the whole picture placed this point: an image column and a buffer row
    // (counted from the bottom row), not clamped to the image.
    virtual void OnPlace(CPoint) {}

    // Base initialisation, the mode's row applied, the region at the bottom-left
    // corner, the panes' painters and the check box and progress control set up;
    // subclasses call it first.
    bool OnInitDialog() override;

    // The slider's release (a drag of its thumb ending) asks for a repaint, and so does
    // every change made without the thumb held: clicks on the groove, the keyboard,
    // the wheel.
    void RepaintOnRelease(int sliderId);
    // A click of an option button or check box asks for a repaint.
    void RepaintOnClick(int id);

    // The whole-picture pane moved to `topLeft` (dialog pixels) and shaped like the
    // image: a wide image keeps the pane's width, any other its height.
    void FitPaneToPicture(QPoint topLeft);

    // The thumbnail's area in dialog coordinates and the scale it shows the image at.
    CRect ThumbnailRect() const;
    float ThumbnailScale() const;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void PaintThumbnail(QPainter& p);
    void PaintPreview(QPainter& p);
    void ComputePreview();
    void RunPreview(QImage& copy);
    void RunInBackground(QImage& copy, PreviewRule rule);
    void OnBackgroundTick();
    void FinishBackground();
    void MoveRegionTo(QPoint mouse);
    void OnPreviewCheck();
    bool WholePicture() const { return table_.layout == PreviewLayout::WholePicture; }

    DialogTable table_;
    const ModeRow* modeRow_ = nullptr;
    ZOvUrize* image_;
    QImage preview_;
    bool stale_ = true;
    std::unique_ptr<PreviewWorker> worker_;
    std::shared_ptr<PreviewWorkerJob> job_;
    bool computing_ = false;  // job_ is computing in the background
    QTimer* tick_ = nullptr;
    bool dragging_ = false;
};
