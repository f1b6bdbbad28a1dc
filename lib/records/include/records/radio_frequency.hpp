// A station's frequency as a pilot reads it off a chart and dials it: a VOR
// in MHz with two decimals ("112.30", as VOR channels lie 50 kHz apart), an
// NDB in kHz, with its tenth only when it has one ("344.5", "344").
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "print/fixed_point.hpp"
#include "records/export_record.hpp"

namespace records {

struct FrequencyText {
    char chars[32];
    std::size_t size = 0;
    std::string_view view() const { return {chars, size}; }
    std::string_view unit;  // "MHz" or "kHz"
};

// Nothing (size 0) for a record without a frequency, or one too large to be
// a radio frequency at all.
inline FrequencyText frequency_text(RecordKind kind, std::optional<double> frequency_khz) {
    FrequencyText text;
    text.unit = kind == RecordKind::ndb ? "kHz" : "MHz";
    if (!frequency_khz || !std::isfinite(*frequency_khz)) return text;
    const bool ndb = kind == RecordKind::ndb;
    const double value = ndb ? *frequency_khz : *frequency_khz / 1000.0;
    const int places = ndb ? 1 : 2;
    // Rounded as to_chars rounds (print/fixed_point.hpp), without its
    // general fixed conversion: the map measures and draws every label.
    if (const auto scaled = print::scale_to_decimal_fast(value, places)) {
        const std::uint64_t scale = ndb ? 10 : 100;
        char* at = text.chars;
        if (scaled->negative) *at++ = '-';
        at = std::to_chars(at, text.chars + sizeof text.chars, scaled->units / scale).ptr;
        std::uint64_t fraction = scaled->units % scale;
        if (!(ndb && fraction == 0)) {
            *at++ = '.';
            for (int i = places - 1; i >= 0; --i) {
                at[i] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            at += places;
        }
        text.size = static_cast<std::size_t>(at - text.chars);
        return text;
    }
    const auto result = std::to_chars(text.chars, text.chars + sizeof text.chars, value, std::chars_format::fixed,
                                      ndb ? 1 : 2);
    if (result.ec != std::errc{}) return text;
    text.size = static_cast<std::size_t>(result.ptr - text.chars);
    if (ndb && text.size >= 2 && text.view().ends_with(".0")) text.size -= 2;
    return text;
}

}  // namespace records
