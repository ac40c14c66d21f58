// The real `quintrel` at the edges of real use, in a pseudo-terminal: data
// roots that are relative, unusable or in use by another run, settings the
// installation cannot start with, signals sent to it from the shell above,
// messages of a menu that ends at once, and a paste into the prompt.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/e2e_run.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using qt::test::slurp;

// The processes whose parent is pid (from /proc).
std::vector<pid_t> children_of(pid_t pid) {
    std::vector<pid_t> out;
    DIR* d = ::opendir("/proc");
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        char* end = nullptr;
        long id = std::strtol(e->d_name, &end, 10);
        if (*end || id <= 0) continue;
        std::string stat = slurp(std::string("/proc/") + e->d_name + "/stat");
        auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        long parent = 0;
        rest >> state >> parent;
        if (parent == pid && state != 'Z') out.push_back(static_cast<pid_t>(id));
    }
    ::closedir(d);
    return out;
}

// True once the process has ended (gone, or a zombie nobody reaps).
bool ended(pid_t pid, std::chrono::milliseconds within) {
    auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
        std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
        auto close = stat.rfind(')');
        if (stat.empty() || (close != std::string::npos && stat[close + 2] == 'Z')) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

class LauncherEdges : public ::testing::Test {
protected:
    LauncherEdges() { fs::create_directories(m_dir + "/work"); }

    std::string root() const { return m_run.root(); }
    fs::path quintrel_dir() const { return m_run.quintrel_dir(); }
    std::vector<std::string> environment(const std::string& quintrel_root = "") const {
        return m_run.environment(quintrel_root);
    }
    // quintrel started in the scratch directory work/.
    std::unique_ptr<test::PtyScreen> start(std::vector<std::string> args, std::vector<std::string> env) {
        std::string here = fs::current_path().string();
        fs::current_path(m_dir + "/work");
        args.insert(args.begin(), "quintrel");
        auto pty = m_run.start(args, env);
        fs::current_path(here);
        return pty;
    }
    std::unique_ptr<test::PtyScreen> start_on_root() { return start({"--root", root()}, environment()); }
    // An installation that makes a return start straight to the main screen.
    void installed() { m_run.installed_with_entry("Editor"); }

    test::ScratchRun m_run;
    const std::string& m_dir = m_run.dir();
};

TEST_F(LauncherEdges, RelativeRootWritesAbsoluteDrivePaths) {
    auto pty = start({}, environment("relroot"));
    ASSERT_TRUE(pty->wait_for_text("W E L C O M E", 10s)) << pty->dump();
    const std::string conf = slurp(m_dir + "/work/relroot/quintrel.conf");
    EXPECT_NE(conf.find("C = " + m_dir + "/work/relroot/drives/C\n"), std::string::npos) << conf;
    pty->type(" ");
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    pty->send("\x1b");
    EXPECT_EQ(pty->wait_exit(10s), 0);
}

TEST_F(LauncherEdges, UnusableRootEndsWithItsReasonAndWritesNothing) {
    std::ofstream(m_dir + "/plain") << "x";
    struct Case {
        std::string root;
        std::string message;
    } cases[] = {
        {m_dir + "/plain", "cannot use the data root " + m_dir + "/plain: not a directory"},
        {"/proc/x", "cannot use the data root /proc/x: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        auto pty = start({"--root", c.root}, environment());
        EXPECT_EQ(pty->wait_exit(10s), 1);
        pty->pump(100ms);
        EXPECT_NE(pty->output().find(c.message), std::string::npos) << pty->dump();
        EXPECT_FALSE(pty->screen().alternate_screen());
        EXPECT_TRUE(fs::is_empty(m_dir + "/work")) << "nothing in the current directory";
    }
}

TEST_F(LauncherEdges, SettingsThatCannotStartEndBeforeTheTerminalIsTaken) {
    fs::create_directories(root());
    std::ofstream(root() + "/quintrel.conf") << "[drives]\nC = " << root() << "/drives/C\nD = " << m_dir
                                             << "/nowhere\n[system]\nhome = Z\n[timing]\nescape_timeout_ms = "
                                                "9223372036854775807\n";
    fs::create_directories(root() + "/drives/C");
    auto pty = start_on_root();
    EXPECT_EQ(pty->wait_exit(10s), 1);
    pty->pump(100ms);
    const std::string& out = pty->output();
    EXPECT_NE(out.find("quintrel.conf line 3: D = " + m_dir + "/nowhere: no such directory"), std::string::npos)
        << out;
    EXPECT_NE(out.find("quintrel.conf line 5: home = Z names no drive"), std::string::npos) << out;
    EXPECT_NE(out.find("line 7: escape_timeout_ms = 9223372036854775807 is out of range"), std::string::npos) << out;
    EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << "the terminal was never taken";
    EXPECT_FALSE(fs::exists(m_dir + "/nowhere"));
    EXPECT_FALSE(fs::exists(root() + "/drives/C/QUINTREL"));
}

// A removable drive over the parent of C: would let FORMAT wipe C: and
// \QUINTREL while the menu runs: the launcher names the line and ends.
TEST_F(LauncherEdges, ARemovableDriveThatHoldsAnotherDriveEndsBeforeTheTerminalIsTaken) {
    fs::create_directories(root() + "/drives/C");
    std::ofstream(root() + "/drives/C/KEEP.TXT") << "keep";
    std::ofstream(root() + "/quintrel.conf") << "[drives]\nA = " << root() << "/drives, removable\nC = " << root()
                                             << "/drives/C\n[system]\nhome = C\n";
    auto pty = start_on_root();
    EXPECT_EQ(pty->wait_exit(10s), 1);
    pty->pump(100ms);
    const std::string& out = pty->output();
    EXPECT_NE(out.find("quintrel.conf line 2: A = " + root() + "/drives, removable: a removable drive holds drive C:"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << "the terminal was never taken";
    EXPECT_FALSE(fs::exists(root() + "/drives/C/QUINTREL/QTMENU.EXE")) << "nothing installed";
    EXPECT_EQ(slurp(root() + "/drives/C/KEEP.TXT"), "keep");
}

// Two terminal windows on one data root: the second run ends at once and
// names the first; once the first is killed outright, a new run starts.
TEST_F(LauncherEdges, SecondRunOnADataRootInUseEndsAtOnce) {
    installed();
    auto first = start_on_root();
    ASSERT_TRUE(first->wait_for_text("Editor", 10s)) << first->dump();
    auto second = start_on_root();
    EXPECT_EQ(second->wait_exit(10s), 1);
    second->pump(100ms);
    EXPECT_TRUE(second->screen().contains("Quintrel is already running on this data root")) << second->dump();
    EXPECT_TRUE(second->screen().contains("process " + std::to_string(first->pid()))) << second->dump();
    EXPECT_EQ(slurp(quintrel_dir() / "QTL.14"), "NN 1");

    std::vector<pid_t> menu = children_of(first->pid());
    ASSERT_EQ(menu.size(), 1u) << "qtmenu runs under the launcher";
    ::kill(first->pid(), SIGKILL);
    EXPECT_TRUE(ended(menu[0], 5s)) << "qtmenu ends with the launcher above it";
    first->wait_exit(5s);

    auto third = start_on_root();
    EXPECT_TRUE(third->wait_for_text("Editor", 10s)) << third->dump();
    third->send("\x1b");
    EXPECT_EQ(third->wait_exit(10s), 0);
}

// A shell above the launcher, as a user has it: an ending signal sent to
// quintrel ends the menu under it too and gives the terminal back.
TEST_F(LauncherEdges, EndingSignalsEndTheMenuAndGiveTheTerminalBack) {
    installed();
    for (int signal : {SIGTERM, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        std::string line = "'" QUINTREL_BIN_DIR "/quintrel' --root '" + root() + "'; echo \"shell back $?\"; sleep 30";
        std::string here = fs::current_path().string();
        fs::current_path(m_dir + "/work");
        std::vector<std::string> env = environment();
        auto pty = std::make_unique<test::PtyScreen>(std::vector<std::string>{"/bin/sh", "-c", line}, env);
        fs::current_path(here);
        ASSERT_TRUE(pty->wait_for_text("Editor", 10s)) << pty->dump();
        std::vector<pid_t> launcher = children_of(pty->pid());
        ASSERT_EQ(launcher.size(), 1u);
        std::vector<pid_t> menu = children_of(launcher[0]);
        ASSERT_EQ(menu.size(), 1u);
        ::kill(launcher[0], signal);
        // SIGQUIT ends it as SIGTERM does, without a core dump.
        const int code = 128 + (signal == SIGQUIT ? SIGTERM : signal);
        ASSERT_TRUE(pty->wait_for_text("shell back " + std::to_string(code), 10s)) << pty->dump();
        EXPECT_TRUE(ended(menu[0], 2s)) << "QTMENU.EXE left running on the shell";
        EXPECT_FALSE(pty->screen().alternate_screen());
        EXPECT_TRUE(pty->line_mode());
        const std::string& out = pty->output();
        EXPECT_GT(out.rfind("\x1b[?1003l"), out.rfind("\x1b[?1003h")) << "mouse motion reports left on";
    }
}

TEST_F(LauncherEdges, MenuThatEndsAtStartLeavesItsMessageOnTheTerminal) {
    installed();
    fs::remove(quintrel_dir() / "QTL.14");
    fs::create_directory(quintrel_dir() / "QTL.14");  // cannot be opened as a file
    auto pty = start_on_root();
    EXPECT_EQ(pty->wait_exit(10s), 1);
    pty->pump(100ms);
    EXPECT_FALSE(pty->screen().alternate_screen());
    EXPECT_TRUE(pty->screen().contains("QTMENU.EXE: Path/File access error")) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("quintrel: the menu ended with exit code 1")) << pty->dump();
}

TEST_F(LauncherEdges, MenuKilledByASignalIsReportedAsACrash) {
    installed();
    std::ofstream(quintrel_dir() / "QTMENU.EXE") << "#!/bin/sh\nkill -SEGV $$\n";
    fs::permissions(quintrel_dir() / "QTMENU.EXE", fs::perms::owner_all);
    auto pty = start_on_root();
    EXPECT_EQ(pty->wait_exit(10s), 1);
    pty->pump(100ms);
    EXPECT_TRUE(pty->screen().contains("quintrel: the menu crashed with signal 11")) << pty->dump();
    EXPECT_FALSE(pty->screen().contains("exit code")) << pty->dump();
}

TEST_F(LauncherEdges, StaleSessionFilesOfKilledRunsAreRemoved) {
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = m_dir + "/runtime/quintrel-session-" + std::to_string(gone) + "-abcdef";
    std::ofstream(stale) << "old";
    std::ofstream(stale + ".msg") << "old";
    installed();
    auto pty = start_on_root();
    ASSERT_TRUE(pty->wait_for_text("Editor", 10s)) << pty->dump();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(stale + ".msg"));
    pty->send("\x1b");
    EXPECT_EQ(pty->wait_exit(10s), 0);
}

// A paste of a few hundred characters at the qtcmd prompt: one refusal
// beep for the run past the line's limit, and the prompt answers at once.
TEST_F(LauncherEdges, LongPasteAtThePromptBeepsOnceAndDoesNotHoldItUp) {
    fs::create_directories(root());
    std::ofstream(root() + "/quintrel.conf")
        << "[drives]\nC = " << root() << "/drives/C\n[system]\nhome = C\nsound = bell\n";
    fs::create_directories(root() + "/drives/C/QUINTREL");
    std::vector<std::string> env = environment(root());
    auto pty = std::make_unique<test::PtyScreen>(std::vector<std::string>{QUINTREL_BIN_DIR "/qtcmd"}, env);
    ASSERT_TRUE(pty->wait_for_text("C:\\>", 10s)) << pty->dump();
    pty->send(std::string(400, 'x'));
    pty->pump(100ms);
    pty->send("\x1b");  // clears the line
    pty->pump(100ms);    // more than the escape timeout: a lone Esc
    pty->send("DIR NOSUCH.TXT\r");
    ASSERT_TRUE(pty->wait_for_text("File not found", 10s)) << pty->dump();
    const std::string& out = pty->output();
    // One beep for the refused run (two when the paste came in two reads),
    // and not none.
    const auto beeps = std::count(out.begin(), out.end(), '\a');
    EXPECT_GE(beeps, 1) << "the paste past the line's limit was not refused with a beep";
    EXPECT_LE(beeps, 2);
    pty->send("EXIT\r");
    EXPECT_EQ(pty->wait_exit(10s), 0);
}

// A relative data root, by QUINTREL_ROOT or --root: every program of the
// session gets it as an absolute path, so a program launched through L2.BAT
// and the menu started again after it find the one installation.
TEST_F(LauncherEdges, RelativeRootReachesEveryProgramAbsolute) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string env_root;
    } cases[] = {{"QUINTREL_ROOT", {}, "relroot"}, {"--root", {"--root", "relroot"}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = fs::path(m_dir) / "work/relroot";
        fs::remove_all(root);
        const fs::path quintrel = root / "drives/C/QUINTREL";
        const fs::path work = root / "drives/C/WORK";
        fs::create_directories(quintrel);
        fs::create_directories(work);
        std::ofstream(work / "MARK.EXE") << "#!/bin/sh\nprintf '%s' \"$QUINTREL_ROOT\" > root.txt\n";
        fs::permissions(work / "MARK.EXE", fs::perms::owner_all);
        auto record = [&](const char* name, const std::string& bytes) { std::ofstream(quintrel / name) << bytes; };
        record("QTL.14", "NN 1");
        record("QTL.0", "C:");
        record("dosver.qtl", "3.30");
        record("QTL.2", std::string("Marker") + std::string(19, ' '));
        record("QTL.5", std::string("C:CD\\WORK") + std::string(36, ' '));
        record("QTL.6", std::string("MARK.EXE") + std::string(32, ' '));
        record("MEMRES.QTL", "0");

        auto pty = start(c.args, environment(c.env_root));
        ASSERT_TRUE(pty->wait_for_text("Marker", 10s)) << pty->dump();
        pty->type("L");
        ASSERT_TRUE(pty->wait_for_text("Enter # to Launch")) << pty->dump();
        pty->type("1\r");
        for (int i = 0; i < 100 && !fs::exists(work / "root.txt"); ++i) pty->pump(50ms);
        EXPECT_EQ(slurp(work / "root.txt"), root.string());
        // The menu is started again on the same installation.
        for (int i = 0; i < 100 && fs::exists(quintrel / "L2.BAT"); ++i) pty->pump(50ms);
        ASSERT_TRUE(pty->wait_for_text("Marker", 10s)) << pty->dump();
        EXPECT_FALSE(pty->wait_exit(300ms).has_value()) << "the session goes on";
        EXPECT_FALSE(fs::exists(quintrel / "relroot")) << "no second data root in \\QUINTREL";
        pty->send("\x1b");
        EXPECT_EQ(pty->wait_exit(10s), 0);
    }
}

// The DOS prompt of a menu entry running a host program (sleep), and an
// ending signal sent to quintrel from the shell above: the program and the
// menu end, the shell has the terminal back in line mode and can read it,
// and the data root's lock is free.
TEST_F(LauncherEdges, EndingSignalsDuringAHostProgramEndTheSessionCleanly) {
    installed();
    m_run.write_record("QTL.2", std::string("DOS prompt") + std::string(15, ' '));
    m_run.write_record("QTL.5", std::string("C:CD\\") + std::string(40, ' '));
    m_run.write_record("QTL.6", std::string(40, ' '));
    m_run.write_record("MEMRES.QTL", "1");
    for (int signal : {SIGTERM, SIGQUIT, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        std::string line = "'" QUINTREL_BIN_DIR "/quintrel' --root '" + root() +
                           "'; echo \"shell back $?\"; read answer; echo \"shell read $answer\"; sleep 30";
        std::string here = fs::current_path().string();
        fs::current_path(m_dir + "/work");
        auto pty = std::make_unique<test::PtyScreen>(std::vector<std::string>{"/bin/sh", "-c", line}, environment());
        fs::current_path(here);
        ASSERT_TRUE(pty->wait_for_text("DOS prompt", 10s)) << pty->dump();
        pty->type("L");
        ASSERT_TRUE(pty->wait_for_text("Enter # to Launch")) << pty->dump();
        pty->type("1\r");
        ASSERT_TRUE(pty->wait_for_text("C:\\>", 10s)) << pty->dump();
        pty->type("sleep 30\r");
        std::vector<pid_t> launcher = children_of(pty->pid());
        ASSERT_EQ(launcher.size(), 1u);
        std::vector<pid_t> menu = children_of(launcher[0]);
        ASSERT_EQ(menu.size(), 1u);
        std::vector<pid_t> sleeper;
        for (int i = 0; i < 100 && sleeper.empty(); ++i) {
            pty->pump(20ms);
            sleeper = children_of(menu[0]);
        }
        ASSERT_EQ(sleeper.size(), 1u) << "sleep runs under the menu";
        pty->pump(200ms);

        ::kill(launcher[0], signal);
        ASSERT_TRUE(pty->wait_for_text("shell back", 10s)) << pty->dump();
        EXPECT_TRUE(ended(sleeper[0], 2s)) << "the host program left running";
        EXPECT_TRUE(ended(menu[0], 2s)) << "QTMENU.EXE left running";
        EXPECT_TRUE(ended(launcher[0], 2s)) << "quintrel left stopped";
        EXPECT_FALSE(pty->screen().alternate_screen());
        EXPECT_TRUE(pty->line_mode());
        // The shell's own read gets the line: the terminal is its again.
        pty->type("yes\r");
        EXPECT_TRUE(pty->wait_for_text("shell read yes", 5s)) << pty->dump();
        const int lock = ::open((root() + "/quintrel.lock").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "the data root is still locked";
        ::close(lock);
    }
}

}  // namespace
}  // namespace qt
