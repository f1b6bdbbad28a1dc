// Numbers as the exports write them: integers as integers, and doubles in
// the shortest form that reads back as the same double (std::to_chars
// without a precision), so that no value is rounded on its way out. The
// values of a world file are all finite.
#pragma once

#include <charconv>
#include <concepts>

namespace worldexport {

template <class Sink>
void write_number(Sink& sink, double value) {
    // 24 characters hold the longest shortest form, -2.2250738585072014e-308.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    sink.write(digits, static_cast<std::size_t>(result.ptr - digits));
}

template <class Sink, std::integral T>
void write_number(Sink& sink, T value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    sink.write(digits, static_cast<std::size_t>(result.ptr - digits));
}

}  // namespace worldexport
