// Starts a process with its standard streams on files and waits for it: the
// one thing the tests need from the platform's process calls (posix_spawn on
// Linux, CreateProcess on Windows).
#pragma once

#include <string>
#include <vector>

namespace support {

struct SpawnRequest {
    std::vector<std::string> argv;  // argv[0] is the path of the program, used as it is
    std::string cwd;                // empty: the caller's
    std::string stdin_path;         // empty: the null device
    std::string stdout_path;
    bool create_stdout = true;      // false: open the existing file as it is (a device, say)
    std::string stderr_path;        // always created
};

// The exit status, or 128 + the signal number when a signal ended it.
// Throws when the process cannot be started.
int spawn_and_wait(const SpawnRequest& request);

}  // namespace support
