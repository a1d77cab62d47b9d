// The hair benchmarks' portrait-like scene and its outline.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/ZOvUrize.h"
#include "platform/Rect.h"

namespace hairscene {

// A portrait-like scene, in full-size picture coordinates scaled by `scale`: a smooth
// light background, a darker hair mass with a lighter face inside it, noise.
inline std::unique_ptr<ZOvUrize> MakeScene(int32_t w, int32_t h, double scale) {
    auto img = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    const size_t stride = static_cast<size_t>(img->Stride());
    uint32_t state = 12345;
    const auto noise = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % 21) - 10;
    };
    const auto clampByte = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    for (int32_t row = 0; row < h; ++row) {
        uint8_t* p = img->basePixels + static_cast<size_t>(row) * stride;
        const double y = (h - 1 - row) / scale;  // picture row at full size
        for (int32_t x0 = 0; x0 < w; ++x0, p += 3) {
            const double x = x0 / scale;
            const double hx = (x - 3000) / 1700, hy = (y - 1700) / 1200;
            const double fx = (x - 3000) / 800, fy = (y - 2200) / 900;
            double b, g, r;
            if (fx * fx + fy * fy < 1.0) {  // face
                b = 150 + 20 * fy;
                g = 170 + 20 * fy;
                r = 210 + 15 * fy;
            } else if (hx * hx + hy * hy < 1.0) {  // hair
                const double shade = 45 + 25 * std::sin(x / 90.0) * std::cos(y / 130.0);
                b = shade + 5;
                g = shade + 8;
                r = shade + 18;
            } else {  // background
                b = 170 + 50 * std::sin(x / 900.0);
                g = 160 + 40 * std::cos(y / 700.0);
                r = 150 + 30 * std::sin((x + y) / 1100.0);
            }
            p[0] = clampByte(b + noise());
            p[1] = clampByte(g + noise());
            p[2] = clampByte(r + noise());
        }
    }
    return img;
}

// 60 points on a slightly uneven ellipse around the hair, in full-size coordinates
// scaled by `scale`.
inline std::vector<CPoint> MakeOutline(double scale) {
    std::vector<CPoint> pts;
    for (int i = 0; i < 60; ++i) {
        const double a = 2 * 3.14159265358979 * i / 60;
        const double wobble = 1.0 + 0.03 * std::sin(7.0 * a);
        pts.push_back({static_cast<int32_t>((3000 + 1900 * wobble * std::cos(a)) * scale),
                       static_cast<int32_t>((1800 + 1350 * wobble * std::sin(a)) * scale)});
    }
    return pts;
}

}  // namespace hairscene
