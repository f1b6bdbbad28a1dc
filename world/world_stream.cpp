#include "world/world_stream.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace world {

WorldStream::~WorldStream() { close(); }

void WorldStream::attach(std::FILE* file) {
    close();
    file_ = file;
    // The stream does its own buffering; stdio's would only copy twice.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

void WorldStream::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    next_ = filled_ = 0;
    buffer_start_ = 0;
    eof_ = error_ = false;
    errno_ = 0;
}

bool WorldStream::refill() {
    buffer_start_ += filled_;
    next_ = filled_ = 0;
    // Like stdio, both indicators are sticky: once the end was met, reads
    // return nothing until a seek, without asking the system again.
    if (eof_ || error_ || file_ == nullptr) return false;
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (filled_ > 0) return true;
    if (std::ferror(file_) != 0) {
        error_ = true;
        errno_ = errno;
    } else {
        eof_ = true;
    }
    return false;
}

RecordCode WorldStream::read_code() {
    if (next_ == filled_ && !refill()) return kEndOfFile;
    return buffer_[next_++];
}

std::size_t WorldStream::consume(std::uint8_t* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        if (next_ == filled_ && !refill()) break;
        const std::size_t chunk = std::min(n - done, filled_ - next_);
        if (dst != nullptr) std::memcpy(dst + done, buffer_.data() + next_, chunk);
        next_ += chunk;
        done += chunk;
    }
    return done;
}

void WorldStream::seek(std::uint64_t position) {
    eof_ = false;
    // Sections often start inside the block already read.
    if (position >= buffer_start_ && position - buffer_start_ <= filled_) {
        next_ = static_cast<std::size_t>(position - buffer_start_);
        return;
    }
    buffer_start_ = position;
    next_ = filled_ = 0;
    if (file_ == nullptr) return;
    if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) {
        error_ = true;
        errno_ = errno;
    }
}

}  // namespace world
