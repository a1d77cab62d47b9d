#include "views/QRNView.h"

#include "document/TavrelDoc.h"

CQRNView::CQRNView(QWidget* parent) : CImagePane(parent) {
    setObjectName(QStringLiteral("CQRNView"));
    TheRightView = this;
}

CQRNView::~CQRNView() {
    if (TheRightView == this) TheRightView = nullptr;
}

ZOvUrize* CQRNView::ScaleImage() const { return TheDoc ? TheDoc->WorkImage : nullptr; }

ZOvUrize* CQRNView::ScrollImage() const { return TheDoc ? TheDoc->WorkImage : nullptr; }
