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

#include "support/run_binary.h"

namespace qt {
namespace {

namespace fs = std::filesystem;

using test::Ran;

// Runs a binary of the build with standard input giving `input`, in a
// fresh data root.
Ran run(const std::string& binary, std::vector<std::string> args, const std::string& root,
        const std::string& input = "VER\r\nEXIT\r\n") {
    return test::run_binary(binary, std::move(args), root, input);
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
}  // namespace qt
