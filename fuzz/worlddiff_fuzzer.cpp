// worlddiff in-process on any pair of worlds: the first byte picks the
// format (text, CSV, JSON Lines, the page), the next two (little-endian)
// how many of the bytes after them are OLD, and the rest is NEW. However
// damaged either, the status is 0, 1 or 2, nothing is written for equal
// worlds, and the output is what its format promises: the review's lines
// ended and its summary last, CSV rows of one width under the header (a
// strict RFC 4180 reader), each JSON Lines line an object (nlohmann-json),
// the page one whole document.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>
#include <string>

#include "fuzz_input.hpp"
#include "output_checks.hpp"
#include "print/output.hpp"
#include "diff_run/diff_run.hpp"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#else
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>
#endif

namespace {

// Bytes as a file worlddiff opens by its path: on Linux a memory-backed
// descriptor named through /proc, elsewhere a file of the process's own in
// the temporary directory.
class PathFile {
public:
#ifdef __linux__
    PathFile() : fd_(memfd_create("world", 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
    bool write(const std::uint8_t* data, std::size_t size) const {
        if (fd_ < 0 || ftruncate(fd_, 0) != 0) return false;
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
#else
    PathFile() {
        std::mt19937_64 rng(std::random_device{}() ^
                            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        path_ = (std::filesystem::temp_directory_path() / (std::string("world-diff-fuzz-") += std::to_string(rng()))).string();
    }
    ~PathFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    bool write(const std::uint8_t* data, std::size_t size) const {
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        if (out == nullptr) return false;
        const bool written = std::fwrite(data, 1, size, out) == size;
        return std::fclose(out) == 0 && written;
    }
#endif
    PathFile(const PathFile&) = delete;
    PathFile& operator=(const PathFile&) = delete;
    const std::string& path() const { return path_; }

private:
#ifdef __linux__
    int fd_;
#endif
    std::string path_;
};

void check_text(const std::string& output) {
    if (output.empty()) return;
    static const std::regex kSummary("[0-9]+ changed, [0-9]+ added, [0-9]+ removed, [0-9]+ unchanged\n");
    fuzz_checks::check_summary_line(output, kSummary);
}

void check_csv(const std::string& output) {
    if (!output.empty()) fuzz_checks::csv_rows(output);
}

void check_jsonl(const std::string& output) {
    fuzz_checks::each_jsonl_object(output, [](const nlohmann::json&) {});
}

void check_page(const std::string& output) {
    if (output.empty()) return;
    if (!output.starts_with("<!DOCTYPE html>") || !output.ends_with("</html>\n")) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const auto format = static_cast<worlddiff::DiffFormat>(data[0] % 4);
    std::size_t old_size = static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8;
    if (old_size > size - 3) old_size = size - 3;
    static const PathFile old_file;
    static const PathFile new_file;
    if (!old_file.write(data + 3, old_size) || !new_file.write(data + 3 + old_size, size - 3 - old_size)) {
        __builtin_trap();
    }
    static std::FILE* const err = std::fopen(fuzz::null_device(), "w");
    static fuzz::OutputCapture capture;
    std::FILE* sink = capture.open();
    if (sink == nullptr || err == nullptr) __builtin_trap();
    int status = -1;
    {
        print::Output out(sink);
        status = worlddiff::run_diff({old_file.path(), new_file.path(), format}, out, err);
    }
    const std::string output = capture.text();
    if (status != 0 && status != 1 && status != 2) __builtin_trap();
    if (status == 0 && !output.empty()) __builtin_trap();
    switch (format) {
        case worlddiff::DiffFormat::text: check_text(output); break;
        case worlddiff::DiffFormat::csv: check_csv(output); break;
        case worlddiff::DiffFormat::jsonl: check_jsonl(output); break;
        default: check_page(output); break;
    }
    return 0;
}
