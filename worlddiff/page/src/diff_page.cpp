/*
 * Gathers the comparison record by record and hands it to the page writer as data at the end.
 * Every record goes through shown(), which passes it to the writer and adds one element each to
 * the states and the changes, so that position i in both lists belongs to the i-th record. Arrows
 * are a separate list that only moved stations add to. finish() wraps the three lists in JSON,
 * adds the title and ends the page.
 */
#include "page_diff/diff_page.hpp"

#include "encoding/json_string.hpp"
#include "encoding/valid_utf8.hpp"
#include "numbers/number_text.hpp"
#include "print/string_sink.hpp"
#include "report/change_text.hpp"

namespace worlddiff {

void DiffPage::shown(const ExportRecord& r, State state, const std::string* change) {
    page_.record(r);
    if (!states_.empty()) states_ += ',';
    states_ += static_cast<char>(state);
    if (!changes_.empty()) changes_ += ',';
    // Records without a change still take a place, as null, or the later changes would slip onto
    // the wrong rows.
    if (change == nullptr) {
        changes_ += "null";
    } else {
        print::StringSink sink{changes_};
        // The text already holds JSON strings and is escaped once more as a whole: name "A" is
        // stored as name \"A\".
        worldexport::write_json_string(sink, *change, worldexport::TextEncoding::utf8);
    }
}

void DiffPage::changed(const ExportRecord& old_record, const ExportRecord& new_record) {
    // What changed, as the review tells it, and where the record was.
    std::string change;
    print::StringSink sink{change};
    if (old_record.offset != new_record.offset) {
        change += "offset ";
        worldexport::write_number(sink, old_record.offset);
        change += " -> ";
        worldexport::write_number(sink, new_record.offset);
        // No blank here, because write_changes starts its first value with one; without an offset
        // change that blank would lead the text and is erased below.
        change += ";";
    }
    write_changes(sink, old_record, new_record);
    if (!change.empty() && change.front() == ' ') change.erase(0, 1);
    shown(new_record, State::changed, &change);
    // An arrow needs both ends, so a station that gains or loses a coordinate gets none.
    if (old_record.latitude_deg && old_record.longitude_deg && new_record.latitude_deg && new_record.longitude_deg &&
        (*old_record.latitude_deg != *new_record.latitude_deg ||
         *old_record.longitude_deg != *new_record.longitude_deg)) {
        print::StringSink arrows{arrows_};
        // Longitude comes before latitude, four numbers an arrow in one flat list: a move from
        // latitude 51.2 to 51.25 at longitude -1.5 adds -1.5, 51.2, -1.5, 51.25.
        for (const double v : {*old_record.longitude_deg, *old_record.latitude_deg, *new_record.longitude_deg,
                               *new_record.latitude_deg}) {
            if (!arrows_.empty()) arrows_ += ',';
            worldexport::write_number(arrows, v);
        }
    }
}

void DiffPage::finish(const DiffCounts& counts) {
    if (!counts.any()) return;
    // The digits in "of" are indexes into names and colours, so both lists must keep the order of
    // State: 2 is added, 3 is removed.
    page_.add_data("record_states",
                   "{\"names\":[\"unchanged\",\"changed\",\"added\",\"removed\"],"
                   "\"colours\":[\"#8c96a0\",\"#d97706\",\"#15803d\",\"#c81e1e\"],\"of\":[" +
                       states_ + "]}");
    page_.add_data("columns", "[{\"name\":\"change\",\"after\":\"offset\",\"values\":[" + changes_ + "]}]");
    page_.add_data("arrows", "[" + arrows_ + "]");
    // The heading: the two files and the counts of the review's summary.
    std::string title = paths_[0] + " \xe2\x86\x92 " + paths_[1] + ": " + std::to_string(counts.changed) + " changed, " +
                        std::to_string(counts.added) + " added, " + std::to_string(counts.removed) + " removed, " +
                        std::to_string(counts.unchanged) + " unchanged";
    std::string title_json;
    print::StringSink sink{title_json};
    // Paths can hold bytes that are not UTF-8, so the title goes through valid_utf8 before it is
    // written as JSON.
    worldexport::write_json_string(sink, worldexport::valid_utf8(title), worldexport::TextEncoding::utf8);
    page_.add_data("title", title_json);
    page_.end();
}

}  // namespace worlddiff
