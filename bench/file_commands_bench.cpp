// Benchmark of the everyday file commands against the host's tools, side by
// side in one run, each as a user runs it: a command line through the
// processor with the console plain (qtcmd with its output not a terminal).
// Wildcard commands run at several sizes so that growth shows; pass --full
// for the 10,000-file sizes. Each pair runs alternately several times and
// the best times are compared. Scratch data lives in a temporary root.
// Any other argument runs only the rows whose names begin with it ("TYPE").
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cmd/command_processor.h"
#include "platform/cmd/io.h"
#include "platform/headless.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string g_only;

// Runs a host tool with its standard output sent to out_path.
int run_host(const std::vector<std::string>& argv, const std::string& out_path = "/dev/null") {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A command line with this process's standard output sent to out_path,
// as "qtcmd /C line > out_path" would have it.
void run_dos(qt::Machine& machine, const std::string& line, const std::string& out_path = "/dev/null") {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    cmd::run_line(machine, line);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
}

// A reader at the other end of a pipe, as a pager or a script would be:
// cat taking everything to /dev/null.
struct PipeReader {
    pid_t pid = -1;
    int write_end = -1;
};

PipeReader start_reader() {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char cat[] = "cat";
    char* args[] = {cat, nullptr};
    PipeReader reader;
    if (posix_spawnp(&reader.pid, "cat", &actions, nullptr, args, environ) != 0) reader.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    reader.write_end = fds[1];
    return reader;
}

void finish_reader(PipeReader& reader) {
    ::close(reader.write_end);
    int status = 0;
    if (reader.pid > 0) waitpid(reader.pid, &status, 0);
}

// The same with standard output into a pipe ("qtcmd /C line | cat").
void run_dos_to_pipe(qt::Machine& machine, const std::string& line) {
    PipeReader reader = start_reader();
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(reader.write_end, STDOUT_FILENO);
    cmd::run_line(machine, line);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    finish_reader(reader);
}

void run_host_to_pipe(const std::vector<std::string>& argv) {
    PipeReader reader = start_reader();
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, reader.write_end, 1);
    posix_spawn_file_actions_addclose(&actions, reader.write_end);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    finish_reader(reader);
}

// True when a row beginning with name was asked for; the data of the other
// rows is not made at all.
bool wanted(const std::string& name) { return name.rfind(g_only, 0) == 0 || g_only.rfind(name, 0) == 0; }

double seconds(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void compare(const std::string& what, int rounds, const std::function<void()>& ours, const char* tool,
             const std::function<void()>& theirs, const std::function<void()>& between = {}) {
    if (what.rfind(g_only, 0) != 0) return;
    double best_ours = 1e9, best_theirs = 1e9;
    for (int i = 0; i < rounds; ++i) {
        if (between) between();
        best_theirs = std::min(best_theirs, seconds(theirs));
        if (between) between();
        best_ours = std::min(best_ours, seconds(ours));
    }
    std::printf("%-38s %10.1f ms   %-14s %9.1f ms   ratio %6.2f\n", what.c_str(), best_ours * 1e3, tool,
                best_theirs * 1e3, best_ours / best_theirs);
    std::fflush(stdout);
}

void write_file(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror(path.c_str());
    ::close(fd);
}

// n files of the given size named F<i>.<ext> in dir (made afresh).
void make_files(const std::string& dir, int n, std::size_t size, const char* ext) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string body(size, 'q');
    for (int i = 0; i < n; ++i) write_file(dir + "/F" + std::to_string(i) + "." + ext, body);
}

// Lines of text of about total bytes, a few of them with an "x".
std::string text_of(std::size_t total) {
    std::string text;
    text.reserve(total + 100);
    for (long i = 0; text.size() < total; ++i) {
        text += "Line " + std::to_string(i) + " of the quick brown fog jumps over the lazy dog";
        if (i % 97 == 0) text += " x";
        text += "\r\n";
    }
    return text;
}

// The rename loop a script would make: every *.DAT in dir to *.BAK.
void rename_loop(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::size_t len = std::strlen(e->d_name);
        if (len > 4 && std::strcmp(e->d_name + len - 4, ".DAT") == 0) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    for (const std::string& name : names) {
        const std::string to = name.substr(0, name.size() - 4) + ".BAK";
        ::renameat(fd, name.c_str(), fd, to.c_str());
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    bool full = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--full")
            full = true;
        else
            g_only = argv[i];
    }
    qt::HeadlessMachine hm;
    qt::Machine& machine = hm.machine();
    cmd::set_plain_console(machine, true, false);
    const std::string c = hm.drive_dir('C'), d = hm.drive_dir('D');
    std::printf("Quintrel file commands against host tools (best of several rounds, same run)\n");

    std::vector<int> sizes = {1000, 3000};
    if (full) sizes.push_back(10000);

    for (int n : sizes) {
        if (!wanted("COPY") && !wanted("XCOPY") && !wanted("DEL") && !wanted("REN")) break;
        const std::string tag = std::to_string(n) + " files of 1 KiB";
        make_files(c + "/S", n, 1024, "DAT");
        const int rounds = n > 3000 ? 1 : 3;
        compare("COPY C:\\S\\*.* D:\\X, " + tag, rounds, [&] { run_dos(machine, "COPY C:\\S\\*.* D:\\X"); },
                "cp -r", [&] { run_host({"cp", "-r", c + "/S", d + "/Y"}); },
                [&] {
                    fs::remove_all(d + "/X");
                    fs::remove_all(d + "/Y");
                    fs::create_directories(d + "/X");
                });
        compare("XCOPY C:\\S D:\\X, " + tag, rounds, [&] { run_dos(machine, "XCOPY C:\\S D:\\X"); },
                "cp -r", [&] { run_host({"cp", "-r", c + "/S", d + "/Y"}); },
                [&] {
                    fs::remove_all(d + "/X");
                    fs::remove_all(d + "/Y");
                    fs::create_directories(d + "/X");
                });
        fs::remove_all(d + "/X");
        fs::remove_all(d + "/Y");

        compare("DEL *.*, " + tag, rounds,
                [&] {
                    hm.host().type("Y\r");
                    run_dos(machine, "DEL C:\\S\\*.*");
                },
                "rm -rf", [&] { run_host({"rm", "-rf", c + "/S"}); }, [&] { make_files(c + "/S", n, 1024, "DAT"); });

        make_files(c + "/S", n, 16, "DAT");
        compare("REN *.DAT *.BAK, " + std::to_string(n) + " files", rounds,
                [&] { run_dos(machine, "REN C:\\S\\*.DAT *.BAK"); }, "rename loop", [&] { rename_loop(c + "/S"); },
                [&] { make_files(c + "/S", n, 16, "DAT"); });
        fs::remove_all(c + "/S");
    }

    // TYPE and FIND of 100 MB to a file.
    if (wanted("TYPE") || wanted("FIND")) write_file(c + "/BIG.TXT", text_of(100u << 20));
    // BENCH_OUT names somewhere else to write (/dev/null): it is not ours to remove.
    const char* bench_out = std::getenv("BENCH_OUT");
    const std::string out = bench_out ? bench_out : hm.root() + "/out.txt";
    compare("TYPE of 100 MB to a file", 3, [&] { run_dos(machine, "TYPE C:\\BIG.TXT", out); }, "cat",
            [&] { run_host({"cat", c + "/BIG.TXT"}, out); });
    // cat copies within the kernel (copy_file_range); TYPE changes the text
    // (CR LF to LF, glyphs to UTF-8), so it reads and writes it as dd does.
    compare("TYPE of 100 MB to a file", 3, [&] { run_dos(machine, "TYPE C:\\BIG.TXT", out); }, "dd bs=64K",
            [&] { run_host({"dd", "if=" + c + "/BIG.TXT", "bs=64K", "status=none"}, out); });
    compare("FIND \"x\" in 100 MB to a file", 3, [&] { run_dos(machine, "FIND \"x\" C:\\BIG.TXT", out); },
            "grep -F", [&] { run_host({"grep", "-F", "x", c + "/BIG.TXT"}, out); });
    compare("TYPE of 100 MB to a pipe", 3, [&] { run_dos_to_pipe(machine, "TYPE C:\\BIG.TXT"); }, "cat",
            [&] { run_host_to_pipe({"cat", c + "/BIG.TXT"}); });
    compare("FIND \"x\" in 100 MB to a pipe", 3, [&] { run_dos_to_pipe(machine, "FIND \"x\" C:\\BIG.TXT"); },
            "grep -F", [&] { run_host_to_pipe({"grep", "-F", "x", c + "/BIG.TXT"}); });
    fs::remove(c + "/BIG.TXT");
    if (!bench_out) fs::remove(out);

    // CHKDSK /V of 1,000 folders of 100 files.
    fs::create_directories(d + "/T");
    for (int i = 0; i < 1000 && wanted("CHKDSK"); ++i) {
        const std::string dir = d + "/T/D" + std::to_string(i);
        fs::create_directories(dir);
        for (int j = 0; j < 100; ++j) write_file(dir + "/F" + std::to_string(j) + ".DAT", "");
    }
    compare("CHKDSK D: /V, 1,000 x 100 files", 3, [&] { run_dos(machine, "CHKDSK D: /V"); }, "find -printf",
            [&] { run_host({"find", d, "-printf", "%s %p\\n"}); });
    fs::remove_all(d + "/T");

    // DIR and DIR /W of 10,000 files.
    if (wanted("DIR")) make_files(c + "/MANY", 10000, 0, "TXT");
    compare("DIR of 10,000 files", 5, [&] { run_dos(machine, "DIR C:\\MANY"); }, "ls -l",
            [&] { run_host({"ls", "-l", c + "/MANY"}); });
    compare("DIR /W of 10,000 files", 5, [&] { run_dos(machine, "DIR C:\\MANY /W"); }, "ls -C",
            [&] { run_host({"ls", "-C", c + "/MANY"}); });
    fs::remove_all(c + "/MANY");
    return 0;
}
