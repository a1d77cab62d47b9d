// Helpers the effect dialog tests share.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "image/ImageView.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"

namespace effects_gui {

// The colour bytes of an RGB888 or BGR888 picture, top row first, without padding.
inline std::vector<uint8_t> Bytes(const QImage& picture) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < picture.height(); ++y)
        bytes.insert(bytes.end(), picture.constScanLine(y), picture.constScanLine(y) + 3 * picture.width());
    return bytes;
}

// A w x h photo with a zeroed current buffer and no base buffer, as an effect finds
// the photo.
inline std::unique_ptr<ZOvUrize> BlankPhoto(int w, int h) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = NewZeroedBuffer(im->BufferSize());
    return im;
}

// A w x h photo with seeded pixels in the current buffer and no base buffer.
inline std::unique_ptr<ZOvUrize> SeededPhoto(int w, int h, uint32_t seed) {
    auto im = BlankPhoto(w, h);
    EffectRandom random(seed);
    for (int y = 0; y < im->height; ++y)
        for (int x = 0; x < im->width * 3; ++x)
            im->currentPixels[size_t(y) * im->Stride() + x] = static_cast<uint8_t>(random.Next() & 255);
    return im;
}

// A w x h photo-like picture in the current buffer (no base buffer): soft gradients,
// two blurred discs of other colours and a little seeded noise, so that edges of
// every direction and strength occur and no two rows are alike.
inline std::unique_ptr<ZOvUrize> PhotoLike(int w, int h, uint32_t seed) {
    auto im = BlankPhoto(w, h);
    EffectRandom random(seed);
    // A disc's weight: 1 inside, falling to 0 over `soft` pixels at its rim.
    auto disc = [](double x, double y, double cx, double cy, double r, double soft) {
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        return std::clamp((r + soft - d) / soft, 0.0, 1.0);
    };
    for (int row = 0; row < h; ++row) {
        const double y = h - 1 - row;  // from the top, as shown
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = y / h;
            double r = 190 + 50 * fx - 60 * fy, g = 150 + 70 * fy, b = 120 + 90 * fx * fy;
            const double face = disc(x, y, w * 0.38, h * 0.45, std::min(w, h) * 0.28, 4.0);
            r += face * (215 - r), g += face * (170 - g), b += face * (140 - b);
            const double dark = disc(x, y, w * 0.72, h * 0.3, std::min(w, h) * 0.18, 2.0);
            r += dark * (40 - r), g += dark * (30 - g), b += dark * (25 - b);
            uint8_t* p = im->currentPixels + size_t(row) * im->Stride() + size_t(x) * 3;
            const double channels[3] = {b, g, r};
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::clamp(channels[c] + (random.Next() % 13) - 6, 0.0, 255.0));
        }
    }
    return im;
}

// The region at the photo's bottom-left corner as the preview copies it: its top
// buffer row first, w x h, packed rows.
inline std::vector<uint8_t> Region(const ZOvUrize& im, int w, int h) {
    std::vector<uint8_t> bytes(size_t(w) * h * 3);
    for (int row = 0; row < h; ++row)
        std::memcpy(&bytes[size_t(row) * w * 3], im.currentPixels + size_t(h - 1 - row) * im.Stride(), size_t(w) * 3);
    return bytes;
}

// `rule` run on the region copy as the preview must run it: reading an untouched copy,
// writing the region.
template <class Rule>
std::vector<uint8_t> RegionThrough(const ZOvUrize& im, int w, int h, Rule rule) {
    std::vector<uint8_t> out = Region(im, w, h);
    const std::vector<uint8_t> in = out;
    rule(ConstImageView{in.data(), w, h, ptrdiff_t(w) * 3, false}, ImageView{out.data(), w, h, ptrdiff_t(w) * 3, false});
    return out;
}

// A left-button press, release (held: the buttons down after it) or move sent to w at
// `at`, in w's coordinates.
inline void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// The whole picture as a pane of size `pane` draws it at `scale` over black, top row
// first: what a whole-picture preview starts from.
inline std::vector<uint8_t> Scaled(ZOvUrize& im, QSize pane, float scale) {
    QImage drawn(pane, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter p(&drawn);
    im.Draw(p, scale);
    p.end();
    return Bytes(drawn.convertToFormat(QImage::Format_BGR888));
}

}  // namespace effects_gui
