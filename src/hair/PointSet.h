// The point-set file (.pts): an outline with its display colours, kept for reuse.
//
// Layout, little-endian, no padding, no trailer:
//   "ZUVO", int32 n, n pairs of int32 x, y (picture pixels, y from the top row),
//   then n bytes red, n bytes green, n bytes blue.
// A file of n points is 8 + 11 n bytes. Bytes after that are ignored: the reader
// takes what the count promises, as files written by older versions may carry them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Rect.h"

// The outline as the file holds it: four lists of one length.
struct PointSet {
    std::vector<CPoint> points;
    std::vector<uint8_t> red, green, blue;
    friend bool operator==(const PointSet&, const PointSet&) = default;
};

inline constexpr char kPointSetMagic[4] = {'Z', 'U', 'V', 'O'};
inline constexpr int64_t kPointSetHeaderSize = 8;
inline constexpr int64_t kPointSetBytesPerPoint = 11;
// Far beyond any outline drawn by hand (a run densifies it 32-fold, and every pixel
// scans the whole list), small enough that a hostile count cannot exhaust memory.
inline constexpr int32_t kMaxPointSetPoints = 100'000;

enum class PointSetStatus : uint8_t {
    Ok,
    // Shorter than the header, not the magic, a negative count, or shorter than the
    // count promises.
    Invalid,
    // A count above kMaxPointSetPoints.
    TooManyPoints,
};

// The file's bytes for an outline; the colour lists must be as long as the points
// (missing colours are written as 0).
std::vector<uint8_t> EncodePointSet(std::span<const CPoint> points, std::span<const uint8_t> red,
                                    std::span<const uint8_t> green, std::span<const uint8_t> blue);

// Parses a whole file. `out` is replaced only when the result is Ok.
PointSetStatus DecodePointSet(std::span<const uint8_t> bytes, PointSet& out);

// The user's text for a status other than Ok.
const char* PointSetMessage(PointSetStatus status);

// Reads a point-set file. Opening or reading failures and every status other than Ok
// raise CFileException with the user's text; `out` is replaced only on success. The
// length is checked against the count before anything but the header is read.
void LoadPointSetFile(const std::string& path, PointSet& out);

// Writes the outline to `path` through a new temporary file in the same folder, which
// is renamed over `path` only once it is completely written and flushed, so a failed
// save leaves any earlier file as it was. Failures raise CFileException with the
// user's text (for a file that cannot be written: why, then the path, on a line of its
// own); the temporary is removed.
void SavePointSetFile(const std::string& path, std::span<const CPoint> points, std::span<const uint8_t> red,
                      std::span<const uint8_t> green, std::span<const uint8_t> blue);
