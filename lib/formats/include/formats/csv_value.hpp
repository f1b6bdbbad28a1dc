// CSV fields of the export's values: the kind by its name, numbers as the
// export writes them, texts decoded from code page 437 and quoted where
// RFC 4180 needs it, the digest as its hex text; an absent value is an
// empty field. The path comes encoded once per file from the writer (see
// EncodedPath).
#pragma once

#include <concepts>
#include <optional>
#include <string_view>

#include "encoding/csv_field.hpp"
#include "numbers/number_text.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"

namespace formats {

inline void write_csv_value(print::Output& out, records::RecordKind kind) {
    const std::string_view name = records::record_kind_name(kind);
    out.write(name.data(), name.size());
}

template <class T>
    requires std::integral<T> || std::floating_point<T>
void write_csv_value(print::Output& out, T value) {
    numbers::write_number(out, value);
}

// Record texts are code page 437.
inline void write_csv_value(print::Output& out, std::string_view text) {
    encoding::write_csv_field(out, text, encoding::TextEncoding::cp437);
}

// A digest never needs quotes.
inline void write_csv_value(print::Output& out, records::RecordDigest digest) {
    const records::DigestText text = records::digest_text(digest);
    out.write(text.chars.data(), text.chars.size());
}

template <class T>
void write_csv_value(print::Output& out, const std::optional<T>& value) {
    if (value) write_csv_value(out, *value);
}

}  // namespace formats
