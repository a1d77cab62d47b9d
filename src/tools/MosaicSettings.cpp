/*
 * Checks dialog sizes against the MosaicSettings ranges, snaps the mosaic to whole cells, and
 * supplies the cell, aspect and candidate sums shared by the dialog and the run.
 */
#include "tools/MosaicSettings.h"

#include <algorithm>
#include <utility>

#include "platform/ValueRange.h"

const char* MosaicSizeRefusal(int64_t mosaicWidth, int64_t mosaicHeight, int64_t cellWidth, int64_t cellHeight) {
    constexpr IntRange mosaic{MosaicSettings::kMinMosaicSide, MosaicSettings::kMaxMosaicSide};
    constexpr IntRange cell{MosaicSettings::kMinCellSide, MosaicSettings::kMaxCellSide};
    // Returns OutsideRange's first message, checked in order: mosaic width, mosaic height, cell
    // width, cell height.
    for (const auto& [value, range] : {std::pair{mosaicWidth, mosaic}, std::pair{mosaicHeight, mosaic},
                                       std::pair{cellWidth, cell}, std::pair{cellHeight, cell}})
        if (const char* message = OutsideRange(value, range)) return message;
    return nullptr;
}

int32_t WholeCells(int32_t side, int32_t cell) { return cell < 1 ? 0 : side / cell; }

void RoundToWholeCells(MosaicSettings& s) {
    // Columns come from the old width before it is overwritten. For example, width 1234 with cell
    // 100 gives 12 columns and width 1200.
    s.MosaicCols = WholeCells(s.MosaicWidth, s.CellWidth);
    s.MosaicWidth = s.CellWidth * s.MosaicCols;
    s.MosaicRows = WholeCells(s.MosaicHeight, s.CellHeight);
    s.MosaicHeight = s.CellHeight * s.MosaicRows;
}

int32_t ClampCandidateCount(int32_t count, int64_t frameCount) {
    // A negative frame count counts as 0, and the result never exceeds `count`, so it fits in 32
    // bits.
    return static_cast<int32_t>(std::min<int64_t>(count, std::max<int64_t>(frameCount, 0)));
}

int64_t MosaicCellCount(int64_t width, int64_t height, int64_t cellWidth, int64_t cellHeight) {
    if (cellWidth == 0 || cellHeight == 0) return 0;
    // Each axis truncates before multiplying, so 1050 x 990 with 100-pixel cells gives 9 x 10 = 90
    // cells.
    return (height / cellHeight) * (width / cellWidth);
}

int64_t AspectLinkedSide(int64_t value, int64_t base, int64_t partnerOfBase) {
    if (base == 0) return 0;
    return value * partnerOfBase / base;
}

int64_t LeadingInteger(std::u16string_view text) {
    constexpr size_t kMaxChars = 9;
    // Nine characters hold at most nine digits, under 10^9, so `v` cannot overflow.
    text = text.substr(0, std::min(text.size(), kMaxChars));
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) v = v * 10 + (text[i] - u'0');
    return negative ? -v : v;
}
