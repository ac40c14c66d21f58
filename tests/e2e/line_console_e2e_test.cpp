// qtcmd started from a host shell on a terminal works on the terminal's
// normal screen: what it prints stays there after it ends, host programs
// print in place with the terminal's own modes, and Ctrl-C drops the line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/pty_screen.h"

namespace {

namespace fs = std::filesystem;
using qt::test::PtyScreen;

class LineConsole : public ::testing::Test {
protected:
    LineConsole() {
        char pattern[] = "/tmp/qt-line-e2e-XXXXXX";
        m_dir = ::mkdtemp(pattern);
        fs::create_directories(m_dir + "/runtime");
    }
    ~LineConsole() override { fs::remove_all(m_dir); }

    std::unique_ptr<PtyScreen> start(std::vector<std::string> args) {
        std::vector<std::string> argv{QUINTREL_BIN_DIR "/qtcmd"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + m_dir + "/runtime", "TERM=xterm-256color",
                                        "LANG=C.UTF-8", "LC_ALL=", "QUINTREL_SESSION=",
                                        "QUINTREL_SESSION_OWNER=", "QUINTREL_ROOT=" + m_dir + "/root",
                                        "HOME=" + m_dir};
        return std::make_unique<PtyScreen>(argv, env);
    }

    std::string m_dir;
};

TEST_F(LineConsole, OneLineLeavesItsOutputOnTheNormalScreen) {
    auto pty = start({"/C", "VER"});
    ASSERT_TRUE(pty->started());
    EXPECT_EQ(pty->wait_exit(std::chrono::seconds(10)), 0);
    pty->pump(std::chrono::milliseconds(50));
    EXPECT_FALSE(pty->screen().alternate_screen());
    EXPECT_TRUE(pty->screen().contains("Quintrel DOS Version 3.30")) << pty->dump();
    EXPECT_TRUE(pty->line_mode());
}

TEST_F(LineConsole, ThePromptScrollsOnTheNormalScreenAndHostProgramsPrintInPlace) {
    auto pty = start({});
    ASSERT_TRUE(pty->started());
    ASSERT_TRUE(pty->wait_for_text(">", std::chrono::seconds(10))) << pty->dump();
    pty->type("ECHO first line\r");
    ASSERT_TRUE(pty->wait_for_text("first line\r", std::chrono::seconds(5)) || pty->screen().contains("first line"));
    // A host program gets the terminal's own modes and prints where it is.
    pty->type("stty -a\r");
    ASSERT_TRUE(pty->wait_for_text("icanon", std::chrono::seconds(5))) << pty->dump();
    EXPECT_FALSE(pty->screen().contains("-icanon")) << pty->dump();
    // Ctrl-C drops the line being typed.
    pty->type("ECHO dropped\x03");
    ASSERT_TRUE(pty->wait_for_text("^C", std::chrono::seconds(5))) << pty->dump();
    pty->type("EXIT\r");
    EXPECT_EQ(pty->wait_exit(std::chrono::seconds(10)), 0);
    pty->pump(std::chrono::milliseconds(50));
    EXPECT_FALSE(pty->screen().alternate_screen());
    EXPECT_TRUE(pty->screen().contains("first line")) << pty->dump();
    EXPECT_FALSE(pty->screen().contains("dropped\r")) << pty->dump();
    EXPECT_TRUE(pty->line_mode());
}

}  // namespace
