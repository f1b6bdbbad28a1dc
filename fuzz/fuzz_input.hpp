// Hands the fuzzer's bytes to a lister as a real file: a memory-backed file
// descriptor, so that seeks past the end and the end-of-file indicator
// behave exactly as they do on disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "world/output.hpp"
#include "world/world_file.hpp"

namespace fuzz {

inline std::FILE* open_bytes(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("world", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0) return nullptr;
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return nullptr;
        done += static_cast<std::size_t>(n);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) return nullptr;
    return fdopen(dup(fd), "rb");
}

// Runs a lister on the bytes with its output discarded; a status outside the
// documented 0, 1 and 2 is a finding.
template <class Lister>
void run_lister(const std::uint8_t* data, std::size_t size, Lister list) {
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    std::FILE* in = open_bytes(data, size);
    if (in == nullptr || sink == nullptr) __builtin_trap();
    world::WorldFile file;
    if (!file.open(in, "fuzz.scx")) __builtin_trap();
    world::Output out(sink);
    const int status = list(file, out);
    if (status < 0 || status > 2) __builtin_trap();
}

}  // namespace fuzz
