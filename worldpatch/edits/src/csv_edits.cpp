// CSV as RFC 4180 has it, as spreadsheets write it: fields separated by
// commas, rows ended by CR LF or, as many tools write them, LF alone; a field
// in double quotes may hold commas, quotes (doubled) and line ends. The
// first row names the columns. A row with nothing on its line, or nothing
// but separators (what a spreadsheet leaves of a row whose cells were
// cleared), is passed over; any other row must have one field for each
// column. An empty field gives no value; "" in quotes is an empty text.
//
// A spreadsheet in a locale whose decimal point is a comma separates fields
// by ';', and some tools by tabs: the header tells which, since its names
// are the export's own. In a ';' file a number's comma is its decimal
// point.
//
// A row that cannot be read is refused and the reading goes on at the next
// line, so that every bad row is told; only a header that cannot be read
// ends it.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "edits/printable_text.hpp"
#include "edits/read_edits.hpp"
#include "edits/text_encoding_guess.hpp"
#include "port/utf8_code_point.hpp"
#include "records/export_fields.hpp"

namespace worldpatch {

namespace {

// One record of the file, its fields read into the cells of a row; the
// cells go to the row read and come back with the next, so that reading a
// row allocates nothing once the first rows are read.
struct CsvRecord {
    std::size_t line = 0;
    std::size_t size = 0;  // fields read, the first of fields
    std::vector<EditCell> fields;  // their text and form
    bool high_bytes = false;  // a byte above 0x7F in any field
};

class CsvScanner {
public:
    explicit CsvScanner(EditsInput& input) : input_(input) {}

    bool done() { return input_.peek() < 0; }

    void set_separator(char separator) {
        separator_ = separator;
        ends_plain_ = {};
        for (const char c : {separator, '\r', '\n', '"'}) ends_plain_[static_cast<unsigned char>(c)] = true;
    }
    char separator() const { return separator_; }

    // The line ahead, up to `most` bytes, without its line end; nothing is
    // taken.
    std::string peek_line(std::size_t most) {
        std::string line;
        for (int c = input_.peek(); c >= 0 && c != '\n' && line.size() < most; c = input_.peek(line.size())) {
            line += static_cast<char>(c);
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }

    // Takes the rest of the line, its line feed included: where the reading
    // goes on after a record that could not be read.
    void skip_line() {
        for (int c = input_.get(); c >= 0; c = input_.get()) {
            if (c == '\n') {
                ++line_;
                return;
            }
        }
    }

    // The next record, or false with the reason in error; either way
    // record.line is the line it starts on.
    bool next(CsvRecord& record, std::string& error) {
        record.line = line_;
        record.size = 0;
        if (plain_line(record)) return true;
        unsigned char any = 0;  // every byte of the fields, or'ed
        for (;;) {
            if (record.fields.size() == record.size) record.fields.emplace_back();
            std::string& field = record.fields[record.size].text;
            field.clear();
            const bool quoted = input_.peek() == '"';
            if (quoted) {
                const std::size_t opened = line_;
                input_.get();
                for (;;) {
                    // The run of plain bytes at once, from the bytes read.
                    const std::string_view ahead = input_.ahead();
                    std::size_t n = 0;
                    while (n < ahead.size() && ahead[n] != '"' && ahead[n] != '\n') {
                        any = static_cast<unsigned char>(any | static_cast<unsigned char>(ahead[n++]));
                    }
                    field.append(ahead.data(), n);
                    input_.take(n);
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
                if (after >= 0 && after != separator_ && after != '\r' && after != '\n') {
                    error = "a character after the closing quote of a field";
                    return false;
                }
            } else {
                // Up to the separator, the line's end or a quote, from the
                // bytes read, a block at a time.
                for (std::string_view ahead = input_.ahead(); !ahead.empty(); ahead = input_.ahead()) {
                    std::size_t n = 0;
                    while (n < ahead.size() && !ends_plain_[static_cast<unsigned char>(ahead[n])]) {
                        any = static_cast<unsigned char>(any | static_cast<unsigned char>(ahead[n++]));
                    }
                    field.append(ahead.data(), n);
                    input_.take(n);
                    if (n < ahead.size()) break;
                }
                if (input_.peek() == '"') {
                    error = "a quote inside a field that does not start with one";
                    return false;
                }
            }
            record.fields[record.size].form = quoted ? CellForm::csv_quoted : CellForm::csv;
            ++record.size;
            record.high_bytes = any >= 0x80;
            const int c = input_.get();
            if (c < 0) return true;
            if (c == separator_) continue;
            if (c == '\r' && input_.get() != '\n') {
                error = "a carriage return that does not end a line";
                return false;
            }
            ++line_;  // the line feed
            return true;
        }
    }

private:
    // A line read whole that holds no quote, nor a carriage return but the
    // one before its line feed, as most of an export's are: its fields at
    // once, split at the separator. False, with nothing taken, for any
    // other line, which next() reads a byte at a time.
    bool plain_line(CsvRecord& record) {
        const std::string_view ahead = input_.ahead();
        const void* feed = std::memchr(ahead.data(), '\n', ahead.size());
        if (feed == nullptr) return false;
        const auto taken = static_cast<std::size_t>(static_cast<const char*>(feed) - ahead.data()) + 1;
        std::string_view line = ahead.substr(0, taken - 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // One pass without branches, which the compiler makes wide.
        unsigned any = 0;
        unsigned special = 0;
        for (const char c : line) {
            any |= static_cast<unsigned char>(c);
            special |= static_cast<unsigned>(c == '"') | static_cast<unsigned>(c == '\r');
        }
        if (special != 0) return false;
        // The fields of an export are short (a dozen bytes on average): a
        // look at each byte costs less than a search started for each.
        const char* const end = line.data() + line.size();
        for (const char* start = line.data();;) {
            const char* stop = start;
            while (stop != end && *stop != separator_) ++stop;
            if (record.fields.size() == record.size) record.fields.emplace_back();
            EditCell& cell = record.fields[record.size++];
            cell.text.assign(start, static_cast<std::size_t>(stop - start));
            cell.form = CellForm::csv;
            if (stop == end) break;
            start = stop + 1;
        }
        record.high_bytes = any >= 0x80;
        input_.take(taken);
        ++line_;
        return true;
    }

    EditsInput& input_;
    std::size_t line_ = 1;
    char separator_ = ',';
    // The bytes that end a field without quotes, or are wrong in it.
    std::array<bool, 256> ends_plain_ = [] {
        std::array<bool, 256> ends{};
        for (const char c : {',', '\r', '\n', '"'}) ends[static_cast<unsigned char>(c)] = true;
        return ends;
    }();
};

// A line of nothing but blanks and tabs, or of empty fields: a row whose
// cells a spreadsheet user cleared.
bool blank_record(const CsvRecord& record) {
    for (std::size_t i = 0; i < record.size; ++i) {
        const EditCell& field = record.fields[i];
        if (field.form == CellForm::csv_quoted || field.text.find_first_not_of(" \t") != std::string::npos) return false;
    }
    return true;
}

// The field in one pair of quotes, or as it is.
std::string_view unquoted(std::string_view field) {
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') return field.substr(1, field.size() - 2);
    return field;
}

// The separator of a header line: the one of ',', ';' and a tab by which
// the line splits into the most columns of the export, a comma when none
// gives more than it (the header's own errors are then told as those of
// the separator it most likely has).
char header_separator(std::string_view line) {
    auto known = [&](char separator) {
        std::size_t count = 0;
        for (std::size_t start = 0;;) {
            const std::size_t end = std::min(line.find(separator, start), line.size());
            if (export_column(unquoted(line.substr(start, end - start))) != records::kExportFieldCount) ++count;
            if (end == line.size()) return count;
            start = end + 1;
        }
    };
    char best = ',';
    std::size_t most = known(',');
    for (const char separator : {';', '\t'}) {
        const std::size_t count = known(separator);
        if (count > most) {
            best = separator;
            most = count;
        }
    }
    return best;
}

// A byte that no text file holds in its first line: a zero or a control
// character other than a tab or a carriage return (which the header's
// reading tells of when it ends no line).
bool binary_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t' && b != '\r') || b == 0x7F;
}

// The longest header line looked at to tell its separator.
constexpr std::size_t kLongestHeader = 4096;

class CsvRows final : public EditRows {
public:
    explicit CsvRows(EditsInput& input) : scanner_(input) {}

    Next next(EditRow& row, EditsRefusal& refusal) override {
        if (ended_) return Next::end;
        if (!header_read_) {
            header_read_ = true;
            const Next header = read_header(refusal);
            if (header != Next::row) return header;
        }
        return read_row(row, refusal);
    }

private:
    // A header that cannot be read ends the reading; a row, only itself.
    Next refuse_all(EditsRefusal& refusal, std::size_t line, std::string reason) {
        ended_ = true;
        refusal = {line, std::move(reason)};
        return Next::refusal;
    }
    Next end() {
        ended_ = true;
        return Next::end;
    }

    // The header read into the columns: Next::row when it names them.
    Next read_header(EditsRefusal& refusal) {
        CsvRecord header;
        do {
            if (scanner_.done()) return end();  // no header: no edits
            const std::string line = scanner_.peek_line(kLongestHeader);
            if (std::any_of(line.begin(), line.end(), binary_byte)) {
                return refuse_all(refusal, 1, "not the CSV or JSON Lines that worldexport writes: a binary file"
                                              " (a workbook? save the sheet as CSV)");
            }
            scanner_.set_separator(header_separator(line));
            if (!scanner_.next(header, error_)) return refuse_all(refusal, header.line, error_);
        } while (blank_record(header));
        bool any_known = false;
        for (std::size_t i = 0; i < header.size; ++i) {
            any_known = any_known || export_column(header.fields[i].text) != records::kExportFieldCount;
        }
        if (!any_known) {
            return refuse_all(refusal, header.line, "not the CSV or JSON Lines that worldexport writes: the first line"
                                                    " names none of its columns (file,kind,offset,...)");
        }
        for (std::size_t i = 0; i < header.size; ++i) {
            const std::string& name = header.fields[i].text;
            names_.push_back(name);
            columns_.push_back(export_column(name));
            if (columns_.back() == records::kExportFieldCount) {
                return refuse_all(refusal, header.line, "unknown column \"" + printable_text(name) + "\"");
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (header.fields[j].text == name) {
                    return refuse_all(refusal, header.line, "column " + name + " named twice");
                }
            }
        }
        return Next::row;
    }

    Next read_row(EditRow& row, EditsRefusal& refusal) {
        for (;;) {
            if (scanner_.done()) return end();
            if (!scanner_.next(record_, error_)) {
                // Read on from the next line; a quote never closed has
                // taken the rest of the file.
                scanner_.skip_line();
                refusal = {record_.line, error_};
                return Next::refusal;
            }
            if (blank_record(record_)) continue;
            if (record_.size != columns_.size()) {
                refusal = {record_.line, std::to_string(record_.size) + " fields where the header names " +
                                             std::to_string(columns_.size()) + " columns"};
                return Next::refusal;
            }
            row.line = record_.line;
            for (std::size_t i = 0; i < record_.size; ++i) {
                // ASCII alone, as most of an export is, is valid UTF-8.
                EditCell& cell = record_.fields[i];
                if (record_.high_bytes && !port::is_valid_utf8(cell.text)) {
                    const std::string_view guess = text_encoding_guess(cell.text);
                    refusal = {record_.line, "column \"" + names_[i] + "\" is not valid UTF-8 (" +
                                                 (guess.empty() ? std::string() : "saved as " + std::string(guess) + "? ") +
                                                 "save as UTF-8)"};
                    return Next::refusal;
                }
                cell.field = columns_[i];
                cell.decimal_comma = scanner_.separator() == ';';
            }
            // The row takes the cells; the record takes the row's last
            // ones, with their room, for the next.
            row.cells.swap(record_.fields);
            row.cells.resize(record_.size);
            return Next::row;
        }
    }

    CsvScanner scanner_;
    bool header_read_ = false;
    bool ended_ = false;
    std::vector<std::string> names_;          // as the header gives them
    std::vector<std::size_t> columns_;        // their places in the table
    CsvRecord record_;
    std::string error_;
};

}  // namespace

std::unique_ptr<EditRows> csv_edit_rows(EditsInput& input) { return std::make_unique<CsvRows>(input); }

}  // namespace worldpatch
