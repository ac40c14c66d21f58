// Runs one program and tells the benchmark how long it ran and the largest
// resident size it reached, that program's alone.
//
// A child started by posix_spawn shares its parent's memory until it runs
// the new program, and the kernel counts the parent's resident peak into the
// child's: a benchmark that has held 100 MB itself would see 100 MB in every
// program it measures. This small process starts the program with fork, so
// the figure wait4 gives for it starts from this process's few pages.
//
//     peak_run FD PROGRAM [ARGS...]
// writes "<milliseconds> <peak KiB> <wait status>\n" to the descriptor FD.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: peak_run FD PROGRAM [ARGS...]\n");
        return 2;
    }
    const int report = std::atoi(argv[1]);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        ::close(report);
        ::execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) < 0) return 2;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%.3f %ld %d\n", ms, usage.ru_maxrss, status);
    if (n > 0 && ::write(report, line, static_cast<std::size_t>(n)) != n) return 2;
    return 0;
}
