// JSON values of the export fields, shared by the JSON Lines and GeoJSON
// writers: absent values are null. The path comes encoded once per file
// from the writer (see EncodedPath).
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "encoding/encoded_path.hpp"
#include "encoding/json_string.hpp"
#include "numbers/number_text.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"

namespace worldexport {

inline void write_json_value(print::Output& out, RecordKind kind) {
    const std::string_view name = record_kind_name(kind);
    out.write("\"", 1);
    out.write(name.data(), name.size());
    out.write("\"", 1);
}

template <class T>
    requires std::integral<T> || std::floating_point<T>
void write_json_value(print::Output& out, T value) {
    write_number(out, value);
}

// Record texts are code page 437.
inline void write_json_value(print::Output& out, std::string_view text) {
    write_json_string(out, text, TextEncoding::cp437);
}

template <class T>
void write_json_value(print::Output& out, const std::optional<T>& value) {
    if (value) {
        write_json_value(out, *value);
    } else {
        out.write("null", 4);
    }
}

// Every field's value; the path of a file is encoded once and copied for
// each of its records.
class JsonFieldValues {
public:
    template <class Value>
    void write(print::Output& out, const Value& value) {
        if constexpr (std::is_same_v<Value, FilePath>) {
            const std::string_view file = path_.get(value.path, [](auto& sink, std::string_view path) {
                write_json_string(sink, path, TextEncoding::utf8);
            });
            out.write(file.data(), file.size());
        } else {
            write_json_value(out, value);
        }
    }

private:
    EncodedPath path_;
};

// The keys of the fields as a JSON object writes them, each with the
// separator before it: "{\"file\":", ",\"kind\":", ... The first key of an
// object opens it.
template <std::size_t N>
std::array<std::string, N> json_keys(const std::array<std::string_view, N>& names, std::string_view open) {
    std::array<std::string, N> keys;
    for (std::size_t i = 0; i < N; ++i) {
        keys[i].append(i == 0 ? open : ",").append("\"").append(names[i]).append("\":");
    }
    return keys;
}

}  // namespace worldexport
