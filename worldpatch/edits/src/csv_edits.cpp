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
#include "port/utf8_code_point.hpp"

namespace worldpatch {

namespace {

// One record of the file; its strings are kept from record to record, so
// that reading a row allocates nothing once the first rows are read.
struct CsvRecord {
    std::size_t line = 0;
    std::size_t size = 0;  // fields read, the first of fields and quoted
    std::vector<std::string> fields;
    std::vector<bool> quoted;
};

class CsvScanner {
public:
    explicit CsvScanner(EditsInput& input) : input_(input) {}

    bool done() { return input_.peek() < 0; }

    // The next record, or false with the reason in error; either way
    // record.line is the line it starts on.
    bool next(CsvRecord& record, std::string& error) {
        record.line = line_;
        record.size = 0;
        for (;;) {
            if (record.fields.size() == record.size) {
                record.fields.emplace_back();
                record.quoted.push_back(false);
            }
            std::string& field = record.fields[record.size];
            field.clear();
            const bool quoted = input_.peek() == '"';
            if (quoted) {
                const std::size_t opened = line_;
                input_.get();
                for (;;) {
                    const int c = input_.get();
                    if (c < 0) {
                        error = "a quoted field opened on line " + std::to_string(opened) + " is never closed";
                        return false;
                    }
                    if (c == '"') {
                        if (input_.peek() == '"') {
                            field += '"';
                            input_.get();
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line_;
                    field += static_cast<char>(c);
                }
                const int after = input_.peek();
                if (after >= 0 && after != ',' && after != '\r' && after != '\n') {
                    error = "a character after the closing quote of a field";
                    return false;
                }
            } else {
                for (int c = input_.peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = input_.peek()) {
                    if (c == '"') {
                        error = "a quote inside a field that does not start with one";
                        return false;
                    }
                    field += static_cast<char>(c);
                    input_.get();
                }
            }
            record.quoted[record.size] = quoted;
            ++record.size;
            const int c = input_.get();
            if (c < 0) return true;
            if (c == ',') continue;
            if (c == '\r' && input_.get() != '\n') {
                error = "a carriage return that does not end a line";
                return false;
            }
            ++line_;  // the line feed
            return true;
        }
    }

private:
    EditsInput& input_;
    std::size_t line_ = 1;
};

// A line of nothing but blanks and tabs.
bool blank_record(const CsvRecord& record) {
    return record.size == 1 && !record.quoted.front() &&
           record.fields.front().find_first_not_of(" \t") == std::string::npos;
}

class CsvRows final : public EditRows {
public:
    explicit CsvRows(EditsInput& input) : scanner_(input) {}

    Next next(EditRow& row, EditsRefusal& refusal) override {
        if (ended_) return Next::end;
        auto refuse = [&](std::size_t line, std::string reason) {
            ended_ = true;
            refusal = {line, std::move(reason)};
            return Next::refusal;
        };
        auto end = [&] {
            ended_ = true;
            return Next::end;
        };
        if (!header_read_) {
            header_read_ = true;
            CsvRecord header;
            do {
                if (scanner_.done()) return end();  // no header: no edits
                if (!scanner_.next(header, error_)) return refuse(header.line, error_);
            } while (blank_record(header));
            for (std::size_t i = 0; i < header.size; ++i) {
                const std::string& name = header.fields[i];
                names_.push_back(name);
                columns_.push_back(export_column(name));
                if (columns_.back().empty()) return refuse(header.line, "unknown column \"" + printable_text(name) + "\"");
                for (std::size_t j = 0; j < i; ++j) {
                    if (header.fields[j] == name) return refuse(header.line, "column " + name + " named twice");
                }
            }
        }
        for (;;) {
            if (scanner_.done()) return end();
            if (!scanner_.next(record_, error_)) return refuse(record_.line, error_);
            if (blank_record(record_)) continue;
            if (record_.size != columns_.size()) {
                return refuse(record_.line, std::to_string(record_.size) + " fields where the header names " +
                                                std::to_string(columns_.size()) + " columns");
            }
            row.line = record_.line;
            row.cells.resize(record_.size);
            for (std::size_t i = 0; i < record_.size; ++i) {
                if (!port::is_valid_utf8(record_.fields[i])) {
                    return refuse(record_.line, "column " + names_[i] + " is not valid UTF-8");
                }
                EditCell& cell = row.cells[i];
                cell.column = columns_[i];
                cell.form = record_.quoted[i] ? CellForm::csv_quoted : CellForm::csv;
                // Swapped, so that both keep their room for the next row.
                cell.text.swap(record_.fields[i]);
            }
            return Next::row;
        }
    }

private:
    CsvScanner scanner_;
    bool header_read_ = false;
    bool ended_ = false;
    std::vector<std::string> names_;          // as the header gives them
    std::vector<std::string_view> columns_;   // the table's own names
    CsvRecord record_;
    std::string error_;
};

}  // namespace

std::unique_ptr<EditRows> csv_edit_rows(EditsInput& input) { return std::make_unique<CsvRows>(input); }

}  // namespace worldpatch
