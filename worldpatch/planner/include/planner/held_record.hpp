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
    worldexport::RecordKind kind = worldexport::RecordKind::vor;
    std::uint64_t offset = 0;
    auto operator<=>(const RecordKey&) const = default;
};

class HeldRecord {
public:
    HeldRecord() = default;
    explicit HeldRecord(const worldexport::ExportRecord& r);

    RecordKey key() const { return {values_.kind, values_.offset}; }
    // Valid while this HeldRecord lives and is not changed.
    worldexport::ExportRecord view() const;

    worldexport::ExportRecord& values() { return values_; }
    void set_ident(std::string text) { ident_ = std::move(text); }
    void set_name(std::string text) { name_ = std::move(text); }
    void set_text(std::string text) { text_ = std::move(text); }

private:
    worldexport::ExportRecord values_;  // its texts are not used
    std::string ident_;
    std::string name_;
    std::optional<std::string> text_;
};

// Whether two records give the same value for every field of the export's
// table but the file's path.
bool same_values(const worldexport::ExportRecord& a, const worldexport::ExportRecord& b);

// A running digest of records' values (64-bit FNV-1a), for the many records
// that no edit names: the walk of the patched bytes must give them all
// again, in the same order, with the same values.
class RecordDigest {
public:
    void add(const worldexport::ExportRecord& r);
    std::uint64_t value() const { return hash_; }
    std::uint64_t count() const { return count_; }
    bool operator==(const RecordDigest&) const = default;

private:
    void bytes(const void* data, std::size_t n);
    std::uint64_t hash_ = 14695981039346656037ull;
    std::uint64_t count_ = 0;
};

}  // namespace worldpatch
