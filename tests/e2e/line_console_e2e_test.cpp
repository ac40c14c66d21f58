// qtcmd started from a host shell on a terminal works on the terminal's
// normal screen: what it prints stays there after it ends, host programs
// print in place with the terminal's own modes, and Ctrl-C drops the line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/e2e_run.h"

namespace {

namespace fs = std::filesystem;
using qt::test::PtyScreen;

class LineConsole : public ::testing::Test {
protected:
    std::unique_ptr<PtyScreen> start(std::vector<std::string> args) {
        args.insert(args.begin(), "qtcmd");
        std::vector<std::string> env = m_run.environment(m_run.root());
        env.push_back("HOME=" + m_dir);
        return m_run.start(args, env);
    }

    qt::test::ScratchRun m_run;
    const std::string& m_dir = m_run.dir();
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

// The cursor stands after a prompt ("C:\>"): what is typed now goes to the
// command line, not to a host program still running, whose leftover input
// the processor drops when it returns.
bool at_prompt(const qt::test::VirtualTerminal& screen) {
    std::string row = screen.row_text(screen.cursor_row()).substr(0, static_cast<std::size_t>(screen.cursor_column() - 1));
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return !row.empty() && row.back() == '>';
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
    ASSERT_TRUE(pty->wait_until(at_prompt, std::chrono::seconds(5))) << pty->dump();
    // Ctrl-C drops the line being typed.
    pty->type("ECHO dropped\x03");
    ASSERT_TRUE(pty->wait_for_text("^C", std::chrono::seconds(5))) << pty->dump();
    ASSERT_TRUE(pty->wait_until(at_prompt, std::chrono::seconds(5))) << pty->dump();
    pty->type("EXIT\r");
    EXPECT_EQ(pty->wait_exit(std::chrono::seconds(10)), 0);
    pty->pump(std::chrono::milliseconds(50));
    EXPECT_FALSE(pty->screen().alternate_screen());
    EXPECT_TRUE(pty->screen().contains("first line")) << pty->dump();
    EXPECT_FALSE(pty->screen().contains("dropped\r")) << pty->dump();
    EXPECT_TRUE(pty->line_mode());
}

// A program started from the prompt that has a DOS state of its own (here a
// second qtcmd, a line console itself) starts where the prompt stands, and
// the drive and directory it leaves are the prompt's afterwards.
TEST_F(LineConsole, ADriveOrDirectoryChangeOfAStartedProgramIsSeenByThePrompt) {
    std::vector<std::string> env = m_run.environment(m_run.root());
    env.push_back("HOME=" + m_dir);
    const char* path = std::getenv("PATH");
    env.push_back("PATH=" + qt::test::ScratchRun::bin_dir() + ":" + (path ? path : "/usr/bin:/bin"));
    auto pty = m_run.start({"qtcmd"}, env);
    ASSERT_TRUE(pty->started());
    // The prompt the cursor stands after now.
    const auto prompt_is = [](std::string prompt) {
        return [prompt](const qt::test::VirtualTerminal& screen) {
            return at_prompt(screen) &&
                   screen.row_text(screen.cursor_row()).substr(0, static_cast<std::size_t>(screen.cursor_column() - 1)) == prompt;
        };
    };
    const auto seconds = std::chrono::seconds(10);
    ASSERT_TRUE(pty->wait_until(prompt_is("C:\\>"), seconds)) << pty->dump();
    pty->type("qtcmd /C D:\r");
    ASSERT_TRUE(pty->wait_until(prompt_is("D:\\>"), seconds)) << pty->dump();
    // The same prompt again, on a later row: the program has returned.
    const int typed_at = pty->screen().cursor_row();
    pty->type("qtcmd /C CD C:\\QUINTREL\r");
    ASSERT_TRUE(pty->wait_until(
        [&](const qt::test::VirtualTerminal& screen) { return screen.cursor_row() > typed_at && prompt_is("D:\\>")(screen); },
        seconds))
        << pty->dump();
    pty->type("C:\r");
    ASSERT_TRUE(pty->wait_until(prompt_is("C:\\QUINTREL>"), seconds)) << pty->dump();
    // A program of the system (qthelp, found on the host PATH) starts in
    // \QUINTREL of its own accord; that is no change of the prompt's, which
    // stays where it was.
    pty->type("CD \\\r");
    ASSERT_TRUE(pty->wait_until(prompt_is("C:\\>"), seconds)) << pty->dump();
    pty->type("D:\r");
    ASSERT_TRUE(pty->wait_until(prompt_is("D:\\>"), seconds)) << pty->dump();
    pty->type("qthelp\r");
    ASSERT_TRUE(pty->wait_until([](const qt::test::VirtualTerminal& screen) { return screen.alternate_screen(); }, seconds))
        << pty->dump();
    for (int i = 0; i < 5 && !pty->wait_until([](const qt::test::VirtualTerminal& screen) { return !screen.alternate_screen(); },
                                               std::chrono::seconds(2));
         ++i)
        pty->send("\x1b");
    ASSERT_TRUE(pty->wait_until(prompt_is("D:\\>"), seconds)) << pty->dump();
    pty->type("C:\r");
    ASSERT_TRUE(pty->wait_until(prompt_is("C:\\>"), seconds)) << pty->dump();
    pty->type("EXIT\r");
    EXPECT_EQ(pty->wait_exit(seconds), 0);
}

}  // namespace
