// What every listing consumer of a section walk holds: the paged listing its
// lines go to, and the output, whose first failed write stops the walk.
#pragma once

#include "world/output.hpp"
#include "world/paged_listing.hpp"

namespace world {

class ListingConsumer {
public:
    bool stopped() const { return out_.failed(); }

protected:
    ListingConsumer(ListingKind kind, const char* path, Output& out) : listing_(kind, path, out), out_(out) {}

    PagedListing listing_;
    Output& out_;
};

}  // namespace world
