#include "navlist/ndb_section.hpp"

#include "listing/listing_consumer.hpp"
#include "navlist/station_columns.hpp"
#include "world/ndb_section_walker.hpp"
#include "world/units.hpp"

namespace navlist {

namespace {

// NDB elevations at or above this are listed as 0.
constexpr std::uint16_t kNdbElevationLimit = 8000;

class NdbListing : public listing::ListingConsumer {
public:
    NdbListing(const char* path, print::Output& out) : ListingConsumer(listing::ListingKind::ndb, path, out) {}

    void ndb_station(const world::NdbStation& s) {
        listing_.start_line();
        const world::NdbRecord& r = s.record;
        print_station_columns(out_, r.identifier, r.name, r.latitude, r.longitude);
        // BCD digits printed in hexadecimal read as the decimal frequency.
        out_.print<" %4x.%01x,">(static_cast<unsigned>(r.frequency_khz_bcd),
                                 static_cast<unsigned>(r.frequency_tenths_bcd));
        if (r.elevation_m < kNdbElevationLimit) {
            out_.print<"%5.0f,">(world::elevation_feet(r.elevation_m));
        } else {
            out_.print<"%5s,">("0");
        }
        out_.print<"\n">();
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
