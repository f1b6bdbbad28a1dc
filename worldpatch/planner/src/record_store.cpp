#include "planner/record_store.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "records/record_exporter.hpp"
#include "world/byte_digest.hpp"
#include "world/byte_order.hpp"
#include "world/record_code.hpp"
#include "world/section_records.hpp"

namespace worldpatch {

void RecordStore::add(const records::ExportRecord& r, std::uint64_t index) {
    const std::size_t place = size();
    offsets_.push_back(r.offset);
    if (kinds_.empty() || kinds_.back().second != r.kind) kinds_.emplace_back(place, r.kind);
    // A record's place is its index while the walk hands on every record.
    if (!indexed_ && index != place) {
        for (std::size_t i = 0; i < place; ++i) indices_.push_back(i);
        indexed_ = true;
    }
    if (indexed_) indices_.push_back(index);
    if (r.kind == records::RecordKind::vor && (frequencies_.empty() || frequencies_.back().second != r.frequency_khz)) {
        frequencies_.emplace_back(place, r.frequency_khz);
    }
    // The bytes the walk read, found again: the same decoders give the same
    // values from them.
    const std::optional<std::size_t> bytes = record_size(place);
    // (record_size found the record inside the world, so its offset fits.)
    if (!bytes || world::ByteDigest::of(world_.data() + static_cast<std::size_t>(r.offset), *bytes) != r.digest) {
        whole_.emplace(place, HeldRecord(r));
    }
}

std::optional<std::size_t> RecordStore::record_size(std::size_t place) const {
    const std::uint64_t at = offset(place);
    if (at >= world_.size()) return std::nullopt;
    const std::uint8_t* const bytes = world_.data() + static_cast<std::size_t>(at);
    const auto left = static_cast<std::size_t>(world_.size() - at);
    // A sized record: its code byte and head, then the tail its length
    // gives (world/tail_buffer.hpp).
    auto sized = [&](std::size_t head_size, std::size_t length_at) -> std::optional<std::size_t> {
        const std::size_t consumed = 1 + head_size;
        if (consumed > left) return std::nullopt;
        return consumed + world::TailBuffer::tail_size(world::le_u16(bytes + 1 + length_at), consumed);
    };
    std::optional<std::size_t> size;
    switch (kind(place)) {
        case records::RecordKind::vor:
            if (bytes[0] == world::code::station) size = 1 + world::VorRecord::size;
            if (bytes[0] == world::code::course) size = 1 + world::CourseRecord::size;
            break;
        case records::RecordKind::ndb:
            if (bytes[0] == world::code::station) size = 1 + world::NdbRecord::size;
            break;
        case records::RecordKind::placement:
            if (bytes[0] == world::code::placement) size = sized(world::PlacementRecord::head_size, world::PlacementRecord::length_at);
            break;
        case records::RecordKind::atis:
            if (bytes[0] == world::code::atis) size = sized(world::AtisRecord::head_size, world::AtisRecord::length_at);
            break;
    }
    if (size && *size > left) return std::nullopt;
    return size;
}

records::RecordKind RecordStore::kind(std::size_t place) const {
    // Every place has a run: the first starts at place 0.
    const auto run = std::upper_bound(kinds_.begin(), kinds_.end(), place,
                                      [](std::size_t p, const auto& run) { return p < run.first; });
    return std::prev(run)->second;
}

// Meaningful for VOR places alone: for another kind it would give the value of the last VOR run
// before it.
std::optional<double> RecordStore::frequency(std::size_t place) const {
    const auto run = std::upper_bound(frequencies_.begin(), frequencies_.end(), place,
                                      [](std::size_t p, const auto& run) { return p < run.first; });
    return run == frequencies_.begin() ? std::nullopt : std::prev(run)->second;
}

std::optional<records::ExportRecord> RecordStore::reread(std::size_t place, Digest digest) const {
    const std::uint64_t at = offset(place);
    if (at >= world_.size()) return std::nullopt;
    return reread(place, world_.data() + static_cast<std::size_t>(at), static_cast<std::size_t>(world_.size() - at),
                  digest);
}

namespace {

// A record's bytes, code byte first, as the walk's stream digests them:
// its place, or nothing when the world ends inside them. The digest left
// out is 0.
std::optional<world::RecordPlace> place_of(std::uint64_t at, const std::uint8_t* bytes, std::size_t left,
                                           std::size_t size, RecordStore::Digest digest) {
    if (size > left) return std::nullopt;
    if (digest == RecordStore::Digest::left_out) return world::RecordPlace{at, true, 0};
    world::ByteDigest of_bytes;
    of_bytes.add(bytes, size);
    return world::RecordPlace{at, true, of_bytes.value()};
}

// A body of fixed size after the code byte, into its buffer.
template <class Body>
std::optional<world::RecordPlace> body_of(std::uint64_t at, const std::uint8_t* bytes, std::size_t left, Body& into,
                                          RecordStore::Digest digest) {
    std::optional<world::RecordPlace> p = place_of(at, bytes, left, 1 + into.size(), digest);
    if (p) std::memcpy(into.data(), bytes + 1, into.size());
    return p;
}

}  // namespace

// A sized record: a head of head_size bytes, holding the length of the
// whole record at length_at, then its tail, kept and cut into its text by
// the walk's own buffer (world/tail_buffer.hpp), tail_.
std::optional<RecordStore::Tail> RecordStore::tail_of(std::uint64_t at, const std::uint8_t* bytes, std::size_t left,
                                                      std::size_t head_size, std::size_t length_at,
                                                      bool cut_at_high_bytes, Digest digest) const {
    const std::size_t consumed = 1 + head_size;
    if (consumed > left) return std::nullopt;
    const std::size_t tail = world::TailBuffer::tail_size(world::le_u16(bytes + 1 + length_at), consumed);
    std::optional<world::RecordPlace> p = place_of(at, bytes, left, consumed + tail, digest);
    if (!p) return std::nullopt;
    tail_.take(bytes + consumed, tail);
    if (cut_at_high_bytes) tail_.cut_at_high_bytes();
    return Tail{*p, bytes + 1, tail_.text()};
}

std::optional<records::ExportRecord> RecordStore::reread(std::size_t place, const std::uint8_t* bytes,
                                                             std::size_t left, Digest digest) const {
    const std::uint64_t at = offset(place);
    if (left == 0) return std::nullopt;
    const world::RecordCode code = bytes[0];

    std::optional<records::ExportRecord> got;
    auto emit = [&](const records::ExportRecord& e) { got = e; };
    records::RecordExporter<decltype(emit)> exporter({}, *out_, emit);
    switch (kind(place)) {
        case records::RecordKind::vor:
            // The channel is the walk's; the frequency it gives is the run's.
            if (code == world::code::station) {
                if (const auto p = body_of(at, bytes, left, vor_body_, digest)) {
                    exporter.vor_station(world::VorStation{*p, 0, world::VorRecord::decode(vor_body_)});
                }
            } else if (code == world::code::course) {
                if (const auto p = body_of(at, bytes, left, course_body_, digest)) {
                    exporter.course_station(world::CourseStation{*p, 0, world::CourseRecord::decode(course_body_)});
                }
            }
            if (got) got->frequency_khz = frequency(place);
            break;
        case records::RecordKind::ndb:
            if (code == world::code::station) {
                if (const auto p = body_of(at, bytes, left, ndb_body_, digest)) {
                    exporter.ndb_station(world::NdbStation{*p, world::NdbRecord::decode(ndb_body_)});
                }
            }
            break;
        case records::RecordKind::placement:
            if (code != world::code::placement) break;
            if (const auto t = tail_of(at, bytes, left, world::PlacementRecord::head_size,
                                       world::PlacementRecord::length_at, false, digest)) {
                exporter.placement_text(world::PlacementText{t->place, t->text});
            }
            break;
        case records::RecordKind::atis:
            if (code != world::code::atis) break;
            if (const auto t =
                    tail_of(at, bytes, left, world::AtisRecord::head_size, world::AtisRecord::length_at, true, digest)) {
                exporter.atis_broadcast(world::AtisBroadcast{t->place, t->head[world::AtisRecord::frequency_units_at],
                                                             t->head[world::AtisRecord::frequency_hundredths_at],
                                                             t->text});
            }
            break;
    }
    return got;
}

bool RecordStore::in_order(std::size_t a, std::size_t b) const {
    const records::RecordKind ka = kind(a);
    const records::RecordKind kb = kind(b);
    if (ka != kb) return ka < kb;
    const std::uint64_t oa = offset(a);
    const std::uint64_t ob = offset(b);
    if (oa != ob) return oa < ob;
    return index(a) < index(b);
}

void RecordStore::seal() {
    // The export walks the sections in the order of their kinds, each from
    // its first record to its last, so the records mostly come in order.
    bool sorted = true;
    for (std::size_t place = 1; place < size() && sorted; ++place) sorted = !in_order(place, place - 1);
    if (sorted) return;
    // The columns stay as they are and just a list of places is sorted, because the runs and
    // whole_ are keyed by place. Offsets 30, 10, 20 of one kind give by_key_ 1, 2, 0. An empty
    // by_key_ means that places are already in order.
    by_key_.resize(size());
    std::iota(by_key_.begin(), by_key_.end(), std::size_t{0});
    std::sort(by_key_.begin(), by_key_.end(), [&](std::size_t a, std::size_t b) { return in_order(a, b); });
}

// Needs seal to have run after the last add. The hint is a guess at the place and may be out of
// range; a wrong one merely leads to the binary search.
std::size_t RecordStore::find(const RecordKey& key, std::size_t hint) const {
    auto is = [&](std::size_t place) { return place < size() && this->key(place) == key; };
    // The place before the hint must not match too, or the hint would give a later one of several
    // equal keys, unlike the search below.
    if (by_key_.empty() && is(hint) && (hint == 0 || !is(hint - 1))) return hint;
    // The first in the order by key that is not before the key.
    std::size_t low = 0;
    std::size_t high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (this->key(by_key(middle)) < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < size() && is(by_key(low)) ? by_key(low) : npos;
}

// A size is given just for records whose bytes in the world reproduce their digest, so a caller
// may use those bytes in place of the record.
std::optional<std::size_t> RecordStore::bytes_of(std::size_t place) const {
    if (whole_.contains(place)) return std::nullopt;
    return record_size(place);
}

records::ExportRecord RecordStore::view_as(std::size_t place, std::span<const std::uint8_t> record) const {
    return *reread(place, record.data(), record.size(), Digest::left_out);
}

records::ExportRecord RecordStore::view(std::size_t place, Digest digest) const {
    if (const auto whole = whole_.find(place); whole != whole_.end()) return whole->second.view();
    // Read whole when it was added, so read again alike.
    return *reread(place, digest);
}

}  // namespace worldpatch
