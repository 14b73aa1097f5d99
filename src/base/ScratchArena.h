// A bump arena over a caller's buffer for short-lived lists; what does not fit comes from the heap.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <vector>

// Hands out memory by moving one pointer forward through a buffer the caller owns, and turns to
// operator new when a request does not fit. ScratchAllocator sends a vector's requests here, and
// Deallocate tells the two sources apart by address alone. The buffer and the arena must outlive
// every container that uses them.
class ScratchArena {
public:
    ScratchArena(unsigned char* buffer, std::size_t size) : begin(buffer), end(buffer + size), next(buffer) {}
    ScratchArena(const ScratchArena&) = delete;
    ScratchArena& operator=(const ScratchArena&) = delete;

    void* Allocate(std::size_t bytes, std::size_t align) {
        const std::size_t used = static_cast<std::size_t>(next - begin);
        // Rounds the offset up to a multiple of align: used 13 with align 8 gives 20 / 8 * 8 = 16.
        // Only the offset is rounded, so the buffer itself must start suitably aligned.
        const std::size_t at = (used + align - 1) / align * align;
        // The offset is checked before it is subtracted, since the unsigned difference would
        // otherwise wrap to a huge size.
        if (align <= alignof(std::max_align_t) && at <= static_cast<std::size_t>(end - begin) &&
            bytes <= static_cast<std::size_t>(end - begin) - at) {
            next = begin + at + bytes;
            return begin + at;
        }
        return ::operator new(bytes);
    }
    // Space in the buffer is given back only with the arena.
    void Deallocate(void* p) {
        const auto* q = static_cast<unsigned char*>(p);
        const std::less<const unsigned char*> less;
        // std::less orders pointers even when they belong to unrelated blocks, which a plain <
        // does not promise.
        if (less(q, begin) || !less(q, end)) ::operator delete(p);
    }

private:
    unsigned char* begin;
    unsigned char* end;
    unsigned char* next;
};

template <class T>
struct ScratchAllocator {
    using value_type = T;
    ScratchArena* arena;

    explicit ScratchAllocator(ScratchArena& a) : arena(&a) {}
    template <class U>
    ScratchAllocator(const ScratchAllocator<U>& other) : arena(other.arena) {}
    T* allocate(std::size_t n) { return static_cast<T*>(arena->Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t) { arena->Deallocate(p); }
    template <class U>
    bool operator==(const ScratchAllocator<U>& other) const {
        return arena == other.arena;
    }
};

template <class T>
using ScratchVector = std::vector<T, ScratchAllocator<T>>;
