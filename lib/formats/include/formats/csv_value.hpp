// CSV fields of the export's values: the kind by its name, numbers as the
// export writes them, texts decoded from code page 437 and quoted where
// RFC 4180 needs it, the digest as its hex text; an absent value is an
// empty field. The path comes encoded once per file from the writer (see
// EncodedPath).
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

#include "encoding/csv_field.hpp"
#include "encoding/plain_text.hpp"
#include "numbers/number_text.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"

namespace formats {

template <class Sink>
void write_csv_value(Sink& out, records::RecordKind kind) {
    const std::string_view name = records::record_kind_name(kind);
    out.write(name.data(), name.size());
}

template <class Sink, class T>
    requires std::integral<T> || std::floating_point<T>
void write_csv_value(Sink& out, T value) {
    numbers::write_number(out, value);
}

// Record texts are code page 437. Into a row's room the field goes through
// a cursor of its own, so that the row's cursor is not handed to the field
// writer by reference and can stay in a register.
template <class Sink>
void write_csv_value(Sink& out, std::string_view text) {
    if constexpr (std::is_same_v<Sink, print::RoomSink>) {
        char* const at = out.room(3 * text.size() + 2);
        if (char* const end = encoding::copy_plain_for_csv(at, text)) {
            out.commit(static_cast<std::size_t>(end - at));
            return;
        }
        print::RoomSink field(at);
        encoding::write_csv_field(field, text, encoding::TextEncoding::cp437);
        out.commit(static_cast<std::size_t>(field.end() - at));
    } else {
        encoding::write_csv_field(out, text, encoding::TextEncoding::cp437);
    }
}

// A digest never needs quotes.
template <class Sink>
void write_csv_value(Sink& out, records::RecordDigest digest) {
    records::write_digest_text(out, digest);
}

template <class Sink, class T>
void write_csv_value(Sink& out, const std::optional<T>& value) {
    if (value) write_csv_value(out, *value);
}

// The most a field's value can take in a row: a text three bytes a byte (a
// code page 437 character decodes to three UTF-8 bytes at most, a quote is
// doubled) and its two quotes; any other value the room of the number
// writer, more than a kind's name or a digest takes.
inline constexpr std::size_t kLongestCsvNumber = 48;

template <class T>
std::size_t longest_csv_value(const T& value) {
    if constexpr (std::is_same_v<T, std::optional<std::string_view>>) {
        return value ? 3 * value->size() + 2 : 0;
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        return 3 * value.size() + 2;
    } else {
        return kLongestCsvNumber;
    }
}

}  // namespace formats
