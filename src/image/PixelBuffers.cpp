// Image buffers: large ones mapped on their own and shared until written, small ones
// on the heap. Every live buffer is in one table (a handful of entries at any time),
// which knows how it was allocated, its size and how many images hold it.
#include "image/PixelBuffers.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Below this a buffer lives on the heap and a copy is a copy: mapping a small image
// costs more than copying it.
constexpr size_t kMapThreshold = size_t(1) << 20;
// Huge pages are 2 MiB on x86-64; a mapping that starts on that boundary can be
// backed by them from its first byte.
constexpr size_t kHugePage = size_t(2) << 20;

struct Block {
    size_t size = 0;    // what the owner asked for
    size_t mapped = 0;  // length of the mapping; 0 for a heap buffer
    int owners = 1;
};

class BufferTable {
public:
    uint8_t* Allocate(size_t size, bool zeroed) {
        uint8_t* p = nullptr;
        size_t mapped = 0;
        if (size >= kMapThreshold) {
            mapped = PageRound(size);
            p = MapAligned(mapped);
        } else {
            p = zeroed ? new uint8_t[size]() : new uint8_t[size];
        }
        std::lock_guard lock(mutex_);
        try {
            blocks_.emplace(p, Block{size, mapped, 1});
        } catch (...) {
            Free(p, mapped);
            throw;
        }
        held_ += size;
        peak_ = std::max(peak_, held_);
        return p;
    }

    // Another owner for a mapped buffer of `size` bytes; false (nothing changed)
    // when the buffer is not one that can be shared.
    bool Share(const uint8_t* p, size_t size) {
        std::lock_guard lock(mutex_);
        const auto it = blocks_.find(p);
        if (it == blocks_.end() || it->second.mapped == 0 || it->second.size != size) return false;
        if (++it->second.owners == 2) Protect(p, it->second.mapped, PROT_READ);
        return true;
    }

    void Release(uint8_t* p) {
        size_t mapped = 0;
        {
            std::lock_guard lock(mutex_);
            const auto it = blocks_.find(p);
            if (it == blocks_.end()) {
                // Not from here: plain new[] memory.
                delete[] p;
                return;
            }
            Block& block = it->second;
            if (--block.owners > 0) {
                if (block.owners == 1) Protect(p, block.mapped, PROT_READ | PROT_WRITE);
                return;
            }
            mapped = block.mapped;
            held_ -= block.size;
            blocks_.erase(it);
        }
        Free(p, mapped);
    }

    int Owners(const uint8_t* p) {
        std::lock_guard lock(mutex_);
        const auto it = blocks_.find(p);
        return it == blocks_.end() ? 1 : it->second.owners;
    }

    // Size of a private buffer, or 0 when it is shared or unknown.
    size_t PrivateSize(const uint8_t* p) {
        std::lock_guard lock(mutex_);
        const auto it = blocks_.find(p);
        return it == blocks_.end() || it->second.owners != 1 ? 0 : it->second.size;
    }

    size_t BytesHeld() {
        std::lock_guard lock(mutex_);
        return held_;
    }

    size_t Peak() {
        std::lock_guard lock(mutex_);
        return peak_;
    }

    void ResetPeak() {
        std::lock_guard lock(mutex_);
        peak_ = held_;
    }

private:
    static size_t PageRound(size_t size) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        return (size + page - 1) / page * page;
    }

    // `length` bytes (whole pages) starting on a huge-page boundary, zero-filled.
    static uint8_t* MapAligned(size_t length) {
        const size_t reserve = length + kHugePage;
        void* raw = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
        const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1);
        // Give back what lies before and after the aligned run.
        if (aligned > start) munmap(raw, aligned - start);
        const uintptr_t end = start + reserve;
        if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
        auto* p = reinterpret_cast<uint8_t*>(aligned);
        // Only advice: without transparent huge pages the buffer works the same.
        madvise(p, length, MADV_HUGEPAGE);
        return p;
    }

    static void Free(uint8_t* p, size_t mapped) {
        if (mapped)
            munmap(p, mapped);
        else
            delete[] p;
    }

    static void Protect(const uint8_t* p, size_t mapped, int protection) {
        if (mapped) mprotect(const_cast<uint8_t*>(p), mapped, protection);
    }

    std::mutex mutex_;
    std::unordered_map<const uint8_t*, Block> blocks_;
    size_t held_ = 0;  // the sizes of all blocks
    size_t peak_ = 0;  // the most held_ has been since the last ResetPeak
};

BufferTable& Table() {
    // Never destroyed: images held by static objects may outlive any order of
    // destruction.
    static auto* table = new BufferTable;
    return *table;
}

}  // namespace

uint8_t* NewPixelBuffer(size_t size) { return Table().Allocate(size, false); }

uint8_t* NewZeroedBuffer(size_t size) { return Table().Allocate(size, true); }

uint8_t* NewCopyOf(const uint8_t* source, size_t size) {
    if (source && Table().Share(source, size)) return const_cast<uint8_t*>(source);
    uint8_t* copy = NewPixelBuffer(size);
    if (size) std::memcpy(copy, source, size);
    return copy;
}

void ReleaseBuffer(uint8_t*& buffer) {
    if (buffer) Table().Release(buffer);
    buffer = nullptr;
}

void ReplaceWithCopy(uint8_t*& target, const uint8_t* source, size_t size) {
    if (target == source) return;
    // A source that can be shared: the target takes a hold on it.
    if (source && Table().Share(source, size)) {
        ReleaseBuffer(target);
        target = const_cast<uint8_t*>(source);
        return;
    }
    // Otherwise a real copy, into the target itself when it is private and fits.
    if (!target || Table().PrivateSize(target) != size) {
        ReleaseBuffer(target);
        target = NewPixelBuffer(size);
    }
    if (size) std::memcpy(target, source, size);
}

void MakeWritable(uint8_t*& buffer, size_t size) {
    if (!buffer || Table().Owners(buffer) <= 1) return;
    uint8_t* copy = NewPixelBuffer(size);
    std::memcpy(copy, buffer, size);
    ReleaseBuffer(buffer);
    buffer = copy;
}


uint8_t* EnsureWritable(uint8_t*& buffer, size_t size) {
    if (!buffer)
        buffer = NewZeroedBuffer(size);
    else
        MakeWritable(buffer, size);
    return buffer;
}

namespace {

// A shared buffer about to be overwritten whole is replaced by a fresh one; nothing
// is copied.
void ReplaceIfShared(uint8_t*& buffer, size_t size) {
    if (!buffer || Table().Owners(buffer) <= 1) return;
    uint8_t* fresh = NewPixelBuffer(size);
    ReleaseBuffer(buffer);
    buffer = fresh;
}

}  // namespace

uint8_t* WritableForOverwrite(uint8_t*& buffer, size_t size) {
    if (!buffer)
        buffer = NewPixelBuffer(size);
    else
        ReplaceIfShared(buffer, size);
    return buffer;
}

bool IsSharedBuffer(const uint8_t* buffer) { return buffer && Table().Owners(buffer) > 1; }

size_t PixelBytesHeld() { return Table().BytesHeld(); }

size_t PixelBytesPeak() { return Table().Peak(); }

void ResetPixelBytesPeak() { Table().ResetPeak(); }
