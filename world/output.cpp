#include "world/output.hpp"

#include "world/fixed_point.hpp"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace world {

void Output::put_decimal(const Conversion& c, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    put_padded(c, digits, static_cast<std::size_t>(end - digits), true);
}

void Output::put_hex(const Conversion& c, unsigned long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    put_padded(c, digits, static_cast<std::size_t>(end - digits), true);
}

void Output::put_fixed(const Conversion& c, double value) {
    // Room for the largest double in fixed notation with the largest
    // precision a format may ask for.
    char digits[400];
    put_padded(c, digits, format_fixed(value, c.precision, digits), true);
}

void Output::put_text(const Conversion& c, const char* text) { put_padded(c, text, std::strlen(text), false); }

void Output::put_char(const Conversion& c, char ch) { put_padded(c, &ch, 1, false); }

void Output::put_padded(const Conversion& c, const char* body, std::size_t length, bool numeric) {
    const auto width = static_cast<std::size_t>(c.width);
    const std::size_t pad = width > length ? width - length : 0;
    if (pad == 0) {
        write(body, length);
        return;
    }
    if (pad + length > buffer_.size() - used_) drain();
    if (pad + length > buffer_.size()) {
        // Only a text longer than the whole buffer comes here.
        if (c.left) write(body, length);
        fill(' ', pad);
        if (!c.left) write(body, length);
        return;
    }
    char* at = buffer_.data() + used_;
    used_ += pad + length;
    if (c.left) {
        std::memcpy(at, body, length);
        std::memset(at + length, ' ', pad);
    } else if (c.zero && numeric) {
        const std::size_t sign = body[0] == '-' ? 1 : 0;
        std::memcpy(at, body, sign);
        std::memset(at + sign, '0', pad);
        std::memcpy(at + sign + pad, body + sign, length - sign);
    } else {
        std::memset(at, ' ', pad);
        std::memcpy(at + pad, body, length);
    }
}

void Output::fill(char ch, std::size_t n) {
    while (n > 0) {
        if (used_ == buffer_.size()) drain();
        const std::size_t chunk = std::min(n, buffer_.size() - used_);
        std::memset(buffer_.data() + used_, ch, chunk);
        used_ += chunk;
        n -= chunk;
    }
}

void Output::write_long(const char* bytes, std::size_t n) {
    drain();
    if (n < buffer_.size()) {
        std::memcpy(buffer_.data(), bytes, n);
        used_ = n;
    } else if (!failed_ && std::fwrite(bytes, 1, n, sink_) != n) {
        failed_ = true;
        errno_ = errno;
    }
}

void Output::drain() {
    if (used_ > 0 && !failed_ && std::fwrite(buffer_.data(), 1, used_, sink_) != used_) {
        failed_ = true;
        errno_ = errno;
    }
    used_ = 0;
}

bool Output::flush() {
    drain();
    if (!failed_ && std::fflush(sink_) != 0) {
        failed_ = true;
        errno_ = errno;
    }
    return !failed_;
}

}  // namespace world
