// JSON values of the record fields shared by the JSON Lines and GeoJSON
// writers: absent values are null.
#pragma once

#include <optional>
#include <string_view>

#include "print/output.hpp"
#include "encoding/json_string.hpp"
#include "numbers/number_text.hpp"

namespace worldexport {

template <class T>
void write_json_value(print::Output& out, const std::optional<T>& value) {
    if (value) {
        write_number(out, *value);
    } else {
        out.write("null", 4);
    }
}

// Record texts are code page 437.
inline void write_json_value(print::Output& out, const std::optional<std::string_view>& text) {
    if (text) {
        write_json_string(out, *text, TextEncoding::cp437);
    } else {
        out.write("null", 4);
    }
}

}  // namespace worldexport
