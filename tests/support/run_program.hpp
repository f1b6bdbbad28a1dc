// Runs a built program the way a user would: in a working directory of the
// test's choosing, with standard output and standard error captured as
// bytes, and the exit status returned.
#pragma once

#include <string>
#include <vector>

namespace support {

struct RunResult {
    int status = -1;   // exit status, or 128 + signal number
    std::string out;   // standard output, byte for byte
    std::string err;   // standard error
};

struct RunOptions {
    std::string cwd;          // empty: the test's own directory
    std::string stdout_path;  // empty: captured; otherwise opened for writing as standard output
};

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// A fresh empty directory under the test's temporary directory.
std::string make_temp_dir();

std::string read_file(const std::string& path);

}  // namespace support
