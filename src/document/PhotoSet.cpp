// Opening a photo into plain images, and the slot copies.
#include "document/PhotoSet.h"

#include <new>

#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

// Gives `image` the size of `source`. When the size changes, every buffer it held is
// released: none of them fits the new size. True when the size changed.
bool TakeSizeOf(ZOvUrize& image, const ZOvUrize& source) {
    if (image.width == source.width && image.height == source.height) return false;
    image.FreeBase();
    image.FreeOver();
    image.FreeMask();
    ReleaseBuffer(image.currentPixels);
    image.width = source.width;
    image.height = source.height;
    image.bytesPerPixel = source.bytesPerPixel;
    image.bitCount = source.bitCount;
    return true;
}

// A new image holding the pixels of `photo`'s current buffer.
std::unique_ptr<ZOvUrize> CopyOfPhoto(const ZOvUrize& photo) {
    auto copy = std::make_unique<ZOvUrize>();
    TakeSizeOf(*copy, photo);
    copy->name = photo.name;
    ReplaceWithCopy(copy->currentPixels, photo.currentPixels, photo.BufferSize());
    return copy;
}

}  // namespace

std::optional<PhotoSet> DecodePhotoSet(const std::string& path, std::string* refusal) {
    PhotoSet set;
    set.photo = std::make_unique<ZOvUrize>();
    if (!set.photo->LoadFile(path, refusal) || !set.photo->currentPixels) return std::nullopt;
    try {
        set.work = CopyOfPhoto(*set.photo);
        set.work->CopyToOver();
        set.spare = CopyOfPhoto(*set.photo);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return set;
}

bool CopySlotBuffer(ZOvUrize& target, uint8_t* ZOvUrize::*slot, const ZOvUrize& source, const uint8_t* buffer) {
    if (!buffer) return false;
    const bool resized = TakeSizeOf(target, source);
    ReplaceWithCopy(target.*slot, buffer, source.BufferSize());
    return resized;
}
