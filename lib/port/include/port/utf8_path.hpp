// A path of the filesystem library from a name in UTF-8, and back. A
// std::filesystem::path made from a plain string takes it in the system's
// narrow encoding, which on Windows is the ANSI code page, not UTF-8; these
// say which encoding the bytes are in, the same on every platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace port {

inline std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8_from_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace port
