// Large arrays that a run fills once and reads in no order (worldcheck's
// stations and grid, the page's columns) are fresh memory that the system
// hands out a page of 4 KiB at a time: one fault each, and a miss of the
// processor's table of pages on nearly every far read. Linux offers pages
// of 2 MiB for memory that asks for them (madvise); the ask is a hint the
// kernel may refuse, and the memory is as good with the small pages.
// Elsewhere nothing is asked.
#pragma once

#include <cstddef>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace port {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Whether asking is worth anything here: memory laid on a huge page's
// boundary and a whole number of them long is what the hint can cover.
#if defined(__linux__) && defined(MADV_HUGEPAGE)
inline constexpr bool kHugePagesOffered = true;
#else
inline constexpr bool kHugePagesOffered = false;
#endif

// Asks for huge pages over [at, at + bytes); at on a kHugePage boundary.
inline void ask_for_huge_pages([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    (void)madvise(at, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace port
