// The real `quintrel` in a pseudo-terminal: the first run's installation,
// the title and main screen, an entry added by hand, and launches of a
// child entry and of a launch-batch entry that come back to the main screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/e2e_run.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using qt::test::slurp;

class LauncherEndToEnd : public ::testing::Test {
protected:
    std::string root() const { return m_run.root(); }
    fs::path quintrel_dir() const { return m_run.quintrel_dir(); }

    std::unique_ptr<test::PtyScreen> start() { return m_run.start({"quintrel", "--root", root()}, m_run.environment()); }

    // A record file in \QUINTREL written as fixed-width records.
    void write_quintrel_file(const std::string& name, const std::string& bytes) { m_run.write_record(name, bytes); }

    test::ScratchRun m_run;
    const std::string& m_dir = m_run.dir();
};

using qt::test::pad;

// A host program that appends "ran" and then the terminal modes it found
// that an ordinary terminal program would not expect (raw input, no echo,
// no signal keys) to ran.txt in its directory: "ran\nmodes:\n" when the
// terminal was handed over as it should be.
void write_marker_program(const fs::path& path) {
    std::ofstream script(path);
    script << "#!/bin/sh\n"
              "echo ran >> ran.txt\n"
              "printf 'modes:%s\\n' \"$(stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e -echo -e -isig | tr -d '\\n')\" >> ran.txt\n";
    script.close();
    fs::permissions(path, fs::perms::owner_all);
}

TEST_F(LauncherEndToEnd, FirstRunInstallsShowsTheMenuAddsAnEntryAndExits) {
    auto pty = start();
    ASSERT_TRUE(pty->wait_for_text("W E L C O M E", 10s)) << pty->dump();
    // The installation of the first run.
    EXPECT_TRUE(fs::is_symlink(quintrel_dir() / "QTMENU.EXE"));
    EXPECT_EQ(fs::read_symlink(quintrel_dir() / "QTMENU.EXE").filename(), "qtmenu");
    EXPECT_TRUE(fs::exists(root() + "/quintrel.conf"));
    if (fs::exists(QUINTREL_BIN_DIR "/qthelp.manual")) {
        EXPECT_EQ(slurp(quintrel_dir() / "qthelp"), slurp(QUINTREL_BIN_DIR "/qthelp.manual"));
    }

    pty->type(" ");
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    pty->type("a");
    ASSERT_TRUE(pty->wait_for_text("for Assistance")) << pty->dump();
    pty->type("x");
    ASSERT_TRUE(pty->wait_for_text("Enter # to place:")) << pty->dump();
    pty->type("1\r");
    ASSERT_TRUE(pty->wait_for_text("Enter Drive program is on:")) << pty->dump();
    pty->type("C\r");
    ASSERT_TRUE(pty->wait_for_text("Enter path:")) << pty->dump();
    pty->type("CD\\\r");
    ASSERT_TRUE(pty->wait_for_text("EXE,COM file name:")) << pty->dump();
    pty->type("EDIT.EXE\r");
    ASSERT_TRUE(pty->wait_for_text("Enter YOUR name for file:")) << pty->dump();
    pty->type("My editor\r");
    ASSERT_TRUE(pty->wait_for_text("require more then")) << pty->dump();
    pty->type("n");
    ASSERT_TRUE(pty->wait_for_text("My editor")) << pty->dump();
    EXPECT_EQ(slurp(quintrel_dir() / "QTL.2"), pad("My editor", 25));

    pty->send("\x1b");
    auto code = pty->wait_exit(10s);
    ASSERT_TRUE(code.has_value()) << pty->dump();
    EXPECT_EQ(*code, 0);
    EXPECT_FALSE(pty->screen().alternate_screen());
}

// Entry 1 runs a host program as a child, entry 2 the same program through
// L2.BAT; both leave a line in ran.txt and bring the main screen back.
TEST_F(LauncherEndToEnd, ChildAndLaunchBatchEntriesComeBackToTheMenu) {
    fs::path work = fs::path(root()) / "drives/C/WORK";
    fs::create_directories(work);
    write_marker_program(work / "MARK.EXE");
    // A return start with two entries: no title, straight to the menu.
    write_quintrel_file("QTL.14", "NN 1");
    write_quintrel_file("QTL.0", "C:");
    write_quintrel_file("dosver.qtl", "3.30");
    write_quintrel_file("QTL.2", pad("Child marker", 25) + pad("Batch marker", 25));
    write_quintrel_file("QTL.5", pad("C:CD\\WORK", 45) + pad("C:CD\\WORK", 45));
    write_quintrel_file("QTL.6", pad("MARK.EXE", 40) + pad("MARK.EXE", 40));
    write_quintrel_file("MEMRES.QTL", "10");

    auto pty = start();
    ASSERT_TRUE(pty->wait_for_text("Batch marker", 10s)) << pty->dump();

    pty->type("L");
    ASSERT_TRUE(pty->wait_for_text("Enter # to Launch")) << pty->dump();
    std::size_t output_before = pty->output().size();
    pty->type("1\r");
    const std::string one_run = "ran\nmodes:\n";
    for (int i = 0; i < 100 && slurp(work / "ran.txt") != one_run; ++i) pty->pump(50ms);
    ASSERT_EQ(slurp(work / "ran.txt"), one_run);
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("Child marker"));
    // The host program had the terminal as an ordinary one: the alternate
    // screen was left for it and taken again afterwards.
    EXPECT_NE(pty->output().find("\x1b[?1049l", output_before), std::string::npos);
    EXPECT_TRUE(pty->screen().alternate_screen());

    pty->type("L");
    ASSERT_TRUE(pty->wait_for_text("Enter # to Launch")) << pty->dump();
    pty->type("2\r");
    for (int i = 0; i < 100 && slurp(work / "ran.txt") != one_run + one_run; ++i) pty->pump(50ms);
    ASSERT_EQ(slurp(work / "ran.txt"), one_run + one_run);
    // qtmenu started again by the launcher: the return start shows the menu.
    for (int i = 0; i < 100 && fs::exists(quintrel_dir() / "L2.BAT"); ++i) pty->pump(50ms);
    EXPECT_FALSE(fs::exists(quintrel_dir() / "L2.BAT"));
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("Batch marker"));

    // Two log records, both closed with their time off.
    std::string log = slurp(quintrel_dir() / "QTL.LOG");
    ASSERT_EQ(log.size(), 96u);
    EXPECT_EQ(log.substr(0, 22), pad("Child marker", 22));
    EXPECT_EQ(log.substr(48, 22), pad("Batch marker", 22));
    EXPECT_NE(log.substr(40, 8), pad("", 8));
    EXPECT_NE(log.substr(88, 8), pad("", 8));

    pty->send("\x1b");
    auto code = pty->wait_exit(10s);
    ASSERT_TRUE(code.has_value()) << pty->dump();
    EXPECT_EQ(*code, 0);
}

TEST_F(LauncherEndToEnd, MissingToolLeavesTheMenuRunning) {
    write_quintrel_file("QTL.14", "NN 1");
    write_quintrel_file("QTL.0", "C:");
    write_quintrel_file("QTL.2", pad("Only entry", 25));
    write_quintrel_file("QTL.5", pad("C:CD\\", 45));
    write_quintrel_file("QTL.6", pad("X.EXE", 40));
    write_quintrel_file("MEMRES.QTL", "1");
    // A directory in the way of ROSTAVO.EXE: the launcher leaves it alone
    // and there is no program of that name.
    fs::create_directories(quintrel_dir() / "ROSTAVO.EXE");
    auto pty = start();
    ASSERT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();
    // F8 arms Rostavo, Enter starts it: there is no ROSTAVO.EXE.
    pty->send("\x1b[19~");
    ASSERT_TRUE(pty->wait_for_text("phone & address book")) << pty->dump();
    pty->send("\r");
    pty->pump(500ms);
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    EXPECT_FALSE(pty->wait_exit(300ms).has_value()) << "the launcher keeps running";
    EXPECT_FALSE(fs::exists(quintrel_dir() / "QTL.LOG") && fs::file_size(quintrel_dir() / "QTL.LOG") > 0);
    pty->send("\x1b");
    EXPECT_TRUE(pty->wait_exit(10s).has_value());
}

// F1 starts qthelp's manual viewer as a child of the session; Esc there
// comes back to the main screen.
TEST_F(LauncherEndToEnd, ManualViewerRunsAsAChildAndReturns) {
    if (!fs::exists(QUINTREL_BIN_DIR "/qthelp")) GTEST_SKIP() << "qthelp not built";
    write_quintrel_file("QTL.14", "NN 1");
    write_quintrel_file("QTL.0", "C:");
    write_quintrel_file("QTL.2", pad("Only entry", 25));
    auto pty = start();
    ASSERT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();
    pty->send("\x1bOP");
    pty->pump(300ms);
    pty->send("\r");
    ASSERT_TRUE(pty->wait_for_text("Esc=quit", 10s)) << pty->dump();
    EXPECT_EQ(slurp(quintrel_dir() / "QTL.21").substr(0, 1), "M");
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();
    EXPECT_TRUE(pty->wait_for_text("aunch Program")) << pty->dump();
    pty->send("\x1b");
    EXPECT_TRUE(pty->wait_exit(10s).has_value());
}

// A manual older than the shipped one is replaced, and a program link that
// points where no binary is any more is made again.
TEST_F(LauncherEndToEnd, InstallRenewsAnOldManualAndAStaleLink) {
    if (!fs::exists(QUINTREL_BIN_DIR "/qthelp.manual")) GTEST_SKIP() << "no manual built";
    write_quintrel_file("QTL.14", "NN 1");
    write_quintrel_file("QTL.2", pad("Only entry", 25));
    write_quintrel_file("qthelp", "an old manual");
    fs::last_write_time(quintrel_dir() / "qthelp",
                        fs::last_write_time(QUINTREL_BIN_DIR "/qthelp.manual") - std::chrono::hours(24));
    fs::create_symlink(m_dir + "/gone/qtmenu", quintrel_dir() / "QTMENU.EXE");
    auto pty = start();
    ASSERT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();
    EXPECT_EQ(slurp(quintrel_dir() / "qthelp"), slurp(QUINTREL_BIN_DIR "/qthelp.manual"));
    EXPECT_EQ(fs::read_symlink(quintrel_dir() / "QTMENU.EXE"), fs::path(QUINTREL_BIN_DIR "/qtmenu"));
    pty->send("\x1b");
    EXPECT_TRUE(pty->wait_exit(10s).has_value());
}

// An L2.BAT left by a run that was cut off is not run at the next exit.
TEST_F(LauncherEndToEnd, LeftoverLaunchBatchIsNotRun) {
    write_quintrel_file("QTL.14", "NN 1");
    write_quintrel_file("QTL.0", "C:");
    write_quintrel_file("QTL.2", pad("Only entry", 25));
    write_quintrel_file("L2.BAT", "MD \\STALE\r\n");
    auto pty = start();
    ASSERT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_exit(10s).has_value()) << pty->dump();
    EXPECT_FALSE(fs::exists(fs::path(root()) / "drives/C/STALE"));
    EXPECT_FALSE(fs::exists(quintrel_dir() / "L2.BAT"));
}

}  // namespace
}  // namespace qt

namespace qt {
namespace {

// A refused key on the main screen sends its beep and no frame: the
// cursor that the screen's redraw moves meanwhile comes back before the
// next wait for a key.
TEST_F(LauncherEndToEnd, ARefusedKeySendsOnlyItsBeep) {
    m_run.installed_with_entry("EDITOR");
    auto pty = start();
    ASSERT_TRUE(pty->wait_for_text("Add or Launch Program", 10s)) << pty->dump();
    pty->pump(500ms);
    const std::size_t before = pty->output().size();
    pty->send("\x7f");  // Backspace on the empty prompt
    pty->pump(600ms);
    const std::string sent = pty->output().substr(before);
    EXPECT_EQ(sent.find("\x1b[?2026h"), std::string::npos) << "a frame: " << sent.size() << " bytes";
    EXPECT_LE(sent.size(), 10u);
}

}  // namespace
}  // namespace qt
