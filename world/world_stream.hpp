// The one input stream of a world file, read in large blocks. It keeps the
// semantics the listers are defined by: an end-of-file indicator that is set
// only when a read asks for bytes past the end (a read that ends exactly at
// the end leaves it clear), stays set until the next seek, and is cleared by
// every seek, including one to a position past the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "world/record_code.hpp"

namespace world {

class WorldStream {
public:
    WorldStream() = default;
    WorldStream(const WorldStream&) = delete;
    WorldStream& operator=(const WorldStream&) = delete;
    ~WorldStream();

    // Takes ownership of an open stream positioned at the start of the file.
    void attach(std::FILE* file);
    void close();

    // The next byte as a code 0 to 255, or kEndOfFile at the end of the file
    // or when the read fails.
    RecordCode read_code();

    // Reads up to n bytes into dst; fewer only at the end of the file or on a
    // read error. Returns the count read.
    std::size_t read(std::uint8_t* dst, std::size_t n) { return consume(dst, n); }

    template <std::size_t N>
    std::size_t read(std::array<std::uint8_t, N>& dst) {
        return read(dst.data(), N);
    }

    // Consumes n bytes by reading them, so that running into the end of the
    // file sets the indicator exactly as a read would.
    std::size_t skip(std::size_t n) { return consume(nullptr, n); }

    void seek(std::uint64_t position);
    std::uint64_t tell() const { return buffer_start_ + next_; }

    bool eof() const { return eof_; }
    // A read failed for a reason other than the end of the file.
    bool error() const { return error_; }
    int error_number() const { return errno_; }

private:
    bool refill();
    // Reads n bytes into dst, or past them when dst is null.
    std::size_t consume(std::uint8_t* dst, std::size_t n);

    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    std::FILE* file_ = nullptr;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t next_ = 0;   // index of the next byte in buffer_
    std::size_t filled_ = 0; // bytes of buffer_ that hold file data
    std::uint64_t buffer_start_ = 0;  // file position of buffer_[0]
    bool eof_ = false;
    bool error_ = false;
    int errno_ = 0;
};

}  // namespace world
