// The document's three image slots as plain images: opening a photo into them, and
// the copies between them that frame every edit of the work image. No windows here;
// the document adds its panes and history around these.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZOvUrize;

// A freshly opened photo: the photo itself, the work image (current buffer and over
// layer) and the spare image.
struct PhotoSet {
    std::unique_ptr<ZOvUrize> photo;
    std::unique_ptr<ZOvUrize> work;
    std::unique_ptr<ZOvUrize> spare;
};

// Decodes the photo once, straight into the photo's buffer; the work image, its over
// layer and the spare image hold the same pixels until one of them is written, so an
// open costs one decode and one buffer. Nothing on a file that cannot be decoded, an
// abort or a lack of memory; a picture beyond the size limits also sets `refusal` to
// the message that names its size (ZOvUrize::LoadFile).
std::optional<PhotoSet> DecodePhotoSet(const std::string& path, std::string* refusal = nullptr);

// target's `slot` := the pixels of `buffer`, a buffer of `source`'s size; nothing
// without a buffer. A target of another size takes the source's size and lets go of
// every buffer it held. True when the target changed size.
bool CopySlotBuffer(ZOvUrize& target, uint8_t* ZOvUrize::*slot, const ZOvUrize& source, const uint8_t* buffer);
