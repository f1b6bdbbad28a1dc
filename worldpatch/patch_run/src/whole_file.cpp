#include "patch_run/whole_file.hpp"

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include "port/open_file.hpp"
#include "port/utf8_path.hpp"

namespace worldpatch {

bool read_whole_stream(std::FILE* in, std::vector<std::uint8_t>& bytes, int& error) {
    try {
        std::uint8_t block[1 << 16];
        for (;;) {
            const std::size_t n = std::fread(block, 1, sizeof block, in);
            bytes.insert(bytes.end(), block, block + n);
            if (n < sizeof block) break;
        }
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
        return false;
    } catch (const std::length_error&) {
        error = ENOMEM;
        return false;
    }
    if (std::ferror(in) != 0) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool read_whole_file(const char* path, std::vector<std::uint8_t>& bytes, int& error) {
    errno = 0;
    std::FILE* in = port::open_file(path, "rb");
    if (in == nullptr) {
        error = errno != 0 ? errno : ENOENT;
        return false;
    }
    // One allocation for a file whose size is known; a stream still reads
    // to its end whatever the size said.
    std::error_code ec;
    const auto size = std::filesystem::file_size(port::path_from_utf8(path), ec);
    try {
        if (!ec && size <= bytes.max_size()) bytes.reserve(static_cast<std::size_t>(size));
    } catch (const std::exception&) {
        // Read without: the insert will tell whether it fits.
    }
    const bool read = read_whole_stream(in, bytes, error);
    std::fclose(in);
    return read;
}

}  // namespace worldpatch
