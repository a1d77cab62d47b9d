// The image class's file load and save members on the codecs of Codec.h.
//
// A load decodes into a fresh buffer and swaps it in only when every row arrived, so
// a damaged file or an abort leaves the image as it was. A save encodes into a
// temporary file beside the target and renames it over the target only when the
// encoder succeeded, so a failed save never destroys the file it would replace.
#include "image/ImagingLibrary.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "image/Codec.h"
#include "image/PictureFile.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/LittleEndian.h"
#include "platform/Progress.h"
#include "platform/ReplacingFile.h"
#include "resources/Strings.h"

namespace {

SaveOptionsSource* optionsSource = nullptr;

constexpr size_t kDibHeaderSize = 40;


// The header of a packed bottom-up 24-bit bitmap of width x height.
std::unique_ptr<LibraryImage> DescribeBitmap(int32_t width, int32_t height) {
    auto image = std::make_unique<LibraryImage>();
    const size_t pixelBytes = size_t(ZOvUrize::StrideOf(width)) * size_t(height);
    image->bits.assign(kDibHeaderSize, 0);
    uint8_t* h = image->bits.data();
    PutUint32(h, kDibHeaderSize);
    PutUint32(h + 4, uint32_t(width));
    PutUint32(h + 8, uint32_t(height));
    h[12] = 1;   // planes
    h[14] = 24;  // bits per pixel
    PutUint32(h + 20, uint32_t(pixelBytes));
    return image;
}

enum class FileFormat { Jpeg, Bmp, Png, Tiff };

struct SaveRequest {
    FileFormat format = FileFormat::Jpeg;
    JpegSaveOptions jpeg{100, false};
    bool interlace = false;
    TiffCompression compression = TiffCompression::None;
};

// What the result savers write: quality 100, baseline; PNG not interlaced.
constexpr SaveRequest kPlainJpeg{FileFormat::Jpeg};
constexpr SaveRequest kPlainPng{FileFormat::Png};

// `problem`, when given, gets why the file could not be written.
bool WriteView(const std::string& path, ConstImageView view, const SaveRequest& request,
               const codec::RowHook& onRow, FileProblem* problem) {
    ReplacingFile out(path);
    bool ok = false;
    if (out.file()) {
        switch (request.format) {
        case FileFormat::Jpeg: ok = codec::EncodeJpeg(out.file(), view, request.jpeg, onRow); break;
        case FileFormat::Bmp: ok = codec::EncodeBmp(out.file(), view, onRow); break;
        case FileFormat::Png: ok = codec::EncodePng(out.file(), view, request.interlace, onRow); break;
        case FileFormat::Tiff: ok = codec::EncodeTiff(out.file(), view, request.compression, onRow); break;
        }
        // Straight after the encoder, while errno is still that of a write that failed.
        if (!ok) out.WriteFailed();
        ok = ok && out.Commit();
    }
    if (problem) *problem = out.problem();
    return ok;
}

bool HasPixels(const ZOvUrize& image, const uint8_t* source) {
    return source && image.width > 0 && image.height > 0;
}

// Holds the bitmap header in dibHandle and writes `source` straight from its rows.
// After a failed write the header stays held until the next load or save, or the
// image's end, releases it.
bool HoldAndWrite(ZOvUrize& image, const uint8_t* source, const std::string& path,
                  const SaveRequest& request, const codec::RowHook& onRow, FileProblem* problem) {
    try {
        image.dibHandle = DescribeBitmap(image.width, image.height);
        const ConstImageView view{source, image.width, image.height, image.Stride(), true};
        if (!WriteView(path, view, request, onRow, problem)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.dibHandle.reset();
    return true;
}

// The result savers: no options asked. `onRow` runs before each row is encoded.
bool SaveWithoutAsking(ZOvUrize& image, const uint8_t* source, const std::string& path,
                       const SaveRequest& request, FileProblem* problem, const codec::RowHook& onRow = {}) {
    image.dibHandle.reset();
    if (problem) *problem = {};
    return HasPixels(image, source) && HoldAndWrite(image, source, path, request, onRow, problem);
}

// A PNG of a whole photo takes seconds: its save shows its progress by rows and stops
// when the user aborts (the target then stays as it was).
bool SaveWithProgress(ZOvUrize& image, const uint8_t* source, const std::string& path,
                      const SaveRequest& request, FileProblem* problem) {
    if (!HasPixels(image, source)) return SaveWithoutAsking(image, source, path, request, problem);
    ProgressHost& host = progressHost();
    host.BeginProgress();
    host.SetStatusText(kStatusSaving + path + kStatusSavingEnd);
    host.SetProgressRange(0, image.height);
    return SaveWithoutAsking(image, source, path, request, problem, [] {
        StepProgress(1);
        return PollCancel();
    });
}

// The options of SaveFile and SaveMaskFile by type (0 JPEG, 1 BMP, 2 PNG, 3 TIFF),
// asked of the installed source; none installed answers as a cancel. Empty on a
// cancel. Only the mask asks whether to interlace a PNG.
std::optional<SaveRequest> AskRequest(int32_t type, bool mask) {
    SaveOptionsSource* ask = saveOptionsSource();
    SaveRequest request;
    switch (type) {
    case 0: {
        const auto options = ask ? ask->AskJpegOptions() : std::nullopt;
        if (!options) return std::nullopt;
        request.format = FileFormat::Jpeg;
        request.jpeg = *options;
        break;
    }
    case 1:
        request.format = FileFormat::Bmp;
        break;
    case 2:
        request.format = FileFormat::Png;
        if (mask) {
            const auto interlace = ask ? ask->AskPngInterlace() : std::nullopt;
            if (!interlace) return std::nullopt;
            request.interlace = *interlace;
        }
        break;
    default: {
        const auto compression = ask ? ask->AskTiffCompression() : std::nullopt;
        if (!compression) return std::nullopt;
        request.format = FileFormat::Tiff;
        request.compression = *compression;
        break;
    }
    }
    return request;
}

bool SaveAsking(ZOvUrize& image, const uint8_t* source, const std::string& path, int32_t type,
                bool mask, FileProblem* problem) {
    ProgressHost& host = progressHost();
    host.BeginProgress();
    host.SetStatusText((mask ? kStatusSavingMask : kStatusSaving) + path + kStatusSavingEnd);
    host.SetProgressRange(0, image.height);

    image.dibHandle.reset();
    if (problem) *problem = {};
    if (type < 0 || type > 3 || !HasPixels(image, source)) return false;
    const std::optional<SaveRequest> request = AskRequest(type, mask);
    // Only the mask's save reports its rows.
    const codec::RowHook stepRows = [] {
        StepProgress(1);
        return true;
    };
    return request && HoldAndWrite(image, source, path, *request, mask ? stepRows : codec::RowHook(), problem);
}

}  // namespace

// The codecs are linked in and set themselves up on first use: nothing to load.
void LoadImagingLibrary() {}
void FreeImagingLibrary() {}

void setSaveOptionsSource(SaveOptionsSource* source) { optionsSource = source; }
SaveOptionsSource* saveOptionsSource() { return optionsSource; }

bool ZOvUrize::LoadFile(const std::string& path, std::string* refusal, FileProblem* problem) {
    dibHandle.reset();
    if (refusal) refusal->clear();
    FileProblem ignored;
    FileProblem& why = problem ? *problem : ignored;
    try {
        std::unique_ptr<codec::ByteSource> file = OpenPictureFile(path, &why);
        if (!file) {
            if (refusal && why.kind == FileProblem::TooLarge)
                *refusal = std::string(kMsgCannotOpenPhoto) + "\n" + FileProblemText(why);
            return false;
        }
        codec::DeclaredSize tooLarge;
        const auto decoder = codec::OpenImageDecoder(std::move(file), &tooLarge);
        if (!decoder) {
            if (refusal && tooLarge.width > 0) *refusal = TooLargeMessage(tooLarge.width, tooLarge.height);
            return false;
        }
        const int32_t w = decoder->width();
        const int32_t h = decoder->height();
        const size_t stride = size_t(StrideOf(w));
        const size_t rowBytes = size_t(w) * 3;
        PixelBufferPtr pixels(NewPixelBuffer(stride * size_t(h)));
        for (int32_t y = 0; y < h; ++y) {
            if (!PollCancel()) return false;
            uint8_t* row = pixels.get() + size_t(h - 1 - y) * stride;
            if (!decoder->ReadRow(row)) return false;
            std::memset(row + rowBytes, 0, stride - rowBytes);
        }
        ReplaceBuffer(currentPixels, pixels);
        width = w;
        height = h;
        bytesPerPixel = 3;
        name = path;
        return true;
    } catch (const std::bad_alloc&) {
        why = {FileProblem::OutOfMemory};
        return false;
    }
}

bool ZOvUrize::SaveJpeg(const std::string& path, FileProblem* problem) {
    return SaveWithoutAsking(*this, currentPixels, path, kPlainJpeg, problem);
}

bool ZOvUrize::SaveOverJpeg(const std::string& path, FileProblem* problem) {
    return SaveWithoutAsking(*this, overPixels, path, kPlainJpeg, problem);
}

bool ZOvUrize::SavePng(const std::string& path, FileProblem* problem) {
    return SaveWithProgress(*this, currentPixels, path, kPlainPng, problem);
}

bool ZOvUrize::SaveOverPng(const std::string& path, FileProblem* problem) {
    return SaveWithProgress(*this, overPixels, path, kPlainPng, problem);
}

bool ZOvUrize::SaveFile(const std::string& path, int32_t type, FileProblem* problem) {
    return SaveAsking(*this, currentPixels, path, type, false, problem);
}

bool ZOvUrize::SaveMaskFile(const std::string& path, int32_t type, FileProblem* problem) {
    return SaveAsking(*this, maskPixels, path, type, true, problem);
}
