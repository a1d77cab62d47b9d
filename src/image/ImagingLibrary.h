// The imaging bridge: file decoders and encoders behind the image class's load and
// save members, on libjpeg-turbo, libpng and libtiff.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The codec image of a save: the 40-byte BITMAPINFOHEADER of a packed 24-bit
// bottom-up bitmap. Its rows are the image's own buffer, which the encoders read in
// place; nothing copies them.
struct LibraryImage {
    std::vector<uint8_t> bits;
};

// Set-up and release of what the codecs need; called once at start-up and at exit.
void LoadImagingLibrary();
void FreeImagingLibrary();

// Encoder options asked of the user by the save-option dialogs. Each call returns
// nothing when the user cancels.
struct JpegSaveOptions {
    int quality = 75;  // 0 strongest compression .. 100 best quality
    bool progressive = false;
};
enum class TiffCompression { None = 0, PackBits = 5 };

class SaveOptionsSource {
public:
    virtual ~SaveOptionsSource() = default;
    virtual std::optional<JpegSaveOptions> AskJpegOptions() = 0;
    virtual std::optional<bool> AskPngInterlace() = 0;
    virtual std::optional<TiffCompression> AskTiffCompression() = 0;
};

// Installs the source the savers ask; nullptr (the default) makes every question
// answer as a cancel. The caller keeps ownership.
void setSaveOptionsSource(SaveOptionsSource* source);
SaveOptionsSource* saveOptionsSource();
