#include "effects/ParameterDialog.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <cstring>

#include "document/Globals.h"
#include "document/TavrelDoc.h"
#include "effects/FrameGeometry.h"
#include "image/ZOvUrize.h"
#include "platform/WaitCursor.h"

ParameterDialog::ParameterDialog(const DialogTemplate& t, ZOvUrize* image, QWidget* parent)
    : ParameterDialog(t, DialogTable{}, image, parent) {}

ParameterDialog::ParameterDialog(const DialogTemplate& t, const DialogTable& table, ZOvUrize* image,
                                 QWidget* parent)
    : TemplateDialog(t, parent), table_(table), image_(image) {}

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
    if (auto* thumb = control<PictureControl>(table_.thumbnailPane)) {
        if (WholePicture())
            thumb->SetPaintHandler([this](QPainter& p, PictureControl&) { PaintPreview(p); });
        else
            thumb->SetPaintHandler([this](QPainter& p, PictureControl&) { PaintThumbnail(p); });
    }
    if (!WholePicture())
        if (auto* pane = control<PictureControl>(table_.previewPane))
            pane->SetPaintHandler([this](QPainter& p, PictureControl&) { PaintPreview(p); });
    PreviewCheck = control<QCheckBox>(kPreviewCheck);
    if (PreviewCheck) {
        PreviewCheck->setChecked(false);
        connect(PreviewCheck, &QCheckBox::toggled, this, [this] { OnPreviewCheck(); });
        if (QWidget* bar = item(kPreviewProgress)) bar->hide();
    }
    RequestRepaint();
    return true;
}

void ParameterDialog::RequestRepaint() {
    stale_ = true;
    for (PictureControl* pane : findChildren<PictureControl*>()) pane->update();
}

const QImage& ParameterDialog::PreviewPicture() {
    if (stale_) ComputePreview();
    return preview_;
}

int ParameterDialog::SliderPos(int id) const {
    const auto* s = control<QSlider>(id);
    return s ? s->value() : 0;
}

CRect ParameterDialog::ThumbnailRect() const {
    const QWidget* thumb = item(table_.thumbnailPane);
    if (!thumb) return CRect();
    const QRect g = thumb->geometry();
    return CRect(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
}

float ParameterDialog::ThumbnailScale() const {
    const ZOvUrize* im = Image();
    const CRect t = ThumbnailRect();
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
    p.drawRect(0, 0, area.Width() - 1, area.Height() - 1);
    ZOvUrize* im = Image();
    if (!im) return;
    const float s = ThumbnailScale();
    im->Draw(p, s);
    const QWidget* pane = item(table_.previewPane);
    const CRect f = frame::RedFrame(PreviewX, PreviewY, pane ? pane->width() : 0, pane ? pane->height() : 0,
                                    im->width, im->height, s);
    if (f == CRect()) return;
    p.setPen(QPen(QColor(255, 0, 0), 0));
    const QPoint path[5] = {{f.left, f.top}, {f.left, f.bottom}, {f.right, f.bottom}, {f.right, f.top},
                            {f.left, f.top}};
    p.drawPolyline(path, 5);
}

void ParameterDialog::PaintPreview(QPainter& p) {
    const QImage& picture = PreviewPicture();
    if (!picture.isNull()) p.drawImage(0, 0, picture);
}

void ParameterDialog::ComputePreview() {
    stale_ = false;
    preview_ = QImage();
    ZOvUrize* im = Image();
    if (!im) return;

    if (WholePicture()) {
        // The pane's picture: the image at the thumbnail scale over black, the rule
        // run on all of it, the black outside the image included.
        const QWidget* pane = item(table_.thumbnailPane);
        if (!pane || pane->width() <= 0 || pane->height() <= 0) return;
        QImage drawn(pane->size(), QImage::Format_RGB32);
        if (drawn.isNull()) return;
        drawn.fill(Qt::black);
        {
            QPainter p(&drawn);
            im->Draw(p, ThumbnailScale());
        }
        QImage copy = drawn.convertToFormat(QImage::Format_BGR888);
        RunPreview(copy);
        preview_ = copy;
        return;
    }

    const QWidget* pane = item(table_.previewPane);
    if (!pane) return;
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
    if (dragging_ || !wanted || copy.isNull()) return;
    WaitCursor wait;
    auto* bar = control<QProgressBar>(kPreviewProgress);
    const bool disable = PreviewCheck || table_.disableWhileComputing;
    if (disable) EnablePreviewControls(false);
    if (bar) {
        bar->setRange(0, copy.height());
        bar->setValue(0);
    }
    auto step = [bar](int rows) { bar->setValue(bar->value() + rows); };
    const RowProgress progress = bar ? RowProgress(step) : RowProgress();
    ApplyPreview({copy.bits(), copy.width(), copy.height(), copy.bytesPerLine(), false}, progress);
    if (disable) EnablePreviewControls(true);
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
        if (!slider->isSliderDown()) RequestRepaint();
    });
}

void ParameterDialog::RepaintOnClick(int id) {
    OnClicked(id, [this] { RequestRepaint(); });
}

void ParameterDialog::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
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
    const CPoint origin = frame::DragOrigin({mouse.x(), mouse.y()}, {thumb.left, thumb.top}, ThumbnailScale(),
                                            im->width, im->height, pane ? pane->width() : 0,
                                            pane ? pane->height() : 0);
    PreviewX = origin.x;
    PreviewY = origin.y;
    RequestRepaint();
}
