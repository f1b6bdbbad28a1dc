// Records of a world as the export gives them (every record, or those that
// the edits name), held in little room, so that the rows of an edits file
// can be checked against the records they name in whatever order they
// come: each record's numbers in place and its texts (code page 437, as the
// export's consumer hands them on) in one block shared by all, about 80
// bytes a record and its texts' bytes. The records are looked up by key
// once the walk has handed them all on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "planner/held_record.hpp"
#include "records/export_record.hpp"

namespace worldpatch {

class RecordStore {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // A record as the walk hands it on, at its place in the walk.
    void add(const worldexport::ExportRecord& r, std::uint64_t index);
    // Orders the records by key, for find; no record is added after.
    void seal();

    std::size_t size() const { return records_.size(); }
    // The place of the first record in the walk with that key, or npos.
    std::size_t find(const RecordKey& key) const;

    RecordKey key(std::size_t place) const;
    // Its place in the walk: 0 for the first record the walk handed on.
    std::uint64_t index(std::size_t place) const { return records_[place].index; }
    // The record's values, its texts viewing the store (the file's path is
    // empty); valid while the store lives.
    worldexport::ExportRecord view(std::size_t place) const;

private:
    // Which of the optional values a record has.
    enum Present : std::uint8_t {
        latitude = 1,
        longitude = 2,
        elevation_m = 4,
        elevation_ft = 8,
        frequency = 16,
        course = 32,
        text = 64,
    };

    struct Stored {
        std::uint64_t offset;
        std::uint64_t index;
        std::uint64_t digest;
        std::size_t texts_at;  // the ident, name and text, one after another
        double latitude_deg;
        double longitude_deg;
        double frequency_khz;
        double course_deg;
        std::int64_t elevation_ft;
        std::uint32_t ident_length;
        std::uint32_t name_length;
        std::uint32_t text_length;
        std::uint16_t elevation_m;
        std::uint8_t kind;
        std::uint8_t present;
    };

    // In blocks, which grow without the copy (and the memory of both
    // copies) of a vector that outgrows its room.
    std::deque<Stored> records_;
    std::string texts_;
};

}  // namespace worldpatch
