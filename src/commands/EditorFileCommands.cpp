// The editor's image files and the new solid image: their rows, and what they do to
// pictures without a window (EditorFiles.h). The commands themselves ask for files
// and dialogs, so the window side installs them (commands/EditorFileHandlers.h).
#include <algorithm>
#include <cstring>
#include <new>

#include "commands/EditorFiles.h"
#include "commands/FamilyTables.h"
#include "image/FileIo.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/Progress.h"
#include "resources/Strings.h"

namespace {

// A new image that cannot be made, and why: its size, or the memory.
constexpr const char* kMsgCannotMakeImage = "画像を作成できませんでした。";
constexpr const char* kMsgImageTooLarge = "\n作れる画像は縦横それぞれ 30000 ピクセル以内、"
                                          "合わせて 268,435,456 ピクセル（16384 × 16384）までです。";

// A row whose handler the window side installs: the direct form, no caption, no
// progress, no layers of the frame's.
EditorCommand FileRow(int id, std::string menuPath, std::string prompt, int displayMode) {
    EditorCommand c;
    c.id = id;
    c.menuPath = std::move(menuPath);
    c.form = CommandForm::Direct;
    c.progressRows = 0;
    c.repaint = Repaint::None;
    c.pipeline = Pipeline::None;
    c.prompt = std::move(prompt);
    c.displayMode = displayMode;
    c.windowHandler = true;
    return c;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

// A BMP file starts with "BM"; anything else goes to the imaging library.
bool IsBmpFile(const std::string& path) {
    ImageFile file(path, ImageFile::Read);
    char magic[2] = {};
    return file.ReadSome(magic, sizeof magic) == sizeof magic && magic[0] == 'B' && magic[1] == 'M';
}

// The layers LoadBitmapFile gives a BMP, for a picture decoded into the current
// buffer: the picture as base, a white over layer (its row padding 0), the mask 128.
void LayOutAsAdded(ZOvUrize& image) {
    image.CopyToBase();
    ReleaseBuffer(image.currentPixels);
    PixelBufferPtr over(NewZeroedBuffer(image.BufferSize()));
    const int32_t stride = image.Stride();
    for (int32_t y = 0; y < image.height; ++y)
        std::memset(over.get() + size_t(y) * stride, 0xFF, size_t(image.width) * 3);
    ReplaceBuffer(image.overPixels, over);
    image.SetMask(128);
}

}  // namespace

std::vector<EditorCommand> EditorFileCommands() {
    // The status prompt and the tooltip are one text where a row gives one.
    return {
        FileRow(32771, "", "既存の画像ファイルを開く\n画像を追加", 0),
        FileRow(32797, "", "", 1),
        FileRow(32899, "ﾌｧｲﾙ(&F)|ファイルを開く", "背景画像を開く", 0),
        FileRow(32900, "ﾌｧｲﾙ(&F)|別名で保存", "フォトモザイクを保存", 4),
    };
}

int SaveTypeOfName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return -1;
    const std::string_view extension = name.substr(dot + 1);
    static constexpr std::pair<std::string_view, int> kTypes[] = {
        {"jpg", 0}, {"jpeg", 0}, {"bmp", 1}, {"png", 2}, {"tif", 3}, {"tiff", 3},
    };
    for (const auto& [text, type] : kTypes)
        if (SameLetters(extension, text)) return type;
    return -1;
}

std::unique_ptr<ZOvUrize> ReadAddedImage(const std::string& path, std::string* message) {
    std::string said;
    std::unique_ptr<ZOvUrize> image;
    try {
        image = std::make_unique<ZOvUrize>();
        if (IsBmpFile(path)) {
            // The reader shows why it refuses a file.
            image->LoadBitmapFile(path);
            if (!image->basePixels) image.reset();
        } else if (image->LoadFile(path, &said) && image->currentPixels) {
            LayOutAsAdded(*image);
        } else {
            // A stopped decoding has said so already (PollCancel).
            if (said.empty() && progressHost().IsBusy()) said = kMsgCannotOpenImage;
            image.reset();
        }
        if (image) image->RecompositeIfChanged();
    } catch (const CFileException&) {
        said = kMsgCannotOpenImage;
        image.reset();
    } catch (const std::bad_alloc&) {
        said = kMsgCannotOpenImage;
        image.reset();
    }
    if (message) *message = image ? std::string() : said;
    return image;
}

std::unique_ptr<ZOvUrize> MakeSolidImage(int32_t width, int32_t height, uint32_t colour, std::string* message) {
    if (message) message->clear();
    if (!ZOvUrize::IsAllowedSize(width, height)) {
        if (message)
            *message = std::string(kMsgCannotMakeImage) + "\n（" + std::to_string(width) + " × " +
                       std::to_string(height) + " ピクセル）" + kMsgImageTooLarge;
        return nullptr;
    }
    try {
        auto image = std::make_unique<ZOvUrize>(width, height, uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF),
                                                uint8_t((colour >> 16) & 0xFF));
        image->currentPixels = NewCopyOf(image->basePixels, image->BufferSize());
        return image;
    } catch (const std::bad_alloc&) {
        if (message) *message = kMsgCannotMakeImage;
        return nullptr;
    }
}
