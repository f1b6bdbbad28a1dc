/*
 * Feeds records to the page one by one while building two JSON columns beside them, the state and
 * the change, plus a flat list of arrows for moved stations. Each kind of record ends in shown,
 * which keeps the columns in step with the page's records. finish attaches the columns, title,
 * heading and arrows, then ends the page.
 */
#include "diff_page/diff_page.hpp"

#include <utility>

#include "encoding/json_string.hpp"
#include "encoding/valid_utf8.hpp"
#include "numbers/number_text.hpp"
#include "diff_page/diff_page_assets.hpp"
#include "print/string_sink.hpp"
#include "diff_report/change_text.hpp"

namespace worlddiff {

namespace {

void add_json_text(std::string& json, std::string_view text) {
    print::StringSink sink{json};
    encoding::write_json_string(sink, text, encoding::TextEncoding::utf8);
}

}  // namespace

// paths_ is declared before page_, so it is copied before the argument is moved; swapping the
// members would copy an emptied vector.
DiffPage::DiffPage(print::Output& out, std::vector<std::string> paths) : paths_(paths), page_(out, std::move(paths)) {}

void DiffPage::shown(const records::ExportRecord& r, const char* state, const std::string* change) {
    page_.record(r);
    ++records_;
    // An entry is never empty, as it has at least its quotes or null, so an empty string means no
    // entry yet.
    if (!states_.empty()) states_ += ',';
    states_ += '"';
    states_ += state;
    states_ += '"';
    if (!changes_.empty()) changes_ += ',';
    if (change == nullptr) {
        changes_ += "null";
    } else {
        add_json_text(changes_, *change);
    }
}

void DiffPage::changed(const records::ExportRecord& old_record, const records::ExportRecord& new_record) {
    // What changed, as the review says it, with where the record was.
    std::string change;
    print::StringSink sink{change};
    if (old_record.offset != new_record.offset) {
        change += "offset ";
        numbers::write_number(sink, old_record.offset);
        change += " -> ";
        numbers::write_number(sink, new_record.offset);
        change += ";";
    }
    write_changes(sink, old_record, new_record);
    // Without an offset part in front, the text may start with the space that would have separated
    // the two.
    if (!change.empty() && change.front() == ' ') change.erase(0, 1);
    // Taken before shown raises the counter, so it is the zero-based number of this very record.
    const std::uint64_t record = records_;
    shown(new_record, "changed", &change);
    // An arrow needs both positions, and any difference in either coordinate is enough to draw
    // one.
    if (old_record.latitude_deg && old_record.longitude_deg && new_record.latitude_deg && new_record.longitude_deg &&
        (*old_record.latitude_deg != *new_record.latitude_deg ||
         *old_record.longitude_deg != *new_record.longitude_deg)) {
        print::StringSink arrows{arrows_};
        if (!arrows_.empty()) arrows_ += ',';
        numbers::write_number(arrows, record);
        // Longitude comes first: record 3 moving from 8.5, 47.5 to 8.75, 47.5 adds
        // 3,8.5,47.5,8.75,47.5.
        for (const double v : {*old_record.longitude_deg, *old_record.latitude_deg, *new_record.longitude_deg,
                               *new_record.latitude_deg}) {
            arrows_ += ',';
            numbers::write_number(arrows, v);
        }
    }
}

void DiffPage::finish(const DiffCounts& counts) {
    // With no differences the page is never ended. Otherwise the columns are moved out below, so
    // finish must be the last call.
    if (!counts.any()) return;
    page_.use_assets(diff_page_assets::kPage);
    const std::string from_to = encoding::valid_utf8(paths_[0]) + " \xe2\x86\x92 " + encoding::valid_utf8(paths_[1]);
    page_.set_title("Changes " + from_to);
    page_.add_text_field("state", "kind", std::move(states_));
    page_.add_text_field("change", "name", std::move(changes_));
    // The arrows, and the heading: the files and the review's summary.
    std::string diff = "{\"arrows\":[" + arrows_ + "],\"heading\":";
    // Built as plain text and escaped as a whole by add_json_text, since paths may contain quotes
    // or backslashes.
    std::string heading = from_to + ": ";
    print::StringSink heading_sink{heading};
    write_summary(heading_sink, counts);
    add_json_text(diff, heading);
    diff += '}';
    page_.add_data("diff", std::move(diff));
    page_.end();
}

}  // namespace worlddiff
