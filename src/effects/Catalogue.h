// The effect catalogue: one row per effect member of ZOvUrize, with the buffers it
// reads and writes, how it reports progress, its parameters (type, range, default)
// and a call that runs it with parameter values given as numbers. The contract test
// walks it, the reference test compares it with plain rules, and effect_run runs any
// row by name. A new effect adds a row here.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
};

const std::vector<Entry>& Catalogue();
// The row of that name, or nullptr.
const Entry* FindEffect(std::string_view name);
// The defaults of a row's parameters, in order.
std::vector<double> Defaults(const Entry& entry);

}  // namespace effect
