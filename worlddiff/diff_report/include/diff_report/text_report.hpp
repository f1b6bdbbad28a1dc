// The review: one line a record, in OLD's file order, then the additions in
// NEW's, and a summary line; nothing at all when nothing differs.
//
//   ~ vor VAA (offset 353 -> 395): name "ALDERMOOR" -> "ALDERMORE"; latitude_deg 51.2 -> 51.25 (moved 3.0 NM)
//   - ndb XY (offset 3325): name "X"; latitude_deg 44.5; ...
//   + ndb ZZ (offset 3400): ...
//   3 changed, 1 added, 2 removed, 10,388 unchanged
//
// A station is named by its identifier (in quotes, escaped, when it holds
// anything but printable ASCII), a broadcast by its frequency; values are
// written as the export writes them, texts as JSON strings.
#pragma once

#include "print/output.hpp"
#include "records/export_record.hpp"
#include "diff_report/diff_counts.hpp"

namespace worlddiff {

using records::ExportRecord;

class TextReport {
public:
    explicit TextReport(print::Output& out) : out_(out) {}

    void changed(const records::ExportRecord& old_record, const records::ExportRecord& new_record);
    void removed(const records::ExportRecord& r) { whole('-', r); }
    void added(const records::ExportRecord& r) { whole('+', r); }
    void unchanged(const records::ExportRecord&, const records::ExportRecord&) {}
    void finish(const DiffCounts& counts);

private:
    void head(char mark, const records::ExportRecord& r, const records::ExportRecord* new_record);
    void whole(char mark, const records::ExportRecord& r);

    print::Output& out_;
};

}  // namespace worlddiff
