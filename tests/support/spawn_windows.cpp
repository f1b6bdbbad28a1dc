#include <windows.h>

#include <stdexcept>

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
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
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

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(request.argv.at(0).c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        request.cwd.empty() ? nullptr : request.cwd.c_str(), &startup, &process)) {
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
