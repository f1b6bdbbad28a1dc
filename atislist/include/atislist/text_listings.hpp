// The two listings of atislist: placement texts one to a line, and ATIS
// broadcasts with their frequencies. Each pages on its own. A record cut
// short by the end of the file is still listed from what was read.
#pragma once

#include "listing/listing_consumer.hpp"
#include "world/section_records.hpp"

namespace atislist {

class PlacementListing : public listing::ListingConsumer {
public:
    PlacementListing(const char* path, print::Output& out)
        : ListingConsumer(listing::ListingKind::placement, path, out) {}

    void placement_text(const world::PlacementText& p) {
        listing_.start_line();
        // Placement texts are printed byte for byte, high bytes included.
        out_.print<"%s\n">(p.text);
    }
};

class AtisListing : public listing::ListingConsumer {
public:
    AtisListing(const char* path, print::Output& out) : ListingConsumer(listing::ListingKind::atis, path, out) {}

    void atis_broadcast(const world::AtisBroadcast& a) {
        listing_.start_line();
        // BCD bytes printed in hexadecimal read as the frequency's digits.
        out_.print<"ATIS 1%02x.%02x %s\n">(static_cast<unsigned>(a.frequency_units_bcd),
                                          static_cast<unsigned>(a.frequency_hundredths_bcd), a.text);
    }
};

}  // namespace atislist
