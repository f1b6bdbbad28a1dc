// Where a listing goes: a buffered writer over a stdio stream that remembers
// the first write error, so that a program never reports success for output
// that did not reach its destination.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "world/print_format.hpp"

namespace world {

class Output {
public:
    explicit Output(std::FILE* sink) : sink_(sink) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { flush(); }

    // Prints exactly what printf would print for the format and arguments.
    template <class... Args>
    void print(FormatFor<Args...> format, const Args&... args) {
        [[maybe_unused]] std::size_t i = 0;
        ((write(format.literal_before(i)), put(format.conversion(i), args), ++i), ...);
        write(format.tail());
    }

    void write(const char* bytes, std::size_t n) {
        if (n <= buffer_.size() - used_) {
            std::char_traits<char>::copy(buffer_.data() + used_, bytes, n);
            used_ += n;
        } else {
            write_long(bytes, n);
        }
    }
    void write(std::string_view s) { write(s.data(), s.size()); }

    // Hands everything buffered to the sink and flushes it. False once any
    // write has failed; error_number() then tells why.
    bool flush();
    bool failed() const { return failed_; }
    int error_number() const { return errno_; }

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    template <class T>
    void put(const Conversion& c, const T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            put_fixed(c, static_cast<double>(value));
        } else if constexpr (std::is_integral_v<T>) {
            if (c.type == 'd') {
                put_decimal(c, static_cast<long long>(value));
            } else if (c.type == 'x') {
                // As printf takes it: the argument's own width, unsigned.
                put_hex(c, static_cast<unsigned long long>(static_cast<std::make_unsigned_t<T>>(value)));
            } else {
                put_char(c, static_cast<char>(value));
            }
        } else {
            put_text(c, value);
        }
    }

    void put_decimal(const Conversion& c, long long value);
    void put_hex(const Conversion& c, unsigned long long value);
    void put_fixed(const Conversion& c, double value);
    void put_text(const Conversion& c, const char* text);
    void put_char(const Conversion& c, char ch);
    // Pads a converted value to the conversion's width; zero padding goes
    // after the sign, and only for numbers.
    void put_padded(const Conversion& c, const char* body, std::size_t length, bool numeric);
    void fill(char ch, std::size_t n);
    void write_long(const char* bytes, std::size_t n);
    void drain();

    std::FILE* sink_;
    std::array<char, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool failed_ = false;
    int errno_ = 0;
};

}  // namespace world
