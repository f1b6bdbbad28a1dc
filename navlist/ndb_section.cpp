#include "navlist/ndb_section.hpp"

#include "navlist/station_columns.hpp"
#include "world/records.hpp"
#include "world/units.hpp"

namespace navlist {

namespace {

using world::NdbRecord;

// NDB elevations at or above this are listed as 0.
constexpr std::uint16_t kNdbElevationLimit = 8000;

void print_station_line(world::Output& out, const NdbRecord& r) {
    print_station_columns(out, r.identifier, r.name, r.latitude, r.longitude);
    // BCD digits printed in hexadecimal read as the decimal frequency.
    out.print<" %4x.%01x,">(static_cast<unsigned>(r.frequency_khz_bcd),
              static_cast<unsigned>(r.frequency_tenths_bcd));
    if (r.elevation_m < kNdbElevationLimit) {
        out.print<"%5.0f,">(world::elevation_feet(r.elevation_m));
    } else {
        out.print<"%5s,">("0");
    }
    out.print<"\n">();
}

}  // namespace

int list_ndb_section(world::WorldFile& file, world::PagedListing& listing, world::Output& out) {
    const world::WorldHeader& header = file.header();
    world::WorldStream& stream = file.stream();

    NdbRecord::Bytes ndb_body{};
    world::BreakRecord::Bytes break_body{};

    // The seek also clears an end of file met in the VOR section.
    stream.seek(header.ndb_section_offset);
    // Both tests come before each code only: a record that starts before the
    // end position is read whole even when it reaches past it.
    while (!stream.eof() && stream.tell() < header.ndb_section_end) {
        const world::RecordCode code = stream.read_code();
        switch (code) {
            case world::code::filler:
                break;
            case world::code::station:
                listing.start_line();
                stream.read(ndb_body);
                print_station_line(out, NdbRecord::decode(ndb_body));
                break;
            case world::code::brk:
                stream.read(break_body);
                break;
            default:
                // At the end of the file the position is where the read was tried.
                out.print<"Unknown record %x offset %08lx\n">(world::code_as_hex16(code),
                          static_cast<unsigned long>(stream.tell()));
                return 1;
        }
    }
    return 0;
}

}  // namespace navlist
