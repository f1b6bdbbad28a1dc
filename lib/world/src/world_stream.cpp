#include "world/world_stream.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace world {

WorldStream::~WorldStream() { close(); }

void WorldStream::attach(std::FILE* file) {
    close();
    stdio_.attach(file);
    source_ = &stdio_;
    // The stream does its own buffering; stdio's would only copy twice.
    std::setvbuf(file, nullptr, _IONBF, 0);
}

void WorldStream::attach(BlockSource& source) {
    close();
    source_ = &source;
}

void WorldStream::close() {
    if (stdio_.file != nullptr) std::fclose(stdio_.file);
    stdio_.file = nullptr;
    source_ = nullptr;
    next_ = filled_ = 0;
    digest_from_ = 0;
    buffer_start_ = 0;
    eof_ = error_ = false;
    errno_ = 0;
}

void WorldStream::digest_taken() {
    if (digests_) digest_.add(buffer_.data() + digest_from_, next_ - digest_from_);
    digest_from_ = next_;
}

std::uint64_t WorldStream::record_digest() const {
    if (!digests_) return 0;
    // A record read from one block, as most are.
    if (digest_.empty()) return ByteDigest::of(buffer_.data() + digest_from_, next_ - digest_from_);
    ByteDigest digest = digest_;
    digest.add(buffer_.data() + digest_from_, next_ - digest_from_);
    return digest.value();
}

bool WorldStream::refill() {
    digest_taken();
    buffer_start_ += filled_;
    next_ = filled_ = 0;
    digest_from_ = 0;
    // Like stdio, both indicators are sticky: once the end was met, reads
    // return nothing until a seek, without asking the system again.
    if (eof_ || error_ || source_ == nullptr) return false;
    int error = 0;
    filled_ = source_->read(buffer_.data(), buffer_.size(), error);
    if (filled_ > 0) return true;
    if (error != 0) {
        error_ = true;
        errno_ = error;
    } else {
        eof_ = true;
    }
    return false;
}

RecordCode WorldStream::read_code() {
    const bool read = next_ != filled_ || refill();
    digest_.reset();
    digest_from_ = next_;
    if (!read) return kEndOfFile;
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
    digest_taken();
    // Sections often start inside the block already read.
    if (position >= buffer_start_ && position - buffer_start_ <= filled_) {
        next_ = static_cast<std::size_t>(position - buffer_start_);
        digest_from_ = next_;
        return;
    }
    buffer_start_ = position;
    next_ = filled_ = 0;
    digest_from_ = 0;
    if (source_ == nullptr) return;
    if (const int error = source_->seek(position); error != 0) {
        error_ = true;
        errno_ = error;
    }
}

std::size_t WorldStream::StdioSource::read(std::uint8_t* dst, std::size_t n, int& error) {
    const std::size_t got = std::fread(dst, 1, n, file);
    // A read that fails after some bytes returns those; the failure stays
    // flagged on the stream and shows on the next read, which returns none.
    if (got == 0 && std::ferror(file) != 0) error = errno != 0 ? errno : EIO;
    at += got;
    return got;
}

int WorldStream::StdioSource::seek(std::uint64_t position) {
#ifdef _WIN32
    using Offset = long long;
#else
    // 32-bit glibc has a 64-bit off_t only with _FILE_OFFSET_BITS=64, which
    // the build defines for every file.
    using Offset = off_t;
    static_assert(sizeof(Offset) >= 8, "fseeko needs a 64-bit off_t: build with _FILE_OFFSET_BITS=64");
#endif
    if (position > static_cast<std::uint64_t>(std::numeric_limits<Offset>::max())) return EINVAL;
    errno = 0;
#ifdef _WIN32
    const int failed = _fseeki64(file, static_cast<Offset>(position), SEEK_SET);
#else
    const int failed = fseeko(file, static_cast<Offset>(position), SEEK_SET);
#endif
    if (failed == 0) {
        at = position;
        return 0;
    }
    const int error = errno != 0 ? errno : EINVAL;
    if (error == ESPIPE && position >= at) return read_forward_to(position);
    return error;
}

int WorldStream::StdioSource::read_forward_to(std::uint64_t position) {
    std::array<std::uint8_t, 1 << 14> dropped{};
    while (at < position) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(dropped.size(), position - at));
        int error = 0;
        // A position past the end is no error: the next read then finds the
        // end, as it would in a file.
        if (read(dropped.data(), n, error) == 0) return error;
    }
    return 0;
}

}  // namespace world
