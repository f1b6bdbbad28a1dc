// The walk of the VOR section. The section opens with the channel table;
// then come runs of stations, one run per channel, each closed by a break
// record. The records carry no frequency: the walk keeps track of the
// channel, moving on at each break that follows a station, and hands every
// station to the consumer with its channel.
//
// The section has no end marker. It ends when the channel passes
// vor_last_channel, or at the end of the file.
// The consumer is a VorConsumer (section_consumers.hpp).
#pragma once

#include "world/channel_advance.hpp"
#include "world/channel_table.hpp"
#include "world/record_code.hpp"
#include "world/record_layouts.hpp"
#include "world/section_consumers.hpp"
#include "world/section_end.hpp"
#include "world/section_records.hpp"
#include "world/world_header.hpp"
#include "world/world_stream.hpp"

namespace world {

template <VorConsumer Consumer>
SectionEnd walk_vor_section(WorldStream& stream, const WorldHeader& header, Consumer& consumer) {
    // A short read leaves the rest of a body as the previous record of its
    // kind left it, so each kind keeps its own buffer for the whole section.
    VorRecord::Bytes vor_body{};
    CourseRecord::Bytes course_body{};
    BreakRecord::Bytes break_body{};

    stream.seek(header.vor_section_offset);
    std::uint64_t started = header.vor_section_offset;  // the table, then each record
    ChannelTable table;
    table.read(stream, header.vor_first_channel, header.vor_last_channel);
    // The seek cleared the indicator: only the table's reads can have set it.
    if (stream.eof()) {
        return {SectionEndKind::cut_short, kEndOfFile, header.vor_section_offset, CutPart::channel_table};
    }

    // 32 bits wide: passing a last channel of 65535 must end the section too.
    std::uint32_t channel = header.vor_first_channel;
    bool listed = false;  // a station was handed on for the current channel

    while (channel <= header.vor_last_channel && !stream.eof()) {
        if (consumer.stopped()) return {SectionEndKind::stopped, kEndOfFile, stream.tell()};
        started = stream.tell();
        const RecordCode code = stream.read_code();
        switch (code) {
            case kEndOfFile:
                return {SectionEndKind::end_of_file, code, stream.tell()};
            case code::filler:
                break;
            case code::station: {
                const bool whole = stream.read(vor_body) == vor_body.size();
                consumer.vor_station(VorStation{{started, whole, wants_digest<Consumer>() ? stream.record_digest() : 0}, channel, VorRecord::decode(vor_body)});
                listed = true;
                break;
            }
            case code::course: {
                const bool whole = stream.read(course_body) == course_body.size();
                consumer.course_station(CourseStation{{started, whole, wants_digest<Consumer>() ? stream.record_digest() : 0}, channel, CourseRecord::decode(course_body)});
                listed = true;
                break;
            }
            case code::brk:
                // A break before any station, or right after another break,
                // closes no run and leaves the channel alone. The run
                // positions of the table are compared with the position
                // after the code byte less 4, in 32 bits as the format
                // stores them.
                if (listed) {
                    const auto position = static_cast<std::int32_t>(static_cast<std::uint32_t>(started + 1) - 4u);
                    channel = advance_channel(table, channel, header.vor_last_channel, position);
                    listed = false;
                }
                stream.read(break_body);
                break;
            default:
                return {SectionEndKind::unexpected_code, code, stream.tell(), CutPart::record, started};
        }
    }
    // Only a short read sets the indicator inside the section: the seek
    // cleared it, and a code read at the end returns above.
    if (stream.eof()) return {SectionEndKind::cut_short, kEndOfFile, started};
    return {SectionEndKind::finished, kEndOfFile, stream.tell()};
}

}  // namespace world
