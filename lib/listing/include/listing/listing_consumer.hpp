// What every listing consumer of a section walk holds: the paged listing its
// lines go to, and the output, whose first failed write stops the walk.
#pragma once

#include "listing/paged_listing.hpp"
#include "print/output.hpp"

namespace listing {

class ListingConsumer {
public:
    // A listing shows no digest of the records (section_consumers.hpp).
    static constexpr bool wants_digest = false;
    bool stopped() const { return out_.failed(); }

protected:
    ListingConsumer(ListingKind kind, const char* path, print::Output& out) : listing_(kind, path, out), out_(out) {}

    PagedListing listing_;
    print::Output& out_;
};

}  // namespace listing
