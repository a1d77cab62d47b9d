// The outline's pure pieces: densifying, flipping into a region, sampling, and the
// plain nearest-point searches.
#include <algorithm>
#include <limits>

#include "hair/HairSimulation.h"

namespace {

// The midpoint of two int32 coordinates, truncated toward zero; the sum is taken in
// 64 bits so that points far off the photo cannot overflow it.
int32_t Mid(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

// One densifying pass: a point, the midpoint to the next, ... the last point, the
// midpoint back to the first.
template <typename T, typename MidOf>
std::vector<T> Interleave(const std::vector<T>& v, MidOf mid) {
    std::vector<T> out;
    out.reserve(v.size() * 2);
    for (size_t i = 0; i < v.size(); ++i) {
        out.push_back(v[i]);
        out.push_back(mid(v[i], v[(i + 1) % v.size()]));
    }
    return out;
}

CPoint MidPoint(const CPoint& a, const CPoint& b) { return {Mid(a.x, b.x), Mid(a.y, b.y)}; }

template <typename T>
void KeepEvery(std::vector<T>& v, size_t step) {
    size_t kept = 0;
    for (size_t i = 0; i < v.size(); i += step) v[kept++] = v[i];
    v.resize(kept);
}

// Can (x, y) be nearer than the cut-off to p? Beyond this the squares alone reach it,
// and they could overflow 64 bits for points far off the photo.
bool WithinReach(const CPoint& p, int32_t x, int32_t y, int64_t& distance) {
    const int64_t dx = int64_t{x} - p.x;
    const int64_t dy = int64_t{y} - p.y;
    if (dx >= 3163 || dx <= -3163 || dy >= 3163 || dy <= -3163) return false;
    distance = dx * dx + dy * dy;
    return distance < kNearestCutOff;
}

}  // namespace

std::vector<CPoint> DensifyOutline(std::span<const CPoint> points, int times) {
    std::vector<CPoint> out(points.begin(), points.end());
    if (out.empty()) return out;
    for (int t = 0; t < times; ++t) out = Interleave(out, MidPoint);
    return out;
}

void DensifyOutline(std::vector<CPoint>& points, std::vector<uint8_t>& red, std::vector<uint8_t>& green,
                    std::vector<uint8_t>& blue, int times) {
    if (points.empty()) return;
    const auto black = [](uint8_t, uint8_t) -> uint8_t { return 0; };
    for (int t = 0; t < times; ++t) {
        points = Interleave(points, MidPoint);
        red = Interleave(red, black);
        green = Interleave(green, black);
        blue = Interleave(blue, black);
    }
}

void UndensifyOutline(std::vector<CPoint>& points, std::vector<uint8_t>& red, std::vector<uint8_t>& green,
                      std::vector<uint8_t>& blue, int times) {
    const size_t step = size_t{1} << times;
    KeepEvery(points, step);
    KeepEvery(red, step);
    KeepEvery(green, step);
    KeepEvery(blue, step);
}

void SampleOutlineColours(const ZOvUrize& image, std::span<const CPoint> points, std::vector<uint8_t>& red,
                          std::vector<uint8_t>& green, std::vector<uint8_t>& blue) {
    red.assign(points.size(), 255);
    green.assign(points.size(), 255);
    blue.assign(points.size(), 255);
    if (!image.basePixels) return;
    const size_t stride = static_cast<size_t>(image.Stride());
    for (size_t i = 0; i < points.size(); ++i) {
        const int64_t x = points[i].x;
        const int64_t row = int64_t{image.height} - points[i].y - 1;
        if (x < 0 || x >= image.width || row < 0 || row >= image.height) continue;
        const uint8_t* p = image.basePixels + static_cast<size_t>(row) * stride + static_cast<size_t>(x) * 3;
        blue[i] = p[0];
        green[i] = p[1];
        red[i] = p[2];
    }
}

int32_t FindNearestPoint(std::span<const CPoint> points, int32_t x, int32_t y) {
    int64_t best = kNearestCutOff;
    int32_t result = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        int64_t d = 0;
        if (WithinReach(points[i], x, y, d) && d < best) {
            best = d;
            result = static_cast<int32_t>(i);
        }
    }
    return result;
}

int32_t FindNearestBrightPoint(std::span<const CPoint> points, std::span<const uint8_t> red,
                               std::span<const uint8_t> green, std::span<const uint8_t> blue, int32_t x,
                               int32_t y, double threshold) {
    int64_t best = kNearestCutOff;
    int32_t result = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        int64_t d = 0;
        if (WithinReach(points[i], x, y, d) && d < best && HairLuminance(blue[i], green[i], red[i]) > threshold) {
            best = d;
            result = static_cast<int32_t>(i);
        }
    }
    return result;
}
