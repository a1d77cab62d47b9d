// Arbitrary bytes through LoadFile, by way of a file as the program reads them: the
// decoder is picked by the first bytes (JPEG, PNG, TIFF or BMP). A load may fail;
// it must not crash, leak or read out of bounds, and a failed load must leave the
// image as it was.
//
// The readers run with the program's own size limits, and the memory a load takes at
// its peak (the C and C++ heaps, counted through the sanitizer's allocation hooks, and
// the mapped image buffers) must stay within what a file of its length can decode to:
// a small file whose header declares a huge picture must be refused before the
// picture is allocated.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzFile.h"
#include "image/Codec.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

// Heap bytes allocated since the last reset less those freed, and their most. Frees
// of blocks allocated before the reset make the count go below zero; only the rise
// above the start matters.
// libFuzzer's own thread allocates too.
std::atomic<int64_t> heapHeld{0};
std::atomic<int64_t> heapPeak{0};

void OnMalloc(const volatile void*, size_t size) {
    const int64_t held = heapHeld += int64_t(size);
    int64_t peak = heapPeak.load(std::memory_order_relaxed);
    while (held > peak && !heapPeak.compare_exchange_weak(peak, held)) {
    }
}

void OnFree(const volatile void* p) {
    heapHeld -= int64_t(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
}

void ResetPeaks() {
    heapHeld = 0;
    heapPeak = 0;
    ResetPixelBytesPeak();
}

// What a load may take: the decoders' fixed needs, plus, per byte of the file, the
// most pixels it may declare times the most bytes a decoder holds per pixel (a 16-bit
// RGBA TIFF strip, its RGBA band and the picture).
uint64_t Allowance(size_t fileSize) {
    constexpr uint64_t kFixed = uint64_t(64) << 20;
    constexpr uint64_t kBytesPerPixel = 16;
    return kFixed + codec::kMaxPixelsPerByte * kBytesPerPixel * fileSize;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile input;
    input.Write(data, size);
    const std::string& path = input.path();

    ZOvUrize img;
    const size_t heldBefore = PixelBytesHeld();
    ResetPeaks();
    const bool loaded = img.LoadFile(path);
    const uint64_t peak = uint64_t(std::max<int64_t>(heapPeak.load(), 0)) + (PixelBytesPeak() - heldBefore);
    if (peak > Allowance(size)) {
        std::fprintf(stderr, "a file of %zu bytes took %llu bytes at its peak\n", size,
                     static_cast<unsigned long long>(peak));
        std::abort();
    }
    if (loaded) {
        if (!img.currentPixels || img.width <= 0 || img.height <= 0) std::abort();
        // A second load of the same bytes must give the same pixels, padding included.
        ZOvUrize again;
        if (!again.LoadFile(path) ||
            std::memcmp(img.currentPixels, again.currentPixels, img.BufferSize()) != 0)
            std::abort();
    } else if (img.currentPixels || img.width || img.height || !img.name.empty()) {
        std::abort();
    }
    return 0;
}
