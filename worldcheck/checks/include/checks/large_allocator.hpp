// Room for the few large arrays of a run (the stations and their texts,
// their vectors, the keys of the pair grid, the pairs found, the land's
// points and edges), which a large world reads in no order: the other station of a pair lies anywhere. In
// pages of 4 KiB, such reads miss the processor's table of pages nearly
// every time, and the kernel maps and clears each page on its first touch;
// on Linux, an array of 2 MiB or more is asked for in pages of 2 MiB
// (madvise, which the kernel may refuse, leaving the small pages), which
// took about an eighth off the 20 MB world's run. Elsewhere, and for smaller
// arrays, the ordinary allocation.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace worldcheck {

namespace large_room {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Whether an array of this many bytes takes the large pages; the same rule
// decides how it is given back.
inline bool takes_huge_pages(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    return bytes >= kHugePage;
#else
    (void)bytes;
    return false;
#endif
}

inline void* take(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (takes_huge_pages(bytes)) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* at = nullptr;
        if (posix_memalign(&at, kHugePage, rounded) != 0) throw std::bad_alloc();
        madvise(at, rounded, MADV_HUGEPAGE);
        return at;
    }
#endif
    return ::operator new(bytes);
}

inline void give_back(void* at, std::size_t bytes) {
    if (takes_huge_pages(bytes)) {
        std::free(at);
    } else {
        ::operator delete(at);
    }
}

}  // namespace large_room

template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(large_room::take(n * sizeof(T)));
    }
    void deallocate(T* at, std::size_t n) { large_room::give_back(at, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace worldcheck
