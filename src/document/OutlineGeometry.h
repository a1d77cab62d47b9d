// The outline's geometry, apart from the document that holds it: the band around one
// segment that decides whether a click lies on a line, the slopes it is built from,
// and the search for the point nearest to another.
//
// Points are picture pixels (y counted from the top row) anywhere in the int32 range:
// they are never clipped to the photo, and a point-set file may carry any value. All
// arithmetic that could leave the int32 range is done in 64 bits or in double
// precision, and results saturate at the int32 range.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Rect.h"
#include "platform/Region.h"

// The six vertices of a segment's band: E2 + (dx, dy), B, E1 + (dx, dy), E1, A, E2,
// where A and B are the segment's ends and E1, E2 the ends of the band's cross-section
// through A.
using SegmentBandPoints = std::array<CPoint, 6>;

// Half-widths beyond this are taken as this: a band is a click's neighbourhood, and a
// wider one would only cost time (the cross-section is found by stepping).
inline constexpr int32_t kMaxBandHalfWidth = 65536;

// (y1 - y2) / (x1 - x2); 0 when x1 = x2 or y1 = y2.
double LineSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// -1 / LineSlope; 0 when LineSlope is 0.
double PerpendicularSlope(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// y - x * slope.
double LineIntercept(double slope, int32_t x, int32_t y);

// The band of half-width about w + 1 around segment i of the closed outline (point i
// to point i + 1, the last point to point 0). A single point gives the band of a
// zero-length segment. i must name a point.
SegmentBandPoints BuildSegmentBand(std::span<const CPoint> points, int32_t i, int32_t w);

// The band's polygon region (even-odd), kept within kBandRegionClip so that a band
// between far-apart points cannot take unbounded memory.
inline constexpr CRect kBandRegionClip{-65536, -65536, 65536, 65536};
Region BandRegion(const SegmentBandPoints& band);
// Whether the band's polygon region holds (x, y); the same rule as BandRegion, at any
// distance from the origin.
bool BandContains(const SegmentBandPoints& band, int32_t x, int32_t y);

// Points at this squared distance or farther are never the nearest.
inline constexpr int64_t kNearestOtherCutOff = 10'000'000;
// The index of the point nearest to point i other than itself, by squared distance
// strictly below kNearestOtherCutOff; ties keep the earlier point; i itself when no
// other point qualifies.
int32_t FindNearestOtherPoint(std::span<const CPoint> points, int32_t i);
