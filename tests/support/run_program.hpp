// Runs a built program the way a user would: in a working directory of the
// test's choosing, with standard output and standard error captured as
// bytes, and the exit status returned. In a cross build the program runs
// through the build's emulator; on Windows it is started natively.
#pragma once

#include <string>
#include <vector>

#include "support/temp_files.hpp"

namespace support {

struct RunResult {
    int status = -1;        // exit status, or 128 + signal number
    std::string out;        // standard output as the program wrote it: "\n" ends a line on every platform
    std::string err;        // standard error, the same way
    std::string out_bytes;  // standard output byte for byte: "\r\n" for each "\n" on Windows
};

struct RunOptions {
    std::string cwd;          // empty: the test's own directory
    std::string stdout_path;  // empty: captured; otherwise opened for writing as standard output
    // The program writes its standard output in binary mode, the same bytes
    // on every platform (worldexport): out is then out_bytes as they are.
    bool binary_stdout = false;
    // Empty: the null device; otherwise opened for reading as standard input.
    std::string stdin_path = {};
};

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// The command line that starts a built program: the build's emulator, if
// any, then the program's absolute path; arguments follow.
std::vector<std::string> program_command(const std::string& program);

// What a program's text stream puts in a file for the given text: on
// Windows "\r\n" for each "\n", all other bytes as they are.
std::string as_text_stream(const std::string& text);

}  // namespace support
