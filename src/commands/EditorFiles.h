// The editor's image files without a window: the format a save-as name asks for, a
// picture read for "画像を追加" and a new solid image. The commands around them
// (EditorFileHandlers.h) ask for the files and replace the document's images only
// with what these return.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ZOvUrize;

// The formats of ZOvUrize::SaveFile by the text after the name's last dot, in any
// case: "jpg" and "jpeg" 0 (JPEG), "bmp" 1, "png" 2, "tif" and "tiff" 3 (TIFF); -1
// for any other extension and for a name without one. Only the file's own name is
// looked at, so a dot in a folder name is no extension.
int SaveTypeOfName(std::string_view path);

// The picture of a file as "画像を追加" makes it: its pixels in the base buffer, a white
// over layer and the mask 128, so that the current buffer, composited here, shows it
// half way to white. A BMP file is read by ZOvUrize::LoadBitmapFile, any other picture
// (JPEG, PNG, TIFF) is decoded by ZOvUrize::LoadFile and laid out the same way. Null
// when the file cannot be read; `message` is then the text to show (for a picture
// beyond the size limits, the one that names its size), or empty when the BMP reader
// has already shown its own (a form it does not take, a size beyond the limits) or
// the user stopped the decoding.
std::unique_ptr<ZOvUrize> ReadAddedImage(const std::string& path, std::string* message);

// A new photo of width x height in `colour` (0x00BBGGRR): the base buffer holds the
// colour, as the solid constructor fills it, and so does the current buffer (sharing
// the pixels), so that the picture can be saved and recorded as any photo can. Null,
// with `message`, for a size beyond the limits or when memory runs out.
std::unique_ptr<ZOvUrize> MakeSolidImage(int32_t width, int32_t height, uint32_t colour, std::string* message);
