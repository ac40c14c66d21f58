// The real `quintrel` in a pseudo-terminal: a password set from the
// utilities menu is asked for when quintrel starts again, a wrong one ends
// it, and the right one (in other letter case) opens the menu.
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

// Drives three starts of the launcher over one scratch root, which m_run keeps, so the lock record
// written by the first start is met by the other two. Each start has its own PtyScreen in its own
// block, gone before the next one begins. Keys are sent once the expected text is on the screen,
// because a key sent early could land on another screen.
class PasswordEndToEnd : public ::testing::Test {
protected:
    std::string root() const { return m_run.root(); }
    fs::path quintrel_dir() const { return m_run.quintrel_dir(); }

    std::unique_ptr<test::PtyScreen> start() { return m_run.start({"quintrel", "--root", root()}, m_run.environment()); }

    std::string lock_record() const { return m_run.read_record("QTL.17"); }

    test::ScratchRun m_run;
    const std::string& m_dir = m_run.dir();
};

TEST_F(PasswordEndToEnd, PasswordSetInTheMenuGuardsTheNextStart) {
    {
        auto pty = start();
        ASSERT_TRUE(pty->wait_for_text("W E L C O M E", 10s)) << pty->dump();
        pty->type(" ");
        ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
        pty->send("\x1b[21~");  // F10
        ASSERT_TRUE(pty->wait_for_text("Enter New Password", 5s)) << pty->dump();
        pty->send("\x1b[5~");  // PgUp twice: " Enter New Password "
        pty->send("\x1b[5~");
        // Moving the bar brings no new text to wait for, so the screen is given a fixed time
        // before Enter.
        pty->pump(200ms);
        pty->type("\r");
        ASSERT_TRUE(pty->wait_for_text("Copy this down!", 5s)) << pty->dump();
        pty->type("Tulip7\r");
        ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
        ASSERT_FALSE(pty->screen().contains("Enter New Password")) << pty->dump();
        pty->send("\x1b");
        auto code = pty->wait_exit(10s);
        ASSERT_TRUE(code.has_value()) << pty->dump();
    }
    const std::string record = lock_record();
    // The size is asserted before the searches, since an empty record would pass both of them.
    ASSERT_EQ(record.size(), 130u);
    EXPECT_EQ(record.find("TULIP7"), std::string::npos);
    EXPECT_EQ(record.find("Tulip7"), std::string::npos);

    {
        auto pty = start();
        ASSERT_TRUE(pty->wait_for_text("Access to Quintrel", 10s)) << pty->dump();
        // One character off the password that was set. No ESC follows, so the program has to end
        // by itself.
        pty->type("tulip8\r");
        ASSERT_TRUE(pty->wait_exit(10s).has_value()) << pty->dump();
    }
    {
        auto pty = start();
        ASSERT_TRUE(pty->wait_for_text("Access to Quintrel", 10s)) << pty->dump();
        // Enter is held back so that the field can be seen while still open: six characters typed,
        // six asterisks shown.
        pty->type("tuLIP7");
        ASSERT_TRUE(pty->wait_for_text("******", 5s)) << pty->dump();
        EXPECT_FALSE(pty->screen().contains("tuLIP7"));
        pty->type("\r");
        ASSERT_TRUE(pty->wait_for_text("W E L C O M E", 10s)) << pty->dump();
        pty->type(" ");
        ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
        pty->send("\x1b");
        ASSERT_TRUE(pty->wait_exit(10s).has_value()) << pty->dump();
    }
}

}  // namespace
}  // namespace qt
