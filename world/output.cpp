#include "world/output.hpp"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace world {

void Output::print(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const std::size_t room = buffer_.size() - used_;
    const int n = std::vsnprintf(buffer_.data() + used_, room, format, args);
    va_end(args);
    if (n >= 0 && static_cast<std::size_t>(n) < room) {
        used_ += static_cast<std::size_t>(n);
    } else if (n >= 0) {
        drain();
        if (static_cast<std::size_t>(n) < buffer_.size()) {
            used_ = static_cast<std::size_t>(std::vsnprintf(buffer_.data(), buffer_.size(), format, again));
        } else if (!failed_ && std::vfprintf(sink_, format, again) < 0) {
            failed_ = true;
            errno_ = errno;
        }
    }
    va_end(again);
}

void Output::write(const char* bytes, std::size_t n) {
    if (n > buffer_.size() - used_) drain();
    if (n >= buffer_.size()) {
        if (!failed_ && std::fwrite(bytes, 1, n, sink_) != n) {
            failed_ = true;
            errno_ = errno;
        }
        return;
    }
    std::memcpy(buffer_.data() + used_, bytes, n);
    used_ += n;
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
