// Room for the few large arrays of a run (the stations and their texts,
// their vectors, the keys of the pair grid, the pairs found, the land's
// points and edges), which a large world reads in no order: the other
// station of a pair lies anywhere. An array of 2 MiB or more is laid on a
// huge page's boundary and asked for in huge pages where the system offers
// them (port/huge_pages.hpp), which took about an eighth off the median run
// of the 20 MB world. Elsewhere, and for smaller arrays, the ordinary
// allocation.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "port/huge_pages.hpp"

namespace worldcheck {

namespace large_room {

// Whether an array of this many bytes takes the large pages; the same rule
// decides how it is given back.
inline bool takes_huge_pages(std::size_t bytes) {
    return port::kHugePagesOffered && bytes >= port::kHugePage;
}

inline void* take(std::size_t bytes) {
    if (takes_huge_pages(bytes)) {
        const std::size_t rounded = (bytes + port::kHugePage - 1) / port::kHugePage * port::kHugePage;
        void* at = ::operator new(rounded, std::align_val_t{port::kHugePage});
        port::ask_for_huge_pages(at, rounded);
        return at;
    }
    return ::operator new(bytes);
}

inline void give_back(void* at, std::size_t bytes) {
    if (takes_huge_pages(bytes)) {
        ::operator delete(at, std::align_val_t{port::kHugePage});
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
