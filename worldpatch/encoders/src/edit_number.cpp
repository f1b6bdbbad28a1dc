#include "encoders/edit_number.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace worldpatch {

Encoded<double> parse_edit_number(std::string_view text) {
    if (text.empty()) return Encoded<double>::refused("not a number");
    // from_chars takes "inf" and "nan" in any case; neither is a value a
    // world file holds, and neither is what a number of the export looks like.
    const char first = text.front();
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) {
        return Encoded<double>::refused("not a number");
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return Encoded<double>::refused("a number out of the range of a double");
    if (error != std::errc{} || end != text.data() + text.size()) return Encoded<double>::refused("not a number");
    if (!std::isfinite(value)) return Encoded<double>::refused("not a finite number");
    return {value};
}

Encoded<std::uint64_t> parse_edit_offset(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') return Encoded<std::uint64_t>::refused("not an offset");
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return Encoded<std::uint64_t>::refused("not an offset");
    }
    return {value};
}

}  // namespace worldpatch
