// CSV as RFC 4180 has it, as spreadsheets write it: fields separated by
// commas, rows ended by CR LF or, as many tools write them, LF alone; a field
// in double quotes may hold commas, quotes (doubled) and line ends. The
// first row names the columns. A row with nothing on its line is passed
// over (spreadsheets add one at the end); any other row must have one field
// for each column. An empty field gives no value; "" in quotes is an empty
// text.
#include <string>
#include <vector>

#include "edits/printable_text.hpp"
#include "edits/read_edits.hpp"
#include "encoders/utf8_code_point.hpp"

namespace worldpatch {

namespace {

struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> fields;
    std::vector<bool> quoted;
};

class CsvScanner {
public:
    explicit CsvScanner(std::string_view text) : text_(text) {}

    bool done() const { return at_ >= text_.size(); }

    // The next record, or false with the reason in error; either way
    // record.line is the line it starts on.
    bool next(CsvRecord& record, std::string& error) {
        record.line = line_;
        record.fields.clear();
        record.quoted.clear();
        for (;;) {
            std::string field;
            const bool quoted = at_ < text_.size() && text_[at_] == '"';
            if (quoted) {
                const std::size_t opened = line_;
                ++at_;
                for (;;) {
                    if (at_ >= text_.size()) {
                        error = "a quoted field opened on line " + std::to_string(opened) + " is never closed";
                        return false;
                    }
                    const char c = text_[at_++];
                    if (c == '"') {
                        if (at_ < text_.size() && text_[at_] == '"') {
                            field += '"';
                            ++at_;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line_;
                    field += c;
                }
                if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n') {
                    error = "a character after the closing quote of a field";
                    return false;
                }
            } else {
                while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n') {
                    if (text_[at_] == '"') {
                        error = "a quote inside a field that does not start with one";
                        return false;
                    }
                    field += text_[at_++];
                }
            }
            record.fields.push_back(std::move(field));
            record.quoted.push_back(quoted);
            if (at_ >= text_.size()) return true;
            const char c = text_[at_];
            if (c == ',') {
                ++at_;
                continue;
            }
            if (c == '\r') {
                if (at_ + 1 >= text_.size() || text_[at_ + 1] != '\n') {
                    error = "a carriage return that does not end a line";
                    return false;
                }
                ++at_;
            }
            ++at_;  // the line feed
            ++line_;
            return true;
        }
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

// A line of nothing but blanks and tabs.
bool blank_record(const CsvRecord& record) {
    return record.fields.size() == 1 && !record.quoted.front() &&
           record.fields.front().find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

EditsFile read_csv_edits(std::string_view bytes) {
    EditsFile edits;
    CsvScanner scanner(bytes);
    auto refuse = [&](std::size_t line, std::string reason) {
        edits.refusals.push_back({line, std::move(reason)});
        return edits;
    };
    std::string error;
    CsvRecord header;
    do {
        if (scanner.done()) return edits;  // no header: no edits
        if (!scanner.next(header, error)) return refuse(header.line, error);
    } while (blank_record(header));
    std::vector<std::string_view> columns;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string& name = header.fields[i];
        columns.push_back(export_column(name));
        if (columns.back().empty()) return refuse(header.line, "unknown column \"" + printable_text(name) + "\"");
        for (std::size_t j = 0; j < i; ++j) {
            if (header.fields[j] == name) return refuse(header.line, "column " + name + " named twice");
        }
    }
    CsvRecord record;
    while (!scanner.done()) {
        if (!scanner.next(record, error)) return refuse(record.line, error);
        if (blank_record(record)) continue;
        if (record.fields.size() != header.fields.size()) {
            return refuse(record.line, std::to_string(record.fields.size()) + " fields where the header names " +
                                           std::to_string(header.fields.size()) + " columns");
        }
        EditRow row;
        row.line = record.line;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            if (!is_valid_utf8(record.fields[i])) {
                return refuse(record.line, "column " + header.fields[i] + " is not valid UTF-8");
            }
            row.cells.push_back({columns[i], record.quoted[i] ? CellForm::csv_quoted : CellForm::csv,
                                 std::move(record.fields[i])});
        }
        edits.rows.push_back(std::move(row));
    }
    return edits;
}

}  // namespace worldpatch
