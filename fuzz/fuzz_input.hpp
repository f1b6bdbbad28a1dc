// Hands the fuzzer's bytes to a lister as a real file, so that seeks past the
// end and the end-of-file indicator behave exactly as they do on disk.
//
// On Linux the file is a memory-backed descriptor (memfd): the fuzzers run
// there, and rewriting a file on disk for every input would make them several
// times slower. Elsewhere (the corpus replays on Windows) it is a file of the
// process's own in the temporary directory, rewritten for every input with
// the standard library and removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#else
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#endif

#include "print/output.hpp"
#include "world/world_file.hpp"

namespace fuzz {

#ifdef __linux__

class InputFile {
public:
    // The bytes as a file open for binary reading at its start, or null.
    std::FILE* open(const std::uint8_t* data, std::size_t size) const {
        if (fd_ < 0 || ftruncate(fd_, 0) != 0) return nullptr;
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) return nullptr;
            done += static_cast<std::size_t>(n);
        }
        if (lseek(fd_, 0, SEEK_SET) != 0) return nullptr;
        return fdopen(dup(fd_), "rb");
    }

private:
    int fd_ = memfd_create("world", 0);
};

inline const char* null_device() { return "/dev/null"; }

#else

class InputFile {
public:
    InputFile() {
        // Replays run in parallel processes: a random name each.
        std::mt19937_64 rng(std::random_device{}() ^
                            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        path_ = (std::filesystem::temp_directory_path() / ("world-fuzz-" + std::to_string(rng()))).string();
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    std::FILE* open(const std::uint8_t* data, std::size_t size) const {
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        if (out == nullptr) return nullptr;
        const bool written = std::fwrite(data, 1, size, out) == size;
        if (std::fclose(out) != 0 || !written) return nullptr;
        return std::fopen(path_.c_str(), "rb");
    }

private:
    std::string path_;
};

inline const char* null_device() {
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/null";
#endif
}

#endif

// Collects what a run writes, to be checked after it. On Linux in memory
// (open_memstream); elsewhere through a file of the process's own.
class OutputCapture {
public:
    OutputCapture() = default;
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;
    ~OutputCapture() { close(); }

    // A stream open for writing, or null.
    std::FILE* open() {
        close();
#ifdef __linux__
        file_ = open_memstream(&buffer_, &length_);
#else
        file_ = std::fopen(path().c_str(), "w+b");
#endif
        return file_;
    }

    // Everything written since open(); closes the stream.
    std::string text() {
        std::string bytes;
        if (file_ == nullptr) return bytes;
#ifdef __linux__
        std::fclose(file_);
        file_ = nullptr;
        bytes.assign(buffer_, length_);
#else
        std::fflush(file_);
        std::rewind(file_);
        char block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, file_)) > 0;) bytes.append(block, n);
#endif
        close();
        return bytes;
    }

private:
    void close() {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
#ifdef __linux__
        std::free(buffer_);
        buffer_ = nullptr;
        length_ = 0;
#endif
    }
#ifdef __linux__
    char* buffer_ = nullptr;
    std::size_t length_ = 0;
#else
    static const std::string& path() {
        static const std::string p = (std::filesystem::temp_directory_path() /
                                      ("world-fuzz-out-" + std::to_string(std::random_device{}()))).string();
        return p;
    }
#endif
    std::FILE* file_ = nullptr;
};

// Runs a lister on the bytes with its output discarded; a status outside the
// documented 0, 1 and 2 is a finding.
template <class Lister>
void run_lister(const std::uint8_t* data, std::size_t size, Lister list) {
    static const InputFile input;
    static std::FILE* const sink = std::fopen(null_device(), "w");
    std::FILE* in = input.open(data, size);
    if (in == nullptr || sink == nullptr) __builtin_trap();
    world::WorldFile file;
    if (!file.open(in, "fuzz.scx")) __builtin_trap();
    print::Output out(sink);
    const int status = list(file, out);
    if (status < 0 || status > 2) __builtin_trap();
}

}  // namespace fuzz
