// Temporary directories and files for tests, made with the standard library
// only, so that they work the same on Linux and Windows. (std::tmpfile is
// avoided: the Windows C runtime makes its file in the root of the drive,
// which an ordinary user may not write to.)
#pragma once

#include <cstdio>
#include <string>

namespace support {

// A fresh empty directory under the system's temporary directory (TMPDIR on
// Linux, TMP or TEMP on Windows). The caller removes it.
std::string make_temp_dir();

// A file of its own, open for binary writing and reading, in a fresh
// directory; both are removed with the object.
class TempFile {
public:
    TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    std::FILE* file() const { return file_; }
    const std::string& path() const { return path_; }
    // Every byte written so far (the stream is flushed first).
    std::string content() const;

private:
    std::string dir_;
    std::string path_;
    std::FILE* file_ = nullptr;
};

// The file every write to succeeds on and that reads as empty.
const char* null_device();

std::string read_file(const std::string& path);

}  // namespace support
