// The sprays and sand pictures. Each pixel's draws come from one sequence in row
// order, so the rows run in bands whose generators are jumped ahead (RandomRows);
// the sand pictures and the outline read only their own pixel of dst before writing
// it, which keeps them free of any order between pixels.
#include "effects/spray/SprayKernels.h"

#include <cmath>

#include "effects/Borders.h"
#include "effects/spray/RandomRows.h"

namespace spray {

namespace {

// o = rand() % s - s / 2.
class Offset {
public:
    explicit Offset(int s) : remainder_(static_cast<uint32_t>(s)), half_(s / 2) {}
    int operator()(EffectRandom& random) const {
        return static_cast<int>(remainder_(static_cast<uint32_t>(random.Next()))) - half_;
    }

private:
    Remainder remainder_;
    int half_;
};

bool Usable(ConstImageView src, ImageView dst, int s) { return s >= 1 && !src.IsEmpty() && !dst.IsEmpty(); }

const uint8_t* At(ConstImageView v, border::Cell c) { return v.Row(c.y) + 3 * static_cast<ptrdiff_t>(c.x); }

// The sprays that copy the source of a displacement; `displace` makes the pixel's
// draws and gives (dx, dy).
template <class Displace>
void CopyDisplaced(ConstImageView src, ImageView dst, uint64_t draws, RowProgress progress, Displace&& displace) {
    RandomRows(dst, draws, progress, [&](EffectRandom& random, int32_t x, int32_t y, uint8_t* out) {
        const auto [dx, dy] = displace(random);
        border::Cell c;
        if (border::FourCandidates(x, y, dx, dy, src.width, src.height, border::kDxFirst, c)) CopyPixel(At(src, c), out);
    });
}

struct Shift {
    int dx, dy;
};

}  // namespace

void SprayEvenly(ConstImageView src, ImageView dst, int s, RowProgress progress) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    CopyDisplaced(src, dst, 2, progress, [&](EffectRandom& random) {
        const int dy = offset(random);
        return Shift{offset(random), dy};
    });
}

// With one axis 0 the four candidates repeat the two the directional sprays try.
void SprayHorizontal(ConstImageView src, ImageView dst, int s, RowProgress progress) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    CopyDisplaced(src, dst, 1, progress, [&](EffectRandom& random) { return Shift{offset(random), 0}; });
}

void SprayVertical(ConstImageView src, ImageView dst, int s, RowProgress progress) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    CopyDisplaced(src, dst, 1, progress, [&](EffectRandom& random) { return Shift{0, offset(random)}; });
}

void SprayRisingDiagonal(ConstImageView src, ImageView dst, int s, RowProgress progress) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    CopyDisplaced(src, dst, 1, progress, [&](EffectRandom& random) {
        const int d = offset(random);
        return Shift{d, d};
    });
}

// dx = -d makes the shared order try (x - d, y + d), (x - d, y - d), (x + d, y + d),
// (x + d, y - d), the falling diagonal's own.
void SprayFallingDiagonal(ConstImageView src, ImageView dst, int s, RowProgress progress) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    CopyDisplaced(src, dst, 1, progress, [&](EffectRandom& random) {
        const int d = offset(random);
        return Shift{-d, d};
    });
}

void SprayAtAngle(ConstImageView src, ImageView dst, int s, int angle, RowProgress progress) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    // The decimal constants, not the exact pi and 1/180: tan(45 degrees) then falls just
    // below 1, and the column offset is the drawn one there.
    const double theta = angle * 3.14159265358979 * 0.005555555555555556;
    const double t = std::tan(theta);
    if (std::fabs(t) >= 1) {
        const double inverse = 1 / t;
        CopyDisplaced(src, dst, 1, progress, [&](EffectRandom& random) {
            const int o = offset(random);
            return Shift{static_cast<int>(o * inverse), o};
        });
    } else {
        CopyDisplaced(src, dst, 1, progress, [&](EffectRandom& random) {
            const int o = offset(random);
            return Shift{o, static_cast<int>(o * t)};
        });
    }
}

void SprayWhite(ConstImageView src, ImageView dst, int s, RowProgress progress) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    RandomRows(dst, 3, progress, [&](EffectRandom& random, int32_t x, int32_t y, uint8_t* out) {
        const int dy = offset(random);
        const int dx = offset(random);
        if (random.Next() % 2 == 0) return SetPixel(out, 255, 255, 255);
        border::Cell c;
        if (border::FourCandidates(x, y, dx, dy, src.width, src.height, border::kDxFirst, c)) CopyPixel(At(src, c), out);
    });
}

void SprayOutline(ConstImageView src, ImageView dst, int s, int threshold, RowProgress progress) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    RandomRows(dst, 2, progress, [&](EffectRandom& random, int32_t x, int32_t y, uint8_t* out) {
        const int dy = offset(random);
        const int dx = offset(random);
        const int64_t cx = int64_t(x) + dx, cy = int64_t(y) + dy;
        if (cx < 0 || cx >= src.width || cy < 0 || cy >= src.height) return SetPixel(out, 255, 255, 255);
        const uint8_t* source = At(src, {int32_t(cx), int32_t(cy)});
        if (Luma(out) > Luma(source) + threshold)
            CopyPixel(source, out);
        else
            SetPixel(out, 255, 255, 255);
    });
}

namespace {

// The sand pictures: decide(source or null, out) writes the pixel.
template <class Decide>
void Sand(ConstImageView src, ImageView dst, int s, RowProgress progress, Decide&& decide) {
    if (!Usable(src, dst, s)) return;
    const Offset offset(s);
    RandomRows(dst, 2, progress, [&](EffectRandom& random, int32_t x, int32_t y, uint8_t* out) {
        const int dy = offset(random);
        const int dx = offset(random);
        border::Cell c;
        const bool found = border::FourCandidates(x, y, dx, dy, src.width, src.height, border::kDxFirst, c);
        decide(found ? At(src, c) : nullptr, out);
    });
}

struct Bgr {
    uint8_t b, g, r;
};
Bgr Split(uint32_t colour) {
    return {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
}

}  // namespace

void PaintSand(ConstImageView src, ImageView dst, int s, RowProgress progress) {
    Sand(src, dst, s, progress, [](const uint8_t* source, uint8_t* out) {
        if (!source) return;
        if (Luma(source) > Luma(out))
            CopyPixel(source, out);
        else
            SetPixel(out, 255, 255, 255);
    });
}

void PaintSandOnWhite(ConstImageView src, ImageView dst, int s, uint32_t colour, RowProgress progress) {
    const Bgr c = Split(colour);
    Sand(src, dst, s, progress, [c](const uint8_t* source, uint8_t* out) {
        if (source && Luma(source) > Luma(out))
            SetPixel(out, c.b, c.g, c.r);
        else
            SetPixel(out, 255, 255, 255);
    });
}

void PaintSandOnBlack(ConstImageView src, ImageView dst, int s, uint32_t colour, RowProgress progress) {
    const Bgr c = Split(colour);
    Sand(src, dst, s, progress, [c](const uint8_t* source, uint8_t* out) {
        if (!source || Luma(source) > Luma(out))
            SetPixel(out, 0, 0, 0);
        else
            SetPixel(out, c.b, c.g, c.r);
    });
}

}  // namespace spray
