#include "check_run/known_findings.hpp"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "numbers/hex_digits.hpp"

namespace worldcheck {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// One record of CSV (RFC 4180): fields split by commas, a quoted field may
// hold commas, doubled quotes and line ends, so a record may take more
// lines than one. False at the end of the text.
bool read_csv_record(std::istream& in, std::vector<std::string>& fields, std::size_t& line) {
    fields.clear();
    std::string row;
    if (!std::getline(in, row)) return false;
    ++line;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0;; ++i) {
        if (i == row.size()) {
            if (!quoted) break;
            // A line end inside quotes belongs to the field.
            std::string more;
            if (!std::getline(in, more)) break;
            ++line;
            field += '\n';
            row = std::move(more);
            i = static_cast<std::size_t>(-1);
            continue;
        }
        const char c = row[i];
        if (quoted) {
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty() && field.back() == '\r') field.pop_back();
    fields.push_back(std::move(field));
    return true;
}

// The value of the top-level key "id" of a JSON object on one line: the
// line's strings are read whole (escapes and all), so that "id" inside a
// message is never taken for the key.
std::optional<std::string> json_id(std::string_view line) {
    int depth = 0;
    std::optional<std::string> last_key;
    bool after_colon = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            std::string text;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                text += line[i];
            }
            if (depth == 1 && after_colon && last_key == "id") return text;
            if (depth == 1 && !after_colon) last_key = std::move(text);
            after_colon = false;
        } else if (c == '{' || c == '[') {
            ++depth;
            after_colon = false;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ':') {
            after_colon = true;
        } else if (c == ',') {
            after_colon = false;
            last_key.reset();
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> parse_finding_id(std::string_view text) {
    return numbers::parse_sixteen_hex_digits(text);
}

KnownFindings KnownFindings::read(std::istream& in, std::string& error) {
    KnownFindings known;
    std::size_t line = 0;
    const auto add = [&](std::string_view text, std::size_t at) {
        const auto id = parse_finding_id(text);
        if (!id) {
            error = std::to_string(at) + ": not a finding id (16 hex digits): '" + std::string(text.substr(0, 40)) + "'";
            return false;
        }
        known.ids_.push_back(*id);
        return true;
    };
    // The first line that is not blank tells the form.
    std::string first;
    while (std::getline(in, first)) {
        // A byte order mark, as a spreadsheet or an editor on Windows
        // starts a file with.
        if (line++ == 0 && first.starts_with("\xEF\xBB\xBF")) first.erase(0, 3);
        if (!trimmed(first).empty()) break;
    }
    const std::string_view head = trimmed(first);
    if (head.empty()) {
        known.ok_ = true;
        return known;
    }
    if (head.front() == '{') {
        std::string text(head);
        for (std::size_t at = line;; ) {
            if (!trimmed(text).empty()) {
                const auto id = json_id(text);
                if (!id) {
                    error = std::to_string(at) + ": a line of JSON Lines without an \"id\"";
                    return known;
                }
                if (!add(*id, at)) return known;
            }
            if (!std::getline(in, text)) break;
            at = ++line;
        }
    } else {
        // A CSV's header names its columns; a line of ids has one, an id.
        std::vector<std::string> header;
        std::string header_line(head);
        header_line += '\n';
        std::istringstream header_in(header_line);
        std::size_t header_lines = 0;
        read_csv_record(header_in, header, header_lines);
        const auto id_column = std::find(header.begin(), header.end(), "id");
        if (id_column != header.end()) {
            const auto column = static_cast<std::size_t>(id_column - header.begin());
            std::vector<std::string> fields;
            for (std::size_t at = line + 1; read_csv_record(in, fields, line); at = line + 1) {
                if (fields.size() == 1 && trimmed(fields[0]).empty()) continue;
                if (column >= fields.size()) {
                    error = std::to_string(at) + ": a row without its id column";
                    return known;
                }
                if (!add(trimmed(fields[column]), at)) return known;
            }
        } else {
            std::string text(head);
            for (std::size_t at = line;;) {
                const std::string_view id = trimmed(text);
                if (!id.empty() && id.front() != '#' && !add(id, at)) return known;
                if (!std::getline(in, text)) break;
                at = ++line;
            }
        }
    }
    std::sort(known.ids_.begin(), known.ids_.end());
    known.ids_.erase(std::unique(known.ids_.begin(), known.ids_.end()), known.ids_.end());
    known.ok_ = true;
    return known;
}

bool KnownFindings::contains(std::uint64_t id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }

}  // namespace worldcheck
