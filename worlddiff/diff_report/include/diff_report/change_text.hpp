// The counts as the review's summary writes them, "3 changed, 1 added, 2
// removed, 10,388 unchanged", and one count, 10388 as "10,388"; and what
// changed between two paired records, as the review writes it after a
// record's head: " name "A" -> "B"; latitude_deg 1 -> 2 (moved 3.0 NM)", each
// value that differs, old and new, and a moved station's distance after its
// position. Into any sink with write(bytes, n). A value is written as JSON
// Lines writes it: a text as a JSON string, so that every byte a text can
// hold is escaped, and an absent value as null.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "diff_report/diff_counts.hpp"
#include "diff_report/diff_values.hpp"
#include "formats/json_value.hpp"
#include "records/export_fields.hpp"
#include "sphere/sphere.hpp"

namespace worlddiff {

template <class Sink>
void write_count(Sink& out, std::uint64_t count) {
    char digits[32];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + count % 10);
        count /= 10;
    } while (count != 0);
    for (int i = n - 1; i >= 0; --i) {
        out.write(&digits[i], 1);
        if (i > 0 && i % 3 == 0) out.write(",", 1);
    }
}

template <class Sink>
void write_summary(Sink& out, const DiffCounts& counts) {
    write_count(out, counts.changed);
    out.write(" changed, ", 10);
    write_count(out, counts.added);
    out.write(" added, ", 8);
    write_count(out, counts.removed);
    out.write(" removed, ", 10);
    write_count(out, counts.unchanged);
    out.write(" unchanged", 10);
}

// The fields of a station's position are those a GeoJSON point is made of.
template <std::size_t Index>
constexpr bool is_position_field() {
    constexpr records::GeojsonPlace place = records::kExportFieldPlaces[Index];
    return place == records::GeojsonPlace::point_latitude || place == records::GeojsonPlace::point_longitude;
}

// The position's field that comes last in the table.
inline constexpr std::size_t kLastPositionField =
    std::max(records::export_field("latitude_deg"), records::export_field("longitude_deg"));

// The distance between the two places of a station, in nautical miles on
// the sphere worldcheck measures on, by the same formula; negative when
// either has none.
inline double moved_miles(const records::ExportRecord& a, const records::ExportRecord& b) {
    if (!a.latitude_deg || !a.longitude_deg || !b.latitude_deg || !b.longitude_deg) return -1;
    return sphere::distance_nm(*a.latitude_deg, *a.longitude_deg, *b.latitude_deg, *b.longitude_deg);
}

template <class Sink>
void write_changes(Sink& out, const records::ExportRecord& old_record, const records::ExportRecord& new_record) {
    bool first = true;
    bool moved = false;
    records::for_each_value_field([&](const auto& field, auto index) {
        const auto was = field.get(old_record);
        const auto is = field.get(new_record);
        if (was != is) {
            out.write(first ? " " : "; ", first ? 1 : 2);
            first = false;
            out.write(field.name.data(), field.name.size());
            out.write(" ", 1);
            formats::write_json_value(out, was);
            out.write(" -> ", 4);
            formats::write_json_value(out, is);
            if constexpr (is_position_field<index>()) moved = true;
        }
        // The distance follows the position, after its last field.
        if constexpr (index == kLastPositionField) {
            const double miles = moved ? moved_miles(old_record, new_record) : -1;
            if (miles >= 0) {
                char digits[48];
                const auto end = std::to_chars(digits, digits + sizeof digits, miles, std::chars_format::fixed, 1);
                out.write(" (moved ", 8);
                out.write(digits, static_cast<std::size_t>(end.ptr - digits));
                out.write(" NM)", 4);
            }
        }
    });
}

}  // namespace worlddiff
