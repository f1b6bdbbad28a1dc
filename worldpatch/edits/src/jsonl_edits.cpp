// JSON Lines: one JSON object to a line, as worldexport --format jsonl
// writes them; lines of blanks alone are passed over. Each object is flat:
// every key a column of the export, at most once, every value a string, a
// number or null. nlohmann-json reads each line through its SAX interface,
// which sees the values as they come, so that a key given twice is caught
// (the DOM would keep one of them) and a number keeps the digits it was
// written with.
#include <nlohmann/json.hpp>

#include <charconv>
#include <string>

#include "edits/printable_text.hpp"
#include "edits/read_edits.hpp"
#include "records/export_fields.hpp"

namespace worldpatch {

namespace {

class FlatObjectReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    // The cells read, the first `cells` of row.cells: the rest are kept
    // from lines before, for their room.
    EditRow row;
    std::size_t cells = 0;
    std::string refusal;  // empty while the line reads as it should

    // Ready for the next line, with those cells to fill.
    void reset(std::vector<EditCell> room) {
        row.cells = std::move(room);
        cells = 0;
        refusal.clear();
        depth_ = 0;
        key_ = 0;
    }

    bool null() override { return value(CellForm::null, std::string_view()); }
    bool boolean(bool) override { return refuse("a true or false value, where a string, a number or null is due"); }
    bool number_integer(number_integer_t n) override { return integer(n); }
    bool number_unsigned(number_unsigned_t n) override { return integer(n); }
    bool number_float(number_float_t, const string_t& text) override { return value(CellForm::number, text); }
    bool string(string_t& text) override { return value(CellForm::string, text); }
    bool binary(binary_t&) override { return refuse("binary data"); }

    bool start_object(std::size_t) override {
        if (depth_++ > 0) return refuse("an object inside the object: values are strings, numbers or null");
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        return refuse(depth_ == 0 ? "an array, where an object is due" : "an array: values are strings, numbers or null");
    }
    bool end_array() override { return true; }

    bool key(string_t& name) override {
        const std::size_t field = export_column(name);
        if (field == records::kExportFieldCount) return refuse("unknown key \"" + printable_text(name) + "\"");
        for (std::size_t i = 0; i < cells; ++i) {
            if (row.cells[i].field == field) return refuse("key " + name + " given twice");
        }
        key_ = field;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (refusal.empty()) refusal = reason_of(e.what());
        return false;
    }

private:
    template <class Integer>
    bool integer(Integer n) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        return value(CellForm::number, std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }

    bool value(CellForm form, std::string_view text) {
        if (depth_ == 0) return refuse("a line holds a JSON object, not a single value");
        if (cells == row.cells.size()) row.cells.emplace_back();
        EditCell& cell = row.cells[cells++];
        cell.field = key_;
        cell.form = form;
        cell.text.assign(text);
        return true;
    }

    bool refuse(std::string why) {
        if (refusal.empty()) refusal = std::move(why);
        return false;
    }

    // nlohmann's message without its "[json.exception.parse_error.101] "
    // prefix, with what it last read made printable.
    static std::string reason_of(std::string_view what) {
        if (const std::size_t bracket = what.find("] "); what.starts_with("[") && bracket != std::string_view::npos) {
            what.remove_prefix(bracket + 2);
        }
        return "not JSON: " + printable_text(what, 200);
    }

    int depth_ = 0;
    std::size_t key_ = 0;
};

bool blank_line(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

class JsonlRows final : public EditRows {
public:
    explicit JsonlRows(EditsInput& input) : input_(input) {}

    Next next(EditRow& row, EditsRefusal& refusal) override {
        while (input_.take_line(text_)) {
            ++line_;
            if (blank_line(text_)) continue;
            // The reader's row takes over the cells of the last, so that
            // their strings keep their room.
            reader_.reset(std::move(row.cells));
            const bool read = nlohmann::json::sax_parse(text_.begin(), text_.end(), &reader_,
                                                        nlohmann::json::input_format_t::json, true);
            row.cells = std::move(reader_.row.cells);
            if (!read || !reader_.refusal.empty()) {
                refusal = {line_, reader_.refusal.empty() ? "not a JSON object" : reader_.refusal};
                return Next::refusal;
            }
            row.cells.resize(reader_.cells);
            row.line = line_;
            return Next::row;
        }
        return Next::end;
    }

private:
    EditsInput& input_;
    std::string text_;  // the line being read
    std::size_t line_ = 0;
    FlatObjectReader reader_;
};

}  // namespace

std::unique_ptr<EditRows> jsonl_edit_rows(EditsInput& input) { return std::make_unique<JsonlRows>(input); }

}  // namespace worldpatch
