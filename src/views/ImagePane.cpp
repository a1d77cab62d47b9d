#include "views/ImagePane.h"

#include <QPainter>
#include <QScrollBar>

#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"

CImagePane::CImagePane(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
}

CImagePane::~CImagePane() {
    CommandRegistry& registry = CommandRegistry::Instance();
    if (registry.Target(CommandLevel::Pane) == &commands_)
        registry.SetTarget(CommandLevel::Pane, nullptr);
}

void CImagePane::UpdateScale() {
    const ZOvUrize* image = ScaleImage();
    if (!FitToWindow || !image || image->width <= 0 || image->height <= 0) {
        Scale = 1.0f;
        return;
    }
    const QSize client = viewport()->size();
    const double rw = double(client.width()) / image->width;
    const float rh = float(double(client.height()) / image->height);
    Scale = rw <= rh ? float(rw) : rh;
}

void CImagePane::UpdateScrollSizes() {
    const ZOvUrize* image = ScrollImage();
    int w = 0, h = 0;
    if (!FitToWindow && image && image->width > 0 && image->height > 0) {
        w = image->width - 1;
        h = image->height - 1;
    }
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, w - client.width()));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setRange(0, std::max(0, h - client.height()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
}

CRect CImagePane::GetImageDisplayRect() const {
    const ZOvUrize* photo = TheDoc ? TheDoc->PhotoImage : nullptr;
    if (!photo) return CRect();
    const CRect image(0, 0, int(photo->width * Scale), int(photo->height * Scale));
    const QSize client = viewport()->size();
    return image.Intersect(CRect(0, 0, client.width(), client.height()));
}

void CImagePane::InvalidateAll() { viewport()->update(); }

void CImagePane::Activate() {
    CommandRegistry::Instance().SetTarget(CommandLevel::Pane, &commands_);
}

void CImagePane::paintEvent(QPaintEvent*) {
    QPainter dc(viewport());
    dc.fillRect(viewport()->rect(), QColor(kPaneGrey, kPaneGrey, kPaneGrey));
    OnDraw(dc);
}

void CImagePane::mousePressEvent(QMouseEvent* e) {
    Activate();
    QAbstractScrollArea::mousePressEvent(e);
}

void CImagePane::focusInEvent(QFocusEvent* e) {
    Activate();
    QAbstractScrollArea::focusInEvent(e);
}
