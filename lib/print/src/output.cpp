/*
 * Pads formatted text to its field width and moves buffered bytes to a stdio stream. The first
 * failed write or flush sets failed_ and keeps its errno; later calls then skip the stream, though
 * drain still empties the buffer.
 */
#include "print/output.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace print {

char* Output::put_fixed_slow(char* at, const Conversion& c, double value) {
    char digits[400];
    // printf pads "inf" and "nan" with blanks even under the '0' flag.
    return put_padded(at, c, digits, format_fixed_slow(value, c.precision, digits), std::isfinite(value));
}

char* Output::put_padded(char* at, const Conversion& c, const char* body, std::size_t length, bool numeric) {
    const auto width = static_cast<std::size_t>(c.width);
    const std::size_t pad = width > length ? width - length : 0;
    if (c.left) {
        std::memcpy(at, body, length);
        std::memset(at + length, ' ', pad);
    } else if (c.zero && numeric && pad > 0) {
        // The sign goes before the zeros: -1.5 in width 6 becomes -001.5.
        const std::size_t sign = body[0] == '-' ? 1 : 0;
        std::memcpy(at, body, sign);
        std::memset(at + sign, '0', pad);
        std::memcpy(at + sign + pad, body + sign, length - sign);
    } else {
        std::memset(at, ' ', pad);
        std::memcpy(at + pad, body, length);
    }
    return at + pad + length;
}

void Output::write_long(const char* bytes, std::size_t n) {
    // Draining first keeps the bytes in order and empties the buffer, so a short text can start at
    // its front; a longer one goes straight to the stream.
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

}  // namespace print
