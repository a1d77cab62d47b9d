// Point-set file reader and writer.
#include "hair/PointSet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "image/FileIo.h"
#include "platform/FileError.h"
#include "platform/ReplacingFile.h"
#include "resources/Strings.h"

namespace {

// Writes the value as four bytes, lowest first, and returns the position after them. The unsigned
// cast keeps a negative coordinate's bit pattern, so -1 becomes FF FF FF FF.
uint8_t* PutInt32(uint8_t* out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) *out++ = uint8_t(v >> shift);
    return out;
}

// The count of a file of `size` bytes that starts with `header` (8 bytes), checked
// in 64 bits before anything else is read.
PointSetStatus CheckHeader(const uint8_t* header, int64_t size, int32_t& count) {
    // The order of checks decides the status. A short file or wrong magic is Invalid. So is a
    // negative count or one whose body the file is too short to hold. Only then does the limit
    // give TooManyPoints, so a truncated file with a huge count reports Invalid.
    if (size < kPointSetHeaderSize || std::memcmp(header, kPointSetMagic, 4) != 0)
        return PointSetStatus::Invalid;
    count = Int32At(header + 4);
    // The body size is formed in 64 bits, so a count near the int32 maximum cannot overflow the
    // comparison.
    if (count < 0 || kPointSetHeaderSize + kPointSetBytesPerPoint * int64_t{count} > size)
        return PointSetStatus::Invalid;
    if (count > kMaxPointSetPoints) return PointSetStatus::TooManyPoints;
    return PointSetStatus::Ok;
}

}  // namespace

// The layout is the magic, the count, every x and y pair, then all red bytes, all green, all blue.
// A colour list shorter than the points is padded with 0.
std::vector<uint8_t> EncodePointSet(std::span<const CPoint> points, std::span<const uint8_t> red,
                                    std::span<const uint8_t> green, std::span<const uint8_t> blue) {
    const size_t n = points.size();
    std::vector<uint8_t> out(static_cast<size_t>(kPointSetHeaderSize) + n * kPointSetBytesPerPoint);
    uint8_t* at = std::copy(kPointSetMagic, kPointSetMagic + 4, out.data());
    // The cast cannot truncate when called from SavePointSetFile, which refuses more than
    // kMaxPointSetPoints first.
    at = PutInt32(at, static_cast<int32_t>(n));
    for (const CPoint& p : points) at = PutInt32(PutInt32(at, p.x), p.y);
    for (std::span<const uint8_t> channel : {red, green, blue})
        for (size_t i = 0; i < n; ++i) *at++ = i < channel.size() ? channel[i] : 0;
    return out;
}

PointSetStatus DecodePointSet(std::span<const uint8_t> bytes, PointSet& out) {
    int32_t count = 0;
    // The length is tested before CheckHeader reads the eight header bytes.
    const PointSetStatus status =
        bytes.size() < kPointSetHeaderSize ? PointSetStatus::Invalid
                                           : CheckHeader(bytes.data(), static_cast<int64_t>(bytes.size()), count);
    if (status != PointSetStatus::Ok) return status;

    const size_t n = static_cast<size_t>(count);
    PointSet set;
    set.points.resize(n);
    const uint8_t* p = bytes.data() + kPointSetHeaderSize;
    for (CPoint& point : set.points) {
        point.x = Int32At(p);
        point.y = Int32At(p + 4);
        p += 8;
    }
    // CheckHeader has already shown that these three planes of n bytes lie inside the span. Any
    // bytes after them are ignored.
    set.red.assign(p, p + n);
    set.green.assign(p + n, p + 2 * n);
    set.blue.assign(p + 2 * n, p + 3 * n);
    // Assigned only on success, so a failed decode leaves out as it was.
    out = std::move(set);
    return PointSetStatus::Ok;
}

const char* PointSetMessage(PointSetStatus status) {
    switch (status) {
    case PointSetStatus::Ok: return "";
    case PointSetStatus::Invalid: return kMsgPointSetInvalid;
    case PointSetStatus::TooManyPoints: return kMsgPointSetTooManyPoints;
    }
    return kMsgPointSetInvalid;
}

void LoadPointSetFile(const std::string& path, PointSet& out) {
    ImageFile file(path, ImageFile::Read);
    const int64_t size = file.Size();
    // Only the header is read at first. The body's buffer is sized after the header has been
    // checked against the file's size.
    std::vector<uint8_t> bytes(kPointSetHeaderSize);
    if (file.ReadSome(bytes.data(), bytes.size()) != bytes.size()) file.Fail(kMsgPointSetInvalid);
    int32_t count = 0;
    const PointSetStatus status = CheckHeader(bytes.data(), size, count);
    if (status != PointSetStatus::Ok) file.Fail(PointSetMessage(status));

    // Only what the count promises: trailing bytes are never read.
    const size_t body = static_cast<size_t>(kPointSetBytesPerPoint * int64_t{count});
    bytes.resize(bytes.size() + body);
    file.ReadExact(bytes.data() + kPointSetHeaderSize, body, kMsgPointSetInvalid);
    // Decoding checks the header again, this time against the bytes in memory.
    const PointSetStatus parsed = DecodePointSet(bytes, out);
    if (parsed != PointSetStatus::Ok) file.Fail(PointSetMessage(parsed));
}

void SavePointSetFile(const std::string& path, std::span<const CPoint> points, std::span<const uint8_t> red,
                      std::span<const uint8_t> green, std::span<const uint8_t> blue) {
    // The limit is tested before encoding or opening the target, so an oversized set never touches
    // an existing file.
    if (points.size() > static_cast<size_t>(kMaxPointSetPoints)) throw CFileException(path, kMsgPointSetTooManyPoints);
    const std::vector<uint8_t> bytes = EncodePointSet(points, red, green, blue);

    ReplacingFile out(path);
    bool saved = false;
    if (out.file()) {
        saved = std::fwrite(bytes.data(), 1, bytes.size(), out.file()) == bytes.size();
        if (!saved) out.WriteFailed();
        // Commit is tried only when every byte was written. Any failure, including a file that
        // never opened, throws with the recorded problem and the path.
        saved = saved && out.Commit();
    }
    if (!saved) throw CFileException(path, FileProblemText(out.problem()) + "\n" + path);
}
