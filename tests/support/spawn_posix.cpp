#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/spawn.hpp"
#include "support/temp_files.hpp"

namespace support {

int spawn_and_wait(const SpawnRequest& request) {
    std::vector<char*> argv;
    for (const std::string& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!request.cwd.empty() && chdir(request.cwd.c_str()) != 0) _exit(126);
        const int out = request.create_stdout ? open(request.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                              : open(request.stdout_path.c_str(), O_WRONLY);
        const int err = open(request.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open(null_device(), O_RDONLY);
        if (out < 0 || err < 0 || in < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // A path without a slash (an emulator named in the build) is looked
        // up on PATH.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid) throw std::runtime_error("waitpid failed");
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

}  // namespace support
