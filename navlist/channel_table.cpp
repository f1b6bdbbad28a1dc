#include "navlist/channel_table.hpp"

#include "world/byte_order.hpp"

namespace navlist {

namespace {
constexpr std::size_t kEntrySize = 5;
constexpr std::size_t kRunPositionAt = 1;  // byte 0 is not interpreted
constexpr std::uint32_t kHeaderBytes = 128;
}  // namespace

void ChannelTable::read(world::WorldStream& stream, std::uint16_t first, std::uint16_t last) {
    // A 32-bit counter, so that a last channel of 65535 still ends the loop.
    for (std::uint32_t channel = first; channel <= last; ++channel) {
        std::array<std::uint8_t, kEntrySize> bytes{};
        stream.read(bytes);
        std::int32_t position = world::le_s32(&bytes[kRunPositionAt]);
        // Entries count from the end of the header. The sum is taken in
        // 32-bit two's complement as the format stores it, so an entry near
        // the top of the range wraps negative and never matches a break.
        if (position > 0) position = static_cast<std::int32_t>(static_cast<std::uint32_t>(position) + kHeaderBytes);
        if (channel < kChannelCount) entries_[channel] = position;
    }
}

}  // namespace navlist
