// The effect catalogue: one row per effect member of ZOvUrize, with the buffers it
// reads and writes, how it reports progress, its parameters (type, range, default)
// and a call that runs it with parameter values given as numbers. The contract test
// walks it, the reference test compares it with plain rules, and effect_run runs any
// row by name. A new effect adds a row here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Rect.h"

class ZOvUrize;

namespace effect {

// The image's buffers, as a set of bits.
enum Buffers : unsigned {
    kNone = 0,
    kBase = 1,
    kCurrent = 2,
    kOver = 4,
    kMask = 8,
};

enum class ProgressKind {
    PerRow,  // one step of 1 per row of the image
    None,    // no step
    // One step per interior row (rows 2 .. height - 3), none unless both sides exceed
    // 4; the channel-by-channel form three times that.
    PerInteriorRow,
    PerInteriorRowPerChannel,
    // Hexagon cells: a step of the band height trunc(0.87 side) at each band of cells,
    // the side being the first parameter.
    PerCellBand,
    // One step per row whose kernel window lies inside the image: height - 2r, none on
    // an image lower than that; r the radius of the numbered kernel that is the first
    // parameter.
    PerKernelInteriorRow,
    // One step per row, then one per column.
    PerRowThenColumn,
    // The row's own formula (Entry::steps).
    Formula,
};

// How a value reaches the member: the member's own argument type.
enum class ParamType { Short, Byte, Int, Float, Double };

struct Param {
    const char* name;
    ParamType type;
    double min;
    double max;
    double defaultValue;
};

struct Entry {
    const char* name;  // the member's name
    unsigned reads;    // buffers read
    unsigned writes;   // buffers written (a missing one is made, zero-filled)
    ProgressKind progress;
    // The member needs an over layer and, without one, shows its message and changes
    // nothing.
    bool needsOver;
    std::vector<Param> params;
    // Runs the member with one value per parameter, each converted to the parameter's
    // type (truncated toward zero, as the commands convert).
    std::function<void(ZOvUrize&, std::span<const double>)> call;
    // ProgressKind::Formula: the progress total for an image of width x height and
    // these parameter values.
    std::function<int(int width, int height, std::span<const double>)> steps = {};
    // Buffers the member releases before it returns (helpers it made for itself).
    unsigned frees = kNone;
    // Members that give the picture a new size or move its pixels to new places: the
    // size they give an image of width x height with these values, nullopt when they
    // refuse the values and change nothing. The current buffer is then a new one of
    // that size with zero padding, and base, over and mask are released.
    std::function<std::optional<std::pair<int, int>>(int width, int height, std::span<const double>)> newSize = {};
    // Values a member refuses on an image of width x height, changing nothing (where
    // the refusal depends on the picture or on another value, so the ranges cannot
    // leave it out).
    std::function<bool(int width, int height, std::span<const double>)> refuses = {};
    // Region members, which act inside an outline: runs the member inside `outline`
    // (picture pixels, y from the top row, in the order drawn), the region and box
    // built from it as the region commands build them. Their `call` runs them inside
    // the picture's sample outline (SampleOutline).
    std::function<void(ZOvUrize&, std::span<const CPoint> outline, std::span<const double>)> inOutline = {};
    // A member that writes no buffer: it measures the picture into the image's fields
    // (the average colour), so its row declares no buffer written.
    bool measures = false;
};

// The outline a region member's `call` uses on a picture of width x height: a hexagon
// over most of the picture that reaches past its right and bottom edges.
std::vector<CPoint> SampleOutline(int width, int height);

// A parameter value converted to the member's argument type: toward zero, and held
// in the type's range so that a value read from the command line cannot wrap.
template <class T>
T As(double v) {
    if constexpr (std::is_floating_point_v<T>) {
        // A finite double beyond the type's range is held at its largest value; NaN and
        // the infinities reach the member as they are.
        constexpr double top = double(std::numeric_limits<T>::max());
        return std::isfinite(v) ? T(std::clamp(v, -top, top)) : T(v);
    } else {
        if (std::isnan(v)) return T(0);
        const double lo = double(std::numeric_limits<T>::min());
        const double hi = double(std::numeric_limits<T>::max());
        return T(std::trunc(std::clamp(v, lo, hi)));
    }
}

// A value narrowed as a command narrows a dialog's int to a short or byte argument:
// the int first (as As), then its low bits.
template <class T>
T Narrowed(double v) {
    return static_cast<T>(As<int>(v));
}

// A progress total held within an int, as StepProgress holds the position it counts:
// values past a row's ranges can make a member report more steps than an int holds.
inline int HeldSteps(int64_t total) { return int(std::min<int64_t>(total, std::numeric_limits<int>::max())); }

const std::vector<Entry>& Catalogue();
// The row of that name, or nullptr.
const Entry* FindEffect(std::string_view name);
// The defaults of a row's parameters, in order.
std::vector<double> Defaults(const Entry& entry);
// The first parameter whose value (one per parameter, in order) lies outside its range,
// NaN included; nullptr when every one lies inside. No command passes a member such a
// value, and far past the ranges some members run on for minutes.
const Param* ParamOutsideRange(const Entry& entry, std::span<const double> values);

}  // namespace effect
