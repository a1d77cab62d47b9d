// The hair commands' test photo and outline, and small readers for what they save.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image/ZOvUrize.h"
#include "platform/Rect.h"

namespace hairtest {

// A portrait in miniature: a light background, a dark textured cap of hair over a
// skin-coloured face. Deterministic; current buffer only.
inline ZOvUrize* MakePortrait(int w, int h) {
    auto* image = new ZOvUrize(w, h, 0, 0, 0);
    image->CopyBaseToOver();
    image->CopyOverToCurrent();
    image->FreeBase();
    image->FreeOver();
    uint32_t seed = 12345;
    const auto noise = [&seed](int range) {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 16) & 0x7FFF) % (2 * range + 1) - range;
    };
    const auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    const int stride = image->Stride();
    for (int y = 0; y < h; ++y) {  // picture rows, from the top
        uint8_t* row = image->currentPixels + static_cast<size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const double hx = (x - w * 0.5) / (w * 0.30), hy = (y - h * 0.42) / (h * 0.30);
            const double fx = (x - w * 0.5) / (w * 0.18), fy = (y - h * 0.62) / (h * 0.24);
            int r = 236, g = 240, b = 246;
            if (fx * fx + fy * fy <= 1.0) {
                r = 222, g = 182, b = 152;
            } else if (hx * hx + hy * hy <= 1.0) {
                const int n = noise(12);
                r = 70 + n, g = 48 + n, b = 34 + n;
            }
            uint8_t* p = row + x * 3;
            p[0] = clamp(b + noise(2));
            p[1] = clamp(g + noise(2));
            p[2] = clamp(r + noise(2));
        }
    }
    return image;
}

// Points on the background just outside the hair, around it, in picture coordinates.
inline std::vector<CPoint> HairOutline(int w, int h) {
    std::vector<CPoint> points;
    for (int k = 0; k < 10; ++k) {
        const double a = 2.0 * 3.14159265358979 * k / 10;
        points.push_back({static_cast<int>(w * 0.5 + std::cos(a) * w * 0.34),
                          static_cast<int>(h * 0.42 + std::sin(a) * h * 0.34)});
    }
    return points;
}

// The buffer's bytes as a QImage would show them (rows from the top, RGB).
inline bool SameAsImage(const ZOvUrize& image, const uint8_t* buffer, const QImage& file) {
    if (!buffer || file.width() != image.width || file.height() != image.height) return false;
    const QImage rgb = file.convertToFormat(QImage::Format_RGB888);
    const int stride = image.Stride();
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* in = buffer + static_cast<size_t>(image.height - 1 - y) * stride;
        const uchar* out = rgb.constScanLine(y);
        for (int x = 0; x < image.width; ++x)
            if (out[3 * x] != in[3 * x + 2] || out[3 * x + 1] != in[3 * x + 1] || out[3 * x + 2] != in[3 * x])
                return false;
    }
    return true;
}

// A JPEG written at quality 100 as a baseline file: a baseline frame header, no
// progressive one, and every quantisation step 1.
inline bool IsBaselineQuality100(const std::vector<uint8_t>& jpeg) {
    bool baseline = false, tables = false;
    for (size_t i = 2; i + 4 <= jpeg.size();) {
        if (jpeg[i] != 0xFF) return false;
        const uint8_t marker = jpeg[i + 1];
        const size_t length = static_cast<size_t>(jpeg[i + 2] << 8 | jpeg[i + 3]);
        if (marker == 0xC2) return false;
        if (marker == 0xC0) baseline = true;
        if (marker == 0xDB) {
            for (size_t t = i + 4; t < i + 2 + length; t += 65) {
                if (jpeg[t] >> 4 != 0) return false;  // 8-bit steps only
                for (size_t k = 1; k <= 64; ++k)
                    if (jpeg[t + k] != 1) return false;
                tables = true;
            }
        }
        if (marker == 0xDA) break;
        i += 2 + length;
    }
    return baseline && tables;
}

// Mouse input as the window system delivers it to a widget: a click is a press and a
// release; a double click is a click, a second press, the double click and a release.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const QPointF local(at);
    QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void Click(QWidget* w, QPoint at) {
    SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
inline void DoubleClick(QWidget* w, QPoint at) {
    Click(w, at);
    SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

}  // namespace hairtest
