// Hair-colour simulation: the pieces around the engine (ZOvUrize::SimulateHairColor,
// RegionPaintFlat, CutOutRegion) that the commands use.
//
// The outline is the document's point list in picture coordinates (y counted from the
// top row). The engine and the region work in buffer coordinates, rows counted from
// the bottom: buffer row = height - y - 1.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/ZOvUrize.h"
#include "platform/Rect.h"
#include "platform/Region.h"

// What a run of the engine or of a region operation came to.
enum class HairResult : uint8_t {
    Done,
    // PollCancel found the busy flag cleared; it has shown its message. The buffers
    // hold what was written so far.
    Aborted,
    // The simulation found nothing to average: no grid position inside the outline,
    // no hair sample, or no sample for the hair luminance. Nothing was changed; the
    // command tells the user (kMsgNoHairColour).
    NothingToAverage,
    // No base buffer to read, or a cut-out box that is empty or larger than an image
    // may be. Nothing was changed (kMsgCutOutNoArea for the cut-outs).
    NoArea,
};

// Times the outline is densified for a run: 3 points become 96, the user's point k
// sits at index 32k.
inline constexpr int kDensifyTimes = 5;

// Points at this squared distance or farther from a position are never its nearest.
inline constexpr int64_t kNearestCutOff = 10'000'000;

// Midpoint insertion, `times` over: after every point comes the midpoint of it and the
// next (the last with the first), each coordinate (a + b) / 2 truncated toward zero, so
// the count doubles each time. With colour lists, midpoints get (0, 0, 0).
std::vector<CPoint> DensifyOutline(std::span<const CPoint> points, int times = kDensifyTimes);
void DensifyOutline(std::vector<CPoint>& points, std::vector<uint8_t>& red, std::vector<uint8_t>& green,
                    std::vector<uint8_t>& blue, int times = kDensifyTimes);
// Removes what DensifyOutline inserted: keeps the points whose index is a multiple of
// 2^times.
void UndensifyOutline(std::vector<CPoint>& points, std::vector<uint8_t>& red, std::vector<uint8_t>& green,
                      std::vector<uint8_t>& blue, int times = kDensifyTimes);

// The outline's region and box (BuildOutlineRegion) live with the polygon rasteriser,
// platform/Region.h.

// The colours under the points, read from the image's base buffer (white for points
// off the photo or without a base): what the engine samples, for the command to show
// in the point colours while a run lasts and after an abort.
void SampleOutlineColours(const ZOvUrize& image, std::span<const CPoint> points, std::vector<uint8_t>& red,
                          std::vector<uint8_t>& green, std::vector<uint8_t>& blue);

// Luminance of a colour as the engine sums it: 0.11 B + 0.59 G, then + 0.3 R.
inline double HairLuminance(double b, double g, double r) { return 0.11 * b + 0.59 * g + 0.3 * r; }

// Index of the point nearest to (x, y), both in picture coordinates: squared distance
// (64 bits) strictly below kNearestCutOff, ties to the lowest index; -1 when none.
int32_t FindNearestPoint(std::span<const CPoint> points, int32_t x, int32_t y);
// The same among the points whose colour has a luminance strictly above threshold.
int32_t FindNearestBrightPoint(std::span<const CPoint> points, std::span<const uint8_t> red,
                               std::span<const uint8_t> green, std::span<const uint8_t> blue, int32_t x,
                               int32_t y, double threshold);
