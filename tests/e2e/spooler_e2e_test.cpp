// The DOS command spooler end to end: the real launcher in a pseudo-terminal,
// two commands typed on the main screen's prompt line and saved for later,
// the "Spooler" mark, and the saved list run with S.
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

using qt::test::pad;

class SpoolerEndToEnd : public ::testing::Test {
protected:
    // A return start with one entry and the memo alarm switched off.
    SpoolerEndToEnd() {
        m_run.installed_with_entry("Only entry");
        write("dosver.qtl", "3.30");
        write("QTL.4", "13-31-200099:99:99D");
    }

    fs::path drive_c() const { return fs::path(m_run.root()) / "drives/C"; }
    void write(const std::string& name, const std::string& bytes) { m_run.write_record(name, bytes); }
    std::string read(const std::string& name) const { return m_run.read_record(name); }

    std::unique_ptr<test::PtyScreen> start() { return m_run.start_on_root({"quintrel"}); }

    test::ScratchRun m_run;
};

TEST_F(SpoolerEndToEnd, ListSavedForLaterRunsWithS) {
    auto pty = start();
    ASSERT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();

    pty->send("\x1b[15~");  // F5
    ASSERT_TRUE(pty->wait_for_text("DOS Spooler")) << pty->dump();
    pty->send("\r");
    ASSERT_TRUE(pty->wait_for_text("Enter DOS command:")) << pty->dump();
    pty->type("MD \\SPOOLED\r");
    ASSERT_TRUE(pty->wait_for_text("ave for later.")) << pty->dump();
    pty->type("c");
    ASSERT_TRUE(pty->wait_for_text(" 2")) << pty->dump();
    pty->type("ECHO done>\\SPOOLED\\DONE.TXT\r");
    ASSERT_TRUE(pty->wait_for_text("ave for later.")) << pty->dump();
    pty->type("s");
    ASSERT_TRUE(pty->wait_for_text("Save DOS commands when completed? (y\\N)")) << pty->dump();
    pty->type("n");
    ASSERT_TRUE(pty->wait_for_text("Spooler", 10s)) << pty->dump();
    ASSERT_TRUE(pty->wait_for_text("aunch Program")) << pty->dump();
    EXPECT_NE(pty->row(22).find("Spooler"), std::string::npos) << pty->dump();

    // Saved, not yet run.
    EXPECT_EQ(read("QTL.7"), " 1");
    EXPECT_EQ(read("QTL.8").substr(0, 80), pad("MD \\SPOOLED", 40) + pad("ECHO done>\\SPOOLED\\DONE.TXT", 40));
    EXPECT_FALSE(fs::exists(drive_c() / "SPOOLED"));

    pty->type("S");
    // The file exists before its line is written: wait for the line.
    auto first_line = [&] {
        std::ifstream done(drive_c() / "SPOOLED/DONE.TXT", std::ios::binary);
        std::string line;
        std::getline(done, line);
        return line;
    };
    for (int i = 0; i < 100 && first_line() != "done\r"; ++i) pty->pump(50ms);
    ASSERT_TRUE(fs::exists(drive_c() / "SPOOLED/DONE.TXT")) << pty->dump();
    EXPECT_EQ(first_line(), "done\r");
    // Back on the main screen, the list gone with its mark.
    ASSERT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();
    pty->pump(300ms);
    EXPECT_EQ(pty->row(22).find("Spooler"), std::string::npos) << pty->dump();
    EXPECT_EQ(read("QTL.7"), " 0");
    EXPECT_EQ(read("QTL.8"), std::string(90 * 40, ' '));

    pty->send("\x1b");
    auto code = pty->wait_exit(10s);
    ASSERT_TRUE(code.has_value()) << pty->dump();
    EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qt
