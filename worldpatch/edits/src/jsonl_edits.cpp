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

namespace worldpatch {

namespace {

class FlatObjectReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    EditRow row;
    std::string refusal;  // empty while the line reads as it should

    bool null() override { return value(CellForm::null, {}); }
    bool boolean(bool) override { return refuse("a true or false value, where a string, a number or null is due"); }
    bool number_integer(number_integer_t n) override { return value(CellForm::number, decimal(n)); }
    bool number_unsigned(number_unsigned_t n) override { return value(CellForm::number, decimal(n)); }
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
        const std::string_view column = export_column(name);
        if (column.empty()) return refuse("unknown key \"" + printable_text(name) + "\"");
        for (const EditCell& cell : row.cells) {
            if (cell.column == name) return refuse("key " + name + " given twice");
        }
        key_ = column;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (refusal.empty()) refusal = reason_of(e.what());
        return false;
    }

private:
    template <class Integer>
    static std::string decimal(Integer n) {
        char digits[24];
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    }

    bool value(CellForm form, std::string text) {
        if (depth_ == 0) return refuse("a line holds a JSON object, not a single value");
        row.cells.push_back({key_, form, std::move(text)});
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
    std::string_view key_;
};

bool blank_line(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

EditsFile read_jsonl_edits(std::string_view bytes) {
    EditsFile edits;
    std::size_t line = 0;
    while (!bytes.empty()) {
        ++line;
        const std::size_t end = bytes.find('\n');
        const std::string_view text = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (blank_line(text)) continue;
        FlatObjectReader reader;
        reader.row.line = line;
        const bool read = nlohmann::json::sax_parse(text.begin(), text.end(), &reader,
                                                    nlohmann::json::input_format_t::json, true);
        if (!read || !reader.refusal.empty()) {
            edits.refusals.push_back({line, reader.refusal.empty() ? "not a JSON object" : reader.refusal});
            continue;
        }
        edits.rows.push_back(std::move(reader.row));
    }
    return edits;
}

}  // namespace worldpatch
