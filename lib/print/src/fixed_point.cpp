/*
 * Formats a double with std::to_chars into a caller's buffer of 400 bytes, unterminated.
 */
#include "print/fixed_point.hpp"

#include <charconv>

namespace print {

std::size_t format_fixed_slow(double value, int precision, char* out) {
    return static_cast<std::size_t>(std::to_chars(out, out + 400, value, std::chars_format::fixed, precision).ptr - out);
}

}  // namespace print
