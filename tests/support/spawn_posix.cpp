// posix_spawn rather than fork and exec: besides being simpler, it is what
// works under every emulator the tests run in (a fork in a dynamically
// linked 32-bit x86 program hangs under qemu-i386 7.2).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>

#include "support/spawn.hpp"
#include "support/temp_files.hpp"

extern char** environ;

namespace support {

namespace {

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

int spawn_and_wait(const SpawnRequest& request) {
    std::vector<char*> argv;
    for (const std::string& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    FileActions actions;
    // The working directory changes first, so that relative paths of the
    // streams are the child's.
    if (!request.cwd.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), request.cwd.c_str());
    posix_spawn_file_actions_addopen(actions.get(), 0,
                                     request.stdin_path.empty() ? null_device() : request.stdin_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 1, request.stdout_path.c_str(),
                                     request.create_stdout ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY, 0644);
    posix_spawn_file_actions_addopen(actions.get(), 2, request.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // A program without a slash (an emulator named in the build) is looked
    // up on PATH.
    if (const int error = posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), environ); error != 0) {
        throw std::runtime_error("cannot start " + request.argv[0] + ": error " + std::to_string(error));
    }
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid) throw std::runtime_error("waitpid failed");
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

}  // namespace support
