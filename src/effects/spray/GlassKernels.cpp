// Cut glass and block glass. The cut glass has no draws and rows of their own; the
// block glass draws in row order, so its bands jump the generator ahead (RandomRows).
#include "effects/spray/GlassKernels.h"

#include <cmath>
#include <vector>

#include "effects/Borders.h"
#include "effects/spray/RandomRows.h"

namespace spray {

namespace {

// trunc(m sin i): the index is whole radians, so shifts jump irregularly.
int Cut(int m, int32_t i) { return static_cast<int>(m * std::sin(static_cast<double>(i))); }

// dst(x, y) from the first candidate inside for the shifts (rowShift(y), columns[x]).
template <class RowShift>
void CutGlass(ConstImageView src, ImageView dst, const std::vector<int>& columns, RowProgress progress,
              RowShift&& rowShift) {
    if (src.IsEmpty() || dst.IsEmpty()) return;
    effect::ForEachRowBand(dst.height, progress, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const int t = rowShift(y);
            uint8_t* out = dst.Row(y);
            for (int32_t x = 0; x < dst.width; ++x, out += 3) {
                border::Cell c;
                if (border::FourCandidates(x, y, columns[x], t, src.width, src.height, border::kDxFirst, c))
                    CopyPixel(src.Row(c.y) + 3 * static_cast<ptrdiff_t>(c.x), out);
            }
        }
    });
}

std::vector<int> ColumnShifts(int32_t width, int m) {
    std::vector<int> u(static_cast<size_t>(width > 0 ? width : 0));
    for (int32_t x = 0; x < width; ++x) u[x] = Cut(m, x);
    return u;
}

}  // namespace

void CutGlassGrid(ConstImageView src, ImageView dst, int m, RowProgress progress) {
    CutGlass(src, dst, ColumnShifts(dst.width, m), progress, [m](int32_t y) { return Cut(m, y); });
}

// With dx = 0 the four candidates repeat (x, y + t), (x, y - t).
void CutGlassHorizontal(ConstImageView src, ImageView dst, int m, RowProgress progress) {
    CutGlass(src, dst, ColumnShifts(dst.width, 0), progress, [m](int32_t y) { return Cut(m, y); });
}

void CutGlassVertical(ConstImageView src, ImageView dst, int m, RowProgress progress) {
    CutGlass(src, dst, ColumnShifts(dst.width, m), progress, [](int32_t) { return 0; });
}

void BlockGlass(ConstImageView src, ImageView dst, int a, RowProgress progress) {
    if (a < 1 || src.IsEmpty() || dst.IsEmpty()) return;
    // The ranges k = ((y + 1) mod a) + 1 of the rows and c = ((x + 1) mod a) + 1 of the
    // columns, as remainders ready to take.
    const auto ranges = [a](int32_t n) {
        std::vector<Remainder> r;
        r.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) r.emplace_back(static_cast<uint32_t>((i + 1) % a + 1));
        return r;
    };
    const std::vector<Remainder> rows = ranges(dst.height), columns = ranges(dst.width);
    RandomRows(dst, 2, progress, [&](EffectRandom& random, int32_t x, int32_t y, uint8_t* out) {
        // The upper half of each remainder: p - p / 2.
        const int p = static_cast<int>(rows[y](static_cast<uint32_t>(random.Next())));
        const int q = static_cast<int>(columns[x](static_cast<uint32_t>(random.Next())));
        border::Cell c;
        if (border::FourCandidates(x, y, q - q / 2, p - p / 2, src.width, src.height, border::kDxFirst, c))
            CopyPixel(src.Row(c.y) + 3 * static_cast<ptrdiff_t>(c.x), out);
    });
}

}  // namespace spray
