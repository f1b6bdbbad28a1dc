// Where a listing goes: a buffered writer over a stdio stream that remembers
// the first write error, so that a program never reports success for output
// that did not reach its destination.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>

namespace world {

class Output {
public:
    explicit Output(std::FILE* sink) : sink_(sink) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { flush(); }

    // One printf conversion (or a few) of a listing line, with the format
    // text exactly as the listing defines it.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);

    void write(const char* bytes, std::size_t n);

    // Hands everything buffered to the sink and flushes it. False once any
    // write has failed; error_number() then tells why.
    bool flush();
    bool failed() const { return failed_; }
    int error_number() const { return errno_; }

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    void drain();

    std::FILE* sink_;
    std::array<char, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool failed_ = false;
    int errno_ = 0;
};

}  // namespace world
