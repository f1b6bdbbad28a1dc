/*
 * Opens a stdio stream by a UTF-8 path; Windows takes path and mode as UTF-16 through _wfopen,
 * other systems get the bytes unchanged.
 */
#include "port/open_file.hpp"

#ifdef _WIN32
#include <string>

#include "port/utf16.hpp"
#endif

namespace port {

std::FILE* open_file(const char* utf8_path, const char* mode) {
#ifdef _WIN32
    // wchar_t is a UTF-16 code unit on Windows.
    const std::u16string path16 = utf16_from_utf8(utf8_path);
    const std::wstring path(path16.begin(), path16.end());
    const std::u16string mode16 = utf16_from_utf8(mode);
    const std::wstring wide_mode(mode16.begin(), mode16.end());
    // Null on failure, as with fopen.
    return _wfopen(path.c_str(), wide_mode.c_str());
#else
    return std::fopen(utf8_path, mode);
#endif
}

}  // namespace port
