// World file bytes whose reads fail, with EIO, once they reach a chosen
// position: the way to test what a read error after opening does to a run.
//
// A stdio stream cannot portably be made to fail like that (glibc's
// fopencookie has no Windows counterpart), so the bytes are a
// world::BlockSource that a WorldFile reads through in place of a file:
//
//     support::FailingBytes source{bytes, 1000};
//     world::WorldFile file;
//     file.open(source, "failing.scx");   // source must outlive file
//
// Below the limit it behaves as a file on disk: any position can be sought,
// and reading at or past the end gives nothing.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "world/world_stream.hpp"

namespace support {

struct FailingBytes final : world::BlockSource {
    FailingBytes(std::vector<std::uint8_t> file_bytes, std::uint64_t fail_at)
        : bytes(std::move(file_bytes)), fail_from(fail_at) {}

    std::size_t read(std::uint8_t* dst, std::size_t n, int& error) override {
        if (at >= fail_from) {
            error = EIO;
            return 0;
        }
        const std::uint64_t available = at < bytes.size() ? bytes.size() - at : 0;
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>({n, fail_from - at, available}));
        if (count > 0) std::memcpy(dst, bytes.data() + at, count);
        at += count;
        return count;
    }

    int seek(std::uint64_t position) override {
        at = position;
        return 0;
    }

    std::vector<std::uint8_t> bytes;
    std::uint64_t fail_from;
    std::uint64_t at = 0;
};

}  // namespace support
