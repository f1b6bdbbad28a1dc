/*
 * Turns a FindingRow into JSON members by pairing each visited value with its name in
 * kFindingFields. JsonValue picks the form by type, and texts go through the JSON string writer in
 * their own encoding.
 */
#include "check_report/json_finding.hpp"

#include <optional>

#include "encoding/json_string.hpp"
#include "numbers/number_text.hpp"

namespace worldcheck {

namespace {

struct JsonValue {
    print::Output& out;
    void operator()(const Utf8Text& t) const {
        encoding::write_json_string(out, t.text, encoding::TextEncoding::utf8);
    }
    void operator()(const Cp437Text& t) const {
        encoding::write_json_string(out, t.text, encoding::TextEncoding::cp437);
    }
    void operator()(std::uint64_t n) const { numbers::write_number(out, n); }
    void operator()(double d) const { numbers::write_number(out, d); }
    template <class T>
    void operator()(const std::optional<T>& v) const {
        if (v) {
            (*this)(*v);
        } else {
            // Null keeps the member present, so objects have the same members whatever the finding
            // lacks.
            out.write("null", 4);
        }
    }
};

}  // namespace

void write_json_members(print::Output& out, const FindingRow& row) {
    std::size_t i = 0;
    row.for_each([&](const auto& value) {
        if (i > 0) out.print<",">();
        // The third value visited, with i at 2, is named "kind".
        out.print<"\"%s\":">(kFindingFields[i]);
        JsonValue{out}(value);
        ++i;
    });
}

}  // namespace worldcheck
