// Exact nearest outline point for every position of a picture row, fast.
//
// The engine asks for the nearest outline point of every pixel inside the outline; a
// scan of the whole densified outline per pixel costs minutes on a large photo. Along
// one row y the squared distance to point i is x^2 + (xi^2 + (y - yi)^2) - 2 xi x, so
// which point is nearest is decided by the lower envelope of the lines
// c_i - 2 xi x. The envelope is built once per row in O(n) (points pre-sorted by x),
// and positions along the row walk it left to right.
//
// The answers are exactly those of FindNearestPoint: integer arithmetic throughout,
// ties to the lowest index (lines that touch the envelope at a single point are kept,
// and at a position where several lines meet the lowest index among them wins), and
// no point at squared distance kNearestCutOff or more.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Rect.h"

class RowNearestPoint {
public:
    // points in picture coordinates; use, when not empty, leaves out the points whose
    // entry is 0. Queries lie in the columns xLo <= x < xHi of a photo.
    RowNearestPoint(std::span<const CPoint> points, std::span<const uint8_t> use, int32_t xLo, int32_t xHi);

    // Builds the envelope for picture row y.
    void SetRow(int32_t y);
    // Index of the nearest point to (x, row), -1 when no point qualifies. Between two
    // SetRow calls x must not decrease.
    int32_t Nearest(int32_t x);

private:
    struct Candidate {
        int64_t x;
        int64_t y;
        int32_t index;
    };
    struct Line {
        int64_t slope;  // xi; the line is c - 2 * slope * x
        int64_t c;      // xi^2 + (y - yi)^2
        int32_t index;
        int64_t ValueAt(int64_t x) const { return c - 2 * slope * x; }
    };

    void Push(const Line& line);

    std::vector<Candidate> sorted_;  // by x, then by index
    std::vector<Line> hull_;
    size_t at_ = 0;
};
