#include "map/station_store.hpp"

#include <algorithm>
#include <cmath>

namespace worldexport {

namespace {

// The record's texts are at most a few dozen bytes (fixed fields of the
// file); a longer one, which only a caller of its own could hand in, is
// kept to what the size field holds.
std::string_view held(std::string_view text) {
    return text.substr(0, std::min<std::size_t>(text.size(), std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

void StationStore::add(const records::ExportRecord& record, double latitude, double longitude) {
    if (files_.empty() || files_.back() != record.file) files_.emplace_back(record.file);
    const std::string_view ident = held(record.ident);
    const std::string_view name = held(record.name);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const bool course = record.course_deg && std::isfinite(*record.course_deg);
    StoredStation s{};
    s.latitude = latitude;
    s.longitude = longitude;
    s.frequency_khz = record.frequency_khz ? *record.frequency_khz : nan;
    s.course_deg = course ? *record.course_deg : nan;
    s.offset = record.offset;
    s.elevation_ft = record.elevation_ft.value_or(0);
    s.has_elevation = record.elevation_ft.has_value();
    s.text_at = arena_.size();
    s.file = static_cast<std::uint32_t>(files_.size() - 1);
    s.ident_size = static_cast<std::uint16_t>(ident.size());
    s.name_size = static_cast<std::uint16_t>(name.size());
    s.vor = record.kind == records::RecordKind::vor;
    arena_.append(ident);
    arena_.append(name);
    stations_.push_back(s);
}

std::size_t StationStore::bytes() const {
    std::size_t paths = 0;
    for (const std::string& f : files_) paths += f.size() + sizeof f;
    return stations_.capacity() * sizeof(StoredStation) + arena_.capacity() + paths;
}

}  // namespace worldexport
