#include <windows.h>

#include <stdexcept>
#include <string>

#include "support/spawn.hpp"

namespace support {

namespace {

// Quotes one argument so that the C runtime of the child splits the command
// line back into exactly it: backslashes are literal except before a quote,
// where each one is doubled and the quote escaped.
std::string quote_argument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

// The tests hold every argument and path in UTF-8, as the programs do
// inside; Windows takes them in UTF-16. Converted by the system here, not
// by the programs' own converter, which the tests are to check.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) throw std::runtime_error("not UTF-8: " + utf8);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, text.data(), length);
    return text;
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) CloseHandle(h_);
    }
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// Opened inheritable, for the child's standard streams.
HANDLE open_for_child(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int spawn_and_wait(const SpawnRequest& request) {
    std::string command_line;
    for (const std::string& a : request.argv) {
        if (!command_line.empty()) command_line += ' ';
        command_line += quote_argument(a);
    }

    const Handle in(open_for_child(request.stdin_path.empty() ? "NUL" : request.stdin_path, GENERIC_READ, OPEN_EXISTING));
    const Handle out(
        open_for_child(request.stdout_path, GENERIC_WRITE, request.create_stdout ? CREATE_ALWAYS : OPEN_EXISTING));
    const Handle err(open_for_child(request.stderr_path, GENERIC_WRITE, CREATE_ALWAYS));
    if (!in.valid() || !out.valid() || !err.valid()) throw std::runtime_error("cannot open the standard streams");

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    const std::wstring program = wide(request.argv.at(0));
    std::wstring wide_command_line = wide(command_line);
    const std::wstring cwd = wide(request.cwd);
    if (!CreateProcessW(program.c_str(), wide_command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        cwd.empty() ? nullptr : cwd.c_str(), &startup, &process)) {
        throw std::runtime_error("cannot start " + request.argv[0] + " (error " + std::to_string(GetLastError()) + ")");
    }
    const Handle process_handle(process.hProcess);
    const Handle thread_handle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (!GetExitCodeProcess(process.hProcess, &status)) throw std::runtime_error("GetExitCodeProcess failed");
    return static_cast<int>(status);
}

}  // namespace support
