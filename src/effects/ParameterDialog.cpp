#include "effects/ParameterDialog.h"

#include <QCheckBox>
#include <QLineEdit>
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
    : TemplateDialog(t, parent), image_(image) {}

ZOvUrize* ParameterDialog::Image() const {
    if (image_) return image_;
    return TheDoc ? TheDoc->PhotoImage : nullptr;
}

bool ParameterDialog::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    PreviewX = 0;
    PreviewY = 0;
    if (auto* thumb = control<PictureControl>(kThumbnailControl))
        thumb->SetPaintHandler([this](QPainter& p, PictureControl&) { PaintThumbnail(p); });
    if (auto* pane = control<PictureControl>(kPreviewControl))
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
    const QWidget* thumb = item(kThumbnailControl);
    if (!thumb) return CRect();
    const QRect g = thumb->geometry();
    return CRect(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
}

float ParameterDialog::ThumbnailScale() const {
    const ZOvUrize* im = Image();
    const CRect t = ThumbnailRect();
    return im ? frame::ThumbnailScale(t.Width(), t.Height(), im->width, im->height) : 0.0f;
}

void ParameterDialog::PaintThumbnail(QPainter& p) {
    const CRect area = ThumbnailRect();
    p.setPen(Qt::black);
    p.drawRect(0, 0, area.Width() - 1, area.Height() - 1);
    ZOvUrize* im = Image();
    if (!im) return;
    const float s = ThumbnailScale();
    im->Draw(p, s);
    const QWidget* pane = item(kPreviewControl);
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
    const QWidget* pane = item(kPreviewControl);
    if (!im || !pane) return;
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

    const bool wanted = !PreviewCheck || PreviewCheck->isChecked();
    if (!dragging_ && wanted) {
        WaitCursor wait;
        auto* bar = control<QProgressBar>(kPreviewProgress);
        if (PreviewCheck) EnablePreviewControls(false);
        if (bar) {
            bar->setRange(0, r.Height());
            bar->setValue(0);
        }
        auto step = [bar](int rows) { bar->setValue(bar->value() + rows); };
        const RowProgress progress = bar ? RowProgress(step) : RowProgress();
        ApplyPreview({copy.bits(), copy.width(), copy.height(), copy.bytesPerLine(), false}, progress);
        if (PreviewCheck) EnablePreviewControls(true);
    }
    preview_ = copy;
}

void ParameterDialog::EnablePreviewControls(bool enable) {
    for (int id : {IDCANCEL, IDOK, kPreviewCheck})
        if (QWidget* w = item(id)) w->setEnabled(enable);
    for (QSlider* s : findChildren<QSlider*>()) s->setEnabled(enable);
    for (int id : {kPreviewControl, kThumbnailControl, kPreviewProgress})
        if (QWidget* w = item(id)) w->setEnabled(enable);
    setEnabled(enable);
}

void ParameterDialog::OnPreviewCheck() {
    auto* bar = control<QProgressBar>(kPreviewProgress);
    if (!bar) return;
    if (PreviewCheck->isChecked()) {
        const QWidget* pane = item(kPreviewControl);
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

void ParameterDialog::MirrorSlider(int sliderId, int editId, std::function<QString(int)> format) {
    auto* slider = control<QSlider>(sliderId);
    auto* edit = control<QLineEdit>(editId);
    if (!slider || !edit) return;
    if (!format) format = [](int v) { return QString::number(v); };
    auto echo = [edit, format](int v) { edit->setText(format(v)); };
    connect(slider, &QSlider::valueChanged, edit, echo);
    echo(slider->value());
}

void ParameterDialog::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton && frame::StartsDrag(ThumbnailRect(), {pt.x(), pt.y()})) dragging_ = true;
    TemplateDialog::mousePressEvent(e);
}

void ParameterDialog::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) {
        if (e->buttons() & Qt::LeftButton) {
            MoveRegionTo(e->position().toPoint());
        } else {
            dragging_ = false;  // the capture went elsewhere
            RequestRepaint();
        }
    }
    TemplateDialog::mouseMoveEvent(e);
}

void ParameterDialog::mouseReleaseEvent(QMouseEvent* e) {
    if (dragging_ && e->button() == Qt::LeftButton) {
        dragging_ = false;
        MoveRegionTo(e->position().toPoint());
    }
    TemplateDialog::mouseReleaseEvent(e);
}

void ParameterDialog::MoveRegionTo(QPoint mouse) {
    const ZOvUrize* im = Image();
    const QWidget* pane = item(kPreviewControl);
    if (!im) return;
    const CRect thumb = ThumbnailRect();
    const CPoint origin = frame::DragOrigin({mouse.x(), mouse.y()}, {thumb.left, thumb.top}, ThumbnailScale(),
                                            im->width, im->height, pane ? pane->width() : 0,
                                            pane ? pane->height() : 0);
    PreviewX = origin.x;
    PreviewY = origin.y;
    RequestRepaint();
}
