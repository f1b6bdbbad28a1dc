/*
 * Writes export records as CSV, one row to a record under a fixed header. begin must come once
 * before the records, and record then writes its cells in the very order of that header, so a
 * column has to change in both places or the rows shift. Each cell after the first brings its own
 * leading comma.
 */
#include "formats/csv_writer.hpp"

#include <optional>

#include "encoding/csv_field.hpp"
#include "numbers/number_text.hpp"
#include "records/record_kind_name.hpp"

namespace worldexport {

namespace {

template <class T>
void write_cell(print::Output& out, const std::optional<T>& value) {
    out.print<",">();
    // An absent value still gets its comma and leaves the cell empty, which keeps it apart from a
    // real 0.
    if (value) write_number(out, *value);
}

void write_text_cell(print::Output& out, std::string_view text) {
    out.print<",">();
    write_csv_field(out, text, TextEncoding::cp437);
}

}  // namespace

void CsvWriter::begin() {
    out_.print<"file,kind,offset,ident,name,latitude_deg,longitude_deg,elevation_m,elevation_ft,frequency_khz,"
               "course_deg,text\r\n">();
}

void CsvWriter::record(const ExportRecord& r) {
    const std::string_view file = path_.get(r.file, [](auto& sink, std::string_view path) {
        write_csv_field(sink, path, TextEncoding::utf8);
    });
    out_.write(file.data(), file.size());
    out_.print<",">();
    const std::string_view kind = record_kind_name(r.kind);
    out_.write(kind.data(), kind.size());
    out_.print<",">();
    write_number(out_, r.offset);
    write_text_cell(out_, r.ident);
    write_text_cell(out_, r.name);
    write_cell(out_, r.latitude_deg);
    write_cell(out_, r.longitude_deg);
    write_cell(out_, r.elevation_m);
    write_cell(out_, r.elevation_ft);
    write_cell(out_, r.frequency_khz);
    write_cell(out_, r.course_deg);
    out_.print<",">();
    if (r.text) write_csv_field(out_, *r.text, TextEncoding::cp437);
    out_.print<"\r\n">();
}

}  // namespace worldexport
