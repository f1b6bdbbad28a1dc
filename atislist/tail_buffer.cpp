#include "atislist/tail_buffer.hpp"

#include <algorithm>

namespace atislist {

void TailBuffer::read(world::WorldStream& stream, std::uint16_t length, std::size_t consumed) {
    held_ = 0;
    if (length >= consumed) {
        const std::size_t tail = length - consumed;
        const std::size_t kept = std::min(tail, kCapacity);
        held_ = stream.read(bytes_.data(), kept);
        // Read past rather than seek, so that a tail running into the end of
        // the file sets the end-of-file indicator like any short read.
        if (held_ == kept && tail > kept) stream.skip(tail - kept);
    }
    bytes_[held_] = 0;
}

void TailBuffer::cut_at_high_bytes() {
    std::replace_if(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(held_),
                    [](std::uint8_t b) { return b > 0x7F; }, std::uint8_t{0});
}

}  // namespace atislist
