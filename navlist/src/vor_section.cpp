#include "navlist/vor_section.hpp"

#include "listing/listing_consumer.hpp"
#include "navlist/station_columns.hpp"
#include "world/channel_advance.hpp"
#include "world/units.hpp"
#include "world/vor_section_walker.hpp"

namespace navlist {

namespace {

using world::CourseRecord;
using world::VorRecord;

// VOR elevations above this are listed as 0.
constexpr std::uint16_t kHighestVorElevation = 9998;

double listed_elevation(std::uint16_t metres) {
    return metres <= kHighestVorElevation ? world::elevation_feet(metres) : 0.0;
}

// One line per station, with the frequency of the station's channel. A
// station cut short by the end of the file is still listed, from the bytes
// its buffer then holds.
class VorListing : public listing::ListingConsumer {
public:
    VorListing(const char* path, print::Output& out) : ListingConsumer(listing::ListingKind::vor, path, out) {}

    void vor_station(const world::VorStation& s) {
        listing_.start_line();
        const VorRecord& r = s.record;
        const std::int16_t frequency = world::vor_frequency(s.channel);
        print_vor_columns(r);
        out_.print<" %03d.%02d">(frequency / 100, frequency % 100);
        out_.print<"\n">();
    }

    void course_station(const world::CourseStation& s) {
        listing_.start_line();
        const CourseRecord& r = s.record;
        const std::int16_t frequency = world::vor_frequency(s.channel);
        print_vor_columns(r);
        out_.print<" %03d.%02d,">(frequency / 100, frequency % 100);
        // The course is stored with a correction; the sum wraps at a full turn.
        const auto course = static_cast<std::uint16_t>(r.course + r.course_correction);
        out_.print<"%4.0f">(world::angle_degrees(course));
        out_.print<"\n">();
    }

private:
    // The columns both kinds of VOR line start with, elevation included.
    template <class Record>
    void print_vor_columns(const Record& r) {
        print_station_columns(out_, r.identifier, r.name, r.latitude, r.longitude);
        out_.print<"%6.0f,">(listed_elevation(r.elevation_m));
    }
};

}  // namespace

int list_vor_section(world::WorldFile& file, print::Output& out) {
    VorListing listing(file.path(), out);
    const world::SectionEnd end = world::walk_vor_section(file.stream(), file.header(), listing);
    switch (end.kind) {
        case world::SectionEndKind::unexpected_code:
            out.print<"unknown Rec Type %x\n">(world::code_as_hex16(end.code));
            return 2;
        case world::SectionEndKind::stopped:
            return 1;
        default:
            // The end of the file, inside a record or between records, ends
            // the section quietly; the NDB section is still listed.
            return 0;
    }
}

}  // namespace navlist
