// The start kinds of qtmenu (first run, fresh start with the title, return
// start closing the user log's time off) and the title's Esc and mouse rules.
#include "menu_fixture.h"

namespace menu_test {
namespace {

class StartTest : public MenuTest {};

TEST_F(StartTest, FirstRunShowsTitleThenWritesDefaultsAndSetUp) {
    host().wait_seconds(1).type("x").wait_seconds(1);
    run_menu();
    EXPECT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.read_file("QTL.14").substr(0, 1), "N");
    EXPECT_EQ(hm.read_file("QTL.18"), " 0 6   8   7   6   204 8   6  ");
    EXPECT_EQ(hm.read_file("QTL.3"), "25:00:00" "13-00-20" "  0");
    EXPECT_EQ(hm.read_file("QTL.0"), "C:");
    EXPECT_EQ(qt::rtrim(hm.read_file("DOSVER.QTL")), "3.30");
    EXPECT_FALSE(hm.file_exists("TMP.TMP"));
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program"));
}

TEST_F(StartTest, FirstRunTitleEndsAtALeftButtonPress) {
    host().wait_seconds(1).click(12, 40).wait_seconds(1);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program"));
}

TEST_F(StartTest, FreshStartRunsTitleAndMarksTheRunInProgress) {
    hm.write_file("QTL.14", "YN 0");
    host().wait_seconds(0.5);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("W E L C O M E  T O  T H E"));
    EXPECT_EQ(hm.read_file("QTL.14"), "NN 0");
}

TEST_F(StartTest, FreshStartTitleEndsWhileAButtonIsHeld) {
    hm.write_file("QTL.14", "YN 0");
    add_entries(1);
    host().wait_seconds(0.5).mouse(12, 40, 2).wait_seconds(1);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1"));
}

TEST_F(StartTest, ReturnStartClosesTheLastLogRecordWithoutTitle) {
    return_start();
    add_entries(1);
    qt::files::append_log(files(), {"FIRST", "05-04-2026", "09:00:00", "09:10:00"});
    qt::files::append_log(files(), {"SECOND", "05-04-2026", "10:00:00", ""});
    host().wait_seconds(0.1);
    run_menu();
    EXPECT_FALSE(hm.screen_contains("W E L C O M E"));
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1"));
    EXPECT_EQ(qt::files::read_log(files(), 1).time_off, "09:10:00");
    EXPECT_EQ(qt::files::read_log(files(), 2).time_off, "10:30:00");
}

TEST_F(StartTest, ReturnStartWithEmptyLogWritesNothing) {
    return_start();
    add_entries(1);
    run_menu();
    EXPECT_EQ(qt::files::log_count(files()), 0);
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1"));
}

TEST_F(StartTest, FirstRunOutsideAHardDriveEnds) {
    machine().files.set_current_drive('A');
    host().wait_seconds(0.5).type("x").wait_seconds(20);
    run_menu();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_TRUE(hm.screen_contains("You must install to a hard drive.   Ending!"));
    EXPECT_EQ(hm.read_file(hm.drive_dir('A') + "/QTL.0"), "");
    EXPECT_TRUE(hm.file_exists(hm.drive_dir('A') + "/QTL.3"));
}

// Each Esc on the title adds 200 to the delay in SPEED.QTL; once it reaches
// 2500 the next cycle stores "   0".
TEST_F(StartTest, TitleEscSlowsTheStarsAndWrapsAround) {
    struct Case {
        int escapes;
        std::string stored;
    };
    for (const Case& c : {Case{1, " 1800   "}, Case{4, " 2400   "}, Case{5, "   0    "}}) {
        SCOPED_TRACE(c.escapes);
        qt::SystemMachine fresh;
        fresh.host().grace = std::chrono::milliseconds(200);
        fresh.write_file("QTL.14", "YN 0");
        fresh.write_file("SPEED.QTL", " 1600   ");
        fresh.host().wait_seconds(0.1).type(std::string(static_cast<std::size_t>(c.escapes), '\x1b'));
        fresh.host().wait_seconds(10).type("x").wait_seconds(1);
        fresh.run("QTMENU.EXE");
        EXPECT_EQ(fresh.read_file("SPEED.QTL"), c.stored);
        EXPECT_TRUE(fresh.screen_contains("Add or Launch Program"));
    }
}

}  // namespace
}  // namespace menu_test
