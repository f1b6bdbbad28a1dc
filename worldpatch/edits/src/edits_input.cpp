#include "edits/edits_input.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace worldpatch {

namespace {

// What one read of the stream asks for.
constexpr std::size_t kBlock = std::size_t{1} << 16;

}  // namespace

EditsInput::EditsInput(std::string_view bytes) : data_(bytes.data()), end_(bytes.size()), ended_(true) {}

EditsInput::EditsInput(std::FILE* stream) : stream_(stream) {}

int EditsInput::peek_further(std::size_t ahead) {
    while (end_ - at_ <= ahead) {
        if (ended_) return -1;
        // The bytes not yet taken go to the front; the buffer grows only
        // when they leave less than a block, which a look far ahead (or a
        // long line) needs.
        const std::size_t kept = end_ - at_;
        if (capacity_ - kept < kBlock) {
            const std::size_t capacity = std::max(capacity_ * 2, kept + kBlock);
            std::unique_ptr<char[]> grown(new char[capacity]);
            if (kept > 0) std::memcpy(grown.get(), buffer_.get() + at_, kept);
            buffer_ = std::move(grown);
            capacity_ = capacity;
        } else if (at_ > 0 && kept > 0) {
            std::memmove(buffer_.get(), buffer_.get() + at_, kept);
        }
        at_ = 0;
        end_ = kept;
        data_ = buffer_.get();
        errno = 0;
        const std::size_t n = std::fread(buffer_.get() + end_, 1, capacity_ - end_, stream_);
        end_ += n;
        if (n == 0) {
            ended_ = true;
            if (std::ferror(stream_) != 0) error_ = errno != 0 ? errno : EIO;
        }
    }
    return static_cast<unsigned char>(data_[at_ + ahead]);
}

void EditsInput::skip(std::size_t n) {
    for (std::size_t i = 0; i < n && get() >= 0; ++i) {
    }
}

bool EditsInput::take_line(std::string& line) {
    line.clear();
    if (peek() < 0) return false;
    for (;;) {
        const char* start = data_ + at_;
        const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
        if (feed != nullptr) {
            line.append(start, static_cast<std::size_t>(feed - start));
            at_ += static_cast<std::size_t>(feed - start) + 1;
            return true;
        }
        line.append(start, end_ - at_);
        at_ = end_;
        if (peek() < 0) return true;
    }
}

}  // namespace worldpatch
