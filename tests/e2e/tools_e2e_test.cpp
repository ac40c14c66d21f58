// qttools end to end: the real launcher in a pseudo-terminal, from qtmenu's
// main screen into the memo pad (M) and the help screen (H) as children
// and back, and into the format menu (F7) in qtmenu's place and back.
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

// Each test starts the launcher, opens one tool with one key, comes back to the main screen and
// ends the program with leave(). Waiting for text on the screen is what keeps the keys in step
// with the programs. After each return the record QTL.19 is read and must hold "M". The tests
// share no state, as each has its own scratch root in m_run.
class ToolsEndToEnd : public ::testing::Test {
protected:
    std::unique_ptr<test::PtyScreen> start_at_main_screen() {
        auto pty = m_run.start_on_root({"quintrel"});
        test::pass_title(*pty);
        return pty;
    }

    std::string quintrel_file(const std::string& name) const { return m_run.read_record(name); }

    // Call it from the main screen, where one ESC ends the launcher; from a tool, ESC leads back
    // to the menu instead.
    void leave(test::PtyScreen& pty) {
        pty.send("\x1b");
        EXPECT_TRUE(pty.wait_exit(10s).has_value()) << pty.dump();
    }

    test::ScratchRun m_run;
    const std::string& m_dir = m_run.dir();
};

TEST_F(ToolsEndToEnd, MOpensTheMemoPadOverTheMenuAndEscKeepsTheLine) {
    auto pty = start_at_main_screen();
    pty->type("m");
    ASSERT_TRUE(pty->wait_for_text("Memo Pad", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("Welcome to the Quintrel")) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("Computer Time"));
    pty->type("Call the dentist");
    ASSERT_TRUE(pty->wait_for_text("Call the dentist")) << pty->dump();
    pty->send("\x1b");
    // Back on the main screen, as it was before the pad.
    ASSERT_TRUE(pty->wait_for_text("Add or Launch Program", 10s)) << pty->dump();
    // The menu's text can appear before the last of the pad is gone, and an absence cannot be
    // waited for, so the screen gets a moment to settle.
    pty->pump(300ms);
    EXPECT_FALSE(pty->screen().contains("Memo Pad")) << pty->dump();
    const std::string pad = quintrel_file("MEMO.PAD");
    // The record has a fixed size however short the line is: 16 characters typed, 320 bytes
    // stored. Asserting it first also keeps the substr below within range.
    ASSERT_EQ(pad.size(), 320u);
    EXPECT_EQ(pad.substr(0, 16), "Call the dentist");
    EXPECT_EQ(quintrel_file("QTL.19"), "M");
    leave(*pty);
}

TEST_F(ToolsEndToEnd, HOpensTheHelpScreenAndAnyKeyReturns) {
    auto pty = start_at_main_screen();
    pty->type("h");
    ASSERT_TRUE(pty->wait_for_text("KEYS TO USE", 10s)) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("For more help, see on line manual."));
    EXPECT_TRUE(pty->screen().contains("Any key"));
    // W is answered with a message on the help screen, and the key after it, here x, returns to
    // the menu.
    pty->type("w");
    ASSERT_TRUE(pty->wait_for_text("YOU found it!")) << pty->dump();
    pty->type("x");
    ASSERT_TRUE(pty->wait_for_text("Add or Launch Program", 10s)) << pty->dump();
    pty->pump(300ms);
    EXPECT_FALSE(pty->screen().contains("KEYS TO USE")) << pty->dump();
    EXPECT_EQ(quintrel_file("QTL.19"), "M");
    leave(*pty);
}

TEST_F(ToolsEndToEnd, F7RunsTheFormatMenuInPlaceAndEscBringsTheMenuBack) {
    auto pty = start_at_main_screen();
    pty->send("\x1b[18~");  // F7
    ASSERT_TRUE(pty->wait_for_text("Format & Special Formats", 10s)) << pty->dump();
    // Enter takes the entry the format menu opens on. The drive question is then left with ESC
    // before a drive is named, so no format starts.
    pty->send("\r");
    ASSERT_TRUE(pty->wait_for_text("Which drive to format disk on ( A,B, Drive )", 10s)) << pty->dump();
    pty->send("\x1b");
    // One ESC at the question leads straight to the main screen, without a stop at the format
    // menu.
    ASSERT_TRUE(pty->wait_for_text("Add or Launch Program", 10s)) << pty->dump();
    EXPECT_EQ(quintrel_file("QTL.19"), "M");
    leave(*pty);
}

}  // namespace
}  // namespace qt
