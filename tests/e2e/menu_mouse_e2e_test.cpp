// The menu's mouse through a real terminal: the launcher in a pseudo-
// terminal, SGR mouse reports for a button pressed, held while the menu
// polls many times, and let go.
#include <gtest/gtest.h>

#include "support/e2e_run.h"

namespace qt {
namespace {

using namespace std::chrono_literals;

class MenuMouseEndToEnd : public ::testing::Test {
protected:
    MenuMouseEndToEnd() {
        m_run.installed_with_entry("Only entry");
        m_run.write_record("dosver.qtl", "3.30");
        m_run.write_record("QTL.4", "13-31-200099:99:99D");
    }
    test::ScratchRun m_run;
};

// The middle button held on the utilities box closes the box once; the
// menu does not take the same press as its exit request.
TEST_F(MenuMouseEndToEnd, AHeldMiddleButtonClosesTheUtilitiesBoxAndNothingMore) {
    auto pty = m_run.start_on_root({"quintrel"});
    ASSERT_TRUE(pty->wait_for_text("Only entry", 10s)) << pty->dump();
    pty->send("\x1b[21~");  // F10
    ASSERT_TRUE(pty->wait_for_text("Block Exit to DOS")) << pty->dump();

    pty->mouse(15, 50, 1, true);
    pty->pump(1500ms);
    EXPECT_FALSE(pty->screen().contains("Block Exit to DOS")) << pty->dump();
    pty->mouse(15, 50, 1, false);
    pty->pump(500ms);

    EXPECT_FALSE(pty->wait_exit(100ms).has_value()) << "Quintrel ended";
    EXPECT_TRUE(pty->screen().contains("Only entry")) << pty->dump();
    EXPECT_EQ(m_run.read_record("QTL.14"), "NN 1");

    pty->send("\x1b");
    auto code = pty->wait_exit(10s);
    ASSERT_TRUE(code.has_value()) << pty->dump();
    EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qt
