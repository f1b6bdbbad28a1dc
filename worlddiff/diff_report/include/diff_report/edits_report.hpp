// The edits that make OLD's records hold NEW's values, in the form the
// export writes and worldpatch reads (CSV or JSON Lines): the export's
// columns, one row a changed record, named by OLD's file, kind and offset
// and carrying OLD's digest, so that worldpatch refuses the row on any
// record but the one it was made from, with NEW's values. worldpatch edits records in place, so what it cannot
// write stays out and is counted on standard error: added and removed
// records, and changes it cannot make to a record (a VOR's frequency, which
// is its place in the channel table; a value one side has and the other
// lacks, such as the course of a VOR that carries none). Such a field is
// absent from the row, and a record with nothing else changed has none.
// Nothing is written before the first row, so a comparison without one
// writes nothing at all.
#pragma once

#include <cstdint>
#include <cstdio>

#include "diff_report/diff_counts.hpp"
#include "formats/csv_writer.hpp"
#include "formats/jsonl_writer.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"

namespace worlddiff {

using records::ExportRecord;

enum class EditsForm { csv, jsonl };

class EditsReport {
public:
    // An empty CSV field is no edit to worldpatch, so an empty text given
    // is "" in quotes.
    EditsReport(print::Output& out, std::FILE* err, EditsForm form)
        : err_(err), form_(form), csv_(out, formats::EmptyText::quoted), jsonl_(out) {}

    void changed(const records::ExportRecord& old_record, const records::ExportRecord& new_record);
    void removed(const records::ExportRecord&) {}
    void added(const records::ExportRecord&) {}
    void unchanged(const records::ExportRecord&, const records::ExportRecord&) {}
    // The line on standard error about what the edits leave out.
    void finish(const DiffCounts& counts);

    std::uint64_t rows() const { return rows_; }
    std::uint64_t not_writable() const { return not_writable_; }

private:
    void row(const records::ExportRecord& old_record, const records::ExportRecord& new_record);

    std::FILE* err_;
    EditsForm form_;
    formats::CsvWriter csv_;
    formats::JsonlWriter jsonl_;
    std::uint64_t rows_ = 0;
    std::uint64_t not_writable_ = 0;  // records with a change left out
};

}  // namespace worlddiff
