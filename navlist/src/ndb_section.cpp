#include "navlist/ndb_section.hpp"

#include "listing/listing_consumer.hpp"
#include "world/coord24.hpp"
#include "world/ndb_section_walker.hpp"
#include "world/units.hpp"

namespace navlist {

namespace {

// NDB elevations at or above this are listed as 0.
constexpr std::uint16_t kNdbElevationLimit = 8000;

class NdbListing : public listing::ListingConsumer {
public:
    NdbListing(const char* path, print::Output& out) : ListingConsumer(listing::ListingKind::ndb, path, out) {}

    // One format a line (see vor_section.cpp): identifier, name, latitude,
    // longitude, the frequency, whose BCD digits printed in hexadecimal
    // read as the decimal frequency, and the elevation.
    void ndb_station(const world::NdbStation& s) {
        listing_.start_line();
        const world::NdbRecord& r = s.record;
        const double latitude = world::latitude_degrees(r.latitude);
        const double longitude = world::longitude_degrees(r.longitude);
        const auto units = static_cast<unsigned>(r.frequency_khz_bcd);
        const auto tenths = static_cast<unsigned>(r.frequency_tenths_bcd);
        if (r.elevation_m < kNdbElevationLimit) {
            out_.print<"%5s,%24s,%6.1f,%6.1f, %4x.%01x,%5.0f,\n">(r.identifier, r.name, latitude, longitude, units,
                                                               tenths, world::elevation_feet(r.elevation_m));
        } else {
            out_.print<"%5s,%24s,%6.1f,%6.1f, %4x.%01x,%5s,\n">(r.identifier, r.name, latitude, longitude, units,
                                                             tenths, "0");
        }
    }
};

}  // namespace

int list_ndb_section(world::WorldFile& file, print::Output& out) {
    NdbListing listing(file.path(), out);
    const world::SectionEnd end = world::walk_ndb_section(file.stream(), file.header(), listing);
    switch (end.kind) {
        case world::SectionEndKind::unexpected_code:
            // At the end of the file the position is where the read was tried.
            out.print<"Unknown record %x offset %08lx\n">(world::code_as_hex16(end.code),
                                                          static_cast<unsigned long>(end.position));
            return 1;
        case world::SectionEndKind::stopped:
            return 1;
        default:
            return 0;
    }
}

}  // namespace navlist
