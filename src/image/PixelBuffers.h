// The image buffers' allocation rules, for every code that builds, copies, writes or
// releases one.
//
// Large buffers are mapped on their own, aligned so that the kernel can back them
// with huge pages: a 24-megapixel photo is 72 MB, and touching it page by page in
// 4 KiB pieces costs more than the copy itself. A mapping comes zero-filled, so a
// zeroed buffer costs nothing until it is written.
//
// A copy shares its source's pixels until one of them is written: opening a photo
// gives the photo, the work image, its over layer and the spare image one buffer
// between them. A shared buffer is mapped read-only, so a write that did not first
// ask for its own pixels (MakeWritable, EnsureWritable) stops at once instead of
// changing every image that shares them. Whoever writes into a buffer of an image
// asks first; reading needs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A fresh buffer of `size` bytes, contents unspecified (to be written whole). A
// zero-size image still gets a (non-null) buffer, so "present" keeps meaning
// "allocated by the last operation". Throws std::bad_alloc.
uint8_t* NewPixelBuffer(size_t size);
// A fresh buffer of `size` bytes, all zero.
uint8_t* NewZeroedBuffer(size_t size);
// A buffer with the pixels of `source` (`size` bytes): shared while neither is
// written, or a real copy where the buffer is too small to be shared.
uint8_t* NewCopyOf(const uint8_t* source, size_t size);

// Gives up this owner's hold on the buffer and sets the pointer to null; the memory
// goes when its last owner lets go. Null does nothing.
void ReleaseBuffer(uint8_t*& buffer);

// target := the pixels of `source`, `size` bytes. A target that already holds the
// same pixels stays; a private target of the same size is overwritten in place
// rather than reallocated. On an allocation failure the target is left absent.
void ReplaceWithCopy(uint8_t*& target, const uint8_t* source, size_t size);

// Before writing into `buffer` (`size` bytes): a shared buffer is replaced by a
// private copy; a private one stays. Null stays null.
void MakeWritable(uint8_t*& buffer, size_t size);
// The buffer to write into: allocated zero-filled when missing, made private when
// shared.
uint8_t* EnsureWritable(uint8_t*& buffer, size_t size);
// The buffer to overwrite whole: allocated when missing (contents unspecified), a
// fresh one in place of a shared one.
uint8_t* WritableForOverwrite(uint8_t*& buffer, size_t size);

// True when more than one image holds the buffer.
bool IsSharedBuffer(const uint8_t* buffer);
// The distinct bytes all live buffers hold (shared pixels counted once).
size_t PixelBytesHeld();
// The most PixelBytesHeld has been since the last ResetPixelBytesPeak, which starts
// the count again from what is held then: how much a reader asked for before it
// succeeded or refused.
size_t PixelBytesPeak();
void ResetPixelBytesPeak();

// Owner of a buffer that is not yet an image's, released on every path.
struct PixelBufferRelease {
    void operator()(uint8_t* buffer) const { ReleaseBuffer(buffer); }
};
using PixelBufferPtr = std::unique_ptr<uint8_t, PixelBufferRelease>;

// Hands a temporary's buffer to an image's field, releasing what the field held.
inline void ReplaceBuffer(uint8_t*& target, PixelBufferPtr& replacement) {
    ReleaseBuffer(target);
    target = replacement.release();
}
