// The benchmarks' 24-megapixel JPEG photo (6000 x 4000, quality 90), written once per
// run into the temp folder and removed at exit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace benchphoto {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

inline std::string photoPath;

inline void RemovePhoto() { std::remove(photoPath.c_str()); }

// A photo-like picture at quality 90: broad gradients, a few soft shapes and fine
// noise, so that the entropy decoder has realistic work.
inline const std::string& Photo() {
    if (!photoPath.empty()) return photoPath;
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvane_bench_XXXXXX.jpg";
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) std::abort();
    photoPath = name;
    std::atexit(RemovePhoto);
    std::FILE* f = fdopen(fd, "wb");
    if (!f) std::abort();
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(kWidth) * 3);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = int(noise >> 27) - 16;
            const int dx = x % 900 - 450, dy = y % 700 - 350;
            const int blob = dx * dx + dy * dy < 200 * 200 ? 60 : 0;
            row[3 * size_t(x)] = uint8_t(std::clamp(x / 30 + blob + n, 0, 255));
            row[3 * size_t(x) + 1] = uint8_t(std::clamp(y / 20 + n, 0, 255));
            row[3 * size_t(x) + 2] = uint8_t(std::clamp(120 + (x + y) / 100 - blob + n, 0, 255));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return photoPath;
}

// The photo decoded, with base and current buffers of its own, and a pristine copy of
// the base for the members that use the base as scratch.
struct DecodedPhoto {
    ZOvUrize image;
    PixelBufferPtr pristine;

    void RestoreBase() { std::memcpy(image.basePixels, pristine.get(), image.BufferSize()); }
};

inline void Decode(DecodedPhoto& p) {
    if (!p.image.LoadFile(Photo())) std::abort();
    p.image.CopyToBase();
    MakeWritable(p.image.basePixels, p.image.BufferSize());
    MakeWritable(p.image.currentPixels, p.image.BufferSize());
    p.pristine.reset(NewPixelBuffer(p.image.BufferSize()));
    std::memcpy(p.pristine.get(), p.image.basePixels, p.image.BufferSize());
}

}  // namespace benchphoto
