// The records the section loop hands over: placement texts and skip records
// in the placement section, ATIS broadcasts and breaks in the ATIS section.
#pragma once

#include "atislist/tail_buffer.hpp"
#include "world/output.hpp"
#include "world/paged_listing.hpp"
#include "world/records.hpp"
#include "world/world_stream.hpp"

namespace atislist {

class RecordHandlers {
public:
    RecordHandlers(world::WorldStream& stream, const char* path, world::Output& out)
        : stream_(stream),
          out_(out),
          placements_(world::ListingKind::placement, path, out),
          broadcasts_(world::ListingKind::atis, path, out) {}

    void skip_record();
    void placement_record();
    void atis_record();
    void break_record();

private:
    world::WorldStream& stream_;
    world::Output& out_;
    world::PagedListing placements_;
    world::PagedListing broadcasts_;

    // A short head read keeps what the previous record of its kind left, so
    // each kind keeps its own head buffer for the whole run.
    world::SkipRecord::Head skip_head_{};
    world::PlacementRecord::Head placement_head_{};
    world::AtisRecord::Head atis_head_{};
    world::BreakRecord::Bytes break_body_{};
    TailBuffer tail_;
};

}  // namespace atislist
