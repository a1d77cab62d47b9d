// Point-set reader on arbitrary bytes: the parser and the file loader agree, never
// crash, change the outline only when they accept, and what they accept saves back
// to the prefix the count promised.
#include <cstring>

#include "FuzzFile.h"
#include "hair/PointSet.h"
#include "platform/FileError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile input;
    input.Write(data, size);

    const PointSet untouched{{{1, 2}}, {3}, {4}, {5}};
    PointSet parsed = untouched;
    const PointSetStatus status = DecodePointSet({data, size}, parsed);
    if (status != PointSetStatus::Ok && !(parsed == untouched)) std::abort();

    PointSet loaded = untouched;
    bool accepted = true;
    try {
        LoadPointSetFile(input.path(), loaded);
    } catch (const CFileException& e) {
        accepted = false;
        if (std::strcmp(e.what(), PointSetMessage(status)) != 0) std::abort();
        if (!(loaded == untouched)) std::abort();
    }
    if (accepted != (status == PointSetStatus::Ok)) std::abort();
    if (!accepted) return 0;
    if (!(loaded == parsed)) std::abort();

    const std::vector<uint8_t> saved = EncodePointSet(parsed.points, parsed.red, parsed.green, parsed.blue);
    if (saved.size() > size || std::memcmp(saved.data(), data, saved.size()) != 0) std::abort();
    return 0;
}
