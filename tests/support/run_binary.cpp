/*
 * Runs a built program in a child process with its standard streams on pipes and returns what it
 * wrote and how it ended. The overload with a plain input string wraps it in options and calls the
 * other, which does the work. There the input is written in one thread and standard error read in
 * another while the caller reads standard output, so a full pipe on one stream cannot stall the
 * rest. Both threads are joined before the child is reaped.
 */
#include "support/run_binary.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace qt::test {

namespace {

// Takes over fd and closes it. The end comes once no process holds the write end, so the parent
// must close its own copies first.
std::string drain(int fd) {
    std::string text;
    char buf[4096];
    ssize_t got;
    while ((got = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(got));
    ::close(fd);
    return text;
}

}  // namespace

Ran run_binary(const std::string& binary, std::vector<std::string> args, const std::string& root,
               const std::string& input) {
    RunOptions options;
    options.input = input;
    return run_binary(binary, std::move(args), root, options);
}

Ran run_binary(const std::string& binary, std::vector<std::string> args, const std::string& root,
               const RunOptions& options) {
    const std::string& input = options.input;
    const std::string path = std::string(QUINTREL_BIN_DIR) + "/" + binary;
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // A leftover in[1] in the child would keep it from ever seeing the end of its input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        ::setenv("QUINTREL_ROOT", root.c_str(), 1);
        for (const char* v : {"QUINTREL_SESSION", "QUINTREL_SESSION_OWNER", "QUINTREL_TERMIOS"}) ::unsetenv(v);
        for (const auto& [name, value] : options.env) {
            if (value.empty()) ::unsetenv(name.c_str());
            else ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (options.reader_gone) ::close(out[0]);
    std::thread writer([&] {
        if (!input.empty()) (void)!::write(in[1], input.data(), input.size());
        ::close(in[1]);
    });
    Ran result;
    std::thread err_reader([&] { result.err = drain(err[0]); });
    if (!options.reader_gone) result.out = drain(out[0]);
    err_reader.join();
    writer.join();
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal gives -1; a failed execv shows as 127.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace qt::test
