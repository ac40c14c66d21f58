// qthelp end to end: the real launcher in a pseudo-terminal, from the main
// screen of qtmenu to the manual viewer (F1, ENTER) and back, paging the
// installed manual, and the batch builder opened and left with B and ESC.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/e2e_run.h"

namespace qt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The records of the manual file the build laid out, as the viewer shows
// them.
std::vector<std::string> manual_lines() {
    std::ifstream in(std::string(QUINTREL_BIN_DIR) + "/qthelp.manual", std::ios::binary);
    std::vector<std::string> lines;
    std::string record(76, ' ');
    while (in.read(record.data(), 76)) lines.push_back(record);
    return lines;
}

// The first columns of a screen row; the manual is plain ASCII, so one byte
// is one cell.
std::string left_part(const test::PtyScreen& pty, int row, std::size_t length) {
    return pty.row(row).substr(0, length);
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class HelpEndToEnd : public ::testing::Test {
protected:
    // Starts quintrel on a fresh installation and gets past the title to
    // the main screen.
    std::unique_ptr<test::PtyScreen> start_at_main_screen() {
        auto pty = m_run.start_on_root({"quintrel"});
        test::pass_title(*pty);
        return pty;
    }

    test::ScratchRun m_run;
    const std::string& m_dir = m_run.dir();
};

TEST_F(HelpEndToEnd, F1OpensTheManualFromTheMainScreenAndEscReturns) {
    auto pty = start_at_main_screen();
    const std::vector<std::string> lines = manual_lines();
    ASSERT_GT(lines.size(), 46u);

    pty->send("\x1bOP");  // F1
    ASSERT_TRUE(pty->wait_for_text("On line manual - help")) << pty->dump();
    pty->send("\r");
    ASSERT_TRUE(pty->wait_for_text(" Pagovia ", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("Page  1")) << pty->dump();
    EXPECT_EQ(trimmed(left_part(*pty, 2, 76)), trimmed(lines[0]));
    EXPECT_EQ(trimmed(left_part(*pty, 24, 76)), trimmed(lines[22]));
    EXPECT_TRUE(pty->screen().contains("Esc=quit"));

    pty->send("\x1b[6~");  // PgDn
    ASSERT_TRUE(pty->wait_for_text("Page  2")) << pty->dump();
    EXPECT_EQ(trimmed(left_part(*pty, 2, 76)), trimmed(lines[23]));

    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_for_text("Add or Launch Program", 10s)) << pty->dump();
    EXPECT_FALSE(pty->screen().contains(" Pagovia "));

    pty->send("\x1b");  // the exit request ends quintrel
    auto code = pty->wait_exit(10s);
    ASSERT_TRUE(code.has_value()) << pty->dump();
    EXPECT_EQ(*code, 0);
    // The manual was installed for the viewer as C:\QUINTREL\qthelp.
    EXPECT_TRUE(fs::exists(m_dir + "/root/drives/C/QUINTREL/qthelp"));
}

TEST_F(HelpEndToEnd, BOpensTheBatchBuilderAndEscReturnsWithoutAFile) {
    auto pty = start_at_main_screen();
    pty->type("b");
    ASSERT_TRUE(pty->wait_for_text("Creating a batch file", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("Enter name for file:")) << pty->dump();
    pty->type("zz");
    ASSERT_TRUE(pty->wait_for_text("Enter name for file: zz")) << pty->dump();
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_for_text("Add or Launch Program", 10s)) << pty->dump();
    EXPECT_FALSE(fs::exists(m_dir + "/root/drives/C/QUINTREL/ZZ.BAT"));
    pty->send("\x1b");
    EXPECT_TRUE(pty->wait_exit(10s).has_value());
}

}  // namespace
}  // namespace qt
