#include "port/utf8_arguments.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "port/utf16.hpp"
#endif

namespace port {

namespace {

#ifdef _WIN32
// False when the system cannot give the command line; main's argv is then
// the best there is.
bool read_wide_command_line(std::vector<std::string>& arguments) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        const std::wstring_view argument(wide[i]);
        arguments.push_back(utf8_from_utf16(std::u16string(argument.begin(), argument.end())));
    }
    LocalFree(wide);
    return true;
}
#endif

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
    if (!read_wide_command_line(arguments_)) arguments_.assign(argv, argv + argc);
#else
    arguments_.assign(argv, argv + argc);
#endif
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
}

}  // namespace port
