// The cylinder's geometry depends only on the position along the wrapped direction,
// so it is worked out once per column (horizontal) or row (vertical): the source
// position and, when there is shading, a 256-entry table of the shaded values. The
// pixels then only gather and look up.
#include "effects/geometry/RollKernels.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "effects/Parallel.h"
#include "effects/PixelMath.h"

namespace geometry {

namespace {

constexpr double kTwoPi = 6.28318530717958;

struct Slice {
    int32_t source = 0;  // column, or row from the picture's top
    double depth = 0;    // behind the front, in pixels
};

// Position j (0 .. 2d - 1) across the visible half of a cylinder of radius d cut from
// a length L.
Slice SliceAt(int32_t j, int32_t d, int32_t length, int shift) {
    const double theta = std::acos(1.0 - static_cast<double>(j) / d);
    Slice s;
    s.depth = d - d * std::sin(theta);
    // A negative shift would reach before the picture: it turns the other way instead.
    int64_t at = (static_cast<int64_t>(theta * length / kTwoPi + 0.5) + shift) % length;
    if (at < 0) at += length;
    s.source = static_cast<int32_t>(at);
    return s;
}

// trunc(value - offset) clamped to 0..255; clamped first so no conversion overflows.
uint8_t Shaded(int value, double offset) {
    const double v = value - offset;
    return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<uint8_t>(static_cast<int>(v));
}

void FillTone(uint8_t* tone, double offset) {
    for (int b = 0; b < 256; ++b) tone[b] = Shaded(b, offset);
}

bool RollArgumentsOk(ConstImageView src, ImageView dst, double shade) {
    return !src.IsEmpty() && !dst.IsEmpty() && std::isfinite(shade);
}

}  // namespace

int32_t RolledLength(int32_t length) { return length > 0 ? 2 * static_cast<int32_t>(length / kTwoPi) : 0; }

// A command's values can be any int (effect_run sets them by name), not only the
// sliders': the shade is negated as a double, and a turn past an int is held at its end.
double RollShade(int shade, int32_t length) { return (-static_cast<double>(shade) / length) * 30.0; }

int RollShift(int angle, int32_t length) {
    return pixel::TruncToInt(static_cast<double>(angle) * length * 0.002777777777777778);
}

bool RollHorizontal(ConstImageView src, ImageView dst, double shade, int shift, RowProgress progress) {
    if (!RollArgumentsOk(src, dst, shade)) return false;
    const int32_t wide = RolledLength(src.width);
    if (wide < 1 || dst.width != wide || dst.height != src.height) return false;
    const int32_t d = wide / 2;
    std::vector<ptrdiff_t> from(static_cast<size_t>(wide));
    std::vector<uint8_t> tones(shade != 0 ? static_cast<size_t>(wide) * 256 : 0);
    for (int32_t j = 0; j < wide; ++j) {
        const Slice s = SliceAt(j, d, src.width, shift);
        from[j] = 3 * static_cast<ptrdiff_t>(s.source);
        if (!tones.empty()) FillTone(&tones[static_cast<size_t>(j) * 256], s.depth * shade);
    }
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const uint8_t* in = src.Row(src.RowFromBottom(dst.RowFromBottom(y)));
            uint8_t* out = dst.Row(y);
            if (tones.empty()) {
                for (int32_t j = 0; j < wide; ++j, out += 3) std::memcpy(out, in + from[j], 3);
            } else {
                const uint8_t* tone = tones.data();
                for (int32_t j = 0; j < wide; ++j, out += 3, tone += 256) {
                    const uint8_t* p = in + from[j];
                    out[0] = tone[p[0]];
                    out[1] = tone[p[1]];
                    out[2] = tone[p[2]];
                }
            }
        }
    });
    return true;
}

bool RollVertical(ConstImageView src, ImageView dst, double shade, int shift, RowProgress progress) {
    if (!RollArgumentsOk(src, dst, shade)) return false;
    const int32_t high = RolledLength(src.height);
    if (high < 1 || dst.height != high || dst.width != src.width) return false;
    const int32_t d = high / 2;
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        uint8_t tone[256];
        for (int32_t y = first; y < end; ++y) {
            const Slice s = SliceAt(high - 1 - dst.RowFromBottom(y), d, src.height, shift);
            const uint8_t* in = src.Row(src.RowFromBottom(src.height - 1 - s.source));
            uint8_t* out = dst.Row(y);
            const size_t bytes = 3 * static_cast<size_t>(dst.width);
            if (shade == 0) {
                std::memcpy(out, in, bytes);
                continue;
            }
            FillTone(tone, s.depth * shade);
            for (size_t i = 0; i < bytes; ++i) out[i] = tone[in[i]];
        }
    });
    return true;
}

}  // namespace geometry
