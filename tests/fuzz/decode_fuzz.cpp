// Arbitrary bytes through LoadFile, by way of a file as the program reads them: the
// decoder is picked by the first bytes (JPEG, PNG, TIFF or BMP). A load may fail;
// it must not crash, leak or read out of bounds, and a failed load must leave the
// image as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "image/Codec.h"
#include "image/ZOvUrize.h"

namespace {

std::string scratchPath;

void RemoveScratch() { std::remove(scratchPath.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Small pictures are enough to reach every path; a header may otherwise ask for
    // 30000 x 30000 pixels, more than the fuzzer's memory limit.
    codec::setDecodePixelLimit(uint64_t(1) << 22);
    scratchPath = "/tmp/decode_fuzz_" + std::to_string(getpid()) + ".bin";
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(scratchPath.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    ZOvUrize img;
    if (img.LoadFile(scratchPath)) {
        if (!img.currentPixels || img.width <= 0 || img.height <= 0) std::abort();
        // A second load of the same bytes must give the same pixels, padding included.
        ZOvUrize again;
        if (!again.LoadFile(scratchPath) ||
            std::memcmp(img.currentPixels, again.currentPixels, img.BufferSize()) != 0)
            std::abort();
    } else if (img.currentPixels || img.width || img.height || !img.name.empty()) {
        std::abort();
    }
    return 0;
}
