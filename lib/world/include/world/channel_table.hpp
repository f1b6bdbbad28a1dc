// The VOR section opens with a table of 5-byte entries, one for each channel
// from vor_first_channel to vor_last_channel. Each entry holds where the run
// of stations on that channel starts, counted from the end of the header; a
// value of 0 or below marks a channel without stations.
#pragma once

#include <array>
#include <cstdint>

#include "world/world_stream.hpp"

namespace world {

// Channel c is 108.00 MHz + c x 50 kHz; the band ends at channel 199,
// 117.95 MHz.
inline constexpr std::uint32_t kChannelCount = 200;

class ChannelTable {
public:
    ChannelTable() { entries_.fill(-1); }

    // Reads the entries of channels first to last from the stream's position,
    // leaving it on the first record. A header can name channels past the
    // band; their entries are read past and kept as channels without
    // stations, so the records are still found where the file puts them.
    // False when the end of the file cut the table short; the entries it did
    // not supply count as zero.
    bool read(WorldStream& stream, std::uint16_t first, std::uint16_t last);

    // The run position of a channel as a file position; -1 for channels
    // outside the band or outside the table.
    std::int32_t entry(std::uint32_t channel) const { return channel < kChannelCount ? entries_[channel] : -1; }

private:
    std::array<std::int32_t, kChannelCount> entries_;
};

}  // namespace world
