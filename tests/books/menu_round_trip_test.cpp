// The books started from the menu and back, in-process: F8 and F9 start
// them in qtmenu's place, Esc runs the menu again, and an appointment typed
// in Zephrin for the current hour is what the menu announces next.
#include "books_fixture.h"
#include "platform/machine/shared_files.h"

namespace books_test {
namespace {

using qt::scan::kDel;
using qt::scan::kF8;
using qt::scan::kF9;

// A return start with the screen saver and the memo alarm off and one
// entry: the menu waits quietly on its main screen.
void menu_installed(qt::SystemMachine& m) {
    m.write_file("QTL.14", "NN 1");
    m.write_file("QTL.0", "C:");
    m.write_file("QTL.4", "13-31-200099:99:99D");
    qt::files::write_menu_entry(m.machine().files, 1, {"Only entry", "C:CD\\", "X.EXE", "1"});
}

class MenuRoundTrip : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        menu_installed(hm);
    }
    std::string announcement() const { return qt::rtrim(row_text(8, 6, 40)); }
};

TEST_F(MenuRoundTrip, F8AndF9StartTheBooksAndEscComesBack) {
    for (int key : {kF8, kF9}) {
        SCOPED_TRACE(key == kF8 ? "F8" : "F9");
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        menu_installed(m);
        m.host().wait_passes(2).extended(key).wait_passes(2).key("\r").wait_passes(5).key("\x1b").wait_passes(5);
        std::vector<std::string> ran = m.run("QTMENU.EXE");
        const std::vector<std::string> expected = {"QTMENU.EXE", key == kF8 ? "ROSTAVO.EXE" : "ZEPHRIN.EXE",
                                                   "QTMENU.EXE"};
        EXPECT_EQ(ran, expected);
        EXPECT_TRUE(m.screen_contains("aunch Program")) << m.screen_dump();
        const qt::LogRecord log = qt::files::read_log(m.machine().files, 1);
        EXPECT_EQ(log.program, pad(key == kF8 ? "Rostavo" : "Zephrin", 22));
        EXPECT_NE(log.time_off, pad("", 8)) << "the menu's return start closed the record";
    }
}

TEST_F(MenuRoundTrip, TheHourTypedInZephrinIsAnnouncedByTheMenu) {
    hm.host().wait_passes(2).extended(kF9).wait_passes(2).key("\r").wait_passes(5).key("\r");
    type("Standup\r");
    hm.host().wait_passes(2).key("\x1b").wait_passes(30);
    run("QTMENU.EXE");
    EXPECT_EQ(hm.read_file("ALARMS.QTL"), "NNYNNNNNNNN");
    EXPECT_EQ(announcement(), " 10 O'Clock appointment alarm") << hm.screen_dump();
}

TEST_F(MenuRoundTrip, AnHourClearedInZephrinIsNoLongerAnnounced) {
    hm.write_file("ZEPHRIN.QTL", pad("03-14-2026", 10) + pad("", 120) + pad("Standup", 60) + std::string(480, ' '));
    hm.write_file("ALARMS.QTL", "NNYNNNNNNNN");
    hm.host().wait_passes(2).extended(kF9).wait_passes(2).key("\r").wait_passes(5).extended(kDel);
    hm.host().wait_passes(2).key("y").wait_passes(2).key("\x1b").wait_passes(30);
    run("QTMENU.EXE");
    EXPECT_EQ(hm.read_file("ALARMS.QTL"), "NNNNNNNNNNN");
    EXPECT_EQ(announcement(), "") << hm.screen_dump();
}

}  // namespace
}  // namespace books_test
