// CCenterView: the centre image pane; it shows the work image's over layer, the
// hair-colour result on the photo.
#pragma once

#include "views/ImagePane.h"

class CCenterView : public CImagePane {
    Q_OBJECT
public:
    explicit CCenterView(QWidget* parent = nullptr);
    ~CCenterView() override;

protected:
    ZOvUrize* ScaleImage() const override;
    ZOvUrize* ScrollImage() const override;
    bool CanDraw() const override;
    void DrawImage(QPainter& dc, const CRect& visible) override;
};
