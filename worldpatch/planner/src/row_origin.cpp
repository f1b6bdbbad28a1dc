/*
 * Judges whether an edit row may be applied to the record it names, going by the file name and
 * digest the row carries. RowWorlds::of compares the row's file cell with the world's own name,
 * and row_from_record takes that answer, checks the digest, and either adds a refusal or updates
 * the origin tallies. The refusal texts quote worlds.last_name(), so a row must be classified just
 * before it is judged, with no other row in between. WorldCounts separately tallies rows by name
 * and words the result.
 */
#include "planner/row_origin.hpp"

#include <algorithm>
#include <optional>

#include "edits/printable_text.hpp"
#include "planner/field_value.hpp"
#include "records/record_digest.hpp"
#include "records/record_kind_name.hpp"

#ifdef _WIN32
// Without the min and max macros, which would take std::min's place.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "port/utf16.hpp"
#endif

namespace worldpatch {

// Both separators count on every platform: "a\b/c.dat" gives "c.dat". A path that ends in a
// separator gives an empty name, which RowWorlds::of takes as unnamed.
std::string_view base_name(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool same_file_name(std::string_view a, std::string_view b) {
#ifdef _WIN32
    // NTFS and FAT compare names by the upper case of each UTF-16 unit,
    // which CompareStringOrdinal's ignoring of case is.
    const std::u16string wide_a = port::utf16_from_utf8(a);
    const std::u16string wide_b = port::utf16_from_utf8(b);
    // The lengths are passed, so neither string needs a terminator. A failed call returns 0, which
    // is not CSTR_EQUAL, so the names then count as different.
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(wide_a.data()), static_cast<int>(wide_a.size()),
                                reinterpret_cast<const wchar_t*>(wide_b.data()), static_cast<int>(wide_b.size()),
                                TRUE) == CSTR_EQUAL;
#else
    return a == b;
#endif
}

RowWorld RowWorlds::of(const EditRow& row) {
    const EditCell* file = cell_of(row, field::file);
    const std::string_view named =
        file != nullptr && file->form != CellForm::null && file->text != "-" ? base_name(file->text) : std::string_view();
    // A run of rows with the same name reuses the last answer and is compared only once. An empty
    // name equal to an empty last_name_ also skips this block, so the two members must agree from
    // the start.
    if (named != last_name_) {
        last_name_ = named;
        last_ = named.empty() ? RowWorld::unnamed : same_file_name(named, world_) ? RowWorld::patched : RowWorld::other;
    }
    return last_;
}

void WorldCounts::add(std::string_view name) {
    ++total_;
    // A joint export names its worlds one after another: the last is the
    // likely one.
    for (auto count = counts_.rbegin(); count != counts_.rend(); ++count) {
        // The match is exact, so names that differ only in case are counted apart, unlike in
        // same_file_name.
        if (count->name == name) {
            ++count->rows;
            return;
        }
    }
    counts_.push_back({std::string(name), 1});
}

std::string WorldCounts::told() const {
    constexpr std::size_t kNamesTold = 5;
    std::string text;
    std::size_t told_rows = 0;
    const std::size_t names = std::min(counts_.size(), kNamesTold);
    for (std::size_t i = 0; i < names; ++i) {
        // Three names read "A, B and C". With seven, the first five are joined by commas alone,
        // since the " and " is kept for the closing count of the 2 others.
        if (i != 0) text += i + 1 == names && counts_.size() <= kNamesTold ? " and " : ", ";
        text += std::to_string(counts_[i].rows) + (counts_[i].rows == 1 ? " row of " : " rows of ") +
                printable_text(counts_[i].name);
        told_rows += counts_[i].rows;
    }
    if (counts_.size() > kNamesTold) {
        const std::size_t rest = total_ - told_rows;
        text += " and " + std::to_string(rest) + (rest == 1 ? " row of " : " rows of ") +
                std::to_string(counts_.size() - kNamesTold) + " other worlds";
    }
    return text;
}

bool carries_digest(const EditRow& row) {
    const EditCell* digest = cell_of(row, field::digest);
    return digest != nullptr && digest->form != CellForm::null && !digest->text.empty();
}

std::string other_world_note(RowWorld world, const RowWorlds& worlds) {
    if (world != RowWorld::other) return {};
    return "the row names " + printable_text(worlds.last_name()) + ", not " + printable_text(worlds.world());
}

bool row_from_record(const EditRow& row, const RecordKey& key, std::uint64_t record_digest, RowWorld world,
                     const RowWorlds& worlds, bool any_file, RowOrigins& origins, RefusalList& refusals) {
    const bool other = world == RowWorld::other;
    if (carries_digest(row)) {
        const EditCell& digest = *cell_of(row, field::digest);
        const std::optional<records::RecordDigest> given =
            digest.form == CellForm::number ? std::nullopt : records::parse_digest(digest.text);
        if (!given) {
            refusals.add({row.line, "digest \"" + printable_text(digest.text) +
                                        "\" is not a digest (x and 16 hex digits, as the export writes it)"});
            return false;
        }
        // A matching digest outweighs the file name: a row from another world passes here even
        // without any_file.
        if (given->value != record_digest) {
            refusals.add({row.line, "the " + std::string(records::record_kind_name(key.kind)) + " at offset " +
                                        std::to_string(key.offset) +
                                        " is not the record this row was exported from; was the edits file made "
                                        "from another version of the world?" +
                                        (other ? " (" + other_world_note(world, worlds) + ")" : "")});
            return false;
        }
    } else {
        // Counted before the refusal below, so the tally includes rows that are then turned away.
        ++origins.without_digest;
        if (other && !any_file) {
            refusals.add({row.line, "the row is from " + printable_text(worlds.last_name()) + ", not " +
                                        printable_text(worlds.world()) +
                                        ", and carries no digest to show that it names this world's record "
                                        "(--any-file takes it all the same)"});
            return false;
        }
    }
    // Only the first accepted row from another world sets the name; later ones just raise the
    // count. Rows from B, then C, leave a count of 2 and the name B.
    if (other && origins.from_other_world++ == 0) origins.other_world = worlds.last_name();
    return true;
}

}  // namespace worldpatch
