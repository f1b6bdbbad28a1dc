// One side of a comparison (the OLD world or the NEW): every record the walk
// of the file hands on, in file order, kept compactly so that two worlds of
// half a million records each fit in a few hundred bytes a record: the
// numbers in a fixed-size entry, the identifiers, names and texts in one
// arena. A record is given back as the ExportRecord the walk made, so that
// every value is compared and written as the export writes it.
//
// It is an ExportWriter (begin, record, end) for walk::walk_file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/export_record.hpp"

namespace worlddiff {

using records::ExportRecord;
using records::RecordKind;

class WorldSide {
public:
    explicit WorldSide(std::string path) : path_(std::move(path)) {}
    WorldSide(const WorldSide&) = delete;
    WorldSide& operator=(const WorldSide&) = delete;

    void begin() {}
    void record(const records::ExportRecord& r);
    void end() {}

    const std::string& path() const { return path_; }
    std::size_t size() const { return records_.size(); }

    // Record i (in file order) as the walk gave it; its texts view this
    // side and live as long as it.
    records::ExportRecord at(std::size_t i) const;

    records::RecordKind kind(std::size_t i) const { return static_cast<records::RecordKind>(records_[i].kind); }
    std::uint64_t offset(std::size_t i) const { return records_[i].offset; }
    bool station(std::size_t i) const;
    std::string_view ident(std::size_t i) const {
        return {arena_.data() + records_[i].text_at, records_[i].ident_size};
    }
    // A placement's or broadcast's text.
    std::string_view text(std::size_t i) const {
        const Stored& s = records_[i];
        return {arena_.data() + s.text_at + s.ident_size + s.name_size, s.text_size};
    }
    bool has_frequency(std::size_t i) const { return (records_[i].present & kFrequency) != 0; }
    double frequency_khz(std::size_t i) const { return records_[i].frequency_khz; }
    // A station's position, in degrees.
    double latitude(std::size_t i) const { return records_[i].latitude_deg; }
    double longitude(std::size_t i) const { return records_[i].longitude_deg; }

    // The bytes this side holds, for the memory a comparison takes.
    std::size_t bytes_held() const { return records_.capacity() * sizeof(Stored) + arena_.capacity(); }

private:
    enum Present : std::uint8_t { kPosition = 1, kElevation = 2, kFrequency = 4, kCourse = 8, kText = 16 };

    // 72 bytes a record on every target.
    struct Stored {
        std::uint64_t offset;
        std::uint64_t digest;
        std::uint64_t text_at;  // ident, name and text, one after the other
        double latitude_deg;
        double longitude_deg;
        double frequency_khz;
        double course_deg;
        std::int64_t elevation_ft;
        std::uint16_t text_size;
        std::uint16_t elevation_m;
        std::uint8_t ident_size;
        std::uint8_t name_size;
        std::uint8_t kind;
        std::uint8_t present;
    };

    std::string path_;
    std::vector<Stored> records_;
    std::string arena_;
};

}  // namespace worlddiff
