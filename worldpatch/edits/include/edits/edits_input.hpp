// The bytes of an edits file as they come: a text held in memory, or a
// stream read a block at a time, so that an edits file as large as the
// export of a world of hundreds of megabytes is never held whole. The
// readers look at the next byte and take it; telling CSV from JSON Lines
// looks further on, past leading blank lines, and those bytes stay to be
// read.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace worldpatch {

class EditsInput {
public:
    explicit EditsInput(std::string_view bytes);
    // The stream is read, never closed.
    explicit EditsInput(std::FILE* stream);
    EditsInput(const EditsInput&) = delete;
    EditsInput& operator=(const EditsInput&) = delete;

    // The byte `ahead` bytes on from the next one (0: the next), or -1 when
    // the input ends before it.
    int peek(std::size_t ahead = 0) {
        if (ahead < end_ - at_) return static_cast<unsigned char>(data_[at_ + ahead]);
        return peek_further(ahead);
    }
    // Takes the next byte; -1 at the end.
    int get() {
        if (at_ < end_) return static_cast<unsigned char>(data_[at_++]);
        const int c = peek_further(0);
        if (c >= 0) ++at_;
        return c;
    }
    void skip(std::size_t n);
    // The bytes read and not yet taken, at least one unless the input has
    // ended: for a reader to scan in place, then take() those it used.
    // Valid until the next byte is looked at or taken.
    std::string_view ahead() {
        if (at_ == end_ && peek_further(0) < 0) return {};
        return {data_ + at_, end_ - at_};
    }
    // Takes n bytes of ahead().
    void take(std::size_t n) { at_ += n; }
    // The bytes up to the next line feed, or to the end, into line (without
    // the line feed, which is taken); false with nothing taken at the end.
    bool take_line(std::string& line);

    // Whether the input ends within `most` bytes on from the next one; they
    // are then all read, and held() views them.
    bool ends_within(std::size_t most) { return peek(most) < 0; }
    // The bytes read and not yet taken; valid until the next byte is taken.
    std::string_view held() const { return {data_ + at_, end_ - at_}; }

    // The bytes of room the stream's buffer takes (none for a text held in
    // memory): a block or two, unless a line or a look ahead is longer.
    std::size_t room() const { return capacity_; }

    // The errno value of a read of the stream that failed, 0 while none
    // has. A failed read ends the input.
    int error() const { return error_; }

private:
    int peek_further(std::size_t ahead);

    std::FILE* stream_ = nullptr;
    // A stream's bytes read and not yet taken. Grown without being filled
    // first, so that room not yet read into takes no memory.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    const char* data_ = nullptr;
    std::size_t at_ = 0;   // the next byte, in data_
    std::size_t end_ = 0;  // past the last byte read, in data_
    bool ended_ = false;
    int error_ = 0;
};

}  // namespace worldpatch
