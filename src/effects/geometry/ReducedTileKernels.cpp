// Reduced-image tiles. Each method reduces first, into a small image of its own, then
// fills the picture row by row from look-up tables of source columns made once.
#include "effects/geometry/ReducedTileKernels.h"

#include <algorithm>
#include <vector>

#include "effects/Parallel.h"
#include "effects/geometry/ResizeKernels.h"

namespace geometry {

namespace {

// Working pixels without padding: the small image and the woven motif.
struct Pixels {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;

    Pixels(int32_t w, int32_t h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 3) {}
    ImageView View() { return {bytes.data(), width, height, 3 * static_cast<ptrdiff_t>(width), true}; }
    const uint8_t* At(int32_t x, int32_t y) const { return bytes.data() + (static_cast<size_t>(y) * width + x) * 3; }
    uint8_t* At(int32_t x, int32_t y) { return bytes.data() + (static_cast<size_t>(y) * width + x) * 3; }
};


// An empty box (only factor 1 gives one) stands for the pixel its small-image pixel
// represents, t x a: the box's own origin lags one pixel behind from t = 1 on, which
// would move the whole picture.
int32_t Represented(int32_t t, int a, int32_t side) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t(t) * a, side - 1));
}

bool Fits(ConstImageView src, ImageView dst, int a) {
    return !src.IsEmpty() && dst.width == src.width && dst.height == src.height && dst.data != nullptr &&
           ReducedSizeOf(src.width, src.height, a).width > 0;
}

bool Reduce(ConstImageView src, Pixels& small, int a, RowProgress progress) {
    return ReduceByFactor(src, small.View(), a, progress);
}

void CopyPixel(const uint8_t* from, uint8_t* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// The row and column offsets of `index` into `period`, as byte offsets for columns.
std::vector<ptrdiff_t> ColumnOffsets(int32_t width, int32_t period) {
    std::vector<ptrdiff_t> offsets(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x) offsets[x] = 3 * static_cast<ptrdiff_t>(x % period);
    return offsets;
}

}  // namespace

ReducedSize ReducedSizeOf(int32_t width, int32_t height, int a) {
    if (a < 1 || width < a || height < a) return {};
    return {width / a, height / a};
}

bool ReduceByFactor(ConstImageView src, ImageView small, int a, RowProgress progress) {
    const ReducedSize size = ReducedSizeOf(src.width, src.height, a);
    if (src.IsEmpty() || size.width == 0 || small.data == nullptr || small.width != size.width ||
        small.height != size.height)
        return false;
    // Boxes from trunc(t / s), s = reduced / (source - 1), trunc(1 / s) long; a
    // one-pixel source (only with factor 1) has a single empty box at 0.
    const std::vector<FactorBox> columns = FactorBoxes(size.width, src.width);
    const std::vector<FactorBox> rows = FactorBoxes(size.height, src.height);
    return effect::ForEachRowBand(size.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t ty = first; ty < end; ++ty) {
            const FactorBox r = rows[ty];
            uint8_t* out = small.Row(ty);
            for (int32_t tx = 0; tx < size.width; ++tx, out += 3) {
                const FactorBox c = columns[tx];
                if (r.side == 0 || c.side == 0) {
                    CopyPixel(src.Row(Represented(ty, a, src.height)) + 3 * ptrdiff_t(Represented(tx, a, src.width)),
                              out);
                    continue;
                }
                uint64_t sum[3] = {0, 0, 0};
                for (int32_t y = r.first; y < r.first + r.side; ++y) {
                    const uint8_t* p = src.Row(y) + 3 * static_cast<ptrdiff_t>(c.first);
                    for (int32_t x = 0; x < c.side; ++x, p += 3) {
                        sum[0] += p[0];
                        sum[1] += p[1];
                        sum[2] += p[2];
                    }
                }
                const auto n = static_cast<uint64_t>(r.side) * static_cast<uint64_t>(c.side);
                for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(sum[k] / n);
            }
        }
    });
}

bool TileThumbnailsTranslucent(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    if (!Fits(src, dst, a)) return false;
    const ReducedSize size = ReducedSizeOf(src.width, src.height, a);
    Pixels small(size.width, size.height);
    if (!Reduce(src, small, a, progress)) return false;
    const std::vector<ptrdiff_t> columns = ColumnOffsets(dst.width, size.width);
    return effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t r = first; r < end; ++r) {
            const uint8_t* tile = small.At(0, r % size.height);
            const uint8_t* in = src.Row(r);
            uint8_t* out = dst.Row(r);
            for (int32_t x = 0; x < dst.width; ++x)
                CopyPixel((x + r) % 2 ? tile + columns[x] : in + 3 * static_cast<ptrdiff_t>(x), out + 3 * x);
        }
    });
}

bool TileThumbnailsKaleidoscope(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    if (!Fits(src, dst, a)) return false;
    const ReducedSize size = ReducedSizeOf(src.width, src.height, a);
    Pixels small(size.width, size.height);
    if (!Reduce(src, small, a, progress)) return false;
    const int32_t tw = size.width, th = size.height;
    // Even tile columns read the small image mirrored, odd ones as it is; rows likewise.
    std::vector<ptrdiff_t> columns(static_cast<size_t>(dst.width));
    for (int32_t x = 0; x < dst.width; ++x)
        columns[x] = 3 * static_cast<ptrdiff_t>((x / tw) % 2 ? x % tw : tw - 1 - x % tw);
    return effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t r = first; r < end; ++r) {
            const uint8_t* tile = small.At(0, (r / th) % 2 ? r % th : th - 1 - r % th);
            uint8_t* out = dst.Row(r);
            for (int32_t x = 0; x < dst.width; ++x) CopyPixel(tile + columns[x], out + 3 * x);
        }
    });
}

bool TileThumbnailsWoven(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    if (!Fits(src, dst, a)) return false;
    const ReducedSize size = ReducedSizeOf(src.width, src.height, a);
    Pixels small(size.width, size.height);
    if (!Reduce(src, small, a, progress)) return false;
    // From here on the small image is never wider than tall.
    if (src.width > src.height) {
        Pixels turned(small.height, small.width);
        for (int32_t y = 0; y < turned.height; ++y)
            for (int32_t x = 0; x < turned.width; ++x) CopyPixel(small.At(y, x), turned.At(x, y));
        small = std::move(turned);
    }
    const int32_t tw = small.width, th = small.height, S = tw + th, K = (th - tw) / 2;
    Pixels motif(S, S);
    // The small image upright, a vertical band at columns K .. K + tw - 1.
    for (int32_t n = 0; n < th; ++n)
        for (int32_t i = 0; i < tw; ++i) CopyPixel(small.At(i, n), motif.At(K + i, n));
    // Its transpose, the top rows th .. S - 1.
    for (int32_t n = th; n < S; ++n)
        for (int32_t i = 0; i < th; ++i) CopyPixel(small.At(n - th, i), motif.At(i, n));
    // The transpose turned by a half turn, rows K .. K + tw - 1, wrapping past the right
    // edge.
    for (int32_t n = 0; n < tw; ++n)
        for (int32_t i = tw; i < S; ++i) CopyPixel(small.At(tw - 1 - n, S - 1 - i), motif.At((K + i) % S, K + n));
    // The small image turned by a half turn, columns th .. S - 1, wrapping past the top.
    for (int32_t n = tw; n < S; ++n)
        for (int32_t i = th; i < S; ++i) CopyPixel(small.At(S - 1 - i, S - 1 - n), motif.At(i, (K + n) % S));
    const std::vector<ptrdiff_t> columns = ColumnOffsets(dst.width, S);
    return effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t r = first; r < end; ++r) {
            const uint8_t* tile = motif.At(0, r % S);
            uint8_t* out = dst.Row(r);
            for (int32_t x = 0; x < dst.width; ++x) CopyPixel(tile + columns[x], out + 3 * x);
        }
    });
}

}  // namespace geometry
