// The image type itself: construction, destruction, buffer copies, fills, mask ramps
// and the blend of base and over layer through the mask.
#include "image/ZOvUrize.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/Parallel.h"
#include "image/ImagingLibrary.h"
#include "image/PixelBuffers.h"
#include "platform/Progress.h"
#include "resources/Strings.h"

// The closing text of the message states these two limits.
static_assert(ZOvUrize::kMaxDimension == 30000 && ZOvUrize::kMaxPixels == 268435456);

std::string ZOvUrize::TooLargeMessage(int64_t w, int64_t h) {
    return kMsgPictureTooLarge + std::to_string(w) + kMsgPictureTooLargeBy + std::to_string(h) +
           kMsgPictureTooLargeEnd;
}

namespace {

// Writes the three bytes (b0, b1, b2) into every pixel of a row of `width` pixels.
void FillRowPixels(uint8_t* row, int32_t width, uint8_t b0, uint8_t b1, uint8_t b2) {
    for (int32_t x = 0; x < width; ++x) {
        row[3 * x] = b0;
        row[3 * x + 1] = b1;
        row[3 * x + 2] = b2;
    }
}

// The weight of one ramp position: `from` at s and before it (on its side), `to` at
// e and beyond, linear in between. The quotient is formed first and the sum truncated
// toward zero, in double precision.
uint8_t RampValue(int64_t p, int64_t s, int64_t e, uint8_t from, uint8_t to) {
    if (s < e) {
        if (p < s) return from;
        if (p > e) return to;
    } else {
        if (p < e) return to;
        if (p > s) return from;
    }
    const double q = static_cast<double>(int(to) - int(from)) / static_cast<double>(e - s);
    const double v = static_cast<double>(from) + q * static_cast<double>(p - s);
    return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
}

// A fresh mask whose every pixel byte in row y is rowValue(y), padding 0. A new mask
// of a photo is tens of megabytes whose pages are first touched here: the rows go to
// the row-band runner, so that the touching and the writing share the cores.
template <typename RowValue>
void FillMaskRows(ZOvUrize& img, RowValue rowValue) {
    ReleaseBuffer(img.maskPixels);
    img.maskPixels = NewZeroedBuffer(img.BufferSize());
    uint8_t* mask = img.maskPixels;
    const int32_t stride = img.Stride();
    const size_t rowBytes = size_t(std::max(img.width, 0)) * 3;
    effect::ForEachRowBand(img.height, RowProgress(), [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) std::memset(mask + size_t(y) * stride, rowValue(y), rowBytes);
    });
    img.maskChanged = 1;
}

}  // namespace

ZOvUrize::ZOvUrize() { Init(); }

ZOvUrize::ZOvUrize(int32_t w, int32_t h, uint8_t red, uint8_t green, uint8_t blue) {
    Init();
    width = w;
    height = h;
    basePixels = NewZeroedBuffer(BufferSize());
    const int32_t stride = Stride();
    for (int32_t y = 0; y < height; ++y)
        FillRowPixels(basePixels + size_t(y) * stride, width, blue, green, red);
    bytesPerPixel = 3;
    name = "ベタ画像";
    bitCount = 24;
}

ZOvUrize::~ZOvUrize() {
    // The order of release is part of the type's contract.
    if (maskPixels) ReleaseBuffer(maskPixels);
    if (basePixels) ReleaseBuffer(basePixels);
    if (dibHandle) dibHandle.reset();
    if (currentPixels) ReleaseBuffer(currentPixels);
    if (overPixels) ReleaseBuffer(overPixels);
}

void ZOvUrize::Init() {
    drawOffsetX = 0;
    drawOffsetY = 0;
    // Only the constructors call it, before anything is held.
    dibHandle.reset();
    maskChanged = 0;
    overChanged = 0;
    baseChanged = 0;
    basePixels = nullptr;
    currentPixels = nullptr;
    overPixels = nullptr;
    maskPixels = nullptr;
    width = 0;
    height = 0;
    bytesPerPixel = 0;
    bitCount = 0;
    name.clear();
}

size_t ZOvUrize::BufferSize() const {
    if (width <= 0 || height <= 0) return 0;
    const int64_t stride = ((int64_t(width) * 24 + 31) / 32) * 4;
    return static_cast<size_t>(stride * int64_t(height));
}

void ZOvUrize::CopyToBase() {
    if (currentPixels) ReplaceWithCopy(basePixels, currentPixels, BufferSize());
}

void ZOvUrize::CopyToOver() {
    if (currentPixels) ReplaceWithCopy(overPixels, currentPixels, BufferSize());
}

void ZOvUrize::CopyToMask() {
    if (currentPixels) ReplaceWithCopy(maskPixels, currentPixels, BufferSize());
}

void ZOvUrize::CopyBaseToOver() {
    if (!basePixels) return;
    const size_t size = BufferSize();
    // An existing over layer keeps its buffer (unless it shares its pixels); only its
    // bytes change.
    WritableForOverwrite(overPixels, size);
    if (size) std::memcpy(overPixels, basePixels, size);
}

void ZOvUrize::CopyOverToBase() {
    if (overPixels) ReplaceWithCopy(basePixels, overPixels, BufferSize());
}

void ZOvUrize::CopyOverToCurrent() {
    if (overPixels) ReplaceWithCopy(currentPixels, overPixels, BufferSize());
}

void ZOvUrize::FreeBase() {
    if (basePixels) ReleaseBuffer(basePixels);
}

void ZOvUrize::FreeOver() {
    if (overPixels) ReleaseBuffer(overPixels);
}

void ZOvUrize::FreeMask() {
    if (maskPixels) ReleaseBuffer(maskPixels);
}

void ZOvUrize::ReplaceCurrentAtSize(int32_t newWidth, int32_t newHeight, PixelBufferPtr pixels) {
    ReplaceBuffer(currentPixels, pixels);
    width = newWidth;
    height = newHeight;
    bytesPerPixel = 3;
    FreeBase();
    FreeOver();
    FreeMask();
    baseChanged = overChanged = maskChanged = 0;
}

void ZOvUrize::FillBase(uint8_t b0, uint8_t b1, uint8_t b2) {
    ReleaseBuffer(basePixels);
    basePixels = NewZeroedBuffer(BufferSize());
    const int32_t stride = Stride();
    for (int32_t y = 0; y < height; ++y)
        FillRowPixels(basePixels + size_t(y) * stride, width, b0, b1, b2);
}

void ZOvUrize::SetMask(uint8_t value) {
    FillMaskRows(*this, [value](int32_t) { return value; });
}

void ZOvUrize::SetMaskGradationV(int32_t startRow, int32_t endRow, uint8_t fromValue,
                                 uint8_t toValue) {
    if (startRow == endRow) return;
    FillMaskRows(*this, [&](int32_t y) { return RampValue(y, startRow, endRow, fromValue, toValue); });
}

void ZOvUrize::SetMaskGradationH(int32_t startColumn, int32_t endColumn, uint8_t fromValue,
                                 uint8_t toValue) {
    if (startColumn == endColumn) return;
    ReleaseBuffer(maskPixels);
    const size_t size = BufferSize();
    maskPixels = NewZeroedBuffer(size);
    if (size == 0) {
        maskChanged = 1;
        return;
    }
    // Every row gets the same sequence: build the first row, copy it upwards (on the
    // row-band runner, as FillMaskRows).
    const int32_t stride = Stride();
    uint8_t* mask = maskPixels;
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t v = RampValue(x, startColumn, endColumn, fromValue, toValue);
        mask[3 * x] = mask[3 * x + 1] = mask[3 * x + 2] = v;
    }
    effect::ForEachRowBand(height - 1, RowProgress(), [&](int32_t first, int32_t end) {
        for (int32_t y = first + 1; y < end + 1; ++y) std::memcpy(mask + size_t(y) * stride, mask, size_t(stride));
    });
    maskChanged = 1;
}

void ZOvUrize::InvertMask() {
    if (!maskPixels) return;
    MakeWritable(maskPixels, BufferSize());
    const int32_t stride = Stride();
    const size_t rowBytes = size_t(std::max(width, 0)) * 3;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = maskPixels + size_t(y) * stride;
        for (size_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(255 - row[i]);
    }
    maskChanged = 1;
}

namespace {

// (b * (255 - m) + o * m) / 255, exactly, for one row of bytes.
inline uint8_t BlendByte(unsigned b, unsigned o, unsigned m) {
    return uint8_t((b * (255 - m) + o * m) / 255);
}

void CompositeRow(const uint8_t* base, const uint8_t* over, const uint8_t* mask, uint8_t* out,
                  size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time in 16-bit lanes. The numerator equals 255 b + (o - b) m,
    // which lies in 0..65025 and so comes out right even though the lanes wrap; and
    // for every 16-bit n, n / 255 = ((n * 0x8081) >> 16) >> 7.
    const __m128i zero = _mm_setzero_si128();
    const __m128i reciprocal = _mm_set1_epi16(short(0x8081));
    const auto blendHalf = [&](__m128i b, __m128i o, __m128i m) {
        const __m128i n = _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(b, 8), b),
                                        _mm_mullo_epi16(_mm_sub_epi16(o, b), m));
        return _mm_srli_epi16(_mm_mulhi_epu16(n, reciprocal), 7);
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i));
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const __m128i low = blendHalf(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(o, zero),
                                      _mm_unpacklo_epi8(m, zero));
        const __m128i high = blendHalf(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(o, zero),
                                       _mm_unpackhi_epi8(m, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) out[i] = BlendByte(base[i], over[i], mask[i]);
}

}  // namespace

void ZOvUrize::Composite() {
    EnsureWritable(currentPixels, BufferSize());
    ProgressHost& host = progressHost();
    const size_t stride = size_t(Stride());
    const size_t rowBytes = size_t(std::max(width, 0)) * 3;
    // Only the position moves: no pumping, no frame or cursor changes.
    auto step = [&host](int rows) { host.SetProgressPos(host.GetProgressPos() + rows); };
    // The rows are independent: bands of them on the runner's threads.
    effect::ForEachRowBand(height, step, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            const size_t offset = size_t(y) * stride;
            CompositeRow(basePixels + offset, overPixels + offset, maskPixels + offset, currentPixels + offset,
                         rowBytes);
        }
    });
}

bool ZOvUrize::RecompositeIfChanged() {
    if (!(maskChanged || overChanged || baseChanged)) return false;
    if (!maskPixels || !basePixels || !overPixels) return false;
    Composite();
    maskChanged = overChanged = baseChanged = 0;
    return true;
}
