/*
 * Text gathers in one buffer and reaches the sink when room runs out or on a flush. Drain empties
 * the buffer even after a failure, so callers may go on printing and learn the outcome from flush,
 * while the first error number is kept.
 */
#include "world/output.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace world {

void Output::put_fixed_slow(const Conversion& c, double value) {
    char digits[400];
    // The largest double has 309 integer digits; with a sign, a point and the 20 decimals a Format
    // allows at most, that is 331 characters.
    put_padded(c, digits, format_fixed_slow(value, c.precision, digits), true);
}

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
        // The sign goes ahead of the zeros: "-12" at width 6 has pad 3 and becomes "-00012".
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
    // Earlier bytes must leave first, or a long text written straight to the sink would overtake
    // them.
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
    // Reset after a failure too: fill loops until it finds room.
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
