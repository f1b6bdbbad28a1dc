// The walk of the ATIS section: broadcasts, each with its frequency and
// text, and break records.
//
// The consumer is an AtisConsumer (section_consumers.hpp).
#pragma once

#include "world/filler_closed_section.hpp"
#include "world/record_layouts.hpp"
#include "world/section_consumers.hpp"
#include "world/section_records.hpp"
#include "world/tail_buffer.hpp"
#include "world/world_header.hpp"

namespace world {

// Hands each broadcast to the consumer and reads past break records, while
// walk_filler_closed_section seeks, reads the codes and decides when the section ends. A broadcast
// cut short is still handed on, marked as not whole; the loop then finds the end of the file and
// returns cut_short.
template <AtisConsumer Consumer>
SectionEnd walk_atis_section(WorldStream& stream, const WorldHeader& header, Consumer& consumer) {
    AtisRecord::Head atis_head{};
    BreakRecord::Bytes break_body{};
    TailBuffer tail;
    return walk_filler_closed_section(
        stream, header.atis_section_offset, consumer, [&](RecordCode code, std::uint64_t started) {
            if (code == code::atis) {
                const bool head_whole = stream.read(atis_head) == atis_head.size();
                // The length comes from the head just read; 1 + head_size counts the bytes already
                // taken, the code byte included.
                const bool tail_whole =
                    tail.read(stream, record_length<AtisRecord>(atis_head), 1 + AtisRecord::head_size);
                tail.cut_at_high_bytes();
                consumer.atis_broadcast(AtisBroadcast{{started, head_whole && tail_whole, wants_digest<Consumer>() ? stream.record_digest() : 0},
                                                      atis_head[AtisRecord::frequency_units_at],
                                                      atis_head[AtisRecord::frequency_hundredths_at],
                                                      tail.text()});
                return true;
            }
            if (code == code::brk) {
                // The count is not checked here: a break cut short shows in the loop's end-of-file
                // test.
                stream.read(break_body);
                return true;
            }
            return false;
        });
}

}  // namespace world
