// The four BMP readers on arbitrary bytes. The mask and over-layer readers refuse a
// file of another size at once, so each input is also read into an image of the size
// its header claims (when that is small enough) to reach the pixel reading.
#include "FuzzFile.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"

namespace {

int32_t Int32At(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// An image ready for compositing: base, over layer and mask.
void MakeLayers(ZOvUrize& img, int32_t w, int32_t h, bool withMask) {
    img.width = w;
    img.height = h;
    img.bytesPerPixel = 3;
    img.FillBase(10, 20, 30);
    img.CopyBaseToOver();
    if (withMask) img.SetMask(100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile input;
    input.Write(data, size);
    const std::string& path = input.path();

    try {
        ZOvUrize picture;
        picture.LoadBitmapFile(path);
    } catch (const CFileException&) {
    }

    int32_t w = 4, h = 4;
    if (size >= 26) {
        const int64_t fw = Int32At(data + 18), fh = Int32At(data + 22);
        const int64_t rows = fh < 0 ? -fh : fh;
        if (fw > 0 && rows > 0 && fw * rows <= (1 << 16)) {
            w = int32_t(fw);
            h = int32_t(rows);
        }
    }
    const bool intersect = size > 0 && (data[size - 1] & 1);
    for (bool withMask : {true, false}) {
        try {
            ZOvUrize img;
            MakeLayers(img, w, h, withMask);
            img.LoadMaskFile(path);
            img.CombineMaskFile(path, intersect);
            img.LoadOverFile(path);
        } catch (const CFileException&) {
        }
        try {
            ZOvUrize img;
            MakeLayers(img, w, h, withMask);
            img.CombineMaskFile(path, !intersect);
        } catch (const CFileException&) {
        }
    }
    return 0;
}
