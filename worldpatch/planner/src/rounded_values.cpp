/*
 * Counts, for each field, the values that changed nothing because the record already stores them
 * so, and words a note about them. add gathers a count and a capped, ascending list of line
 * numbers per field, and rounded_note turns one field's tally into a sentence with its reason.
 */
#include "planner/rounded_values.hpp"

#include <algorithm>

#include "planner/field_value.hpp"

namespace worldpatch {

void RoundedValues::add(std::size_t field, std::size_t line) {
    Field& f = fields_[field];
    ++f.count;
    // Records are patched in the order of their keys, not of their lines.
    const auto at = std::upper_bound(f.lines.begin(), f.lines.end(), line);
    if (f.lines.size() == kLinesKept) {
        // A full list turns away a line no smaller than its largest. The count above has already
        // gone up, so rounded_note can still report the line among the rest.
        if (at == f.lines.end()) return;
        f.lines.pop_back();
    }
    f.lines.insert(at, line);
}

bool RoundedValues::empty() const {
    return std::all_of(fields_.begin(), fields_.end(), [](const Field& f) { return f.count == 0; });
}

namespace {

// Why a value other than the export's can be stored as the record's own.
const char* why_rounded(std::size_t field) {
    switch (field) {
        case field::latitude:
        case field::longitude: return "a position is stored as a 24-bit coordinate";
        case field::elevation_m:
        case field::elevation_ft: return "an elevation is stored in whole metres";
        case field::course: return "a course is stored as a 16-bit angle";
        case field::ident:
        case field::name:
        case field::text: return "blanks that end a text are not stored";
        default: return "the field stores it so";
    }
}

}  // namespace

// An empty string means there is nothing to report. The wording turns on the count, not on how
// many lines are listed.
std::string rounded_note(std::size_t field, const RoundedValues::Field& rounded) {
    if (rounded.count == 0) return {};
    const bool one = rounded.count == 1;
    std::string note(field_name(field));
    note += ": ";
    note += std::to_string(rounded.count);
    note += one ? " value rounds to what its record holds and changes nothing ("
                : " values round to what their records hold and change nothing (";
    note += why_rounded(field);
    note += one ? "): line " : "): lines ";
    for (std::size_t i = 0; i < rounded.lines.size(); ++i) {
        if (i != 0) note += ", ";
        note += std::to_string(rounded.lines[i]);
    }
    if (rounded.count > rounded.lines.size()) {
        note += " and ";
        // With a count of 7 and 5 lines listed, the note ends in "and 2 more".
        note += std::to_string(rounded.count - rounded.lines.size());
        note += " more";
    }
    return note;
}

}  // namespace worldpatch
