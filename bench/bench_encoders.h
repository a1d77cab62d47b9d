// The bare encoders the save benchmarks compare with: the codec library called
// directly on an image's current buffer, as plainly as it can be.
#pragma once

#include <cstdio>

#include <jpeglib.h>

#include "image/ZOvUrize.h"

namespace benchencoders {

// libjpeg-turbo at `quality`, baseline, reading the bottom-up blue-green-red rows in
// place, to the open file `f`.
inline void EncodeJpeg(const ZOvUrize& im, int quality, std::FILE* f) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(im.width);
    cinfo.image_height = JDIMENSION(im.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = size_t(im.Stride());
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = im.currentPixels + size_t(im.height - 1 - int32_t(cinfo.next_scanline)) * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

}  // namespace benchencoders
