#include "checks/station_store.hpp"

#include <cmath>
#include <cstring>

namespace worldcheck {

std::optional<double> Station::frequency_khz() const {
    if (!has_frequency()) return std::nullopt;
    // As the export computes it: tenths counted as an integer, then divided.
    return static_cast<double>(frequency) / 10.0;
}

std::int32_t frequency_tenths(std::optional<double> frequency_khz) {
    if (!frequency_khz || !std::isfinite(*frequency_khz) || *frequency_khz < 0 || *frequency_khz > 2.0e8) {
        return kNoFrequency;
    }
    return static_cast<std::int32_t>(std::llround(*frequency_khz * 10.0));
}

void StationStore::add(const Station& station, std::string_view ident, std::string_view name) {
    if (size_ % kBlock == 0) {
        blocks_.emplace_back();
        blocks_.back().reserve(kBlock);
    }
    Station& s = blocks_.back().emplace_back(station);
    // An ident and a name fit their fields (5 and 24 bytes); a block never
    // splits one station's texts.
    ident = ident.substr(0, 255);
    name = name.substr(0, 255);
    const std::size_t need = ident.size() + name.size();
    if (text_blocks_.empty() || text_used_ + need > kTextBlock) {
        text_blocks_.push_back(std::make_unique<TextBlock>());
        text_used_ = 0;
    }
    char* at = text_blocks_.back()->get() + text_used_;
    if (!ident.empty()) std::memcpy(at, ident.data(), ident.size());
    if (!name.empty()) std::memcpy(at + ident.size(), name.data(), name.size());
    s.text_at = static_cast<std::uint32_t>((text_blocks_.size() - 1) * kTextBlock + text_used_);
    s.ident_size = static_cast<std::uint8_t>(ident.size());
    s.name_size = static_cast<std::uint8_t>(name.size());
    text_used_ += need;
    ++size_;
}

}  // namespace worldcheck
