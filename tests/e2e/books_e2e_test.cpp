// The two books end to end: the real launcher in a pseudo-terminal, from
// the main screen to Rostavo (F8) and Zephrin (F9) in the menu's place, a
// name added and an appointment typed, and Esc back to the main screen.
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

using qt::test::pad;

class BooksEndToEnd : public ::testing::Test {
protected:
    // A return start with one entry: straight to the main screen.
    BooksEndToEnd() { m_run.installed_with_entry("Only entry"); }

    fs::path quintrel_dir() const { return m_run.quintrel_dir(); }
    void write(const std::string& name, const std::string& bytes) { m_run.write_record(name, bytes); }

    std::unique_ptr<test::PtyScreen> start() {
        auto pty = m_run.start({"quintrel", "--root", m_run.root()}, m_run.environment());
        EXPECT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();
        return pty;
    }

    // Arms a function key on the main screen and starts it with Enter.
    void start_tool(test::PtyScreen& pty, const std::string& key, const std::string& description) {
        pty.send(key);
        ASSERT_TRUE(pty.wait_for_text(description)) << pty.dump();
        pty.send("\r");
    }

    test::ScratchRun m_run;
};

TEST_F(BooksEndToEnd, F8OpensRostavoAndEscComesBackToTheMenu) {
    auto pty = start();
    start_tool(*pty, "\x1b[19~", "phone & address book");
    ASSERT_TRUE(pty->wait_for_text(" Rostavo - phone & address book ", 10s)) << pty->dump();
    EXPECT_TRUE(pty->screen().alternate_screen()) << "Rostavo shares the session's screen";
    pty->type("a");
    ASSERT_TRUE(pty->wait_for_text(" Add a name ")) << pty->dump();
    pty->type("Ines Farrow\r555-0123\r\r\r");
    ASSERT_TRUE(pty->wait_for_text("Added Ines Farrow.")) << pty->dump();
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    EXPECT_TRUE(pty->screen().contains("Only entry"));
    EXPECT_FALSE(pty->screen().contains("Rostavo - phone"));
    EXPECT_EQ(slurp(quintrel_dir() / "ROSTAVO.QTL"), pad("Ines Farrow", 30) + pad("555-0123", 20) + pad("", 70));
    // The menu's return start closed Rostavo's log record.
    const std::string log = slurp(quintrel_dir() / "QTL.LOG");
    ASSERT_EQ(log.size(), 48u);
    EXPECT_EQ(log.substr(0, 22), pad("Rostavo", 22));
    EXPECT_NE(log.substr(40, 8), pad("", 8));
    pty->send("\x1b");
    EXPECT_TRUE(pty->wait_exit(10s).has_value());
}

TEST_F(BooksEndToEnd, F9OpensZephrinWhichWritesTheFlagsAndEscComesBack) {
    auto pty = start();
    start_tool(*pty, "\x1b[20~", "appointment book");
    ASSERT_TRUE(pty->wait_for_text(" Zephrin - appointment book ", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("(today)")) << pty->dump();
    // Home selects 8:00, Enter edits it.
    pty->send("\x1b[H");
    pty->send("\r");
    ASSERT_TRUE(pty->wait_for_text("Type the appointment.")) << pty->dump();
    pty->type("Early start\r");
    ASSERT_TRUE(pty->wait_for_text("Saved.")) << pty->dump();
    EXPECT_EQ(slurp(quintrel_dir() / "ALARMS.QTL"), "YNNNNNNNNNN");
    pty->send("\x1b");
    ASSERT_TRUE(pty->wait_for_text("aunch Program", 10s)) << pty->dump();
    EXPECT_FALSE(pty->screen().contains("Zephrin - appointment"));
    pty->send("\x1b");
    EXPECT_TRUE(pty->wait_exit(10s).has_value());
}

}  // namespace
}  // namespace qt
