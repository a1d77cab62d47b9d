// The codecs under the imaging bridge: one decoder per file format that hands out
// the picture row by row as 24-bit blue-green-red, and one encoder per format that
// writes a bottom-up 24-bit view to an open file.
//
// Every decoder checks the size its header claims, and that the data the file holds
// can fill a picture of that size, before it allocates anything for the picture; it
// keeps the codec library's own messages off stderr and turns every library error
// into a plain failure; nothing here ends the process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "image/ByteSource.h"
#include "image/ImageView.h"
#include "image/ImagingLibrary.h"

namespace codec {

// A size a header declares beyond ZOvUrize's limits (kMaxDimension, kMaxPixels);
// 0 x 0 when the file was refused for another reason.
struct DeclaredSize {
    int64_t width = 0;
    int64_t height = 0;
};

// The most picture pixels a file may declare per byte it holds, whatever its coding;
// the decoders add the tighter bound of each coding where one is known. Far beyond
// what any photograph needs (even a blank A4 fax page at 300 dpi, 8.7 megapixels,
// may come in 133 bytes), far below what a hostile header of a few hundred bytes
// asks for; it is the only bound
// of arithmetic-coded JPEG, which can code a block in a small fraction of a bit, and
// of the TIFF compressions whose largest expansion is not known here.
inline constexpr uint64_t kMaxPixelsPerByte = uint64_t(1) << 16;

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Writes the next picture row, top row first, as 3 x width bytes of blue, green,
    // red. False when the file turns out to be damaged or truncated; the decoder is
    // then of no further use.
    virtual bool ReadRow(uint8_t* bgr) = 0;

    // The size the header declared when it was beyond the limits.
    const DeclaredSize& refusedSize() const { return refusedSize_; }

protected:
    // Whether width x height lies within the limits (noting the size when it does
    // not) and within what a file of `fileSize` bytes may declare.
    bool AcceptSize(int64_t width, int64_t height, size_t fileSize);

    int32_t width_ = 0;
    int32_t height_ = 0;

private:
    DeclaredSize refusedSize_;
};

// Each opener reads the file from `file`, which it keeps while the decoder lives, at
// the places its format needs and no more: the headers, then each row's data as the
// row is asked for (an interlaced or turned picture all at the first row). It returns
// null when the header is unreadable, the size is refused, or the data the file holds
// cannot fill the picture its header declares. A size beyond the limits is also
// written to `tooLarge` when given. Nothing of the size of the picture is allocated
// before those checks.
std::unique_ptr<ImageDecoder> OpenJpegDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge = nullptr);
std::unique_ptr<ImageDecoder> OpenPngDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge = nullptr);
std::unique_ptr<ImageDecoder> OpenTiffDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge = nullptr);
std::unique_ptr<ImageDecoder> OpenBmpDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge = nullptr);
// Picks the decoder by the file's first bytes; null for an unknown format.
std::unique_ptr<ImageDecoder> OpenImageDecoder(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge = nullptr);
// The same over a whole file in memory.
inline std::unique_ptr<ImageDecoder> OpenImageDecoder(std::vector<uint8_t> file, DeclaredSize* tooLarge = nullptr) {
    return OpenImageDecoder(MemorySource(std::move(file)), tooLarge);
}

// The format a file's first bytes begin, as OpenImageDecoder picks its decoder: at
// least 8 bytes are looked at when the file has them.
enum class PictureFormat { Unknown, Jpeg, Png, Tiff, Bmp };
PictureFormat FormatOf(const uint8_t* head, size_t size);

// A decoder of type D over the file once its Open (the header) succeeded, else null.
template <class D>
std::unique_ptr<ImageDecoder> OpenedOrNull(std::unique_ptr<ByteSource> file, DeclaredSize* tooLarge) {
    auto decoder = std::make_unique<D>(std::move(file));
    if (decoder->Open()) return decoder;
    if (tooLarge) *tooLarge = decoder->refusedSize();
    return nullptr;
}

// Called by an encoder before each row it takes from the picture; false stops the
// encoder, which then fails.
using RowHook = std::function<bool()>;

// Encoders: write the whole picture to `out` (positioned at its start), reading the
// view's rows in place. False on any library or write error, or when `onRow` said
// stop; what was written is then garbage for the caller to delete.
bool EncodeJpeg(std::FILE* out, ConstImageView image, JpegSaveOptions options, const RowHook& onRow = {});
bool EncodePng(std::FILE* out, ConstImageView image, bool interlace, const RowHook& onRow = {});
bool EncodeBmp(std::FILE* out, ConstImageView image, const RowHook& onRow = {});
bool EncodeTiff(std::FILE* out, ConstImageView image, TiffCompression compression, const RowHook& onRow = {});

// Picture row y counted from the top, whichever way the view's rows run.
inline const uint8_t* PictureRow(ConstImageView image, int32_t y) {
    return image.Row(image.bottomUp ? image.height - 1 - y : y);
}

// Row helpers shared by the decoders.
// Straight (not premultiplied) alpha over white: (c * a + 255 * (255 - a) + 127) / 255.
void BgraOverWhite(const uint8_t* bgra, uint8_t* bgr, int32_t width);

}  // namespace codec
