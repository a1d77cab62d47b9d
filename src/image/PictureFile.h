// A picture file read whole for its decoder, once a look at its first bytes has said
// it can hold a picture at all and how large a file that picture can need.
//
// The decoders take the whole file, and a file may be of any size: a picture
// followed by gigabytes of anything would be read into memory before any decoder
// saw it. No picture needs that. The header gives the picture's size and coding, and
// with them the most bytes its file can take at the least efficient coding the
// format allows, plus room for what files carry besides the picture (metadata,
// profiles, a thumbnail, a second view, a short video). A larger file is refused at
// once, before anything of its size is read or allocated; so is a file whose first
// bytes begin no format the decoders read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileProblem.h"

namespace codec {

// What files carry besides the picture, at the most: EXIF, ICC profiles and XMP, a
// thumbnail, a second view, the short video of a motion photo.
inline constexpr uint64_t kOtherFileData = uint64_t(64) << 20;

// The most bytes a file of any format the decoders read may need for the largest
// picture they accept: 2^28 pixels at 32 bytes each (16-bit samples with alpha,
// coded at worst at about three times that size, as a JPEG-compressed TIFF may be),
// plus kOtherFileData. Used where a format's header is not at a fixed place (TIFF),
// is damaged, or codes in a way with no tighter bound (arithmetic-coded JPEG).
inline constexpr uint64_t kLargestPictureFile = (uint64_t(1) << 28) * 32 + kOtherFileData;

// Reads up to `size` bytes of the file at `offset` into `into`; fewer at its end or
// on an error.
using ReadAt = std::function<size_t(uint64_t offset, uint8_t* into, size_t size)>;

// The most bytes a file may have that begins with the header `read` finds; 0 when
// its first bytes begin no format the decoders read.
uint64_t LargestFileFor(const ReadAt& read);

}  // namespace codec

// The whole regular file at `path` when its first bytes begin a format the decoders
// read and it is no larger than its picture may need; false otherwise, with why in
// `problem` when given (NotAPicture, TooLarge with the file's size and the limit, or
// what opening or reading it said). Nothing of the file's size is allocated before
// those checks.
bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes, FileProblem* problem = nullptr);
