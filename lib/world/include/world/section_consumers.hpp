// What each section walker asks of the consumer it hands its records to.
// Every consumer can ask the walk to stop (its output can no longer be
// written, say): the walker tests stopped() before each record.
#pragma once

#include <concepts>

#include "world/section_records.hpp"

namespace world {

// The digest of a record's bytes (RecordPlace::digest) is worked out for
// every record handed on, unless the consumer says it never reads it with
// `static constexpr bool wants_digest = false;`: the listings show no
// digest, and taking it costs them a tenth of their time.
template <class C>
constexpr bool wants_digest() {
    if constexpr (requires { C::wants_digest; }) {
        return C::wants_digest;
    } else {
        return true;
    }
}

template <class C>
concept SectionConsumer = requires(const C& consumer) {
    { consumer.stopped() } -> std::convertible_to<bool>;
};

// Codes 4 and 5 of the VOR section, each with the channel of its run.
template <class C>
concept VorConsumer = SectionConsumer<C> && requires(C& consumer, const VorStation& station,
                                                     const CourseStation& course) {
    consumer.vor_station(station);
    consumer.course_station(course);
};

// Code 4 of the NDB section.
template <class C>
concept NdbConsumer = SectionConsumer<C> && requires(C& consumer, const NdbStation& station) {
    consumer.ndb_station(station);
};

// Code 3 of the placement section; skip records are never handed on.
template <class C>
concept PlacementConsumer = SectionConsumer<C> && requires(C& consumer, const PlacementText& text) {
    consumer.placement_text(text);
};

// Code 4 of the ATIS section; break records are never handed on.
template <class C>
concept AtisConsumer = SectionConsumer<C> && requires(C& consumer, const AtisBroadcast& broadcast) {
    consumer.atis_broadcast(broadcast);
};

}  // namespace world
