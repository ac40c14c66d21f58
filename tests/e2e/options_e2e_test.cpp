// The command-line options of quintrel and qtcmd: --help and --version
// answer and end without touching the data root or starting a prompt, and
// an option they do not take is one line on standard error and status 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs a built program as a child process with its three standard streams on pipes, then checks
// what it leaves behind. The test's table gives one run per row. run() forks the child, feeds it
// input from one thread and empties both output pipes at the same time through drain(). The
// outcome comes back in a Ran, whose status stays -1 if a pipe cannot be made or the child does
// not exit normally.
struct Ran {
    int status = -1;
    std::string out, err;
};

// End of file comes once no process holds the pipe's write end, so run() must close its own copies
// first. A read error also ends the loop, and the text read so far is returned.
std::string drain(int fd) {
    std::string text;
    char buf[4096];
    ssize_t got;
    while ((got = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(got));
    ::close(fd);
    return text;
}

// Runs a binary of the build with standard input giving `input`, in a
// fresh data root.
Ran run(const std::string& binary, std::vector<std::string> args, const std::string& root,
        const std::string& input = "VER\r\nEXIT\r\n") {
    const std::string path = std::string(QUINTREL_BIN_DIR) + "/" + binary;
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // Were the child to keep in[1], it would hold its own standard input open and never see
        // end of input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        ::setenv("QUINTREL_ROOT", root.c_str(), 1);
        // Cleared so that the child does not inherit these from the environment the tests run in.
        for (const char* v : {"QUINTREL_SESSION", "QUINTREL_SESSION_OWNER", "QUINTREL_TERMIOS"}) ::unsetenv(v);
        // The pointers lead into path and args, which live until execv replaces the process; execv
        // needs the null at the end.
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    std::thread writer([&] {
        (void)!::write(in[1], input.data(), input.size());
        ::close(in[1]);
    });
    Ran result;
    // Both outputs are read at once. Read one after the other, a child blocked on the second, full
    // pipe would never close the first.
    std::thread err_reader([&] { result.err = drain(err[0]); });
    result.out = drain(out[0]);
    err_reader.join();
    writer.join();
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A failed execv shows as 127 and a child ended by a signal as -1, so neither passes for the 0
    // or 2 in the table.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int line_count(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST(Options, HelpVersionAndUnknownOptions) {
    struct Case {
        const char* binary;
        std::vector<std::string> args;
        int status;
        std::string out_starts;  // empty: nothing on standard output
        bool one_error_line;
    } cases[] = {
        {"quintrel", {"--help"}, 0, "Usage: quintrel", false},
        {"quintrel", {"--version"}, 0, "quintrel " QUINTREL_VERSION " (menu Ver 3.2b)\n", false},
        {"quintrel", {"--frobnicate"}, 2, "", true},
        {"quintrel", {"--root"}, 2, "", true},
        {"qtcmd", {"--help"}, 0, "Usage: qtcmd", false},
        {"qtcmd", {"--version"}, 0, "qtcmd " QUINTREL_VERSION "\n", false},
        {"qtcmd", {"--frobnicate"}, 2, "", true},
        {"qtcmd", {"-x", "/C", "VER"}, 2, "", true},
    };
    for (const Case& c : cases) {
        std::string name = std::string(c.binary) + " " + c.args.front();
        SCOPED_TRACE(name);
        char pattern[] = "/tmp/qt-options-XXXXXX";
        // mkdtemp makes the parent directory, while root is just a name inside it. If root exists
        // after the run, the program created it.
        const std::string root = std::string(::mkdtemp(pattern)) + "/root";
        const Ran r = run(c.binary, c.args, root);
        EXPECT_EQ(r.status, c.status);
        if (c.out_starts.empty()) {
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_EQ(r.out.substr(0, c.out_starts.size()), c.out_starts);
        }
        // No prompt ran, and nothing was set up.
        EXPECT_EQ(r.out.find("MS-DOS"), std::string::npos);
        EXPECT_FALSE(fs::exists(root)) << "the data root was created";
        if (c.one_error_line) {
            EXPECT_EQ(line_count(r.err), 1) << r.err;
            // Searching backwards from position 0 can match at the very start alone, so 0 means
            // the error line opens with the program's name.
            EXPECT_EQ(r.err.rfind(std::string(c.binary) + ": ", 0), 0u) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        fs::remove_all(fs::path(root).parent_path());
    }
}

}  // namespace
