/*
 * Gathers the fields of one finding from the store, so that the CSV and JSON writers share one
 * lookup. The row refers to the finding, the context's paths and the caller's message buffer
 * instead of copying them, so it must be used up before the next finding refills that buffer.
 */
#include "check_report/finding_row.hpp"

#include "encoding/valid_utf8.hpp"
#include "records/record_kind_name.hpp"

namespace worldcheck {

FindingRow::FindingRow(const WriterContext& c, const Finding& f, std::string& message)
    : finding_(f), id_(finding_id(c.run.store(), f)) {
    message.clear();
    c.text.append_message(message, f);
    // Every text of a message is valid UTF-8 but the paths it names.
    if (!c.messages_valid) message = encoding::valid_utf8(message);
    // Taken last, because changing the string earlier could leave the view dangling.
    message_ = message;
    const std::vector<std::string>& valid_paths = c.valid_paths;
    const StationStore& store = c.run.store();
    // The flag decides which table f.subject indexes.
    if (f.text) {
        const TextRecord& r = store.texts[f.subject];
        file_ = valid_paths[r.file];
        offset_ = r.offset;
        kind_ = records::record_kind_name(r.kind);
    } else {
        const Station& s = store[f.subject];
        file_ = valid_paths[s.file];
        offset_ = s.offset;
        kind_ = records::record_kind_name(s.kind);
        ident_ = Cp437Text{store.ident(s)};
        latitude = s.latitude;
        longitude = s.longitude;
    }
    if (f.other) {
        const Station& o = store[*f.other];
        other_file_ = Utf8Text{valid_paths[o.file]};
        other_offset_ = o.offset;
    }
}

}  // namespace worldcheck
