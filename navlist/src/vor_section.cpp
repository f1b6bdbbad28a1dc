#include "navlist/vor_section.hpp"

#include "listing/listing_consumer.hpp"
#include "world/coord24.hpp"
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

    // Each line is printed by one format, so that it is formatted in one
    // piece of room; the columns are identifier, name, latitude, longitude
    // and elevation, then the frequency, and the course for code 5.
    void vor_station(const world::VorStation& s) {
        listing_.start_line();
        const VorRecord& r = s.record;
        const std::int16_t frequency = world::vor_frequency(s.channel);
        out_.print<"%5s,%24s,%6.1f,%6.1f,%6.0f, %03d.%02d\n">(
            r.identifier, r.name, world::latitude_degrees(r.latitude), world::longitude_degrees(r.longitude),
            listed_elevation(r.elevation_m), frequency / 100, frequency % 100);
    }

    void course_station(const world::CourseStation& s) {
        listing_.start_line();
        const CourseRecord& r = s.record;
        const std::int16_t frequency = world::vor_frequency(s.channel);
        // The course is stored with a correction; the sum wraps at a full turn.
        const auto course = static_cast<std::uint16_t>(r.course + r.course_correction);
        out_.print<"%5s,%24s,%6.1f,%6.1f,%6.0f, %03d.%02d,%4.0f\n">(
            r.identifier, r.name, world::latitude_degrees(r.latitude), world::longitude_degrees(r.longitude),
            listed_elevation(r.elevation_m), frequency / 100, frequency % 100, world::angle_degrees(course));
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
