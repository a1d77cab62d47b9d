// Drawing the image buffers on a QPainter.
//
// A buffer is a bottom-up 24-bit DIB; Qt's BGR888 image has the same byte order and
// the same 4-byte row padding, so a destination row is one memcpy of a source row at
// 1:1 and a walk over a column table otherwise. Positions and sizes are device
// pixels: one image pixel covers one device pixel at 1:1, also at device pixel
// ratios above 1. Only the part of the destination that can reach the device is
// built, so a large image drawn at 1:1 into a small window costs the window's size.
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/ZOvUrize.h"

namespace {

// Nothing larger is ever built at once (a quarter of the 32-bit address space); a
// destination that would need more is not drawn.
constexpr int64_t kMaxDrawBytes = int64_t(1) << 30;

qreal DevicePixelRatio(const QPainter& dc) {
    return dc.device() ? dc.device()->devicePixelRatioF() : 1.0;
}

// The part of a destination rectangle (device pixels from the painter's origin) that
// lands on the device, in the rectangle's own coordinates. Where the painter maps
// through more than a translation (a printer's scaling, a rotation), the whole
// rectangle.
QRect VisiblePart(const QPainter& dc, const QRect& dest) {
    const QRect whole(0, 0, dest.width(), dest.height());
    const QTransform t = dc.deviceTransform();
    const qreal dpr = DevicePixelRatio(dc);
    if (t.type() > QTransform::TxScale || std::abs(t.m11() - dpr) > 1e-9 || std::abs(t.m22() - dpr) > 1e-9)
        return whole;
    QPaintEngine* engine = dc.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap))
        return whole;
    // Device pixels that can change: the device, the system clip of a paint event and
    // the painter's own clip.
    QRectF visible(0, 0, device->width(), device->height());
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) visible &= QRectF(system.boundingRect());
    if (dc.hasClipping()) visible &= t.mapRect(dc.clipBoundingRect());
    if (visible.isEmpty()) return QRect();
    // Destination pixel (x, y) lies at device pixel (t.dx() + dest.x + x, ...). One pixel
    // of margin covers a fractional translation.
    const qreal ox = t.dx() + dest.x();
    const qreal oy = t.dy() + dest.y();
    const int x0 = static_cast<int>(std::floor(std::max(visible.left() - ox, -1.0))) - 1;
    const int y0 = static_cast<int>(std::floor(std::max(visible.top() - oy, -1.0))) - 1;
    const int x1 = static_cast<int>(std::ceil(std::min(visible.right() - ox, qreal(dest.width())))) + 1;
    const int y1 = static_cast<int>(std::ceil(std::min(visible.bottom() - oy, qreal(dest.height())))) + 1;
    return whole & QRect(x0, y0, x1 - x0, y1 - y0);
}

// Builds the visible part of a destination of dest's size and draws it at dest's
// position. Destination column x shows the pixel at byte offset columnOf(x) within a
// source row (−1: white); destination row y, counted from the top, shows buffer row
// rowOf(y) (−1: white). Both are asked once per column and once per row.
template <class ColumnOf, class RowOf>
void Render(QPainter& dc, const uint8_t* pixels, int32_t stride, const QRect& dest, ColumnOf columnOf,
            RowOf rowOf) {
    if (!dc.isActive() || dest.isEmpty()) return;
    const QRect part = VisiblePart(dc, dest);
    if (part.isEmpty() || int64_t(part.width()) * part.height() * 3 > kMaxDrawBytes) return;

    const int w = part.width();
    std::vector<int> columns(w);
    bool contiguous = true;
    for (int x = 0; x < w; ++x) {
        columns[x] = columnOf(part.x() + x);
        contiguous = contiguous && columns[x] >= 0 && columns[x] == columns[0] + 3 * x;
    }

    QImage image(part.size(), QImage::Format_BGR888);
    if (image.isNull()) return;
    for (int y = 0; y < part.height(); ++y) {
        uint8_t* out = image.scanLine(y);
        const int row = rowOf(part.y() + y);
        if (row < 0) {
            std::memset(out, 0xFF, size_t(w) * 3);
            continue;
        }
        const uint8_t* in = pixels + size_t(row) * size_t(stride);
        if (contiguous) {
            std::memcpy(out, in + columns[0], size_t(w) * 3);
            continue;
        }
        for (int x = 0; x < w; ++x, out += 3) {
            if (columns[x] < 0) {
                out[0] = out[1] = out[2] = 0xFF;
            } else {
                const uint8_t* p = in + columns[x];
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
            }
        }
    }
    const qreal dpr = DevicePixelRatio(dc);
    image.setDevicePixelRatio(dpr);
    dc.drawImage(QPointF((dest.x() + part.x()) / dpr, (dest.y() + part.y()) / dpr), image);
}

// The whole buffer at zoom z. Below 1 destination row r (counted bottom-up) takes
// source row trunc(r / z) and column c source column trunc(c / z), both quotients in
// single precision; from 1 up a nearest-neighbour stretch of the whole buffer onto
// dW x dH, destination index i taking source index trunc(i * size / dSize).
void DrawZoomed(QPainter& dc, const ZOvUrize& img, const uint8_t* pixels, float zoom) {
    if (!pixels || img.width <= 0 || img.height <= 0 || !(zoom > 0.0f)) return;
    const float fw = static_cast<float>(img.width) * zoom;
    const float fh = static_cast<float>(img.height) * zoom;
    if (!(fw < 2147483520.0f && fh < 2147483520.0f)) return;
    const int dW = static_cast<int>(fw);
    const int dH = static_cast<int>(fh);
    if (dW <= 0 || dH <= 0) return;
    const int ox = static_cast<int>(static_cast<float>(img.drawOffsetX) * zoom);
    const int oy = static_cast<int>(static_cast<float>(img.drawOffsetY) * zoom);
    const int32_t width = img.width;
    const int32_t height = img.height;
    const bool reduce = zoom < 1.0f;

    auto sourceIndex = [reduce, zoom](int i, int size, int dSize) {
        const int s = reduce ? static_cast<int>(static_cast<float>(i) / zoom)
                             : static_cast<int>(int64_t(i) * size / dSize);
        return std::min(s, size - 1);
    };
    Render(
        dc, pixels, img.Stride(), QRect(ox, oy, dW, dH),
        [&](int c) { return sourceIndex(c, width, dW) * 3; },
        [&](int y) { return sourceIndex(dH - 1 - y, height, dH); });
}

}  // namespace

void ZOvUrize::Draw(QPainter& dc, float zoom) {
    RecompositeIfChanged();
    DrawZoomed(dc, *this, currentPixels, zoom);
}

void ZOvUrize::DrawBase(QPainter& dc, float zoom) { DrawZoomed(dc, *this, basePixels, zoom); }

void ZOvUrize::DrawMask(QPainter& dc, float zoom) { DrawZoomed(dc, *this, maskPixels, zoom); }

void ZOvUrize::DrawOver(QPainter& dc, float zoom) { DrawZoomed(dc, *this, overPixels, zoom); }

// Buffer columns left..right−1 and buffer rows top..bottom−1 (row 0 the picture's
// bottom) at 1:1 with the highest row at the top, at the painter's origin. Callers
// keep the rectangle inside the image; pixels outside it show white.
void ZOvUrize::DrawPreview(QPainter& dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RecompositeIfChanged();
    if (!currentPixels) return;
    const int64_t w = int64_t(right) - left;
    const int64_t h = int64_t(bottom) - top;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return;
    const int32_t imageWidth = width;
    const int32_t imageHeight = height;
    Render(
        dc, currentPixels, Stride(), QRect(0, 0, int(w), int(h)),
        [&](int x) {
            const int64_t c = int64_t(left) + x;
            return c >= 0 && c < imageWidth ? int(c * 3) : -1;
        },
        [&](int y) {
            const int64_t r = int64_t(top) + (h - 1 - y);
            return r >= 0 && r < imageHeight ? int(r) : -1;
        });
}

namespace {

// The part of `rect` (picture coordinates, y from the top) inside the image, at 1:1
// at its own place.
void DrawPictureRect(QPainter& dc, const ZOvUrize& img, const uint8_t* pixels, CRect rect) {
    if (!pixels) return;
    const CRect r = rect.Intersect(img.GetRect());
    if (r.IsRectEmpty()) return;
    const int32_t height = img.height;
    Render(
        dc, pixels, img.Stride(), QRect(r.left, r.top, r.Width(), r.Height()),
        [&](int x) { return (r.left + x) * 3; },
        [&](int y) { return height - 1 - (r.top + y); });
}

}  // namespace

void ZOvUrize::DrawRect(QPainter& dc, CRect rect) {
    RecompositeIfChanged();
    DrawPictureRect(dc, *this, currentPixels, rect);
}

void ZOvUrize::DrawOverRect(QPainter& dc, CRect rect) { DrawPictureRect(dc, *this, overPixels, rect); }
