// Where a decoder reads its file: the open file itself, read at the places the
// decoder asks for, or bytes already in memory (a tile made by the program).
//
// A file is never read whole into memory for its decoder: a picture followed by
// gigabytes of anything costs what the picture's own bytes cost. A file that shrinks
// while it is read simply ends early, and its decoder sees a truncated picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace codec {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The size the file had when it was opened.
    uint64_t size() const { return size_; }
    // Up to `count` bytes at `offset` into `into`; fewer at the end, when the file has
    // shrunk since, or after a read error.
    virtual size_t ReadAt(uint64_t offset, uint8_t* into, size_t count) = 0;

protected:
    explicit ByteSource(uint64_t size) : size_(size) {}

private:
    uint64_t size_;
};

// The bytes of `file`, kept by the source.
std::unique_ptr<ByteSource> MemorySource(std::vector<uint8_t> file);
// The caller's bytes, which must outlive the source.
std::unique_ptr<ByteSource> BorrowedSource(std::span<const uint8_t> file);
// The open descriptor `fd` (the source closes it) of a file of `size` bytes. Its
// first 64 KiB, where the headers lie, are read at once and kept.
std::unique_ptr<ByteSource> FileSource(int fd, uint64_t size);

// Sequential reads over a source through a buffer, for the libraries that read a
// few bytes at a time (chunk and marker headers) and the walks over a file's segments.
class SourceReader {
public:
    explicit SourceReader(ByteSource& source, size_t bufferSize = size_t(1) << 16);
    uint64_t position() const { return position_; }
    uint64_t size() const { return source_.size(); }
    // Moves to `offset`; nothing is read until the next Read.
    void Seek(uint64_t offset);
    // Up to `count` bytes from the position on; fewer at the end.
    size_t Read(uint8_t* into, size_t count);
    // The bytes buffered at the position (at least `count` when the source has them,
    // up to the buffer's size); an empty span at the end.
    std::span<const uint8_t> Peek(size_t count);
    void Skip(uint64_t count) { Seek(position_ + count); }

private:
    ByteSource& source_;
    std::vector<uint8_t> buffer_;
    uint64_t bufferStart_ = 0;  // the file offset of buffer_[0]
    size_t buffered_ = 0;       // valid bytes in buffer_
    uint64_t position_ = 0;
};

}  // namespace codec
