/*
 * Picks the channel that follows a break and turns channel numbers into frequencies.
 */
#include "world/channel_advance.hpp"

namespace world {

std::uint32_t advance_channel(const ChannelTable& table, std::uint32_t current, std::uint16_t last_channel,
                              std::int32_t break_position) {
    do {
        ++current;
        // Tested before the lookup, so the entry of last_channel is never consulted.
        if (current >= last_channel) return current;
    } while (break_position > table.entry(current));
    return current;
}

std::int16_t vor_frequency(std::uint32_t channel) {
    // Channel 3 gives 10815, which the listing prints as 108.15.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(10800u + 5u * channel));
}

}  // namespace world
