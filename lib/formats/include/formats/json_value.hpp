// JSON values of the export fields, shared by the JSON Lines, GeoJSON and
// page writers: absent values are null. The path comes encoded once per file
// from the writer (see EncodedPath).
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "encoding/encoded_path.hpp"
#include "encoding/json_string.hpp"
#include "numbers/number_text.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"

namespace formats {

template <class Sink>
void write_json_value(Sink& out, records::RecordKind kind) {
    const std::string_view name = records::record_kind_name(kind);
    out.write("\"", 1);
    out.write(name.data(), name.size());
    out.write("\"", 1);
}

template <class Sink, class T>
    requires std::integral<T> || std::floating_point<T>
void write_json_value(Sink& out, T value) {
    numbers::write_number(out, value);
}

// Record texts are code page 437.
template <class Sink>
void write_json_value(Sink& out, std::string_view text) {
    encoding::write_json_string(out, text, encoding::TextEncoding::cp437);
}

template <class Sink>
void write_json_value(Sink& out, records::RecordDigest digest) {
    out.write("\"", 1);
    records::write_digest_text(out, digest);
    out.write("\"", 1);
}

template <class Sink, class T>
void write_json_value(Sink& out, const std::optional<T>& value) {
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
        if constexpr (std::is_same_v<Value, records::FilePath>) {
            const std::string_view file = path_.get(value.path, [](auto& sink, std::string_view path) {
                encoding::write_json_string(sink, path, encoding::TextEncoding::utf8);
            });
            out.write(file.data(), file.size());
        } else {
            write_json_value(out, value);
        }
    }

private:
    encoding::EncodedPath path_;
};

// The keys of the fields as a JSON object writes them, each with the
// separator before it ("{\"file\":", ",\"kind\":", ...), made while
// compiling, so that writing one is a copy of a known size. A field that
// include() leaves out has an empty key; the first key included opens the
// object with `open`.
struct JsonKeys {
    std::array<char, 512> chars{};  // too small does not compile
    std::array<std::size_t, records::kExportFieldCount + 1> starts{};

};

template <class Include>
consteval JsonKeys json_keys(std::string_view open, Include include) {
    JsonKeys keys;
    std::size_t at = 0;
    bool first = true;
    const auto append = [&](std::string_view text) {
        for (const char c : text) keys.chars[at++] = c;
    };
    records::for_each_export_field([&](const auto& field, auto index) {
        keys.starts[index] = at;
        if (!include(field)) return;
        append(first ? open : ",");
        append("\"");
        append(field.name);
        append("\":");
        first = false;
    });
    keys.starts[records::kExportFieldCount] = at;
    return keys;
}

// Writes the key of field `index` of the keys K.
template <const JsonKeys& K, std::size_t Index>
void write_json_key(print::Output& out) {
    constexpr std::size_t start = K.starts[Index];
    constexpr std::size_t size = K.starts[Index + 1] - start;
    out.write(K.chars.data() + start, size);
}

}  // namespace formats
