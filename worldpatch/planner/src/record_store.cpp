#include "planner/record_store.hpp"

#include <algorithm>
#include <limits>

namespace worldpatch {

namespace {

// A text's length as stored. The walkers' texts view their fixed buffers
// (world/tail_buffer.hpp: 256 bytes at most) and fixed-width fields, far
// inside 32 bits; the bound only keeps the conversion exact.
std::uint32_t text_length(std::string_view text) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

void RecordStore::add(const worldexport::ExportRecord& r, std::uint64_t index) {
    Stored s{};
    s.offset = r.offset;
    s.index = index;
    s.digest = r.digest;
    s.kind = static_cast<std::uint8_t>(r.kind);
    s.texts_at = texts_.size();
    s.ident_length = text_length(r.ident);
    s.name_length = text_length(r.name);
    texts_.append(r.ident.substr(0, s.ident_length));
    texts_.append(r.name.substr(0, s.name_length));
    auto put = [&](const auto& value, auto& into, Present bit) {
        if (!value) return;
        into = *value;
        s.present = static_cast<std::uint8_t>(s.present | bit);
    };
    put(r.latitude_deg, s.latitude_deg, latitude);
    put(r.longitude_deg, s.longitude_deg, longitude);
    put(r.elevation_m, s.elevation_m, elevation_m);
    put(r.elevation_ft, s.elevation_ft, elevation_ft);
    put(r.frequency_khz, s.frequency_khz, frequency);
    put(r.course_deg, s.course_deg, course);
    if (r.text) {
        s.text_length = text_length(*r.text);
        texts_.append(r.text->substr(0, s.text_length));
        s.present = static_cast<std::uint8_t>(s.present | text);
    }
    records_.push_back(s);
}

namespace {

// By key, and records with one key in the order of the walk, so that the
// first of them is found: the walk keeps the first too.
template <class Stored>
bool before(const Stored& a, const Stored& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.offset != b.offset) return a.offset < b.offset;
    return a.index < b.index;
}

}  // namespace

void RecordStore::seal() {
    // The export walks each section from its first record to its last, so
    // the records mostly come in order already.
    if (!std::is_sorted(records_.begin(), records_.end(), before<Stored>)) {
        std::sort(records_.begin(), records_.end(), before<Stored>);
    }
}

std::size_t RecordStore::find(const RecordKey& key) const {
    const auto kind = static_cast<std::uint8_t>(key.kind);
    const auto at = std::lower_bound(records_.begin(), records_.end(), key, [&](const Stored& s, const RecordKey& k) {
        return s.kind != kind ? s.kind < kind : s.offset < k.offset;
    });
    if (at == records_.end() || at->kind != kind || at->offset != key.offset) return npos;
    return static_cast<std::size_t>(at - records_.begin());
}

RecordKey RecordStore::key(std::size_t place) const {
    const Stored& s = records_[place];
    return {static_cast<worldexport::RecordKind>(s.kind), s.offset};
}

worldexport::ExportRecord RecordStore::view(std::size_t place) const {
    const Stored& s = records_[place];
    worldexport::ExportRecord r;
    r.kind = static_cast<worldexport::RecordKind>(s.kind);
    r.offset = s.offset;
    r.digest = s.digest;
    const std::size_t length = std::size_t{s.ident_length} + s.name_length + (s.present & text ? s.text_length : 0u);
    const std::string_view texts(texts_.data() + s.texts_at, length);
    r.ident = texts.substr(0, s.ident_length);
    r.name = texts.substr(s.ident_length, s.name_length);
    if (s.present & latitude) r.latitude_deg = s.latitude_deg;
    if (s.present & longitude) r.longitude_deg = s.longitude_deg;
    if (s.present & elevation_m) r.elevation_m = s.elevation_m;
    if (s.present & elevation_ft) r.elevation_ft = s.elevation_ft;
    if (s.present & frequency) r.frequency_khz = s.frequency_khz;
    if (s.present & course) r.course_deg = s.course_deg;
    if (s.present & text) r.text = texts.substr(s.ident_length + s.name_length);
    return r;
}

}  // namespace worldpatch
