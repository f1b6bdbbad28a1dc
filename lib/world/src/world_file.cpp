#include "world/world_file.hpp"

#include "port/open_file.hpp"

namespace world {

bool WorldFile::open(const char* path) {
    std::FILE* file = port::open_file(path, "rb");
    if (file == nullptr) return false;
    return open(file, path);
}

bool WorldFile::open(std::FILE* file, const char* path) {
    path_ = path;
    stream_.attach(file);
    return read_header();
}

bool WorldFile::open(BlockSource& source, const char* path) {
    path_ = path;
    stream_.attach(source);
    return read_header();
}

bool WorldFile::read_header() {
    // A short header is not an error: the bytes the file does not supply
    // count as zero, which makes every section of a tiny file absent.
    std::array<std::uint8_t, kHeaderSize> bytes{};
    stream_.read(bytes);
    if (stream_.error()) {
        stream_.close();
        return false;
    }
    header_ = decode_world_header(bytes);
    return true;
}

}  // namespace world
