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
#include <cstring>

#include "world/byte_digest.hpp"
#include "world/record_code.hpp"

namespace world {

// Where a WorldStream gets its blocks. The programs read a stdio stream; a
// test can put a source of its own behind the stream, for instance one whose
// reads fail at a chosen byte, which no portable stdio stream can be made to
// do.
class BlockSource {
public:
    // Reads up to n bytes from the current position into dst and returns the
    // count. 0 means the end of the file or, when error is then set to an
    // errno value, a read that failed.
    virtual std::size_t read(std::uint8_t* dst, std::size_t n, int& error) = 0;
    // Moves to a position, which may lie past the end of the file. Returns 0,
    // or the errno value of the failure.
    virtual int seek(std::uint64_t position) = 0;

protected:
    ~BlockSource() = default;
};

class WorldStream {
public:
    WorldStream() = default;
    WorldStream(const WorldStream&) = delete;
    WorldStream& operator=(const WorldStream&) = delete;
    ~WorldStream();

    // Takes ownership of an open stream positioned at the start of the file.
    void attach(std::FILE* file);
    // Reads from a source the caller keeps alive, positioned at the start.
    void attach(BlockSource& source);
    void close();

    // The next byte as a code 0 to 255, or kEndOfFile at the end of the file
    // or when the read fails. A code begins a record: the record's digest
    // starts anew with it.
    RecordCode read_code();

    // The digest of the bytes read, or read past, since the last code: the
    // record's, once the walk has read it whole; 0 when digests are off.
    std::uint64_t record_digest() const;
    // Whether records are digested (they are unless told): a reader that
    // writes no digest (worldcheck but for its page) spares the time.
    void set_digests(bool on) { digests_ = on; }

    // Reads up to n bytes into dst; fewer only at the end of the file or on a
    // read error. Returns the count read.
    std::size_t read(std::uint8_t* dst, std::size_t n) {
        // A record inside the block, as nearly all are: one copy, no call.
        if (n <= filled_ - next_) {
            // A null dst skips the bytes, as consume does.
            if (dst != nullptr) std::memcpy(dst, buffer_.data() + next_, n);
            next_ += n;
            return n;
        }
        return consume(dst, n);
    }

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

    // A stdio stream as a source. Positions are 64-bit on every platform:
    // world files put sections at any 32-bit offset, and a long of 32 bits
    // (Windows, 32-bit Linux) cannot reach the upper half. For the same
    // reason tell() never asks stdio: the stream counts its own position.
    //
    // A pipe or a FIFO cannot seek. The sections of a file are read in the
    // order VOR, NDB, placement, ATIS, which is the order a file normally
    // holds them in, so a seek there is a move forward: the bytes up to the
    // position are read and dropped. A move back is what a pipe cannot give
    // (the system's "Illegal seek"), a failed read like any other.
    class StdioSource final : public BlockSource {
    public:
        std::size_t read(std::uint8_t* dst, std::size_t n, int& error) override;
        int seek(std::uint64_t position) override;
        void attach(std::FILE* f) {
            file = f;
            at = 0;
        }
        std::FILE* file = nullptr;

    private:
        int read_forward_to(std::uint64_t position);
        std::uint64_t at = 0;  // the position of the next byte fread gives
    };

    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    StdioSource stdio_;
    BlockSource* source_ = nullptr;  // &stdio_, or the caller's
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t next_ = 0;   // index of the next byte in buffer_
    std::size_t filled_ = 0; // bytes of buffer_ that hold file data
    std::uint64_t buffer_start_ = 0;  // file position of buffer_[0]
    bool eof_ = false;
    bool error_ = false;
    int errno_ = 0;
    // The digest takes the bytes of the buffer from digest_from_ to next_
    // when it is asked for, or when they are about to leave the buffer: a
    // record read whole from one block is digested in one piece, and the
    // bytes of records whose digest no one asks for (fillers, breaks) are
    // never digested.
    ByteDigest digest_;
    std::size_t digest_from_ = 0;
    bool digests_ = true;
    void digest_taken();
};

}  // namespace world
