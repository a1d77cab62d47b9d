// The triangle lattice that the regular polygon mosaics and the honeycomb patterns
// share: rows of apex points, each apex with a left and a right foot on the next
// line up (in memory rows), the lines trunc(0.87 x side) rows apart.
//
//   row 0:   apex[0][i]  = (-side + i*side, -side)
//            left[0][0]  = (-side - side/2, FeetLine(side)), right[0][0] = (side/2 - side, FeetLine(side))
//            left[0][i]  = right[0][i-1], right[0][i] = right[0][i-1] + (side, 0)
//   row r>0: apex[r][i]  = left[r-1][i] when r is even, right[r-1][i] when r is odd
//            left[r][0]  = apex[r][0] + (-side/2, RowHeight(side)),
//            right[r][0] = apex[r][0] + (side/2, RowHeight(side))
//            left[r][i]  = right[r][i-1], right[r][i] = left[r][i] + (side, 0)
//
// The integer halves are kept as built: with an odd side the first apex triangle of
// a row is one pixel narrower and the even rows from row 2 on sit one column left of
// row 0. Callers pick how many rows and points per row they need (the mosaics and
// the patterns count them differently, see LatticeSteps) and may shift the whole
// lattice; coordinates are memory rows of whatever view the caller paints.
//
// API (kept stable; the patterns build on it):
//   RowHeight(side), FeetLine(side), LatticeSteps(start, step, limit),
//   BuildLattice(side, rows, columns, shift) -> Lattice{rows, columns, Apex/Left/Right(r, i)},
//   LatticeFits(side, rows, columns) for the size guard.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/mosaic/PolygonCells.h"

namespace mosaic {

// trunc(side x 0.87) in double precision: the rows between two lattice lines.
inline int32_t RowHeight(int32_t side) { return static_cast<int32_t>(side * 0.87); }

// trunc(side x 0.87 - side): the feet line of row 0.
inline int32_t FeetLine(int32_t side) { return static_cast<int32_t>(side * 0.87 - side); }

// How many times `step` must be added to `start` until the sum is at least `limit`
// (0 when start already is; step > 0).
inline int64_t LatticeSteps(int64_t start, int64_t step, int64_t limit) {
    if (step <= 0 || start >= limit) return 0;
    return (limit - start + step - 1) / step;
}

struct Lattice {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<Point> apex, left, right;  // row after row, `columns` points each

    const Point& Apex(int32_t r, int32_t i) const { return apex[size_t(r) * size_t(columns) + size_t(i)]; }
    const Point& Left(int32_t r, int32_t i) const { return left[size_t(r) * size_t(columns) + size_t(i)]; }
    const Point& Right(int32_t r, int32_t i) const { return right[size_t(r) * size_t(columns) + size_t(i)]; }
};

// Whether a lattice of rows x columns points for `side` has coordinates that fit in
// 32 bits and a size worth allocating; callers that get false do nothing.
inline bool LatticeFits(int64_t side, int64_t rows, int64_t columns) {
    constexpr int64_t kMaxPoints = int64_t(1) << 26;  // three arrays of this are 1.5 GB
    constexpr int64_t kMaxCoordinate = int64_t(1) << 30;
    if (side < 1 || rows < 1 || columns < 1) return false;
    if (rows > kMaxPoints / columns) return false;
    return (columns + 2) * side < kMaxCoordinate && (rows + 2) * side < kMaxCoordinate;
}

// The lattice of `rows` rows of `columns` points (both at least 1), every point moved
// by `shift`. Call only when LatticeFits(side, rows, columns).
inline Lattice BuildLattice(int32_t side, int32_t rows, int32_t columns, Point shift = {}) {
    Lattice l;
    l.rows = rows;
    l.columns = columns;
    const size_t total = size_t(rows) * size_t(columns);
    l.apex.resize(total);
    l.left.resize(total);
    l.right.resize(total);
    const int32_t half = side / 2, h = RowHeight(side), y0 = FeetLine(side);
    const size_t c = size_t(columns);
    for (int32_t i = 0; i < columns; ++i) l.apex[size_t(i)] = {-side + i * side, -side};
    l.left[0] = {-side - half, y0};
    l.right[0] = {half - side, y0};
    for (size_t i = 1; i < c; ++i) {
        l.left[i] = l.right[i - 1];
        l.right[i] = {l.right[i - 1].x + side, y0};
    }
    for (size_t r = 1; r < size_t(rows); ++r) {
        const std::vector<Point>& feet = (r % 2 == 0) ? l.left : l.right;
        Point* a = &l.apex[r * c];
        Point* lf = &l.left[r * c];
        Point* rf = &l.right[r * c];
        for (size_t i = 0; i < c; ++i) a[i] = feet[(r - 1) * c + i];
        lf[0] = {a[0].x - half, a[0].y + h};
        rf[0] = {a[0].x + half, a[0].y + h};
        for (size_t i = 1; i < c; ++i) {
            lf[i] = rf[i - 1];
            rf[i] = {lf[i].x + side, lf[i].y};
        }
    }
    if (shift.x != 0 || shift.y != 0)
        for (std::vector<Point>* v : {&l.apex, &l.left, &l.right})
            for (Point& p : *v) p = {p.x + shift.x, p.y + shift.y};
    return l;
}

}  // namespace mosaic
