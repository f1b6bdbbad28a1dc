#include "map/station_store.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "records/radio_frequency.hpp"

namespace worldexport {

namespace {

constexpr std::size_t kMaxTextSize = std::numeric_limits<std::uint8_t>::max();

std::string_view cut(std::string_view text) { return text.substr(0, std::min(text.size(), kMaxTextSize)); }

}  // namespace

StationStore::StationStore() = default;

void StationStore::add(const ExportRecord& record, GeoPoint position) {
    const std::string_view ident = cut(record.ident);
    const std::string_view name = cut(record.name);
    const FrequencyText frequency = frequency_text(record.kind, record.frequency_khz);

    StoredStation s{};
    s.latitude = position.latitude;
    s.longitude = position.longitude;
    s.offset = record.offset;
    s.file = file_index(record.file);
    s.flags = record.kind == RecordKind::ndb ? StoredStation::kNdb : 0;
    // Only a VOR draws a course; a value a float cannot hold is no angle.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (record.kind == RecordKind::vor && record.course_deg && std::fabs(*record.course_deg) <= kFloatMax) {
        s.course_deg = static_cast<float>(*record.course_deg);
        s.flags |= StoredStation::kHasCourse;
    }
    if (record.elevation_ft) {
        constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
        s.elevation_ft = static_cast<std::int32_t>(std::clamp(*record.elevation_ft, kLow, kHigh));
        s.flags |= StoredStation::kHasElevation;
    }
    s.ident_size = static_cast<std::uint8_t>(ident.size());
    s.name_size = static_cast<std::uint8_t>(name.size());
    s.frequency_size = static_cast<std::uint8_t>(std::min(frequency.size, kMaxTextSize));

    s.texts = reserve_texts(std::size_t{s.ident_size} + s.name_size + s.frequency_size);
    char* at = blocks_.back().get() + s.texts % kBlockSize;
    // An empty view may hold no pointer at all.
    if (!ident.empty()) std::memcpy(at, ident.data(), ident.size());
    if (!name.empty()) std::memcpy(at + ident.size(), name.data(), name.size());
    std::memcpy(at + ident.size() + name.size(), frequency.chars, s.frequency_size);

    stations_.push_back(s);
    bounds_.add(position);
}

std::uint64_t StationStore::reserve_texts(std::size_t n) {
    if (kBlockSize - used_ < n) {
        blocks_.push_back(std::make_unique<char[]>(kBlockSize));
        used_ = 0;
    }
    const std::uint64_t at = std::uint64_t{blocks_.size() - 1} * kBlockSize + used_;
    used_ += n;
    return at;
}

std::uint32_t StationStore::file_index(std::string_view path) {
    if (files_.empty() || files_.back() != path) files_.emplace_back(path);
    return static_cast<std::uint32_t>(files_.size() - 1);
}

}  // namespace worldexport
