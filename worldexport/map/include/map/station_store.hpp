// The stations a map draws, kept in memory from the one reading of the
// files until the map is written: the drawing needs every position before
// it can place the first (the view is their bounding box), and a pipe or a
// FIFO cannot be read a second time.
//
// Each station is a StoredStation of 48 bytes, and its texts (identifier,
// name and the frequency as a pilot reads it, at most 5 + 24 + 6 bytes from
// a world file, usually fewer) lie in a shared arena of large blocks. The
// stations are held in a std::deque: it grows without moving what it holds
// (no copy of the whole list, which would briefly need twice its memory),
// and its iterators are random access, so a drawing can sort the stations,
// or walk them in the order of the files.
//
// What is kept is what a map shows of a station: its position, its kind,
// its label and its title (name, identifier, frequency, course, elevation,
// file and offset). Positions stay doubles: the map writes them to a
// hundredth of a unit, and on a view of half a degree, some 2,000 units to
// the degree, a float's rounding (up to 8e-6 degrees at 150 degrees of
// longitude) would show in those digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_projection.hpp"
#include "records/export_record.hpp"

namespace worldexport {

struct StoredStation {
    double latitude;
    double longitude;
    std::uint64_t offset;  // of the record's code byte
    std::uint64_t texts;   // where the identifier, name and frequency start in the store's arena
    // Every course a file holds (a multiple of 360/65536 degrees below 360)
    // is exact in a float.
    float course_deg;
    std::int32_t elevation_ft;  // 215010 at most from a file (65535 m)
    std::uint32_t file;         // index of the file's path in the store
    std::uint8_t ident_size;
    std::uint8_t name_size;
    std::uint8_t frequency_size;
    std::uint8_t flags;

    static constexpr std::uint8_t kNdb = 1;
    static constexpr std::uint8_t kHasCourse = 2;
    static constexpr std::uint8_t kHasElevation = 4;

    RecordKind kind() const { return (flags & kNdb) != 0 ? RecordKind::ndb : RecordKind::vor; }
    bool has_course() const { return (flags & kHasCourse) != 0; }
    bool has_elevation() const { return (flags & kHasElevation) != 0; }
};

// The README gives this figure; a change of the layout changes it there.
static_assert(sizeof(StoredStation) == 48);

class StationStore {
public:
    StationStore();
    StationStore(const StationStore&) = delete;
    StationStore& operator=(const StationStore&) = delete;

    // Keeps a VOR or NDB record at its place on the globe. Texts longer than
    // 255 bytes (a file's fields hold at most 24) keep their first 255; a
    // course that is not a finite float counts as none.
    void add(const ExportRecord& record, GeoPoint position);

    std::size_t size() const { return stations_.size(); }
    bool empty() const { return stations_.empty(); }
    // The smallest box holding every station kept.
    const GeoBounds& bounds() const { return bounds_; }

    using Stations = std::deque<StoredStation>;
    Stations::const_iterator begin() const { return stations_.begin(); }
    Stations::const_iterator end() const { return stations_.end(); }

    // The station's texts: identifier and name as the file holds them (code
    // page 437, trailing blanks removed), the frequency as a chart prints it
    // ("112.30", "344.5"; empty when unknown), the path as given (UTF-8 or
    // whatever bytes the system gave).
    std::string_view ident(const StoredStation& s) const { return {text_at(s.texts), s.ident_size}; }
    std::string_view name(const StoredStation& s) const { return {text_at(s.texts) + s.ident_size, s.name_size}; }
    std::string_view frequency(const StoredStation& s) const {
        return {text_at(s.texts) + s.ident_size + s.name_size, s.frequency_size};
    }
    std::string_view file(const StoredStation& s) const { return files_[s.file]; }

    // Bytes held for the texts, in blocks.
    std::size_t arena_bytes() const { return blocks_.size() * kBlockSize; }

private:
    // Texts go into blocks of this size, each station's texts into one
    // block, so that the arena too grows without moving anything.
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

    const char* text_at(std::uint64_t at) const {
        return blocks_[static_cast<std::size_t>(at / kBlockSize)].get() + at % kBlockSize;
    }
    // Room for n bytes of texts; returns where they start.
    std::uint64_t reserve_texts(std::size_t n);
    std::uint32_t file_index(std::string_view path);

    Stations stations_;
    GeoBounds bounds_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockSize;  // bytes used of the last block
    // The paths, each once for a run of records of one file.
    std::vector<std::string> files_;
};

}  // namespace worldexport
