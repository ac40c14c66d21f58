// The start kinds of qtmenu (first run, fresh start with the title, return
// start closing the user log's time off) and the title's Esc and mouse rules.
#include <filesystem>

#include "menu/menu_init.h"
#include "menu/qtmenu_state.h"
#include "menu/start.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// Adds no set-up of its own, so the tests choose their start kind: nothing written gives a first
// run, a QTL.14 beginning with Y a fresh start, and return_start() a return start.
class StartTest : public MenuTest {};

// The first wait leaves the title running, "x" ends it, and the second wait gives qtmenu time to
// write its files before the script runs out.
TEST_F(StartTest, FirstRunShowsTitleThenWritesDefaultsAndSetUp) {
    host().wait_seconds(1).type("x").wait_seconds(1);
    run_menu();
    EXPECT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.read_file("QTL.14").substr(0, 1), "N");
    EXPECT_EQ(hm.read_file("QTL.18"), " 0 6   8   7   6   204 8   6  ");
    // The three literals join into one record of 8 + 8 + 3 = 19 characters: time, date and program
    // number. No clock shows hour 25 or month 13, so a first run leaves the timer disarmed.
    EXPECT_EQ(hm.read_file("QTL.3"), "25:00:00" "13-00-20" "  0");
    EXPECT_EQ(hm.read_file("QTL.0"), "C:");
    EXPECT_EQ(qt::rtrim(hm.read_file("DOSVER.QTL")), "3.30");
    EXPECT_FALSE(hm.file_exists("TMP.TMP"));
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program"));
}

// The date on the prompt line's left is there as soon as the main screen
// of the first run is, not only at the next clock refresh.
TEST_F(StartTest, FirstRunMainScreenShowsTheDateAtOnce) {
    host().wait_seconds(1).type("x").wait_seconds(0.3);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program"));
    EXPECT_EQ(row_text(22, 6, 9), "Mon May 4");
}

// The set-up is done once: a timer set while the menu is still empty is
// not disarmed at the next loop start, and fires.
TEST_F(StartTest, FirstRunSetUpIsDoneOnce) {
    host().wait_seconds(1).type("x").wait_seconds(1);
    run_menu();
    ASSERT_EQ(hm.read_file("QTL.0"), "C:");

    // Enter three times: now, today and no number; the timer is due at
    // once, finds no entry 0 and gives up, so QTL.9 goes from "2" to "0".
    hm.write_file("DOSVER.QTL", "3.31");
    host().wait_passes(3).key(ext(64)).wait_passes(3).type("\r\r\r\r").wait_passes(5);
    run_menu();
    EXPECT_EQ(hm.read_file("QTL.9"), "0");
    EXPECT_EQ(qt::rtrim(hm.read_file("DOSVER.QTL")), "3.31");  // not asked again

    // A spooler timer set the same way, with the saved list's number.
    hm.write_file("QTL.8", qt::fit_field("MD \\TIMED", 40) + std::string(89 * 40, ' '));
    hm.write_file("QTL.7", " 1");
    host().wait_passes(3).key(ext(64)).wait_passes(3).type("\r\r\r250\r").wait_passes(5);
    run_menu();
    EXPECT_TRUE(std::filesystem::is_directory(hm.drive_dir('C') + "/TIMED"));
    EXPECT_EQ(hm.read_file("QTL.3"), "25:00:00" "13-00-20" "  0");  // disarmed once it fired
}

TEST_F(StartTest, FirstRunTitleEndsAtALeftButtonPress) {
    host().wait_seconds(1).click(12, 40).wait_seconds(1);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program"));
}

// The script ends after half a second with the welcome still on screen, so finding N in place of Y
// shows that QTL.14 is rewritten before the title is over, not after it.
TEST_F(StartTest, FreshStartRunsTitleAndMarksTheRunInProgress) {
    hm.write_file("QTL.14", "YN 0");
    host().wait_seconds(0.5);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("W E L C O M E  T O  T H E"));
    EXPECT_EQ(hm.read_file("QTL.14"), "NN 0");
}

// The script sets the button state and sends no release, so the title has to end on a button that
// stays down. The entry's name on screen shows the menu was reached.
TEST_F(StartTest, FreshStartTitleEndsWhileAButtonIsHeld) {
    hm.write_file("QTL.14", "YN 0");
    add_entries(1);
    host().wait_seconds(0.5).mouse(12, 40, 2).wait_seconds(1);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1"));
}

// The first record already has a time off and must keep it. The second has none and gets the start
// time, 10:30:00 on the fixture's clock; the short wait keeps the clock within that second.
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

// A record already closed (by the program's own return, or before the
// session was ended) keeps its time off at the next return start.
TEST_F(StartTest, ReturnStartKeepsATimeOffAlreadyWritten) {
    return_start();
    add_entries(1);
    qt::files::append_log(files(), {"CLOSED", "05-04-2026", "09:00:00", "09:40:00"});
    host().wait_seconds(0.1);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1"));
    EXPECT_EQ(qt::files::read_log(files(), 1).time_off, "09:40:00");
}

// With no record to close, the start must not append one just to hold a time off.
TEST_F(StartTest, ReturnStartWithEmptyLogWritesNothing) {
    return_start();
    add_entries(1);
    run_menu();
    EXPECT_EQ(qt::files::log_count(files()), 0);
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1"));
}

// The drive has to change before run_menu(), as the first run looks at the current one. A false
// script_ended means qtmenu ended by itself, within the 20 seconds left after the key.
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
    // From 1600, one Esc gives 1800 and four give 2400, still below the limit. The fifth makes
    // 2600, past 2500, so "   0" is stored instead.
    for (const Case& c : {Case{1, " 1800   "}, Case{4, " 2400   "}, Case{5, "   0    "}}) {
        SCOPED_TRACE(c.escapes);
        MenuMachine fresh;
        fresh.host().grace = std::chrono::milliseconds(200);
        fresh.write_file("QTL.14", "YN 0");
        fresh.write_file("SPEED.QTL", " 1600   ");
        fresh.host().wait_seconds(0.1).type(std::string(static_cast<std::size_t>(c.escapes), '\x1b'));
        // The Escs are queued together, so the long wait lets the title take them one by one
        // before "x" ends it.
        fresh.host().wait_seconds(10).type("x").wait_seconds(1);
        fresh.run("QTMENU.EXE");
        EXPECT_EQ(fresh.read_file("SPEED.QTL"), c.stored);
        EXPECT_TRUE(fresh.screen_contains("Add or Launch Program"));
    }
}

// The title's fixed texts and colours, read while the stars twinkle.
TEST_F(StartTest, TitleScreenTextsAndColours) {
    hm.write_file("QTL.14", "YN 0");
    host().grace = std::chrono::milliseconds(50);
    run_menu();
    struct Text {
        int row, column;
        std::string text;
        int attribute;
    };
    // 2 + 7 + 1 + 7 + 2 = 19 characters; 0xCD is the double horizontal line of code page 437.
    const std::string rule = "**" + std::string(7, '\xcd') + "*" + std::string(7, '\xcd') + "**";
    const Text texts[] = {
        {2, 18, "   W E L C O M E  T O  T H E  ", 0x01},
        {16, 55, "   Ver 3.2b  ", 0x08},
        {25, 3, rule, 0x08},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(row_text(t.row, t.column, static_cast<int>(t.text.size())), t.text);
        // Colours are compared only where the text has a visible character; the padding blanks are
        // checked as characters alone.
        for (int i = 0; i < static_cast<int>(t.text.size()); ++i)
            if (t.text[static_cast<std::size_t>(i)] != ' ') {
                EXPECT_EQ(hm.attr(t.row, t.column + i), t.attribute);
            }
    }
    // A short dark grey run before the welcome, light grey stars after it.
    EXPECT_EQ(hm.attr(2, 9), 0x08);
    // The welcome text is 30 characters from column 18, so it ends at column 47 and the stars
    // begin at 48. Which cells hold a star changes as they twinkle, so blank ones are passed over.
    for (int column = 48; column <= 80; ++column)
        if (machine().video.char_at(2, column) != ' ') {
            EXPECT_EQ(hm.attr(2, column), 0x07) << column;
        }
    // Block letters in two bands, each row of letters in its own colour.
    const int colours[6] = {0x01, 0x09, 0x05, 0x0D, 0x0C, 0x04};
    for (int band : {5, 12}) {
        for (int line = 0; line < 6; ++line) {
            int blocks = 0;
            for (int column = 1; column <= 80; ++column) {
                const int code = machine().video.char_at(band + line, column);
                // 219, 220 and 223 are the full, lower half and upper half blocks of code page
                // 437. Other codes are skipped because row 16, in the second band, also holds the
                // version text in its own colour.
                if (code != 219 && code != 220 && code != 223) continue;
                ++blocks;
                EXPECT_EQ(hm.attr(band + line, column), colours[line]) << "row " << band + line;
            }
            // Without a minimum count a row with no letters at all would pass the colour check.
            EXPECT_GT(blocks, 8) << "row " << band + line;
        }
    }
}

struct TitleDelayCase {
    qt::MachineClass machine_class;
    std::string stored;  // SPEED.QTL
    long count;          // the title delay count while the title runs
};

// On an AT the stored 1600 is used as it is, while blank, zero, negative and huge values give
// 1000. On a PC the count is 75 even with 1600 stored.
TEST_F(StartTest, TitleDelayCountFromSpeedQtl) {
    const TitleDelayCase cases[] = {
        {qt::MachineClass::AT, " 1600", 1600}, {qt::MachineClass::AT, "", 1000},
        {qt::MachineClass::AT, "   0", 1000},  {qt::MachineClass::PC, " 1600", 75},
        {qt::MachineClass::AT, "1e300", 1000}, {qt::MachineClass::AT, "-200", 1000},
    };
    for (const TitleDelayCase& c : cases) {
        SCOPED_TRACE("'" + c.stored + "'");
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(20);
        m.machine().bios.set_machine_class(c.machine_class);
        m.write_file("QTL.14", "YN 0");
        m.write_file("SPEED.QTL", qt::fit_field(c.stored, 8));
        qtmenu::QtMenu s;
        // Nothing is scripted, so the title runs until the host gives up and throws. Calling
        // program_start() directly keeps the state in s readable after that.
        EXPECT_THROW(qtmenu::program_start(m.machine(), s), qt::ScriptEnded);
        EXPECT_EQ(s.title_delay_count, c.count);
        EXPECT_EQ(s.title_mouse_function, 3);
    }
}

struct VersionCase {
    std::string dosver;
    int flag;
};

// The flag turns from 1 to 2 between "3.2" and "3.3". "10.0" is cut to "10." and must still count
// as above 3.3, so the comparison is by number and not by text. Blank or unreadable versions get
// 1.
TEST_F(StartTest, DosVersionFlagFromTheFirstThreeCharacters) {
    const VersionCase cases[] = {
        {"3.30", 2}, {"5.00", 2}, {"3.3 ", 2}, {"10.0", 2}, {"3.20", 1}, {"", 1}, {"abc", 1}, {"2.11", 1},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE("'" + c.dosver + "'");
        MenuMachine m;
        m.write_file("dosver.qtl", c.dosver);
        qtmenu::QtMenu s;
        EXPECT_EQ(qtmenu::menu_init_reset(m.machine(), s), qtmenu::Next::LoopStart);
        EXPECT_EQ(s.dos_version_flag, c.flag);
    }
}

struct MouseDelayCase {
    qt::MachineClass machine_class;
    std::string stored;
    double delay;
};

// Blank and zero both fall back to the default, 175 on an AT and 25 on a PC. Unlike the title
// delay, a stored value counts on a PC too: 300 stays 300.
TEST_F(StartTest, MouseDelayFromMspdWithItsDefaultPerMachineClass) {
    const MouseDelayCase cases[] = {
        {qt::MachineClass::AT, "", 175},      {qt::MachineClass::PC, "", 25},
        {qt::MachineClass::AT, " 0", 175},    {qt::MachineClass::PC, " 300", 300},
        {qt::MachineClass::AT, " 15000", 15000},
    };
    for (const MouseDelayCase& c : cases) {
        SCOPED_TRACE("'" + c.stored + "'");
        MenuMachine m;
        m.machine().bios.set_machine_class(c.machine_class);
        m.write_file("MSPD.QTL", qt::fit_field(c.stored, 32));
        qtmenu::QtMenu s;
        qtmenu::menu_init_reset(m.machine(), s);
        EXPECT_EQ(s.mouse_delay, c.delay);
        EXPECT_EQ(s.at_class, c.machine_class == qt::MachineClass::AT);
    }
}

}  // namespace
}  // namespace menu_test
