/*
 * Flattens one finding into the fields of a report row, resolving its indices through the store
 * once. The subject is a text record or a station, and only a station fills in the ident and the
 * position.
 */
#include "reports/finding_row.hpp"

#include "encoding/valid_utf8.hpp"
#include "records/record_kind_name.hpp"

namespace worldcheck {

FindingRow::FindingRow(const FindingRun& run, const std::vector<std::string>& paths,
                       const std::vector<std::string>& valid_paths, const Finding& f)
    : finding_(f), message_(worldexport::valid_utf8(finding_message(run, paths, f))),
      id_(finding_id(run.store(), f)) {
    const StationStore& store = run.store();
    if (f.text) {
        const TextRecord& r = store.texts[f.subject];
        // Record file numbers index valid_paths, so it must keep the order of paths.
        file_ = valid_paths[r.file];
        offset_ = r.offset;
        kind_ = worldexport::record_kind_name(r.kind);
    } else {
        const Station& s = store[f.subject];
        file_ = valid_paths[s.file];
        offset_ = s.offset;
        kind_ = worldexport::record_kind_name(s.kind);
        ident_ = Cp437Text{store.ident(s)};
        latitude = s.latitude;
        longitude = s.longitude;
    }
    // The second record is always looked up as a station, even when the subject is a text.
    if (f.other) {
        const Station& o = store[*f.other];
        other_file_ = Utf8Text{valid_paths[o.file]};
        other_offset_ = o.offset;
    }
}

}  // namespace worldcheck
