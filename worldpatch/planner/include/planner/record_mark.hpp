// What a patch knows of one record of the store, in twelve bytes, as there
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
    // Of the first row naming it; 0 while none has. A line past 2^40 (an
    // edits file of more than a TiB) is held as its low 40 bits.
    std::size_t line() const { return static_cast<std::size_t>((std::uint64_t{middle_ & 0xFFu} << 32) | line_low_); }
    void set_line(std::size_t line) {
        line_low_ = static_cast<std::uint32_t>(line & 0xFFFFFFFFu);
        middle_ = (middle_ & ~0xFFu) | static_cast<std::uint32_t>((static_cast<std::uint64_t>(line) >> 32) & 0xFFu);
    }
    // The fields to which that row gave the value the record holds, as the
    // export writes it: a bit for each field of the export's table.
    std::uint16_t own() const { return static_cast<std::uint16_t>(bits() & kOwn); }
    void add_own(std::uint16_t bits) { set_bits(this->bits() | (bits & kOwn)); }
    bool named_again() const { return (bits() & kNamedAgain) != 0; }  // by a later row
    void set_named_again() { set_bits(bits() | kNamedAgain); }
    // Values are kept for it; once planned, its values change.
    bool edited() const { return (bits() & kEdited) != 0; }
    void set_edited(bool edited) { set_bits(edited ? bits() | kEdited : bits() & ~kEdited); }
    // The walk of the patched bytes found it as planned.
    bool read_back() const { return (bits() & kReadBack) != 0; }
    void set_read_back() { set_bits(bits() | kReadBack); }

    // Where its kept values lie, while the rows are read; the low bits of
    // the digest of its values as planned, after. 40 bits of either.
    static constexpr std::uint64_t kWordMask = (std::uint64_t{1} << 40) - 1;
    std::uint64_t word() const { return (std::uint64_t{middle_ >> 24} << 32) | word_low_; }
    void set_word(std::uint64_t word) {
        word_low_ = static_cast<std::uint32_t>(word & 0xFFFFFFFFu);
        middle_ = (middle_ & 0x00FFFFFFu) | static_cast<std::uint32_t>(((word >> 32) & 0xFFu) << 24);
    }

private:
    static constexpr unsigned kReadBack = 1u << 13;
    static constexpr unsigned kNamedAgain = 1u << 14;
    static constexpr unsigned kEdited = 1u << 15;
    static constexpr unsigned kOwn = kReadBack - 1;

    unsigned bits() const { return (middle_ >> 8) & 0xFFFFu; }
    void set_bits(unsigned bits) { middle_ = (middle_ & 0xFF0000FFu) | ((bits & 0xFFFFu) << 8); }

    std::uint32_t line_low_ = 0;
    // The line's high 8 bits, then the 16 bits above, then the word's high
    // 8 bits.
    std::uint32_t middle_ = 0;
    std::uint32_t word_low_ = 0;
};
static_assert(records::kExportFieldCount <= 13, "a bit for each field in RecordMark::own");
static_assert(sizeof(RecordMark) <= 12, "a mark for every record of a world");

inline std::uint16_t field_bit(std::size_t field) { return static_cast<std::uint16_t>(1u << field); }

}  // namespace worldpatch
