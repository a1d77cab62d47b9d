// The design the three image panes share: a scrolling view on a grey ground that
// shows one image of the document at 1:1 (with scroll bars) or scaled to fit, and is
// the first command target while it is the active pane.
#pragma once

#include <QAbstractScrollArea>

#include "platform/Commands.h"
#include "platform/Rect.h"

class QPainter;
class ZOvUrize;

// The pane ground, 0x666666.
inline constexpr int kPaneGrey = 102;

class CImagePane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CImagePane(QWidget* parent = nullptr);
    ~CImagePane() override;

    // Recomputes Scale: 1.0 at 1:1 or without an image, else the smaller of the
    // client-to-image ratios of width and height.
    virtual void UpdateScale();
    // The scroll range: (0, 0) in fit mode or without an image, else one less than the
    // image in each direction.
    virtual void UpdateScrollSizes();
    // The client rectangle the photo covers at this pane's scale, anchored at the
    // client origin; empty without a photo.
    CRect GetImageDisplayRect() const;

    // Repaints the whole client area.
    void InvalidateAll();
    // Makes this pane the active one: the first target of command routing.
    void Activate();

    CommandMap& Commands() { return commands_; }

    // Common fields.
    uint8_t FitToWindow = 0;
    int32_t KeyboardMove = 0;
    int32_t ShowPoints = 1;
    int32_t ShowLines = 1;
    float Scale = 1.0f;

protected:
    // The image whose size sets the scale (left pane: the photo; centre and right: the
    // work image) and the one whose size sets the scroll range.
    virtual ZOvUrize* ScaleImage() const = 0;
    virtual ZOvUrize* ScrollImage() const = 0;
    // Draws over the grey ground, in client coordinates.
    virtual void OnDraw(QPainter&) {}

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;

    CommandMap commands_;
};
