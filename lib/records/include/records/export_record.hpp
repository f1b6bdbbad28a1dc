// One exported record: every station and text line the listings print,
// as data at full precision. The walkers' consumer (the exporter) fills it
// in; a format writer turns it into CSV, JSON Lines, GeoJSON or a map.
//
// Texts are the file's own 8-bit bytes (code page 437); the writers decode
// them to UTF-8. Absent values are empty optionals: a format writes them as
// an empty field or null.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace records {

enum class RecordKind { vor, ndb, placement, atis };

struct ExportRecord {
    std::string_view file;  // the path as given on the command line
    RecordKind kind = RecordKind::vor;
    std::uint64_t offset = 0;  // file position of the record's code byte
    // Stations only: up to the first zero byte, trailing blanks removed.
    std::string_view ident;
    std::string_view name;
    std::optional<double> latitude_deg;   // latitude factor included
    std::optional<double> longitude_deg;
    std::optional<std::uint16_t> elevation_m;
    std::optional<std::int64_t> elevation_ft;  // metres / 0.3048, rounded
    // VOR: the channel's frequency (absent above channel 199); NDB: the BCD
    // kHz with tenths; ATIS: the BCD MHz in kHz; absent when a BCD digit is
    // above 9.
    std::optional<double> frequency_khz;
    std::optional<double> course_deg;  // course records only
    std::optional<std::string_view> text;  // placement and ATIS only
    // Of the record's bytes as read, from its code byte through its last
    // byte: a row of an export names the record it came from by it.
    std::uint64_t digest = 0;
};

}  // namespace records
