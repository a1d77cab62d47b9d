// State-file and base-rows readers on arbitrary bytes: they either load or raise a
// file exception, never crash, and what they load saves back to the same bytes.
#include <cstring>

#include "FuzzFile.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile input;
    static const ScratchFile output;
    input.Write(data, size);
    const std::string& path = input.path();

    try {
        ZOvUrize img;
        img.LoadTempFile(path);
        // A file that loads holds exactly the header and rows it declares (and maybe
        // more after them): saving reproduces that prefix.
        img.SaveTempFile(output.path());
        const std::vector<uint8_t> saved = output.Read();
        if (saved.size() > size || std::memcmp(saved.data(), data, saved.size()) != 0) std::abort();
    } catch (const CFileException&) {
    }
    try {
        ZOvUrize img(3, 2, 1, 2, 3);
        img.LoadTempFileToBase(path);
    } catch (const CFileException&) {
    }
    try {
        (void)ZOvUrize::GetTempFileWidth(path);
        (void)ZOvUrize::GetTempFileHeight(path);
    } catch (const CFileException&) {
    }
    try {
        ZOvUrize img(3, 2, 1, 2, 3);
        img.LoadBaseFile(path);
        ZOvUrize bare;
        bare.width = 2;
        bare.height = 5;
        bare.LoadBaseFile(path);
    } catch (const CFileException&) {
    }
    return 0;
}
