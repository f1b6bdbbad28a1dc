// The comparison as one offline page, the export's page (worldexport's
// HtmlPageWriter) with what its script reads beside the records
// (record_states, columns, arrows): the stations of both worlds on the map,
// unchanged, changed, added and removed each in its colour, a moved
// station as an arrow from its old place to its new, and every record in
// the table, with a column of what changed, the search and the filters by
// kind and by state.
//
// A changed or unchanged record is shown with NEW's values, a removed one
// with OLD's; the order is the review's: OLD's file order, then the
// additions in NEW's.
#pragma once

#include <string>
#include <vector>

#include "page/html_page_writer.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"
#include "report/diff_counts.hpp"

namespace worlddiff {

using worldexport::ExportRecord;

class DiffPage {
public:
    DiffPage(print::Output& out, std::vector<std::string> paths) : paths_(paths), page_(out, std::move(paths)) {}

    void changed(const ExportRecord& old_record, const ExportRecord& new_record);
    void removed(const ExportRecord& r) { shown(r, State::removed, nullptr); }
    void added(const ExportRecord& r) { shown(r, State::added, nullptr); }
    void unchanged(const ExportRecord&, const ExportRecord& new_record) {
        shown(new_record, State::unchanged, nullptr);
    }
    // Writes the page, unless nothing differs: then nothing at all.
    void finish(const DiffCounts& counts);

private:
    enum class State : char { unchanged = '0', changed = '1', added = '2', removed = '3' };

    void shown(const ExportRecord& r, State state, const std::string* change);

    std::vector<std::string> paths_;  // OLD and NEW
    worldexport::HtmlPageWriter page_;
    std::string states_;   // the JSON array's elements, one digit a record
    std::string changes_;  // the change column's JSON values
    std::string arrows_;   // lon, lat, lon, lat of each moved station
};

}  // namespace worlddiff
