#include "views/CenterView.h"

#include "document/TavrelDoc.h"

CCenterView::CCenterView(QWidget* parent) : CImagePane(parent) {
    setObjectName(QStringLiteral("CCenterView"));
    TheCenterView = this;
}

CCenterView::~CCenterView() {
    if (TheCenterView == this) TheCenterView = nullptr;
}

ZOvUrize* CCenterView::ScaleImage() const { return TheDoc ? TheDoc->WorkImage : nullptr; }

// Scrolls by the photo, though it scales by the work image.
ZOvUrize* CCenterView::ScrollImage() const { return TheDoc ? TheDoc->PhotoImage : nullptr; }
