// What the map keeps of each station until it draws them all at the end of
// the run: the view, the density layer and the labels depend on every
// station, and the labels' priority (VOR before NDB, then the order of the
// files) needs them all at hand. A station is a fixed record of numbers;
// its identifier and name (code page 437, as the file holds them) sit one
// after the other in a single arena of text, and each file's path is kept
// once. That is about 72 bytes per station plus its texts, some 85 in all
// for the stations of a typical world file.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/export_record.hpp"

namespace worldexport {

struct StoredStation {
    double latitude;
    double longitude;
    double frequency_khz;  // NaN when the record has none
    double course_deg;     // NaN for a station without a course
    std::uint64_t offset;  // of the record's code byte in its file
    std::int64_t elevation_ft;
    std::size_t text_at;  // ident, then name, in the arena
    std::uint32_t file;   // index into the paths of the files
    std::uint16_t ident_size;
    std::uint16_t name_size;
    bool vor;
    bool has_elevation;

    bool has_frequency() const { return !std::isnan(frequency_khz); }
    bool has_course() const { return !std::isnan(course_deg); }
    records::RecordKind kind() const { return vor ? records::RecordKind::vor : records::RecordKind::ndb; }
    std::optional<double> frequency() const {
        return has_frequency() ? std::optional<double>(frequency_khz) : std::nullopt;
    }
};

class StationStore {
public:
    // Keeps a VOR or NDB record at its (placeable) position; a course that
    // is no angle counts as none.
    void add(const records::ExportRecord& record, double latitude, double longitude);

    std::size_t size() const { return stations_.size(); }
    const StoredStation& operator[](std::size_t i) const { return stations_[i]; }
    const std::vector<StoredStation>& stations() const { return stations_; }

    std::string_view ident(const StoredStation& s) const { return {arena_.data() + s.text_at, s.ident_size}; }
    std::string_view name(const StoredStation& s) const {
        return {arena_.data() + s.text_at + s.ident_size, s.name_size};
    }
    std::string_view file(const StoredStation& s) const { return files_[s.file]; }

    // Bytes held: the records, the arena and the paths.
    std::size_t bytes() const;

private:
    std::vector<StoredStation> stations_;
    std::string arena_;
    std::vector<std::string> files_;
};

}  // namespace worldexport
