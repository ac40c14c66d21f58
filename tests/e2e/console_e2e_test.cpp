// The terminal layer end to end: the console demo in a pseudo-terminal,
// read through a terminal emulator. Drawing, keys, the mouse, resizing, and
// the terminal given back on every way out.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "support/e2e_run.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ConsoleEndToEnd : public ::testing::Test {
protected:
    std::unique_ptr<test::PtyScreen> start(std::vector<std::string> extra = {}) {
        std::vector<std::string> env = m_run.environment(m_run.root());
        env.insert(env.end(), extra.begin(), extra.end());
        auto pty = m_run.start({"qtconsole_demo"}, env);
        EXPECT_TRUE(pty->wait_for_text("Quintrel console demo")) << pty->dump();
        return pty;
    }

    int session_files() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(m_dir + "/runtime"))
            if (entry.path().filename().string().rfind("quintrel-session-", 0) == 0) ++n;
        return n;
    }

    // The terminal is as it was before the program: main screen, line mode.
    void expect_terminal_given_back(test::PtyScreen& pty) {
        EXPECT_FALSE(pty.screen().alternate_screen());
        EXPECT_TRUE(pty.screen().cursor_visible());
        EXPECT_NE(pty.output().rfind("\x1b[?1049l"), std::string::npos);
        // Every mouse mode is off after the last time it was switched on.
        for (const char* mode : {"1000", "1002", "1003", "1006"}) {
            const std::string on = std::string("\x1b[?") + mode + "h", off = std::string("\x1b[?") + mode + "l";
            const std::size_t last_off = pty.output().rfind(off);
            EXPECT_NE(last_off, std::string::npos) << mode;
            const std::size_t last_on = pty.output().rfind(on);
            if (last_on != std::string::npos) {
                EXPECT_GT(last_off, last_on) << mode;
            }
        }
        // Autowrap, off while the screen was shown, is on again.
        const std::size_t wrap_on = pty.output().rfind("\x1b[?7h"), wrap_off = pty.output().rfind("\x1b[?7l");
        EXPECT_NE(wrap_on, std::string::npos);
        if (wrap_off != std::string::npos) {
            EXPECT_GT(wrap_on, wrap_off);
        }
        EXPECT_EQ(session_files(), 0);
    }

    // Full repaints so far (each clears the screen first).
    static int clears(const test::PtyScreen& pty) {
        int n = 0;
        for (std::size_t at = 0; (at = pty.output().find("\x1b[2J", at)) != std::string::npos; ++at) ++n;
        return n;
    }

    test::ScratchRun m_run;
    const std::string& m_dir = m_run.dir();
};

TEST_F(ConsoleEndToEnd, DrawsReadsKeysAndMouseAndGivesTheTerminalBack) {
    auto pty = start();
    const auto& screen = pty->screen();
    EXPECT_TRUE(screen.alternate_screen());
    EXPECT_EQ(session_files(), 1);
    // Yellow on blue: colour indexes 11 (bright yellow) and 4 (blue).
    EXPECT_EQ(screen.cell(1, 2).ch, U'Q');
    EXPECT_EQ(screen.cell(1, 2).fg, 11);
    EXPECT_EQ(screen.cell(1, 2).bg, 4);
    EXPECT_EQ(pty->row(3).substr(0, 18), "╔════╗");
    EXPECT_TRUE(pty->wait_for_text("Press a key (Esc ends)"));
    // The cursor's place may come in a read after the text.
    EXPECT_TRUE(pty->wait_until([](const test::VirtualTerminal& s) { return s.cursor_visible() && s.cursor_row() == 10; }))
        << pty->dump();
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_EQ(screen.cursor_row(), 10);
    EXPECT_EQ(screen.cursor_column(), 5);

    struct KeyCase {
        std::string bytes;
        std::string shown;
    } keys[] = {
        {"A", "Key: 65 "},          {"\x1bOP", "Key: 0;59 "},       {"\x1b[15;2~", "Key: 0;88 "},
        {"\x1bq", "Key: 0;16 "},    {"é", "Key: 130 "},             {"\x7f", "Key: 8 "},
        {"\x1b[6~", "Key: 0;81 "},  {"\r", "Key: 13 "},
    };
    for (const auto& k : keys) {
        pty->send(k.bytes);
        EXPECT_TRUE(pty->wait_for_text(k.shown)) << k.shown << "\n" << pty->dump();
    }

    pty->mouse(3, 11, 0, true);
    EXPECT_TRUE(pty->wait_for_text("Mouse: 80 16 1 ")) << pty->dump();
    pty->mouse(3, 11, 0, false);
    EXPECT_TRUE(pty->wait_for_text("Mouse: 80 16 0 ")) << pty->dump();

    pty->send("\x1b");
    EXPECT_EQ(pty->wait_exit(), 0);
    expect_terminal_given_back(*pty);
    EXPECT_TRUE(pty->line_mode());
}

TEST_F(ConsoleEndToEnd, SmallTerminalShowsANoticeUntilItIsBigEnough) {
    auto pty = start();
    pty->resize(20, 60);
    EXPECT_TRUE(pty->wait_for_text("Quintrel needs a terminal of at least 80 x 25 characters")) << pty->dump();
    EXPECT_FALSE(pty->screen().contains("Quintrel console demo"));
    EXPECT_TRUE(pty->screen().contains("press Ctrl+C to quit")) << pty->dump();
    // Keys typed blind while the notice shows are held back: Esc would end
    // the demo, "q" would show as its key.
    pty->send("q");
    pty->pump(std::chrono::milliseconds(200));
    pty->send("\x1b");
    pty->pump(std::chrono::milliseconds(200));
    pty->resize(25, 80);
    EXPECT_TRUE(pty->wait_for_text("Quintrel console demo")) << pty->dump();
    EXPECT_TRUE(pty->wait_for_text("Press a key (Esc ends)"));
    EXPECT_FALSE(pty->screen().contains("Key:")) << pty->dump();
    pty->send("\x1b");
    EXPECT_EQ(pty->wait_exit(), 0);
}

TEST_F(ConsoleEndToEnd, CtrlCAtTheSizeNoticeQuits) {
    auto pty = start();
    pty->resize(20, 60);
    ASSERT_TRUE(pty->wait_for_text("press Ctrl+C to quit")) << pty->dump();
    pty->send("\x03");
    EXPECT_EQ(pty->wait_exit(), 128 + SIGTERM);
    expect_terminal_given_back(*pty);
    EXPECT_TRUE(pty->line_mode());
}

// The locale cannot change while the program runs: it ends before it takes
// the terminal, so no hidden screen is left taking keys.
TEST_F(ConsoleEndToEnd, LocaleWithoutUtf8EndsBeforeTakingTheTerminal) {
    auto pty = std::make_unique<test::PtyScreen>(
        std::vector<std::string>{QUINTREL_BIN_DIR "/qtconsole_demo"},
        std::vector<std::string>{"QUINTREL_ROOT=" + m_dir + "/root", "XDG_RUNTIME_DIR=" + m_dir + "/runtime",
                                 "TERM=xterm", "LANG=C", "LC_ALL=C", "LC_CTYPE=", "QUINTREL_SESSION="});
    EXPECT_EQ(pty->wait_exit(), 1);
    pty->pump(std::chrono::milliseconds(100));
    EXPECT_TRUE(pty->screen().contains("Quintrel needs a UTF-8 locale")) << pty->dump();
    EXPECT_EQ(pty->output().find("\x1b[?1049h"), std::string::npos);
    EXPECT_TRUE(pty->line_mode());
}

TEST_F(ConsoleEndToEnd, TerminationSignalRestoresTheTerminal) {
    auto pty = start();
    ::kill(pty->pid(), SIGTERM);
    EXPECT_EQ(pty->wait_exit(), 128 + SIGTERM);
    expect_terminal_given_back(*pty);
    EXPECT_TRUE(pty->line_mode());
}

TEST_F(ConsoleEndToEnd, CrashRestoresTheTerminal) {
    auto pty = start();
    ::kill(pty->pid(), SIGSEGV);
    EXPECT_EQ(pty->wait_exit(), 128 + SIGSEGV);
    expect_terminal_given_back(*pty);
    EXPECT_TRUE(pty->line_mode());
}

TEST_F(ConsoleEndToEnd, InterruptHangUpAndAbortRestoreTheTerminal) {
    // A hang-up sent while the terminal is still there ends the program as a
    // closed terminal does, and the terminal is given back all the same.
    struct Case {
        int signal;
        int exit_code;
    } cases[] = {{SIGINT, 128 + SIGINT}, {SIGHUP, 129}, {SIGABRT, 128 + SIGABRT}};
    for (const Case& c : cases) {
        auto pty = start();
        ::kill(pty->pid(), c.signal);
        EXPECT_EQ(pty->wait_exit(), c.exit_code) << c.signal;
        expect_terminal_given_back(*pty);
        EXPECT_TRUE(pty->line_mode()) << c.signal;
    }
}

TEST_F(ConsoleEndToEnd, ClosedTerminalEndsTheProgram) {
    auto pty = start();
    pty->hang_up();
    EXPECT_EQ(pty->wait_exit(), 129);
    EXPECT_EQ(session_files(), 0);
}

TEST_F(ConsoleEndToEnd, HostProgramGetsTheTerminalInLineModeAndGivesItBack) {
    auto pty = start();
    pty->send("H");
    // The shell runs on the main screen, in line mode, outside the session.
    EXPECT_TRUE(pty->wait_for_text("HOST []")) << pty->dump();
    EXPECT_FALSE(pty->screen().alternate_screen());
    EXPECT_TRUE(pty->line_mode());
    // The shell reads one line; the X typed after it is stray input that
    // the program drops when it takes the terminal back.
    pty->send("typed\rX");
    EXPECT_TRUE(pty->wait_for_text("Host program ended 0")) << pty->dump();
    EXPECT_TRUE(pty->screen().alternate_screen());
    EXPECT_TRUE(pty->screen().contains("Quintrel console demo"));  // repainted in full
    EXPECT_FALSE(pty->line_mode());
    pty->send("A");
    EXPECT_TRUE(pty->wait_for_text("Key: 65 "));
    EXPECT_EQ(pty->output().find("Key: 88 "), std::string::npos) << "the stray X was read";
    pty->send("\x1b");
    EXPECT_EQ(pty->wait_exit(), 0);
    expect_terminal_given_back(*pty);
}

TEST_F(ConsoleEndToEnd, SessionChildSharesTheScreenAndLeavesTheTerminalAsItIs) {
    auto pty = start();
    int before = clears(*pty);
    pty->send("C");
    EXPECT_TRUE(pty->wait_for_text("Child here (Esc ends)")) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("Quintrel console demo"));  // the caller's screen stays
    EXPECT_EQ(clears(*pty), before);  // the child sent only what it changed
    pty->send("\x1b");
    EXPECT_TRUE(pty->wait_for_text("Child ended 7")) << pty->dump();
    EXPECT_EQ(clears(*pty), before);
    // The child ended without giving the terminal back; the caller goes on.
    EXPECT_TRUE(pty->screen().alternate_screen());
    EXPECT_FALSE(pty->line_mode());
    EXPECT_EQ(session_files(), 1);
    pty->send("A");
    EXPECT_TRUE(pty->wait_for_text("Key: 65 "));
    pty->send("\x1b");
    EXPECT_EQ(pty->wait_exit(), 0);
    expect_terminal_given_back(*pty);
}

TEST_F(ConsoleEndToEnd, ProgramRunInPlaceKeepsTheSessionAndEndsIt) {
    auto pty = start();
    int before = clears(*pty);
    pty->send("X");
    EXPECT_TRUE(pty->wait_for_text("Again here (Esc ends)")) << pty->dump();
    EXPECT_EQ(clears(*pty), before);  // no full repaint
    EXPECT_TRUE(pty->screen().contains("Quintrel console demo"));  // the screen it was left
    EXPECT_TRUE(pty->screen().alternate_screen());
    pty->send("\x1b");
    EXPECT_EQ(pty->wait_exit(), 3);
    expect_terminal_given_back(*pty);  // the exec'd program still owned the session
    EXPECT_TRUE(pty->line_mode());
}

}  // namespace
}  // namespace qt
