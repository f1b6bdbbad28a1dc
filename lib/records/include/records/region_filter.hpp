// --bbox for every format: a writer in front of the format's writer that
// hands on only the stations inside the region. Placement and ATIS texts
// have no position, so a region holds none of them; a station that cannot
// be placed on the globe lies in no region either.
#pragma once

#include <utility>

#include "records/export_record.hpp"
#include "records/region.hpp"

namespace records {

template <class Writer>
class RegionFilter {
public:
    RegionFilter(Writer& writer, Region region) : writer_(writer), region_(region) {}

    void begin() { writer_.begin(); }
    void record(const ExportRecord& r) {
        if (r.kind != RecordKind::vor && r.kind != RecordKind::ndb) return;
        if (!r.latitude_deg || !r.longitude_deg) return;
        if (region_.contains(*r.latitude_deg, *r.longitude_deg)) writer_.record(r);
    }
    void end() { writer_.end(); }

private:
    Writer& writer_;
    Region region_;
};

}  // namespace records
