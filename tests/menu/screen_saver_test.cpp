// The screen saver on the virtual clock: its warnings and the blanking at
// the idle counts of both machine classes, the saver switch in QTL.14, the
// notice rows of successive blankings, and the blank screens asked for.
#include "menu/qtmenu_state.h"
#include "menu/services.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

const std::string kNotice = "Clearing the screen a few moments, to help prevent screen burn in, please wait..";

class SaverTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        return_start();
        add_entries(3);
        host().grace = std::chrono::milliseconds(1);
    }
    // What the main screen shows where the warnings go.
    std::string warning() const { return row_text(20, 64, 1); }
    bool blanked() const { return row_text(12, 2, 79) == kNotice.substr(0, 79); }
};

TEST_F(SaverTest, WarnsThenBlanksAtTheIdleCountsOfEachMachineClass) {
    struct Case {
        bool at_class;
        int passes;
        const char* digit;
        bool blanked;
    } cases[] = {
        {true, 32450, " ", false}, {true, 32550, "3", false}, {true, 33050, "2", false},
        {true, 33550, "1", false}, {true, 34050, "", true},   {false, 13950, " ", false},
        {false, 14050, "3", false}, {false, 15050, "2", false}, {false, 16050, "1", false},
        {false, 17050, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at_class) + " " + std::to_string(c.passes));
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        if (!c.at_class) m.machine().bios.set_machine_class(qt::MachineClass::PC);
        m.host().grace = std::chrono::milliseconds(1);
        m.host().wait_passes(c.passes);
        m.run("QTMENU.EXE");
        if (c.blanked) {
            EXPECT_EQ(m.row_text(12, 2, 79), kNotice.substr(0, 79));
            EXPECT_EQ(m.row_text(13, 1, 1), ".");
            EXPECT_EQ(m.row(1), std::string(80, ' '));
            EXPECT_EQ(m.attr(12, 2), 0x06);  // text colour on black
        } else {
            EXPECT_EQ(m.row_text(20, 64, 1), c.digit);
        }
    }
}

TEST_F(SaverTest, SwitchedOffItNeitherWarnsNorBlanks) {
    return_start("NN 1");
    host().wait_passes(40000);
    run_menu();
    EXPECT_EQ(warning(), " ");
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1"));
}

// A description keeps the idle count at 0 until it expires at the pass
// limit; the count starts from there.
TEST_F(SaverTest, ADescriptionOnTheMessageLineHoldsTheSaverBack) {
    host().wait_passes(5).key(ext(61)).wait_passes(34100);
    run_menu();
    EXPECT_FALSE(blanked());
    EXPECT_EQ(warning(), " ");  // 31300 idle passes since the description went
}

// The notice of the first to the sixth blanking: rows 12, 25, 1, 18, 5 and
// 12 again. On row 25 it ends in the bottom-right cell and the screen does
// not scroll.
TEST_F(SaverTest, SuccessiveBlankingsMoveTheNotice) {
    const int rows[] = {12, 25, 1, 18, 5, 12};
    // Each blanking: 34000 idle passes, then 6 seconds of blank screen.
    const int cycle = 34000 + 1200;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        m.host().grace = std::chrono::milliseconds(1);
        m.host().wait_passes(cycle * k + 34000 + 100);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.row_text(rows[k], 2, 34), kNotice.substr(0, 34)) << m.screen_dump();
        if (rows[k] == 25) {
            EXPECT_EQ(m.row_text(25, 2, 79), kNotice.substr(0, 79));
            EXPECT_EQ(m.row(24), std::string(80, ' '));
        }
    }
}

TEST_F(SaverTest, AKeyEndsTheBlankingAndOnlyWakesTheScreen) {
    host().wait_passes(34100).type("\x1b").wait_passes(20);
    run_menu();
    EXPECT_TRUE(hm.script_ended);  // Esc did not also ask to leave qtmenu
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1"));
}

TEST_F(SaverTest, AltSTwiceRestoresTheSwitchAndKeepsTheOtherFlags) {
    struct Case {
        const char* stored;
        int presses;
        const char* after;
        const char* notice;
    } cases[] = {
        {"NY 0", 1, "NY 1", "The Screen saver is OFF"},
        {"NY 0", 2, "NY 0", "The Screen saver is ON"},
        {"NN 1", 1, "NN 0", "The Screen saver is ON"},
        {"NN  ", 1, "NN 1", "The Screen saver is OFF"},  // blank reads as on
        {"NN 5", 1, "NN 5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " x" + std::to_string(c.presses));
        MenuMachine m;
        m.write_file("QTL.14", c.stored);
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        m.host().grace = std::chrono::milliseconds(100);
        for (int i = 0; i < c.presses; ++i) m.host().wait_passes(5).key(ext(31)).wait_seconds(3.5);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.read_file("QTL.14"), c.after);
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), c.notice);
    }
}

TEST_F(SaverTest, AltBBlanksUntilAKey) {
    host().wait_passes(5).key(ext(48)).wait_seconds(5);
    run_menu();
    EXPECT_EQ(hm.row(11), std::string(80, ' '));
    EXPECT_EQ(hm.attr(11, 67), 0x06);  // general colour on black
    EXPECT_TRUE(hm.file_exists("QTL.BLP"));
}

TEST_F(SaverTest, BlankWithAMessageOfTheUsers) {
    run_menu();
    qtmenu::QtMenu s;
    host().grace = std::chrono::milliseconds(100);
    host().type("y").wait_passes(2).type("Back at 3\r").wait_passes(5).type("x");
    qtmenu::blank_with_message(machine(), s);
    EXPECT_EQ(row_text(12, 2, 9), "Back at 3");
    EXPECT_EQ(row_text(2, 2, 15), std::string(15, ' '));
    EXPECT_EQ(hm.attr(12, 2), 0x06);
    EXPECT_TRUE(host().script_done());

    // Any answer but Y: a blank screen that stays until a key.
    host().type("n");
    EXPECT_THROW(qtmenu::blank_with_message(machine(), s), qt::ScriptEnded);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(hm.row(row), std::string(80, ' '));
}

}  // namespace
}  // namespace menu_test
