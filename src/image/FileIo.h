// A small binary file for the image class's own formats (state files, scratch rows,
// BMP input): every failure becomes a CFileException carrying a message the user can
// read, and integers are read and written little-endian whatever the platform.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/types.h>

#include "platform/FileError.h"
#include "platform/LittleEndian.h"
#include "platform/RegularFile.h"
#include "resources/Strings.h"

class ImageFile {
public:
    enum Mode { Read, Create };

    ImageFile(const std::string& path, Mode mode) : path_(path) {
        FileProblem why;
        file_ = mode == Read ? OpenRegularFileStream(path, &why) : std::fopen(path.c_str(), "wb");
        if (!file_) {
            if (mode == Create) why = FileProblemOf(errno);
            throw CFileException(path, mode == Read ? kMsgFileOpenFailed : kMsgFileCreateFailed, why);
        }
    }
    ~ImageFile() {
        if (file_) std::fclose(file_);
    }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    const std::string& path() const { return path_; }

    // Whole length of the file in bytes; the read position is kept.
    int64_t Size() {
        const int64_t here = Tell();
        if (fseeko(file_, 0, SEEK_END) != 0) Fail(kMsgFileReadFailed);
        const int64_t size = Tell();
        Seek(here);
        return size;
    }
    int64_t Tell() {
        const off_t at = ftello(file_);
        if (at < 0) Fail(kMsgFileReadFailed);
        return at;
    }
    void Seek(int64_t offset) {
        if (fseeko(file_, off_t(offset), SEEK_SET) != 0) Fail(kMsgFileReadFailed);
    }

    // Reads up to `size` bytes; returns how many arrived (fewer only at the end of
    // the file). A read error raises.
    size_t ReadSome(void* data, size_t size) {
        const size_t got = size ? std::fread(data, 1, size, file_) : 0;
        if (got < size && std::ferror(file_)) Fail(kMsgFileReadFailed);
        return got;
    }
    // Reads exactly `size` bytes; a short file raises with `shortMessage`.
    void ReadExact(void* data, size_t size, const char* shortMessage) {
        if (ReadSome(data, size) != size) Fail(shortMessage);
    }

    void Write(const void* data, size_t size) {
        if (size && std::fwrite(data, 1, size, file_) != size)
            Fail(kMsgFileWriteFailed);
    }
    void WriteInt32(int32_t value) {
        uint8_t bytes[4];
        PutUint32(bytes, uint32_t(value));
        Write(bytes, 4);
    }

    // Flushes and closes; a failure here (a full disk) raises like a failed write.
    void Close() {
        std::FILE* f = file_;
        file_ = nullptr;
        if (std::fclose(f) != 0) throw CFileException(path_, kMsgFileWriteFailed);
    }

    [[noreturn]] void Fail(const char* message) { throw CFileException(path_, message); }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

