/*
 * Each record is split into a fixed-size entry and its strings, which are appended to one shared
 * arena, and at() joins the two again. Bits in the entry tell which optional values were there.
 * Views handed out point into the arena, which may move as it grows, so they should be taken after
 * the last call of record().
 */
#include "sides/world_side.hpp"

#include <algorithm>

#include "records/record_kind_name.hpp"

namespace worlddiff {

namespace {

// Identifiers and names are fixed fields of 5 and 24 bytes and texts are
// read into 256 bytes, but a view longer than its size field holds is cut
// rather than trusted.
template <class Size>
std::string_view fitting(std::string_view text) {
    // The complement is computed as an int and cast back, which gives 255 for one byte and 65535
    // for two. A name of 300 bytes keeps its first 255.
    return text.substr(0, std::min<std::size_t>(text.size(), static_cast<Size>(~Size{0})));
}

}  // namespace

void WorldSide::record(const records::ExportRecord& r) {
    Stored s{};
    s.offset = r.offset;
    s.digest = r.digest;
    s.kind = static_cast<std::uint8_t>(r.kind);
    // Taken before the appends, while the arena's end is still where this record's strings will
    // start.
    s.text_at = arena_.size();
    const std::string_view ident = fitting<std::uint8_t>(r.ident);
    const std::string_view name = fitting<std::uint8_t>(r.name);
    const std::string_view text = r.text ? fitting<std::uint16_t>(*r.text) : std::string_view{};
    s.ident_size = static_cast<std::uint8_t>(ident.size());
    s.name_size = static_cast<std::uint8_t>(name.size());
    s.text_size = static_cast<std::uint16_t>(text.size());
    // Readers find each string by adding up the sizes before it, so this order is fixed: with
    // text_at 100, an identifier of 3 and a name of 10 bytes, the text starts at 113.
    arena_.append(ident);
    arena_.append(name);
    arena_.append(text);
    // A latitude or longitude alone is dropped. The entry then keeps its zeros, which latitude()
    // and longitude() return without looking at the bit.
    if (r.latitude_deg && r.longitude_deg) {
        s.present |= kPosition;
        s.latitude_deg = *r.latitude_deg;
        s.longitude_deg = *r.longitude_deg;
    }
    if (r.elevation_m && r.elevation_ft) {
        s.present |= kElevation;
        s.elevation_m = *r.elevation_m;
        s.elevation_ft = *r.elevation_ft;
    }
    if (r.frequency_khz) {
        s.present |= kFrequency;
        s.frequency_khz = *r.frequency_khz;
    }
    if (r.course_deg) {
        s.present |= kCourse;
        s.course_deg = *r.course_deg;
    }
    // Tells an empty text from none, as both have size 0.
    if (r.text) s.present |= kText;
    records_.push_back(s);
}

bool WorldSide::station(std::size_t i) const { return records::is_station(kind(i)); }

// The index is not checked and must be below size().
records::ExportRecord WorldSide::at(std::size_t i) const {
    const Stored& s = records_[i];
    records::ExportRecord r;
    r.file = path_;
    r.kind = static_cast<records::RecordKind>(s.kind);
    r.offset = s.offset;
    r.digest = s.digest;
    r.ident = std::string_view(arena_.data() + s.text_at, s.ident_size);
    r.name = std::string_view(arena_.data() + s.text_at + s.ident_size, s.name_size);
    if (s.present & kPosition) {
        r.latitude_deg = s.latitude_deg;
        r.longitude_deg = s.longitude_deg;
    }
    if (s.present & kElevation) {
        r.elevation_m = s.elevation_m;
        r.elevation_ft = s.elevation_ft;
    }
    if (s.present & kFrequency) r.frequency_khz = s.frequency_khz;
    if (s.present & kCourse) r.course_deg = s.course_deg;
    if (s.present & kText) r.text = text(i);
    return r;
}

}  // namespace worlddiff
