#include "planner/original_bytes.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "port/open_file.hpp"
#include "world/byte_digest.hpp"
#include "port/utf8_path.hpp"

namespace worldpatch {

namespace {

class CopiedBytes final : public OriginalBytes {
public:
    explicit CopiedBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
    std::span<const std::uint8_t> at(std::uint64_t offset, std::size_t n) override {
        if (offset > bytes_.size() || n > bytes_.size() - offset) return {};
        return {bytes_.data() + static_cast<std::size_t>(offset), n};
    }
    // A copy made from memory is the bytes as first read.
    void expect(std::span<const std::uint8_t>) override {}

private:
    std::vector<std::uint8_t> bytes_;
};

class FileBytes final : public OriginalBytes {
public:
    explicit FileBytes(std::FILE* file) : file_(file) {}
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() override { std::fclose(file_); }

    std::span<const std::uint8_t> at(std::uint64_t offset, std::size_t n) override {
        if (offset < start_ || offset - start_ + n > window_.size()) {
            // The whole blocks that hold the bytes, as their digests are of
            // whole blocks.
            const std::uint64_t first = offset / kBlock * kBlock;
            const std::uint64_t end = offset + n;
            const std::uint64_t blocks = (end - first + kBlock - 1) / kBlock;
            if (!fill(first, static_cast<std::size_t>(blocks * kBlock)) || !as_first_read()) {
                window_.clear();
                return {};
            }
        }
        if (offset - start_ + n > window_.size()) return {};
        return {window_.data() + static_cast<std::size_t>(offset - start_), n};
    }

    void expect(std::span<const std::uint8_t> as_read) override {
        digests_.clear();
        for (std::size_t at = 0; at < as_read.size(); at += kBlock) {
            digests_.push_back(world::ByteDigest::of(as_read.data() + at, std::min(kBlock, as_read.size() - at)));
        }
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 16;

    // Whether each block of the window is as first read; a block cut short
    // by the end of the file is digested as far as it goes, as it was.
    bool as_first_read() const {
        if (digests_.empty()) return true;
        for (std::size_t at = 0; at < window_.size(); at += kBlock) {
            const std::uint64_t block = (start_ + at) / kBlock;
            if (block >= digests_.size()) return false;
            const std::size_t n = std::min(kBlock, window_.size() - at);
            if (world::ByteDigest::of(window_.data() + at, n) != digests_[static_cast<std::size_t>(block)]) return false;
        }
        return true;
    }

    bool fill(std::uint64_t offset, std::size_t n) {
        window_.resize(n);
        start_ = offset;
        // Seeks in steps that a long of 32 bits holds, as the C library's
        // fseek takes a long.
        if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
        for (std::uint64_t left = offset; left > 0;) {
            const std::uint64_t step = std::min<std::uint64_t>(left, 0x40000000u);
            if (std::fseek(file_, static_cast<long>(step), SEEK_CUR) != 0) return false;
            left -= step;
        }
        window_.resize(std::fread(window_.data(), 1, n, file_));
        return true;
    }

    std::FILE* file_;
    std::vector<std::uint8_t> window_;
    std::uint64_t start_ = 0;
    std::vector<std::uint64_t> digests_;  // of each block as first read
};

}  // namespace

std::unique_ptr<OriginalBytes> copy_of(std::span<const std::uint8_t> bytes) {
    return std::make_unique<CopiedBytes>(bytes);
}

std::unique_ptr<OriginalBytes> file_of(const char* path, std::uint64_t size) {
    std::error_code ec;
    const std::filesystem::path p = port::path_from_utf8(path);
    if (!std::filesystem::is_regular_file(p, ec) || ec) return nullptr;
    if (std::filesystem::file_size(p, ec) != size || ec) return nullptr;
    std::FILE* file = port::open_file(path, "rb");
    if (file == nullptr) return nullptr;
    return std::make_unique<FileBytes>(file);
}

}  // namespace worldpatch
