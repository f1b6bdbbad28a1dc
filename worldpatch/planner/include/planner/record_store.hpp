// Records of a world as the export gives them (every record, or those that
// the edits name), so that the rows of an edits file can be checked against
// the records they name in whatever order they come, in little room: the
// world's bytes are in memory, and a record's values are what its bytes
// give, through the decoders the walk uses and the export's own consumer,
// but for what the walk knew beside them (a VOR's channel, so its
// frequency). So the store keeps of each record its offset, in little more
// than two bytes (planner/record_offsets.hpp), and by runs what a section's
// records share: the kind (a section holds one kind, so a run of kinds is
// a section or more) and the VORs' frequency, which runs of them share. Each record's bytes are found again as it is added, by
// their digest: a record whose bytes are not found so (none that the walk
// hands on whole should be) is kept whole. The records are looked up by
// key once the walk has handed them all on.
//
// The bytes must stay as they were while records are viewed: a view of a
// record after an edit wrote into its bytes gives the edited values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "planner/held_record.hpp"
#include "planner/record_offsets.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"
#include "world/record_layouts.hpp"
#include "world/section_records.hpp"
#include "world/tail_buffer.hpp"

namespace worldpatch {

class RecordStore {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // world: the bytes the walk reads; out is only asked whether it failed,
    // as the export's consumer asks.
    RecordStore(std::span<const std::uint8_t> world, const print::Output& out) : world_(world), out_(&out) {}
    // The output asked from now on, for a store that outlives the first.
    void ask(const print::Output& out) { out_ = &out; }

    // A record as the walk hands it on, at its place in the walk.
    void add(const records::ExportRecord& r, std::uint64_t index);
    // Orders the records by key, for find; no record is added after.
    void seal();

    std::size_t size() const { return offsets_.size(); }
    // The place of the first record in the walk with that key, or npos.
    // Rows mostly come in the order of the records: the place after the
    // last one found, given as hint, is tried first.
    std::size_t find(const RecordKey& key, std::size_t hint = npos) const;
    // The place of the i-th record in the order of their keys.
    std::size_t in_key_order(std::size_t i) const { return by_key(i); }
    // Whether the walk handed the records on in the order of their keys, so
    // that the i-th in that order is the i-th of the walk.
    bool walked_in_key_order() const { return by_key_.empty(); }

    RecordKey key(std::size_t place) const { return {kind(place), offset(place)}; }
    // Its place in the walk: 0 for the first record the walk handed on.
    std::uint64_t index(std::size_t place) const { return indexed_ ? indices_[place] : place; }
    // Whether a view digests the record's bytes, as the export does: only a
    // row's digest is compared with it, and a view without gives 0 (a
    // record the store holds whole keeps its own).
    enum class Digest { taken, left_out };
    // The record's values, its texts viewing the store (the file's path is
    // empty); valid until the next view, and while the bytes stay as read.
    records::ExportRecord view(std::size_t place, Digest digest = Digest::taken) const;
    // How many bytes the record spans from its code byte, when its values
    // are what those bytes give (nothing for a record the store holds
    // whole): a copy of them gives it again through view_as.
    std::optional<std::size_t> bytes_of(std::size_t place) const;
    // The record's values as the given bytes (a copy of its own, from its
    // code byte, as bytes_of counts them) give them, without the digest; the
    // same validity.
    records::ExportRecord view_as(std::size_t place, std::span<const std::uint8_t> record) const;

private:
    records::RecordKind kind(std::size_t place) const;
    std::uint64_t offset(std::size_t place) const { return offsets_[place]; }
    // The record at the place read again from the bytes, or nothing where
    // the bytes cannot give it.
    std::optional<records::ExportRecord> reread(std::size_t place, Digest digest) const;
    // The same from the record's bytes wherever they are, `left` of them
    // from its code byte on.
    std::optional<records::ExportRecord> reread(std::size_t place, const std::uint8_t* bytes, std::size_t left,
                                                    Digest digest) const;
    // A sized record's place, head and text, its text copied into tail_.
    struct Tail {
        world::RecordPlace place;
        const std::uint8_t* head;
        std::string_view text;
    };
    std::optional<Tail> tail_of(std::uint64_t at, const std::uint8_t* bytes, std::size_t left, std::size_t head_size,
                                std::size_t length_at, bool cut_at_high_bytes, Digest digest) const;
    // How many bytes the record at the place spans from its code byte, or
    // nothing where the bytes there are no whole record of its kind.
    std::optional<std::size_t> record_size(std::size_t place) const;
    std::optional<double> frequency(std::size_t place) const;
    // By key, and records with one key in the order of the walk.
    bool in_order(std::size_t a, std::size_t b) const;
    // The place of the record at a place in the order by key.
    std::size_t by_key(std::size_t i) const { return by_key_.empty() ? i : by_key_[i]; }

    std::span<const std::uint8_t> world_;
    const print::Output* out_;

    // By place, in the order of the walk.
    RecordOffsets offsets_;
    // The kinds, by runs: from each place on.
    std::vector<std::pair<std::size_t, records::RecordKind>> kinds_;
    // The places in the walk, when not every record is held (else a
    // record's place is its index).
    std::deque<std::uint64_t> indices_;
    bool indexed_ = false;
    // The VORs' frequencies, by runs: from each place on, up to the next
    // run (places of other kinds in between hold none).
    std::vector<std::pair<std::size_t, std::optional<double>>> frequencies_;
    // Records the bytes do not give again.
    std::map<std::size_t, HeldRecord> whole_;
    // The places by key, when the walk's order is not that already.
    std::vector<std::size_t> by_key_;

    // What the last view's texts view: a buffer for each kind of body, as
    // the decoders take them, and the tail of a sized record.
    mutable world::VorRecord::Bytes vor_body_{};
    mutable world::CourseRecord::Bytes course_body_{};
    mutable world::NdbRecord::Bytes ndb_body_{};
    mutable world::TailBuffer tail_;
};

}  // namespace worldpatch
