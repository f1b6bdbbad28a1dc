/*
 * Writes the findings as CSV, a header line first and then one line per finding. FindingRow hands
 * over its values in the order of kFindingFields, which is what keeps the columns under their
 * headings. The type of each value picks the CsvValue overload, and with it the encoding the text
 * is read in.
 */
#include <optional>
#include <type_traits>

#include "encoding/csv_field.hpp"
#include "numbers/number_text.hpp"
#include "check_report/finding_row.hpp"
#include "check_report/finding_writers.hpp"

namespace worldcheck {

namespace {

struct CsvValue {
    print::Output& out;
    void operator()(const Utf8Text& t) const { encoding::write_csv_field(out, t.text, encoding::TextEncoding::utf8); }
    void operator()(const Cp437Text& t) const {
        encoding::write_csv_field(out, t.text, encoding::TextEncoding::cp437);
    }
    void operator()(std::uint64_t n) const { numbers::write_number(out, n); }
    void operator()(double d) const { numbers::write_number(out, d); }
    template <class T>
    void operator()(const std::optional<T>& v) const {
        // An absent value writes nothing; its comma is already out, so later columns keep their
        // places.
        if (v) (*this)(*v);
    }
};

}  // namespace

void CsvFindingWriter::begin() {
    for (std::size_t i = 0; i < kFindingFields.size(); ++i) {
        if (i > 0) c_.out.print<",">();
        c_.out.write(kFindingFields[i].data(), kFindingFields[i].size());
    }
    c_.out.print<"\r\n">();
}

void CsvFindingWriter::finding(const Finding& f) {
    const FindingRow row(c_, f, message_);
    bool first = true;
    row.for_each([&](const auto& value) {
        if (!first) c_.out.print<",">();
        first = false;
        CsvValue{c_.out}(value);
    });
    c_.out.print<"\r\n">();
}

}  // namespace worldcheck
