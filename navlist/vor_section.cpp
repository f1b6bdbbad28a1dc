#include "navlist/vor_section.hpp"

#include "navlist/channel_advance.hpp"
#include "navlist/channel_table.hpp"
#include "navlist/station_columns.hpp"
#include "world/records.hpp"
#include "world/units.hpp"

namespace navlist {

namespace {

using world::CourseRecord;
using world::VorRecord;

// VOR elevations above this are listed as 0.
constexpr std::uint16_t kHighestVorElevation = 9998;

double listed_elevation(std::uint16_t metres) {
    return metres <= kHighestVorElevation ? world::elevation_feet(metres) : 0.0;
}

void print_station_line(world::Output& out, const VorRecord& r, std::int16_t frequency) {
    print_station_columns(out, r.identifier, r.name, r.latitude, r.longitude);
    out.print<"%6.0f,">(listed_elevation(r.elevation_m));
    out.print<" %03d.%02d">(frequency / 100, frequency % 100);
    out.print<"\n">();
}

void print_course_line(world::Output& out, const CourseRecord& r, std::int16_t frequency) {
    print_station_columns(out, r.identifier, r.name, r.latitude, r.longitude);
    out.print<"%6.0f,">(listed_elevation(r.elevation_m));
    out.print<" %03d.%02d,">(frequency / 100, frequency % 100);
    // The course is stored with a correction; the sum wraps at a full turn.
    const auto course = static_cast<std::uint16_t>(r.course + r.course_correction);
    out.print<"%4.0f">(world::angle_degrees(course));
    out.print<"\n">();
}

}  // namespace

int list_vor_section(world::WorldFile& file, world::PagedListing& listing, world::Output& out) {
    const world::WorldHeader& header = file.header();
    world::WorldStream& stream = file.stream();

    // A short read leaves the rest of a body as the previous record of its
    // kind left it, so each kind keeps its own buffer for the whole section.
    VorRecord::Bytes vor_body{};
    CourseRecord::Bytes course_body{};
    world::BreakRecord::Bytes break_body{};

    stream.seek(header.vor_section_offset);
    ChannelTable table;
    table.read(stream, header.vor_first_channel, header.vor_last_channel);

    // 32 bits wide: passing a last channel of 65535 must end the section too.
    std::uint32_t channel = header.vor_first_channel;
    bool listed = false;  // a station was listed on the current channel

    while (channel <= header.vor_last_channel && !stream.eof()) {
        const world::RecordCode code = stream.read_code();
        switch (code) {
            case world::kEndOfFile:
                return 0;
            case world::code::filler:
                break;
            case world::code::station:
                listing.start_line();
                stream.read(vor_body);
                print_station_line(out, VorRecord::decode(vor_body), vor_frequency(channel));
                listed = true;
                break;
            case world::code::course:
                listing.start_line();
                stream.read(course_body);
                print_course_line(out, CourseRecord::decode(course_body), vor_frequency(channel));
                listed = true;
                break;
            case world::code::brk:
                // A break before any station, or right after another break,
                // closes no run and leaves the channel alone.
                if (listed) {
                    const auto position = static_cast<std::int32_t>(static_cast<std::uint32_t>(stream.tell()) - 4u);
                    channel = advance_channel(table, channel, header.vor_last_channel, position);
                    listed = false;
                }
                stream.read(break_body);
                break;
            default:
                out.print<"unknown Rec Type %x\n">(world::code_as_hex16(code));
                return 2;
        }
    }
    return 0;
}

}  // namespace navlist
