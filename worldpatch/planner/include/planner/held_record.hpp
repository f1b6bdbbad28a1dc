// An exported record kept past the walk that made it: the ExportRecord the
// export's consumer hands on views the walker's buffers, which the next
// record overwrites, so its texts are copied here. view() gives it back as
// an ExportRecord, for the export's table of fields to read.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "records/export_record.hpp"

namespace worldpatch {

// Which record a row of edits names: its kind and the offset of its code
// byte. A world holds at most one record of a kind at an offset.
struct RecordKey {
    records::RecordKind kind = records::RecordKind::vor;
    std::uint64_t offset = 0;
    auto operator<=>(const RecordKey&) const = default;
};

class HeldRecord {
public:
    HeldRecord() = default;
    explicit HeldRecord(const records::ExportRecord& r);

    RecordKey key() const { return {values_.kind, values_.offset}; }
    // Its place in the walk: 0 for the first record the walk handed on.
    std::uint64_t index = 0;
    // Valid while this HeldRecord lives and is not changed.
    records::ExportRecord view() const;

    records::ExportRecord& values() { return values_; }
    void set_ident(std::string text) { ident_ = std::move(text); }
    void set_name(std::string text) { name_ = std::move(text); }
    void set_text(std::string text) { text_ = std::move(text); }

private:
    records::ExportRecord values_;  // its texts are not used
    std::string ident_;
    std::string name_;
    std::optional<std::string> text_;
};

// Whether two records give the same value for every field of the export's
// table but the file's path.
bool same_values(const records::ExportRecord& a, const records::ExportRecord& b);

// A digest of records' values, for the many records that no edit changes:
// the walk of the patched bytes must give them all again, each at its place
// in the walk, with the same values. Each record's values and place are
// digested, and the digests summed, so that the digest of a set of records
// does not depend on the order they are added in: a record kept whole by
// the first walk, and found unchanged, joins the digest afterwards.
class RecordDigest {
public:
    void add(const records::ExportRecord& r, std::uint64_t index);
    // The records of another digest too.
    void add(const RecordDigest& other) {
        sum_ += other.sum_;
        count_ += other.count_;
    }
    std::uint64_t count() const { return count_; }
    // Of one record: a word that tells it from others.
    std::uint64_t sum() const { return sum_; }
    bool operator==(const RecordDigest&) const = default;

private:
    std::uint64_t sum_ = 0;
    std::uint64_t count_ = 0;
};

}  // namespace worldpatch
