// The text tail of a sized record. The record's u16 length counts the whole
// record, so the tail is what remains after the code byte and the head. The
// buffer holds 256 bytes of text; lengths come from the file and are never
// trusted to size a write:
// - a length shorter than the code and head is damaged: the tail is empty
//   and nothing more is read for the record;
// - a longer tail keeps its first 256 bytes and the rest is read past, so
//   the next record starts where the length says.
// The text is taken only from this record's bytes, never from what an
// earlier record left in the buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/world_stream.hpp"

namespace world {

class TailBuffer {
public:
    static constexpr std::size_t kCapacity = 256;

    // The size of the tail of a record of that length, of which consumed
    // bytes (code byte and head) come before it: none when the length is
    // shorter than those.
    static constexpr std::size_t tail_size(std::uint16_t length, std::size_t consumed) {
        return length >= consumed ? length - consumed : 0;
    }

    // consumed: the bytes already read of the record (code byte and head).
    // False when the end of the file (or a read error) cut the tail short.
    bool read(WorldStream& stream, std::uint16_t length, std::size_t consumed);

    // The tail of a record held in memory, size bytes at tail (tail_size),
    // kept as read() keeps it from the stream: a program that holds the
    // world's bytes reads a text again as the walk read it.
    void take(const std::uint8_t* tail, std::size_t size);

    // ATIS texts end at the first byte above 0x7F: those bytes become zeros.
    void cut_at_high_bytes();

    // The text, up to the first zero byte of the tail or its end.
    std::string_view text() const;

private:
    // One more byte than the capacity for the terminating zero.
    std::array<std::uint8_t, kCapacity + 1> bytes_{};
    std::size_t held_ = 0;
};

}  // namespace world
