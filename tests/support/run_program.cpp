#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/spawn.hpp"

namespace support {

namespace {

#ifdef _WIN32
constexpr bool kCrLfText = true;
#else
constexpr bool kCrLfText = false;
#endif

// The emulator of a cross build, with its arguments (see tests/CMakeLists.txt);
// none on Windows, where the tests themselves run in the emulator and start
// the programs as any Windows program would.
const std::vector<std::string>& emulator() {
#ifdef PROGRAM_EMULATOR
    static const std::vector<std::string> command = {PROGRAM_EMULATOR};
#else
    static const std::vector<std::string> command;
#endif
    return command;
}

// Undoes as_text_stream. A "\n" without its "\r" before it is a fault of
// the program's output, reported as a test failure.
std::string from_text_stream(const std::string& bytes, const char* stream) {
    if (!kCrLfText) return bytes;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            ADD_FAILURE() << stream << " has a line feed without a carriage return at byte " << i;
        }
        text += bytes[i];
    }
    return text;
}

}  // namespace

std::string as_text_stream(const std::string& text) {
    if (!kCrLfText) return text;
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

std::vector<std::string> program_command(const std::string& program) {
    std::vector<std::string> command = emulator();
    // The build names the program by an absolute path of the build machine;
    // made absolute here it also holds under an emulator with drive letters.
    command.push_back(std::filesystem::absolute(program).string());
    return command;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
    const std::string scratch = make_temp_dir();
    SpawnRequest request;
    request.argv = program_command(program);
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    request.cwd = options.cwd;
    request.stdin_path = options.stdin_path;
    request.stdout_path = options.stdout_path.empty() ? scratch + "/stdout" : options.stdout_path;
    request.create_stdout = options.stdout_path.empty();
    request.stderr_path = scratch + "/stderr";

    RunResult r;
    r.status = spawn_and_wait(request);
    if (options.stdout_path.empty()) r.out_bytes = read_file(request.stdout_path);
    r.out = options.binary_stdout ? r.out_bytes : from_text_stream(r.out_bytes, "standard output");
    r.err = from_text_stream(read_file(request.stderr_path), "standard error");
    std::filesystem::remove_all(scratch);
    return r;
}

}  // namespace support
