// What a patch knows of one record of the store, in sixteen bytes, as there
// is one for every record of a world fed its whole export: the line of the
// first row naming it, which fields that row gave as the record holds them,
// and a word that first says where the values kept for it lie
// (planner/kept_values.hpp) and, once they are in its bytes, holds the
// digest of its values as planned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/export_fields.hpp"

namespace worldpatch {

class RecordMark {
public:
    // Of the first row naming it; 0 while none has. A line past 2^48 (an
    // edits file of more than 256 TiB) is held as its low 48 bits.
    std::size_t line() const {
        return static_cast<std::size_t>((std::uint64_t{line_high_} << 32) | line_low_);
    }
    void set_line(std::size_t line) {
        line_low_ = static_cast<std::uint32_t>(line & 0xFFFFFFFFu);
        line_high_ = static_cast<std::uint16_t>((static_cast<std::uint64_t>(line) >> 32) & 0xFFFFu);
    }
    // The fields to which that row gave the value the record holds, as the
    // export writes it: a bit for each field of the export's table.
    std::uint16_t own() const { return static_cast<std::uint16_t>(bits_ & kOwn); }
    void add_own(std::uint16_t bits) { bits_ = static_cast<std::uint16_t>(bits_ | (bits & kOwn)); }
    bool named_again() const { return (bits_ & kNamedAgain) != 0; }  // by a later row
    void set_named_again() { bits_ = static_cast<std::uint16_t>(bits_ | kNamedAgain); }
    // Values are kept for it; once planned, its values change.
    bool edited() const { return (bits_ & kEdited) != 0; }
    void set_edited(bool edited) {
        bits_ = static_cast<std::uint16_t>(edited ? bits_ | kEdited : bits_ & ~kEdited);
    }
    // The walk of the patched bytes found it as planned.
    bool read_back() const { return (bits_ & kReadBack) != 0; }
    void set_read_back() { bits_ = static_cast<std::uint16_t>(bits_ | kReadBack); }

    // Where its kept values lie, while the rows are read; the digest of its
    // values as planned, after.
    std::uint64_t word = 0;

private:
    static constexpr std::uint16_t kReadBack = 1u << 13;
    static constexpr std::uint16_t kNamedAgain = 1u << 14;
    static constexpr std::uint16_t kEdited = 1u << 15;
    static constexpr std::uint16_t kOwn = kReadBack - 1;

    std::uint32_t line_low_ = 0;
    std::uint16_t line_high_ = 0;
    std::uint16_t bits_ = 0;
};
static_assert(worldexport::kExportFieldCount <= 13, "a bit for each field in RecordMark::own");
static_assert(sizeof(RecordMark) <= 16, "a mark for every record of a world");

inline std::uint16_t field_bit(std::size_t field) { return static_cast<std::uint16_t>(1u << field); }

}  // namespace worldpatch
