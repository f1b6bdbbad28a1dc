/*
 * Prints the page frame that start_line() asks for once the line counter has passed its limit,
 * then resets that counter for the new page.
 */
#include "listing/paged_listing.hpp"

namespace listing {

void PagedListing::open_page() {
    ++page_number_;
    const long long page = page_number_;
    out_.print<"%c">(12);
    switch (kind_) {
        case ListingKind::vor:
            out_.print<"\n\n%s VORs  Page: %-3lld\n\n">(path_, page);
            out_.print<"%-5s %-24s %-6s %-6s %-6s %-7s %-6s\n">("ID", "City", "Lat", "Lon", "Elev", "Freq", "Crs");
            out_.print<"\n">();
            break;
        case ListingKind::ndb:
            out_.print<"\n\n%s NDBs  Page: %-3lld\n\n">(path_, page);
            out_.print<"%-5s %-24s %-6s %-6s %-7s %-6s\n">("ID", "City", "Lat", "Lon", "Freq", "Elev");
            out_.print<"\n">();
            break;
        case ListingKind::placement:
            out_.print<"\n\n%s Placement Page %-3lld\n\n">(path_, page);
            break;
        case ListingKind::atis:
            out_.print<"\n\n%s ATIS Page %-3lld\n\n">(path_, page);
            break;
    }
    // The record that opened the page goes uncounted: 51 more calls raise the counter from 5 to
    // 56, and the one after them opens the next page.
    line_counter_ = kCountAfterFrame;
}

}  // namespace listing
