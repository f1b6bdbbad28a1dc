// Runs a command and prints its wall time and processor time (user plus
// system, of the command and everything it waited for) in seconds, to the
// microsecond that the shell's EPOCHREALTIME and GNU time's hundredths do
// not give for the floor's runs of a few hundredths of a second:
//   time_run OUT COMMAND [ARGUMENTS...]
// The command's standard output goes to the file OUT; the two figures go
// to standard output as "WALL CPU". Exits with the command's status.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: time_run OUT COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0) _exit(127);
        close(out);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) return 2;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%.6f %.6f\n", wall.count(), cpu);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
