#include "world/channel_table.hpp"

#include "world/byte_order.hpp"
#include "world/world_header.hpp"

namespace world {

namespace {
constexpr std::size_t kEntrySize = 5;
constexpr std::size_t kRunPositionAt = 1;  // byte 0 is not interpreted
}  // namespace

bool ChannelTable::read(WorldStream& stream, std::uint16_t first, std::uint16_t last) {
    bool whole = true;
    // A 32-bit counter, so that a last channel of 65535 still ends the loop.
    for (std::uint32_t channel = first; channel <= last; ++channel) {
        std::array<std::uint8_t, kEntrySize> bytes{};
        if (stream.read(bytes) != bytes.size()) whole = false;
        std::int32_t position = le_s32(&bytes[kRunPositionAt]);
        // Entries count from the end of the header. The sum is taken in
        // 32-bit two's complement as the format stores it, so an entry near
        // the top of the range wraps negative and never matches a break.
        if (position > 0) position = static_cast<std::int32_t>(static_cast<std::uint32_t>(position) + std::uint32_t{kHeaderSize});
        if (channel < kChannelCount) entries_[channel] = position;
    }
    return whole;
}

}  // namespace world
