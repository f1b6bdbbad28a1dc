// Pieces that the GPX and KML writers share: which records they take, the
// frequency as a chart writes it, and the path escaped once per file.
#pragma once

#include <string_view>

#include "encoding/encoded_path.hpp"
#include "encoding/xml_text.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"
#include "records/on_the_globe.hpp"
#include "records/radio_frequency.hpp"
#include "records/record_kind_name.hpp"

namespace formats {

// A station with a position on the globe; texts have none.
inline bool placeable_station(const records::ExportRecord& r) {
    return records::is_station(r.kind) && r.latitude_deg && r.longitude_deg && records::on_the_globe(*r.latitude_deg, *r.longitude_deg);
}

// "112.30 MHz", "344 kHz"; nothing for a station without a frequency.
inline void write_frequency_with_unit(print::Output& out, const records::FrequencyText& frequency) {
    if (frequency.size == 0) return;
    out.write(frequency.chars, frequency.size);
    out.write(" ", 1);
    out.write(frequency.unit.data(), frequency.unit.size());
}

inline void write_xml_path(print::Output& out, encoding::EncodedPath& encoded, std::string_view path) {
    const std::string_view text =
        encoded.get(path, [](auto& sink, std::string_view valid) { encoding::write_xml_valid_utf8(sink, valid); });
    out.write(text.data(), text.size());
}

}  // namespace formats
