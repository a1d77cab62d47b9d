// A picture file opened for its decoder, once a look at its first bytes has said it
// can hold a picture at all and, where its header allows, how large a file that
// picture can need.
//
// The decoders read the file where they need it (ByteSource), so a file's size by
// itself costs nothing. Where the header gives the picture's size and coding, it
// also gives the most bytes a file of that picture can take at the least efficient
// coding the format allows, plus room for what files carry besides the picture
// (metadata, profiles, a thumbnail, a second view, a short video): a larger file is
// refused at once, unread, as no such picture. Where it does not (TIFF, whose
// directory may lie anywhere; a JPEG coding without a bound here; a header that is
// damaged or declares a picture past the limits), the decoder reads the header and
// refuses or reads what the picture needs. A file whose first bytes begin no format
// the decoders read is refused unread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "image/ByteSource.h"
#include "platform/FileProblem.h"

namespace codec {

// What files carry besides the picture, at the most: EXIF, ICC profiles and XMP, a
// thumbnail, a second view, the short video of a motion photo.
inline constexpr uint64_t kOtherFileData = uint64_t(64) << 20;

// No bound from the header: the decoder reads what its picture needs.
inline constexpr uint64_t kNoBound = UINT64_MAX;

// The most bytes a file may have that begins with the header found in `file`; kNoBound
// where the header gives no bound, 0 when its first bytes begin no format the
// decoders read.
uint64_t LargestFileFor(ByteSource& file);

}  // namespace codec

// The regular file at `path`, open for its decoder, when its first bytes begin a
// format the decoders read and it is no larger than its picture may need; null
// otherwise, with why in `problem` when given (NotAPicture, TooLarge with the file's
// size and the limit, or what opening it said). Its first 64 KiB are read; nothing
// of the file's size is.
std::unique_ptr<codec::ByteSource> OpenPictureFile(const std::string& path, FileProblem* problem = nullptr);
