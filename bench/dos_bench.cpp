// Benchmark of the file and disk commands against the host's own tools,
// measured side by side in one run: DIR of 10,000 files against ls -l,
// CHKDSK /V of 100,000 files against find, COPY of 1 GiB against cp.
// Each pair runs alternately several times; the best times are compared.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cmd/builtins.h"
#include "platform/cmd/commands/commands.h"
#include "platform/cmd/io.h"
#include "platform/headless.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Counts what a command prints without keeping it.
class CountingOutput : public cmd::Output {
public:
    // Only the length is added up, so formatting the text is timed but displaying it is not.
    void write(std::string_view text) override { bytes += text.size(); }
    std::size_t bytes = 0;
};

// Returns the tool's exit code, or -1 if it could not be started or was ended by a signal. Only
// standard output is discarded; error messages still show.
int run_host(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which must stay unchanged until the spawn returns.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double seconds(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The ratio is ours divided by theirs, so 50 ms against 100 ms prints 0.50 and a value below 1
// means the built-in command was faster. The between step runs untimed before each side, but not
// after the last round.
void compare(const char* what, int rounds, const std::function<void()>& ours, const char* tool,
             const std::function<void()>& theirs, const std::function<void()>& between = {}) {
    double best_ours = 1e9, best_theirs = 1e9;
    for (int i = 0; i < rounds; ++i) {
        if (between) between();
        best_theirs = std::min(best_theirs, seconds(theirs));
        if (between) between();
        best_ours = std::min(best_ours, seconds(ours));
    }
    std::printf("%-34s %9.1f ms   %-8s %9.1f ms   ratio %.2f\n", what, best_ours * 1e3, tool, best_theirs * 1e3,
                best_ours / best_theirs);
}

// Gives 0 only for Status::Done. The command gets empty input and separate counters for output and
// errors.
int run_command(qt::Machine& machine, cmd::CommandFn fn, const char* name, std::vector<std::string> args,
                std::vector<std::string> switches) {
    cmd::Invocation inv;
    inv.name = name;
    inv.args = std::move(args);
    inv.switches = std::move(switches);
    CountingOutput out, err;
    cmd::TextInput in("");
    int errorlevel = 0;
    cmd::Context ctx{machine, out, err, in, errorlevel};
    return cmd::run_builtin(fn, ctx, inv) == cmd::Status::Done ? 0 : 1;
}

void write_file(const std::string& path, std::size_t bytes) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    std::vector<char> block(1 << 20);
    // The cast keeps the low byte, giving 7, 138, 13 and so on, a pattern that repeats every 256
    // bytes.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
    for (std::size_t done = 0; done < bytes; done += block.size()) {
        // The min trims the last block when bytes is not a multiple of 1 MiB.
        if (::write(fd, block.data(), std::min(block.size(), bytes - done)) < 0) break;
    }
    ::close(fd);
}

}  // namespace

int main() {
    qt::HeadlessMachine hm;
    qt::Machine& machine = hm.machine();
    const std::string c = hm.drive_dir('C');
    std::printf("Quintrel file commands against host tools (best of several rounds, same run)\n");

    // DIR of a directory of 10,000 files.
    const std::string many = c + "/MANY";
    fs::create_directories(many);
    for (int i = 0; i < 10000; ++i) {
        // Numbers divisible by 3 get the long extension: file0 and file3 do, file1 and file2 do
        // not.
        const std::string name = many + "/file" + std::to_string(i) + (i % 3 ? ".txt" : ".longextension");
        std::FILE* f = std::fopen(name.c_str(), "w");
        if (f) std::fclose(f);
    }
    compare("DIR of 10,000 files", 5, [&] { run_command(machine, cmd::cmd_dir, "DIR", {"C:\\MANY"}, {}); }, "ls -l",
            [&] { run_host({"ls", "-l", many}); });

    // CHKDSK /V of a tree of 100,000 files.
    fs::remove_all(many);
    const std::string tree = c + "/TREE";
    for (int d = 0; d < 100; ++d) {
        const std::string dir = tree + "/dir" + std::to_string(d);
        fs::create_directories(dir);
        for (int i = 0; i < 1000; ++i) {
            std::FILE* f = std::fopen((dir + "/f" + std::to_string(i) + ".dat").c_str(), "w");
            if (f) std::fclose(f);
        }
    }
    compare("CHKDSK /V of 100,000 files", 3, [&] { run_command(machine, cmd::cmd_chkdsk, "CHKDSK", {"C:"}, {"V"}); },
            "find", [&] { run_host({"find", c}); });
    fs::remove_all(tree);

    // COPY of a 1 GiB file.
    const std::string big = c + "/BIG.DAT";
    const std::string target = c + "/OUT";
    fs::create_directories(target);
    write_file(big, std::size_t{1} << 30);
    ::sync();
    compare("COPY of a 1 GiB file", 3, [&] { run_command(machine, cmd::cmd_copy, "COPY", {"C:\\BIG.DAT", "C:\\OUT\\COPY.DAT"}, {}); },
            "cp", [&] { run_host({"cp", big, target + "/CP.DAT"}); },
            [&] {
                // Both copies go before each timed run, so each side creates its target anew. In
                // the first round neither exists, which remove accepts without an error.
                fs::remove(target + "/COPY.DAT");
                fs::remove(target + "/CP.DAT");
                ::sync();
            });
    fs::remove_all(target);
    fs::remove(big);
    return 0;
}
