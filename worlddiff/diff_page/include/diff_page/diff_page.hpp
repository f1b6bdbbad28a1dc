// The comparison as one offline page: the export's page (worldexport's
// HtmlPageWriter) with parts of its own (assets/), over the records of both
// worlds. On the map every station is drawn in the colour of its state,
// unchanged, changed, added or removed (its kind told by its shape), and a
// moved station as an arrow from its old place to its new; the table holds
// every record with its state and, for a changed one, what changed as the
// review writes it, under the export's search and kind filter and a filter
// by state.
//
// A changed or unchanged record is shown with NEW's values, a removed one
// with OLD's, in the review's order: OLD's file order, then the additions
// in NEW's. The page is written at finish, and only if something differs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page/html_page_writer.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"
#include "diff_report/diff_counts.hpp"

namespace worlddiff {

using records::ExportRecord;

class DiffPage {
public:
    // paths: OLD and NEW, as given.
    DiffPage(print::Output& out, std::vector<std::string> paths);

    void changed(const records::ExportRecord& old_record, const records::ExportRecord& new_record);
    void removed(const records::ExportRecord& r) { shown(r, "removed", nullptr); }
    void added(const records::ExportRecord& r) { shown(r, "added", nullptr); }
    void unchanged(const records::ExportRecord&, const records::ExportRecord& new_record) { shown(new_record, "unchanged", nullptr); }
    void finish(const DiffCounts& counts);

private:
    void shown(const records::ExportRecord& r, const char* state, const std::string* change);

    std::vector<std::string> paths_;
    page::HtmlPageWriter page_;
    std::uint64_t records_ = 0;
    std::string states_;   // the state column's JSON values
    std::string changes_;  // the change column's
    std::string arrows_;   // per moved station: its record, old lon, lat, new lon, lat
};

}  // namespace worlddiff
