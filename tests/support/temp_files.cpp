/*
 * Creates randomly named directories under the system's temporary directory and reads files back
 * whole. TempFile puts one open file in such a directory, and its content() reads that file
 * through its path, separately from the open stream.
 */
#include "support/temp_files.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace support {

std::string make_temp_dir() {
    // Tests run in parallel processes: a random name, and create_directory
    // tells whether another process had it first.
    static std::mt19937_64 rng(std::random_device{}() ^
                               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "worldtest." << std::hex << rng();
        const std::filesystem::path dir = base / name.str();
        // False means the name is taken, so another is drawn; other errors throw.
        if (std::filesystem::create_directory(dir)) return dir.string();
    }
    throw std::runtime_error("cannot make a temporary directory in " + base.string());
}

TempFile::TempFile() : dir_(make_temp_dir()), path_(dir_ + "/file") {
    file_ = std::fopen(path_.c_str(), "w+b");
    if (file_ == nullptr) throw std::runtime_error("cannot open " + path_);
}

TempFile::~TempFile() {
    // Closed before the removal, as Windows may refuse to delete an open file; the error_code
    // overload keeps remove_all from throwing in a destructor.
    std::fclose(file_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string TempFile::content() const {
    std::fflush(file_);
    return read_file(path_);
}

const char* null_device() {
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/null";
#endif
}

// Binary mode keeps each "\r\n" for from_text_stream to check. A file that cannot be opened reads
// as empty, without an error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace support
