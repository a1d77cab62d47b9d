// The image buffers' allocation rules, for every code that builds or replaces one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A fresh buffer of `size` bytes, all zero. A zero-size image still gets a (non-null)
// buffer, so "present" keeps meaning "allocated by the last operation".
inline uint8_t* NewZeroedBuffer(size_t size) { return new uint8_t[size](); }

inline uint8_t* NewCopyOf(const uint8_t* source, size_t size) {
    uint8_t* copy = new uint8_t[size];
    if (size) std::memcpy(copy, source, size);
    return copy;
}

inline void ReleaseBuffer(uint8_t*& buffer) {
    delete[] buffer;
    buffer = nullptr;
}

// Replaces `target` by a fresh copy of `source`. The old buffer goes first, so an
// allocation failure leaves the target absent rather than stale.
inline void ReplaceWithCopy(uint8_t*& target, const uint8_t* source, size_t size) {
    ReleaseBuffer(target);
    target = NewCopyOf(source, size);
}
