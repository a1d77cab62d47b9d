// State files (int32 width, int32 height, then the padded rows, bottom row first)
// and the base-rows scratch file (the rows alone). Undo, redo and the photo mosaic
// read them back; a file that does not hold what its header promises is refused
// before anything of the image changes.
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "image/FileIo.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"
#include "resources/Strings.h"

namespace {

constexpr int64_t kHeaderBytes = 8;

bool IsStoredSizeValid(int32_t w, int32_t h) {
    if (w == 0 && h == 0) return true;  // an empty image's state
    return ZOvUrize::IsAllowedSize(w, h);
}

void ReadHeader(ImageFile& file, int32_t& w, int32_t& h) {
    uint8_t header[kHeaderBytes];
    file.ReadExact(header, sizeof header, kMsgFileTruncated);
    w = Int32At(header);
    h = Int32At(header + 4);
}

// Width and height from the first 8 bytes; the rows are not examined.
std::pair<int32_t, int32_t> ReadStoredSize(const std::string& path) {
    ImageFile file(path, ImageFile::Read);
    int32_t w = 0, h = 0;
    ReadHeader(file, w, h);
    return {w, h};
}

// The rows of a whole state file, after its size has been checked against the limits
// and against the file's length.
PixelBufferPtr ReadStateFile(const std::string& path, int32_t& w, int32_t& h) {
    ImageFile file(path, ImageFile::Read);
    ReadHeader(file, w, h);
    if (!IsStoredSizeValid(w, h)) file.Fail(kMsgStateFileBadSize);
    const int64_t size = int64_t(ZOvUrize::StrideOf(w)) * h;
    if (file.Size() < kHeaderBytes + size) file.Fail(kMsgFileTruncated);
    PixelBufferPtr rows(NewPixelBuffer(size_t(size)));
    file.ReadExact(rows.get(), size_t(size), kMsgFileTruncated);
    return rows;
}

// Reads a whole state file, then gives the image its size and the rows in `target`.
// A state of another size leaves no buffer of the old size behind: into the current
// buffer it is the image's size change; into the base, the other layers go too.
void LoadStateInto(ZOvUrize& img, uint8_t* ZOvUrize::*target, const std::string& path) {
    int32_t w = 0, h = 0;
    PixelBufferPtr rows = ReadStateFile(path, w, h);
    const bool resized = w != img.width || h != img.height;
    if (resized && target == &ZOvUrize::currentPixels) {
        img.ReplaceCurrentAtSize(w, h, std::move(rows));
        return;
    }
    ReplaceBuffer(img.*target, rows);
    if (resized)
        for (uint8_t* ZOvUrize::*layer : {&ZOvUrize::currentPixels, &ZOvUrize::overPixels, &ZOvUrize::maskPixels})
            if (layer != target) ReleaseBuffer(img.*layer);
    img.width = w;
    img.height = h;
    img.bytesPerPixel = 3;
}

}  // namespace

void ZOvUrize::SaveTempFile(const std::string& path) {
    if (BufferSize() > 0 && !currentPixels) throw CFileException(path, kMsgNoPixelsToSave);
    ImageFile file(path, ImageFile::Create);
    file.WriteInt32(width);
    file.WriteInt32(height);
    const int32_t stride = Stride();
    for (int32_t y = 0; y < height; ++y) {
        PumpMessages();
        file.Write(currentPixels + size_t(y) * stride, size_t(stride));
    }
    file.Close();
}

void ZOvUrize::LoadTempFile(const std::string& path) {
    LoadStateInto(*this, &ZOvUrize::currentPixels, path);
}

void ZOvUrize::LoadTempFileToBase(const std::string& path) {
    LoadStateInto(*this, &ZOvUrize::basePixels, path);
}

int32_t ZOvUrize::GetTempFileWidth(const std::string& path) {
    return ReadStoredSize(path).first;
}

int32_t ZOvUrize::GetTempFileHeight(const std::string& path) {
    return ReadStoredSize(path).second;
}

void ZOvUrize::DeleteTempFile(const std::string& path) {
    // A file that cannot be opened (missing, locked) is left alone without a word.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) return;
    std::fclose(probe);
    if (std::remove(path.c_str()) != 0) throw CFileException(path, kMsgFileDeleteFailed);
}

void ZOvUrize::SaveBaseFile(const std::string& path) {
    if (BufferSize() > 0 && !basePixels) throw CFileException(path, kMsgNoPixelsToSave);
    ImageFile file(path, ImageFile::Create);
    const int32_t stride = Stride();
    for (int32_t y = 0; y < height; ++y) {
        StepProgress(1);
        file.Write(basePixels + size_t(y) * stride, size_t(stride));
    }
    file.Close();
}

void ZOvUrize::LoadBaseFile(const std::string& path) {
    ImageFile file(path, ImageFile::Read);
    const size_t size = BufferSize();
    if (file.Size() < int64_t(size)) file.Fail(kMsgFileTruncated);
    // Rows go to a scratch buffer first so that a failing read leaves the base intact.
    PixelBufferPtr rows(NewPixelBuffer(size));
    const int32_t stride = Stride();
    for (int32_t y = 0; y < height; ++y) {
        StepProgress(1);
        file.ReadExact(rows.get() + size_t(y) * stride, size_t(stride), kMsgFileTruncated);
    }
    if (basePixels) {
        WritableForOverwrite(basePixels, size);
        if (size) std::memcpy(basePixels, rows.get(), size);
    } else {
        basePixels = rows.release();
    }
}
