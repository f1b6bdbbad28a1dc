// The lines on standard error about the records that a format with
// positions only left out: the stations off the globe (GPX, KML), and the
// placement and ATIS texts, which have no position (GeoJSON, GeoJSON text
// sequences, GPX, KML); nothing when there were none. A run that says
// nothing wrote every record it was given.
#pragma once

#include <cstdint>
#include <cstdio>

#include "records/export_record.hpp"

namespace formats {

void report_stations_left_out(std::FILE* err, std::uint64_t stations);

// The texts a format of positions was handed, by kind.
struct TextsLeftOut {
    std::uint64_t placement = 0;
    std::uint64_t atis = 0;

    void count(const records::ExportRecord& r) {
        if (r.kind == records::RecordKind::placement) ++placement;
        if (r.kind == records::RecordKind::atis) ++atis;
    }
};

// "worldexport: 3 placement and 33 ATIS texts left out: a text has no
// position", the kinds that were left out only.
void report_texts_left_out(std::FILE* err, const TextsLeftOut& texts);

}  // namespace formats
