// The kind of a record as every format names it.
#pragma once

#include <string_view>

#include "records/export_record.hpp"

namespace records {

inline std::string_view record_kind_name(RecordKind kind) {
    switch (kind) {
        case RecordKind::vor: return "vor";
        case RecordKind::ndb: return "ndb";
        case RecordKind::placement: return "placement";
        case RecordKind::atis: return "atis";
    }
    return "";
}

// Stations have an identifier, a name, a position and an elevation; texts
// have none of these.
inline bool is_station(RecordKind kind) { return kind == RecordKind::vor || kind == RecordKind::ndb; }

}  // namespace records
