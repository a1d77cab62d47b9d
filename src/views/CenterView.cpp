/*
 * The centre pane registers itself as TheCenterView for its lifetime and tells the shared image
 * pane what to scale, scroll and draw. It paints the work image's over layer either scaled to the
 * window or as the visible rectangle.
 */
#include "views/CenterView.h"

#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"

CCenterView::CCenterView(QWidget* parent) : CImagePane(kCentrePaneIds, parent) {
    setObjectName(QStringLiteral("CCenterView"));
    TheCenterView = this;
}

// The global is cleared only if it still points here, so a newer pane stays registered.
CCenterView::~CCenterView() {
    if (TheCenterView == this) TheCenterView = nullptr;
}

ZOvUrize* CCenterView::ScaleImage() const { return TheDoc ? TheDoc->WorkImage : nullptr; }

// Scrolls by the photo, though it scales by the work image.
ZOvUrize* CCenterView::ScrollImage() const { return TheDoc ? TheDoc->PhotoImage : nullptr; }

bool CCenterView::CanDraw() const { return TheDoc && TheDoc->WorkImage && TheDoc->WorkImage->overPixels; }

void CCenterView::DrawImage(QPainter& dc, const CRect& visible) {
    ZOvUrize& work = *TheDoc->WorkImage;
    if (FitToWindow)
        work.DrawOver(dc, Scale);
    else
        work.DrawOverRect(dc, visible);
}
