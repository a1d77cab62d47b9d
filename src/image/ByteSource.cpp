#include "image/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace codec {

namespace {

class BorrowedBytes : public ByteSource {
public:
    explicit BorrowedBytes(std::span<const uint8_t> file) : ByteSource(file.size()), file_(file) {}
    size_t ReadAt(uint64_t offset, uint8_t* into, size_t count) override {
        if (offset >= file_.size()) return 0;
        const size_t n = size_t(std::min<uint64_t>(count, file_.size() - offset));
        std::memcpy(into, file_.data() + offset, n);
        return n;
    }

private:
    std::span<const uint8_t> file_;
};

// The bytes come first, so that they are there when the view of them is made.
struct OwnedBytes {
    std::vector<uint8_t> bytes;
};

class MemoryBytes final : private OwnedBytes, public BorrowedBytes {
public:
    explicit MemoryBytes(std::vector<uint8_t> file) : OwnedBytes{std::move(file)}, BorrowedBytes(bytes) {}
};

class FileBytes final : public ByteSource {
public:
    FileBytes(int fd, uint64_t size) : ByteSource(size), fd_(fd) {
        // The headers every decoder starts with lie here; the look at the file and the
        // decoder read them from memory.
        head_.resize(size_t(std::min<uint64_t>(size, kHeadBytes)));
        head_.resize(Pread(0, head_.data(), head_.size()));
    }
    ~FileBytes() override { close(fd_); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    size_t ReadAt(uint64_t offset, uint8_t* into, size_t count) override {
        // A file that grows while it is read is read as it was opened.
        if (offset >= size()) return 0;
        count = size_t(std::min<uint64_t>(count, size() - offset));
        if (offset + count <= head_.size()) {
            std::memcpy(into, head_.data() + offset, count);
            return count;
        }
        return Pread(offset, into, count);
    }

private:
    static constexpr size_t kHeadBytes = size_t(1) << 16;

    size_t Pread(uint64_t offset, uint8_t* into, size_t count) {
        size_t got = 0;
        while (got < count) {
            const ssize_t n = pread(fd_, into + got, count - got, off_t(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        return got;
    }

    int fd_;
    std::vector<uint8_t> head_;
};

}  // namespace

std::unique_ptr<ByteSource> MemorySource(std::vector<uint8_t> file) {
    return std::make_unique<MemoryBytes>(std::move(file));
}

std::unique_ptr<ByteSource> BorrowedSource(std::span<const uint8_t> file) {
    return std::make_unique<BorrowedBytes>(file);
}

std::unique_ptr<ByteSource> FileSource(int fd, uint64_t size) {
    return std::make_unique<FileBytes>(fd, size);
}

SourceReader::SourceReader(ByteSource& source, size_t bufferSize) : source_(source), buffer_(bufferSize) {}

void SourceReader::Seek(uint64_t offset) { position_ = offset; }

std::span<const uint8_t> SourceReader::Peek(size_t count) {
    count = std::min(count, buffer_.size());
    const bool inside = position_ >= bufferStart_ && position_ - bufferStart_ <= buffered_;
    const size_t at = inside ? size_t(position_ - bufferStart_) : 0;
    if (!inside || buffered_ - at < count) {
        // Refilled from the position: what the buffer held there is read again, a few
        // bytes at most for the readers here, which peek at headers.
        bufferStart_ = position_;
        buffered_ = source_.ReadAt(position_, buffer_.data(), buffer_.size());
        return {buffer_.data(), buffered_};
    }
    return {buffer_.data() + at, buffered_ - at};
}

size_t SourceReader::Read(uint8_t* into, size_t count) {
    size_t got = 0;
    while (got < count) {
        const bool inside = position_ >= bufferStart_ && position_ - bufferStart_ < buffered_;
        if (!inside && count - got >= buffer_.size()) {
            // A large read goes straight into its target.
            const size_t n = source_.ReadAt(position_, into + got, count - got);
            position_ += n;
            return got + n;
        }
        const std::span<const uint8_t> held = Peek(1);
        if (held.empty()) break;
        const size_t n = std::min(held.size(), count - got);
        std::memcpy(into + got, held.data(), n);
        got += n;
        position_ += n;
    }
    return got;
}

}  // namespace codec
