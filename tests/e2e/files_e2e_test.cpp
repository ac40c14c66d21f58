// qtfiles end to end: the real launcher in a pseudo-terminal, from qtmenu's
// main screen with F2 into the file manager in its place, browsing the home
// drive's root and \QUINTREL, and back to the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/e2e_run.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FilesEndToEnd : public ::testing::Test {
protected:
    // Gets past the title screen to qtmenu's main screen. Directories and files a test wants on
    // the drives are put there before this call.
    std::unique_ptr<test::PtyScreen> start_at_main_screen() {
        auto pty = m_run.start_on_root({"quintrel"});
        test::pass_title(*pty);
        return pty;
    }

    test::ScratchRun m_run;
    // Bound to m_run's own string, so m_run has to be declared first.
    const std::string& m_dir = m_run.dir();
};

TEST_F(FilesEndToEnd, F2OpensTheFileManagerToBrowseADriveAndReturns) {
    auto pty = start_at_main_screen();
    pty->send("\x1bOQ");  // F2
    // F2 only arms the tool; Enter starts it.
    pty->send("\r");
    ASSERT_TRUE(pty->wait_for_text("Enter Drive To View  (A,B,C,D,E,F,G,H)", 10s)) << pty->dump();
    EXPECT_FALSE(pty->screen().contains("(C)opy (D)elete")) << "asked over the menu's screen";

    // The drive letter is taken as a single key, without Enter.
    pty->type("c");
    ASSERT_TRUE(pty->wait_for_text("ROOT C:\\", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("QUINTREL", 10s)) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("Drive = C:"));
    // The count holds because QUINTREL is the only directory in the root of a fresh drive C.
    EXPECT_TRUE(pty->screen().contains("1 Sub(s)")) << pty->dump();

    pty->send("\x1b[B");  // Down: the bar on QUINTREL
    pty->send("\r");      // into it
    ASSERT_TRUE(pty->wait_for_text("Path = C:\\QUINTREL", 10s)) << pty->dump();
    // \QUINTREL has no subdirectories: the bar is on its first file at once.
    ASSERT_TRUE(pty->wait_for_text("Bytes     Date     Time", 10s)) << pty->dump();
    // Names are listed in DOS columns, the base name padded to 8, then a blank and the extension:
    // ALARMS plus 2 blanks of padding plus 1 gives three blanks before QTL.
    ASSERT_TRUE(pty->wait_for_text("ALARMS   QTL", 10s)) << pty->dump();
    pty->send("\x1b[B");
    ASSERT_TRUE(pty->wait_for_text(" 2  ", 10s)) << "the selection counter" << pty->dump();

    // Esc does not leave at once: the manager first offers another drive, and N goes back to the
    // menu.
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_for_text("View Another Drive ( Y - N )", 10s)) << pty->dump();
    pty->type("n");
    ASSERT_TRUE(pty->wait_for_text("Add or Launch Program", 10s)) << pty->dump();
    // Checked only once the menu is back, so the file manager has finished and had its chance to
    // remove these.
    for (const char* temp : {"TEE", "TM3", "TEM1"})
        EXPECT_FALSE(fs::exists(m_dir + "/root/drives/C/QUINTREL/" + temp)) << temp;

    pty->send("\x1b");
    // Only the end of the launcher within ten seconds is checked, not its exit code.
    EXPECT_TRUE(pty->wait_exit(10s).has_value());
}

TEST_F(FilesEndToEnd, WalkToAFileViewItAndCopyItToATypedPath) {
    fs::create_directories(m_dir + "/root/drives/C/DOCS");
    fs::create_directories(m_dir + "/root/drives/C/BACKUP");
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the launcher starts.
    std::ofstream(m_dir + "/root/drives/C/DOCS/NOTE.TXT") << "Shopping list\r\nbread\r\n";
    auto pty = start_at_main_screen();
    pty->send("\x1bOQ");  // F2
    pty->send("\r");
    ASSERT_TRUE(pty->wait_for_text("Enter Drive To View", 10s)) << pty->dump();
    pty->type("c");
    ASSERT_TRUE(pty->wait_for_text("DOCS", 10s)) << pty->dump();
    // The first Down reaches the first subdirectory and the list is in name order, so two reach
    // DOCS. Another directory sorting before it would change the number of keys needed.
    pty->send("\x1b[B");  // BACKUP
    pty->send("\x1b[B");  // DOCS
    pty->send("\r");
    ASSERT_TRUE(pty->wait_for_text("Path = C:\\DOCS", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("NOTE     TXT", 10s)) << pty->dump();

    // The viewer takes the manager's place on the screen, and Esc must bring back the same
    // directory with NOTE.TXT still listed.
    pty->type("v");
    ASSERT_TRUE(pty->wait_for_text(" Pagovia ", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("Shopping list", 10s)) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("bread"));
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_for_text("(C)opy (D)elete", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("NOTE     TXT", 10s)) << pty->dump();

    pty->type("c");
    ASSERT_TRUE(pty->wait_for_text("Copy NOTE.TXT  ( Y - N )", 10s)) << pty->dump();
    pty->type("y");
    ASSERT_TRUE(pty->wait_for_text("Enter Path:", 10s)) << pty->dump();
    // The path names only a directory, so the copy keeps the name NOTE.TXT; typed in lower case,
    // it still has to find the host's BACKUP.
    pty->type("c:\\backup\r");
    const std::string copied = m_dir + "/root/drives/C/BACKUP/NOTE.TXT";
    // The copy is awaited on disk, not on the screen: 100 tries 50 ms apart, about 5 seconds at
    // most.
    for (int i = 0; i < 100 && !fs::exists(copied); ++i) ::usleep(50000);
    ASSERT_TRUE(fs::exists(copied)) << pty->dump();
    std::ifstream in(copied);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Shopping list\r\nbread\r\n");

    // The prompt shows that the manager is back at its file list, so the Esc that follows is read
    // there and not by the copy dialogue.
    ASSERT_TRUE(pty->wait_for_text("Then Use Letters Above", 10s)) << pty->dump();
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_for_text("View Another Drive ( Y - N )", 10s)) << pty->dump();
    pty->type("n");
    ASSERT_TRUE(pty->wait_for_text("Add or Launch Program", 10s)) << pty->dump();
    EXPECT_FALSE(fs::exists(m_dir + "/root/drives/C/QUINTREL/TEI"));
    pty->send("\x1b");
    EXPECT_TRUE(pty->wait_exit(10s).has_value());
}

}  // namespace
}  // namespace qt
