// The walk of the placement section: placement texts, among skip records
// whose bytes belong to other programs.
// The consumer is a PlacementConsumer (section_consumers.hpp).
#pragma once

#include "world/filler_closed_section.hpp"
#include "world/record_layouts.hpp"
#include "world/section_consumers.hpp"
#include "world/section_records.hpp"
#include "world/tail_buffer.hpp"
#include "world/world_header.hpp"

namespace world {

template <PlacementConsumer Consumer>
SectionEnd walk_placement_section(WorldStream& stream, const WorldHeader& header, Consumer& consumer) {
    // A short head read keeps what the previous record of its kind left, so
    // each kind keeps its own head buffer for the whole section.
    SkipRecord::Head skip_head{};
    PlacementRecord::Head placement_head{};
    TailBuffer tail;
    return walk_filler_closed_section(
        stream, header.placement_section_offset, consumer, [&](RecordCode code, std::uint64_t started) {
            if (code == code::skip) {
                // Skip records are read past through the tail buffer; their
                // bytes are never shown.
                stream.read(skip_head);
                tail.read(stream, record_length<SkipRecord>(skip_head), 1 + SkipRecord::head_size);
                return true;
            }
            if (code == code::placement) {
                const bool head_whole = stream.read(placement_head) == placement_head.size();
                const bool tail_whole =
                    tail.read(stream, record_length<PlacementRecord>(placement_head), 1 + PlacementRecord::head_size);
                consumer.placement_text(PlacementText{{started, head_whole && tail_whole, wants_digest<Consumer>() ? stream.record_digest() : 0}, tail.text()});
                return true;
            }
            return false;
        });
}

}  // namespace world
