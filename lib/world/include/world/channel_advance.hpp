// The stations of the VOR section carry no frequency: they come in runs, one
// run per channel, each run closed by a break record. At a break that follows
// a listed station the lister moves on to the channel of the next run.
#pragma once

#include <cstdint>

#include "world/channel_table.hpp"

namespace world {

// break_position is the stream position just after the break's code byte,
// less 4, as a signed 32-bit value. The next channel is the first later one
// whose run starts no earlier than that; channels without stations (entries
// of 0 or below) never qualify. The advance stops on last_channel whatever
// its entry, and a break after a station of last_channel itself moves past
// it, which ends the section.
std::uint32_t advance_channel(const ChannelTable& table, std::uint32_t current, std::uint16_t last_channel,
                              std::int32_t break_position);

// The channel's frequency in units of 10 kHz. Kept in 16 bits as the
// listings always printed it; only channels past the band can wrap.
std::int16_t vor_frequency(std::uint32_t channel);

}  // namespace world
