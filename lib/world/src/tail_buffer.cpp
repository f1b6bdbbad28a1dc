#include "world/tail_buffer.hpp"

#include <algorithm>
#include <cstring>

namespace world {

bool TailBuffer::read(WorldStream& stream, std::uint16_t length, std::size_t consumed) {
    held_ = 0;
    bool whole = true;
    if (length >= consumed) {
        const std::size_t tail = length - consumed;
        const std::size_t kept = std::min(tail, kCapacity);
        held_ = stream.read(bytes_.data(), kept);
        whole = held_ == kept;
        // Read past rather than seek, so that a tail running into the end of
        // the file sets the end-of-file indicator like any short read.
        if (whole && tail > kept) whole = stream.skip(tail - kept) == tail - kept;
    }
    bytes_[held_] = 0;
    return whole;
}

void TailBuffer::take(const std::uint8_t* tail, std::size_t size) {
    held_ = std::min(size, kCapacity);
    if (held_ > 0) std::memcpy(bytes_.data(), tail, held_);
    bytes_[held_] = 0;
}

void TailBuffer::cut_at_high_bytes() {
    std::replace_if(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(held_),
                    [](std::uint8_t b) { return b > 0x7F; }, std::uint8_t{0});
}

std::string_view TailBuffer::text() const {
    const void* zero = std::memchr(bytes_.data(), 0, held_);
    const std::size_t length =
        zero != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes_.data()) : held_;
    return {reinterpret_cast<const char*>(bytes_.data()), length};
}

}  // namespace world
