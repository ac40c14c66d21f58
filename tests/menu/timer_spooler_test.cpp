// The timer and the DOS command spooler on the virtual clock: the timer
// prompts and QTL.3, when a timer is due (in time order), its two fire
// paths and a failed launch; the spooler's entry with C/E/S, the keep flag,
// the 90-command limit, and a saved list run with S, a click or Esc.
#include <filesystem>

#include "menu_fixture.h"

namespace menu_test {
namespace {

namespace fs = std::filesystem;

// Scan codes of F5 and F6; ext() makes the extended key that the script sends.
constexpr int kF5 = 63, kF6 = 64;
// A whole QTL.3 record: 8 characters of time, 8 of date and 3 of number. Hour 25 and month 13 come
// on no clock, so a timer holding them cannot fall due.
const char* kDisarmedTimer = "25:00:0013-00-20  0";

class TimerTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        return_start();
        hm.write_file("QTL.0", "C:");
        hm.write_file("QTL.10", "00  0");  // no timer launch pending
        // The last field "0" makes a launch write L2.BAT and end the menu. A test that needs the
        // menu to come back writes the entry again with "1".
        qt::files::write_menu_entry(files(), 1, {"TIMED", "C:CD\\", "TIMED.EXE", "0"});
        // Virtual time the menu still runs after the last scripted step. If it is waiting even
        // then, the run stops with script_ended true; a menu that ended by itself leaves it false.
        host().grace = std::chrono::milliseconds(50);
    }
    // QTL.3 and the whole start date beside it.
    void arm(const std::string& time, const std::string& date, const std::string& number,
             const std::string& whole_date = "") {
        // fit_field pads or cuts each part, so the record is 19 characters long whatever is
        // passed. "05-04-2026" would be cut to "05-04-20", so the whole date needs a file of its
        // own.
        hm.write_file("QTL.3", qt::fit_field(time, 8) + qt::fit_field(date, 8) + qt::fit_field(number, 3));
        if (!whole_date.empty()) hm.write_file("TIMEDATE.QTL", qt::fit_field(whole_date, 10));
        // "2" is what the F6 prompts leave in QTL.9 once a timer is set.
        hm.write_file("QTL.9", "2");
    }
    // True only for a launch that ends the menu. An entry run as a child and a spooled list leave
    // no L2.BAT, so their tests look for other traces.
    bool fired() const { return hm.file_exists("L2.BAT"); }
};

TEST_F(TimerTest, PromptsAskTimeDateAndNumber) {
    // typed holds the keys after the Enter that leaves the F6 description. Each further Enter
    // accepts one default: none stops at the time, one at the date, two at the number.
    struct Case {
        const char* typed;
        const char* message;
        const char* prompt;
    } cases[] = {
        {"", "Time now 10:30:00", " Enter Time (          ) Format=HH:MM:SS .. ENTER=Now"},
        {"\r", "Todays date 05-04-2026", " Enter Date (            ) Format=MM-DD-YYYY .. ENTER=Today"},
        {"\r\r", "Enter # <250> to time the DOS Spooler", " Enter # of program to run:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        m.host().grace = std::chrono::milliseconds(50);
        m.host().wait_passes(3).key(ext(kF6)).wait_passes(3).type("\r").wait_passes(3).type(c.typed);
        m.run("QTMENU.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), c.message);
        EXPECT_EQ(qt::rtrim(m.row_text(22, 5, 61)), c.prompt);
    }
}

TEST_F(TimerTest, SettingStoresTheCutDateAndKeepsTheWholeOne) {
    // The number is typed as " 1 " to show that it is stored left-aligned, as "1  ". The clock
    // stands at 10:30:00 on 05-04-2026, so this timer lies months ahead and must not fire.
    host().wait_passes(3).key(ext(kF6)).wait_passes(3).type("\r11:00:00\r01-15-2027\r 1 \r").wait_passes(5);
    run_menu();
    // "11:00:00", "01-15-20" and "1  " run together; the last two digits of the year survive only
    // in TIMEDATE.QTL.
    EXPECT_EQ(hm.read_file("QTL.3"), "11:00:0001-15-201  ");
    EXPECT_EQ(hm.read_file("TIMEDATE.QTL"), "01-15-2027");
    EXPECT_EQ(hm.read_file("QTL.9"), "2");
    EXPECT_EQ(hm.read_file("QTL.10"), "01 0 ");
    EXPECT_FALSE(fired());
}

// Enter three times: now, today and no number. The timer fires at the next
// loop head, finds entry 0 and is disarmed.
TEST_F(TimerTest, EnterThreeTimesFiresAtOnceAndDisarms) {
    // Four Enters: the first leaves the description, the other three answer the prompts.
    host().wait_passes(3).key(ext(kF6)).wait_passes(3).type("\r\r\r\r").wait_passes(5);
    run_menu();
    EXPECT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.read_file("QTL.9"), "0");
    EXPECT_EQ(hm.read_file("QTL.3"), kDisarmedTimer);
    EXPECT_FALSE(fired());
}

// The timer has to be compared as a moment, not as text: "01-15-20" sorts before "12-20-20" though
// that January follows the December, and "9:30" sorts after "10:00". Nothing is typed in these
// runs, so a launch can come from the timer alone.
TEST_F(TimerTest, DueOnceItsMomentHasCome) {
    struct Case {
        const char* what;
        const char* time;
        const char* date;
        const char* whole_date;
        int month, day, year, hour, minute;
        bool due;
    } cases[] = {
        {"January set in December", "08:00:00", "01-15-20", "01-15-2027", 12, 20, 2026, 23, 0, false},
        {"that January morning", "08:00:00", "01-15-20", "01-15-2027", 1, 15, 2027, 8, 0, true},
        {"an hour before", "08:00:00", "01-15-20", "01-15-2027", 1, 15, 2027, 7, 0, false},
        {"typed without its zero", "9:30", "05-04-20", "05-04-2026", 5, 4, 2026, 9, 30, true},
        {"minutes before 9:30", "9:30", "05-04-20", "05-04-2026", 5, 4, 2026, 9, 29, false},
        {"a moment already past", "23:00:00", "05-03-20", "05-03-2026", 5, 4, 2026, 10, 0, true},
        {"disarmed", "25:00:00", "13-00-20", "", 5, 4, 2026, 23, 59, false},
        {"no whole date kept", "10:00:00", "05-04-20", "", 5, 4, 2026, 10, 30, true},
        {"whole date of another timer", "10:00:00", "05-04-20", "06-01-2026", 5, 4, 2026, 9, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.0", "C:");
        m.write_file("QTL.10", "00  0");
        qt::files::write_menu_entry(m.machine().files, 1, {"TIMED", "C:CD\\", "TIMED.EXE", "0"});
        m.write_file("QTL.3", qt::fit_field(c.time, 8) + c.date + "1  ");
        // With an empty whole_date the file is not written, and the menu has just the cut date to
        // go by.
        if (*c.whole_date) m.write_file("TIMEDATE.QTL", c.whole_date);
        // The order is year, month, day, unlike the table's month, day, year.
        m.host().set_time(c.year, c.month, c.day, c.hour, c.minute, 0);
        m.host().grace = std::chrono::milliseconds(50);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.file_exists("L2.BAT"), c.due);
        if (c.due) {
            EXPECT_NE(m.read_file("L2.BAT").find("TIMED.EXE"), std::string::npos);
            EXPECT_EQ(m.read_file("QTL.10"), "10 1 ");  // pending, taken at once
        }
    }
}

// An entry that runs as a child comes back to the menu; the pending launch
// then disarms the timer, which fires once only.
TEST_F(TimerTest, ChildEntryRunsOnceAndComesBackDisarmed) {
    // Replaces the entry from SetUp. The final "1" makes it a child, and "true" is a host command
    // that ends at once and is counted in host_programs_run.
    qt::files::write_menu_entry(files(), 1, {"TIMED", "C:CD\\", "true", "1"});
    arm("10:00:00", "05-04-20", "1", "05-04-2026");
    // Far more passes than one launch needs, so a timer left armed would have time to fire again
    // and push the count past 1.
    host().wait_passes(50);
    run_menu();
    EXPECT_TRUE(hm.script_ended);
    EXPECT_EQ(host().host_programs_run.size(), 1u);
    EXPECT_EQ(hm.read_file("QTL.3"), kDisarmedTimer);
    EXPECT_FALSE(fired());
}

// A timer a few seconds ahead fires at a clock refresh (pass 400 of a
// cycle of 2800), not only at a loop head.
TEST_F(TimerTest, FiresAtAClockRefresh) {
    // The clock starts at 10:30:00, so the timer is ten seconds ahead and not yet due at the first
    // loop head.
    arm("10:30:10", "05-04-20", "1", "05-04-2026");
    host().wait_seconds(20);
    run_menu();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_TRUE(fired());
}

TEST_F(TimerTest, SpoolerNumberWithNoSavedListOnlyDisarms) {
    // Number 250 stands for the spooler instead of an entry. With " 0" in QTL.7 there is no list
    // to run, but the timer must still be disarmed.
    arm("10:00:00", "05-04-20", "250", "05-04-2026");
    hm.write_file("QTL.7", " 0");
    host().wait_passes(20);
    run_menu();
    EXPECT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.read_file("QTL.3"), kDisarmedTimer);
    EXPECT_FALSE(fired());
}

TEST_F(TimerTest, SpoolerNumberRunsTheSavedList) {
    arm("10:00:00", "05-04-20", "250", "05-04-2026");
    hm.write_file("QTL.7", " 1");
    hm.write_file("QTL.8", qt::fit_field("MD \\TIMED", 40));
    host().wait_passes(20);
    run_menu();
    EXPECT_TRUE(fs::is_directory(hm.drive_dir('C') + "/TIMED"));
    EXPECT_EQ(hm.read_file("QTL.3"), kDisarmedTimer);
    // No SAVEDOS.QTL marks the list as kept, so the flag drops to " 0" once it has run.
    EXPECT_EQ(hm.read_file("QTL.7"), " 0");
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
}

// A due timer whose entry cannot be launched is disarmed even when QTL.9
// does not say a timer was set: left armed it would fire again for ever.
TEST_F(TimerTest, FailedTimerLaunchDisarmsWhateverQtl9Holds) {
    for (const char* armed_flag : {"2", "", "x"}) {
        SCOPED_TRACE(armed_flag);
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.10", "00  0");
        qt::files::write_menu_entry(m.machine().files, 1, {"TIMED", "C:CD\\", "TIMED.EXE", "0"});
        // 10:00:00 on 05-04-20, number 7. Only entry 1 exists, so the timer is due at the start
        // and its launch fails.
        m.write_file("QTL.3", "10:00:0005-04-207  ");
        m.write_file("QTL.9", armed_flag);
        m.host().grace = std::chrono::milliseconds(50);
        m.run("QTMENU.EXE");
        EXPECT_TRUE(m.script_ended);
        EXPECT_EQ(m.read_file("QTL.3"), kDisarmedTimer);
        // Disarming turns "2" into "0"; the other contents, the empty file included, stay as they
        // were.
        EXPECT_EQ(m.read_file("QTL.9"), std::string(armed_flag) == "2" ? "0" : armed_flag);
    }
}

// --- the spooler -------------------------------------------------------------------------

class SpoolerTest : public TimerTest {
protected:
    // F5, Enter on its description, then the typed keys.
    qt::HeadlessHost& spooler() { return host().wait_passes(3).key(ext(kF5)).wait_passes(3).type("\r"); }
    // k counts from 1, so saved(3) is the 40 characters from offset 80. QTL.8 must reach that
    // offset, since substr throws beyond the end.
    std::string saved(int k) const { return hm.read_file("QTL.8").substr((k - 1) * 40, 40); }
    // Writes the list at its full size, 90 records of 40 characters with the unused ones blank.
    // commands may hold at most 90, or the unsigned subtraction wraps. keep is " 1" for a list
    // that survives its run and " 0" for one that does not.
    void save_list(const std::vector<std::string>& commands, const char* keep) {
        std::string list;
        for (const std::string& c : commands) list += qt::fit_field(c, 40);
        hm.write_file("QTL.8", list + std::string(40 * (90 - commands.size()), ' '));
        hm.write_file("QTL.7", " 1");
        hm.write_file("SAVEDOS.QTL", keep);
    }
    bool dir(const char* name) const { return fs::is_directory(hm.drive_dir('C') + "/" + name); }
    // Filled by a registered program while the list runs, because the blue screen is gone again
    // when run_menu() returns.
    int blue_cell = 0;
};

TEST_F(SpoolerTest, ThreeCommandsSavedWithSAreExactlyThoseThree) {
    // An abandoned entry first: its command never reappears.
    spooler().type("MD \\OLD\r").wait_passes(2).type("c").wait_passes(2).type("\x1b").wait_passes(5);
    // A c or C after an Enter answers the choice line and is no part of the command: "\rCMD
    // \\THREE" is C, then MD \THREE. The s saves and the n declines to keep the list, hence " 0"
    // in SAVEDOS.QTL.
    spooler().type("MD \\ONE\rcMD \\TWO\rCMD \\THREE\rs").wait_passes(2).type("n").wait_passes(5);
    run_menu();
    EXPECT_EQ(hm.read_file("QTL.8").size(), 90u * 40);
    EXPECT_EQ(saved(1), qt::fit_field("MD \\ONE", 40));
    EXPECT_EQ(saved(2), qt::fit_field("MD \\TWO", 40));
    EXPECT_EQ(saved(3), qt::fit_field("MD \\THREE", 40));
    EXPECT_EQ(saved(4), std::string(40, ' '));
    EXPECT_EQ(hm.read_file("QTL.7"), " 1");
    EXPECT_EQ(hm.read_file("SAVEDOS.QTL"), " 0");
    EXPECT_FALSE(dir("ONE"));
    EXPECT_EQ(row_text(22, 20, 7), "Spooler");
    // The S stands out from the other letters because it is the key that runs the list.
    EXPECT_EQ(hm.attr(22, 20), 0x07);
    EXPECT_EQ(hm.attr(22, 21), 0x08);
}

TEST_F(SpoolerTest, CommandPromptAndChoiceLine) {
    spooler().type("MD \\ONE\rc").wait_passes(3);
    run_menu();
    EXPECT_EQ(message_line(), "Enter real DOS commands .. Exapmle: DIR/P");
    EXPECT_EQ(row_text(22, 6, 18), "Enter DOS command:");
    EXPECT_EQ(row_text(22, 72, 2), " 2");

    MenuMachine m;
    m.write_file("QTL.14", "NN 0");
    qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
    m.host().grace = std::chrono::milliseconds(50);
    m.host().wait_passes(3).key(ext(kF5)).wait_passes(3).type("\rDIR\r").wait_passes(3);
    m.run("QTMENU.EXE");
    EXPECT_EQ(qt::rtrim(m.row_text(22, 6, 60)), "Enter another (C)ommand, (E)xecute  or  (S)ave for later.");
    EXPECT_EQ(m.attr(22, 21), 0x07);  // the letters in the names colour
    EXPECT_EQ(m.attr(22, 6), 0x06);
}

TEST_F(SpoolerTest, ExecuteRunsAtOnceOnTheBlueScreenAndKeepsNothing) {
    save_list({"MD \\KEPT"}, " 1");
    // Runs as the second command of the list, so it sees the screen and the current directory that
    // the commands get.
    hm.machine().register_program("ZEPHRIN.EXE", [this](qt::Machine& m) {
        blue_cell = hm.attr(1, 1);
        return m.files.current_path() == "C:\\QUINTREL" ? 0 : 1;
    });
    spooler().type("MD \\NOW\rcZEPHRIN\re").wait_passes(5);
    run_menu();
    EXPECT_TRUE(dir("NOW"));
    EXPECT_EQ(blue_cell, 0x17);
    EXPECT_FALSE(dir("KEPT"));  // the kept list was erased by the new entry
    EXPECT_EQ(hm.read_file("QTL.7"), " 0");
    EXPECT_EQ(hm.read_file("SAVEDOS.QTL"), " 0");
    EXPECT_EQ(saved(1), std::string(40, ' '));
    EXPECT_EQ(row_text(22, 20, 7), "       ");
}

TEST_F(SpoolerTest, AnEmptyFirstCommandLeavesEveryFileAsItWas) {
    // With " 0" the old list is not erased when a new entry is opened, so giving up at the first
    // prompt loses nothing. The next test shows the other case, a kept list.
    save_list({"MD \\SAVED"}, " 0");
    const std::string list = hm.read_file("QTL.8");
    spooler().type("\r").wait_passes(5);
    run_menu();
    EXPECT_EQ(hm.read_file("QTL.8"), list);
    EXPECT_EQ(hm.read_file("QTL.7"), " 1");
    EXPECT_EQ(hm.read_file("SAVEDOS.QTL"), " 0");
    EXPECT_EQ(row_text(22, 20, 7), "Spooler");
}

// "Spooler" never shows without a saved list: not after a kept list was
// erased by a new entry that then came to nothing, nor over an empty QTL.8.
TEST_F(SpoolerTest, NoSpoolerMarkWithoutASavedList) {
    save_list({"MD \\KEPT"}, " 1");
    // The empty command gives the entry up when the kept list is already erased. The s then shows
    // that nothing is left to run.
    spooler().type("\r").wait_passes(5).type("s").wait_passes(5);
    run_menu();
    EXPECT_EQ(saved(1), std::string(40, ' '));
    EXPECT_EQ(hm.read_file("QTL.7"), " 0");
    EXPECT_EQ(hm.read_file("SAVEDOS.QTL"), " 0");
    EXPECT_EQ(row_text(22, 20, 7), "       ");
    EXPECT_FALSE(dir("KEPT"));

    MenuMachine m;
    m.write_file("QTL.14", "NN 0");
    m.write_file("QTL.0", "C:");
    m.write_file("QTL.7", " 1");
    // QTL.7 claims a list while all 90 records are blank, so the flag alone must not bring up the
    // mark.
    m.write_file("QTL.8", std::string(90 * 40, ' '));
    qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
    m.host().grace = std::chrono::milliseconds(50);
    m.host().wait_passes(5);
    m.run("QTMENU.EXE");
    EXPECT_EQ(m.row_text(22, 20, 7), "       ");
}

TEST_F(SpoolerTest, NinetyCommandsAndNoMore) {
    qt::HeadlessHost& h = spooler();
    // Each round ends with c. The first 89 open the next prompt; the ninetieth is refused with the
    // one beep counted below, and the choice line still takes the s.
    for (int k = 1; k <= 90; ++k) h.type("REM " + std::to_string(k) + "\r").wait_passes(1).type("c");
    h.wait_passes(2).type("s").wait_passes(1).type("y").wait_passes(5);
    run_menu();
    EXPECT_EQ(refusal_beeps(), 1);
    EXPECT_EQ(saved(1), qt::fit_field("REM 1", 40));
    EXPECT_EQ(saved(90), qt::fit_field("REM 90", 40));
    EXPECT_EQ(hm.read_file("QTL.8").size(), 90u * 40);
    EXPECT_EQ(hm.read_file("SAVEDOS.QTL"), " 1");
}

TEST_F(SpoolerTest, SOrAClickOnSpoolerRunsTheSavedList) {
    struct Case {
        const char* what;
        std::function<void(qt::HeadlessHost&)> run;
    } cases[] = {
        {"S", [](qt::HeadlessHost& h) { h.wait_passes(3).type("S").wait_passes(5); }},
        {"s", [](qt::HeadlessHost& h) { h.wait_passes(3).type("s").wait_passes(5); }},
        {"click", [](qt::HeadlessHost& h) { h.wait_passes(3).click(22, 23).wait_passes(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.0", "C:");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        // "D:" comes first so that MD lands on drive D and the return to the home drive can be
        // seen. The file holds two records here; after the run it has all 90, blank.
        m.write_file("QTL.8", qt::fit_field("D:", 40) + qt::fit_field("MD \\RAN", 40));
        m.write_file("QTL.7", " 1");
        m.write_file("SAVEDOS.QTL", " 0");
        m.host().grace = std::chrono::milliseconds(50);
        c.run(m.host());
        m.run("QTMENU.EXE");
        EXPECT_TRUE(fs::is_directory(m.drive_dir('D') + "/RAN"));
        EXPECT_EQ(m.machine().files.current_path(), "C:\\QUINTREL");
        EXPECT_EQ(m.read_file("QTL.7"), " 0");
        EXPECT_EQ(m.read_file("QTL.8"), std::string(90 * 40, ' '));
        EXPECT_EQ(m.row_text(22, 20, 7), "       ");
    }
}

TEST_F(SpoolerTest, KeptListRunsAgainAndTheMarkReturns) {
    // Each run appends one line, so RUNS.TXT counts the runs.
    save_list({"ECHO ran>>RUNS.TXT"}, " 1");
    host().wait_passes(3).type("S").wait_passes(10).type("S").wait_passes(5);
    run_menu();
    EXPECT_EQ(hm.read_file("RUNS.TXT"), "ran\r\nran\r\n");
    EXPECT_EQ(hm.read_file("QTL.7"), " 1");
    EXPECT_EQ(saved(1), qt::fit_field("ECHO ran>>RUNS.TXT", 40));
    EXPECT_EQ(row_text(22, 20, 7), "Spooler");
}

// Esc pressed while a command runs stops the list before the next one; the
// home drive and \QUINTREL are still made current.
TEST_F(SpoolerTest, EscBetweenCommandsStopsTheList) {
    save_list({"D:", "ZEPHRIN", "MD \\SECOND"}, " 0");
    hm.machine().register_program("ZEPHRIN.EXE", [](qt::Machine& m) {
        // Pushing the key from inside the second command puts it exactly before the third, which a
        // scripted wait could not promise.
        m.keyboard.push("\x1b");
        return 0;
    });
    host().wait_passes(3).type("S").wait_passes(5);
    run_menu();
    // The menu is still waiting, so the Esc that stopped the list did not end the menu as well.
    EXPECT_TRUE(hm.script_ended);
    EXPECT_FALSE(fs::exists(hm.drive_dir('D') + "/SECOND"));
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
}

TEST_F(SpoolerTest, SavedListRunsOnlyWhileQtl7ReadsOne) {
    // QTL.7 is a number in two characters: " 1" and "1 " both read as 1.
    struct Case {
        const char* flag;
        const char* list;
        bool ran;
    } cases[] = {
        {" 1", "MD \\ONE", true}, {"1 ", "MD \\ONE", true}, {"1", "MD \\ONE", false},  // short: blank
        {"x ", "MD \\ONE", false}, {" 2", "MD \\ONE", false}, {"", "MD \\ONE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.flag + "'");
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.0", "C:");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        // A short last record is no command.
        m.write_file("QTL.8", qt::fit_field(c.list, 40) + "MD \\TWO");
        m.write_file("QTL.7", c.flag);
        m.host().grace = std::chrono::milliseconds(50);
        m.host().wait_passes(3).type("S").wait_passes(5);
        m.run("QTMENU.EXE");
        EXPECT_EQ(fs::is_directory(m.drive_dir('C') + "/ONE"), c.ran);
        EXPECT_FALSE(fs::exists(m.drive_dir('C') + "/TWO"));
    }
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// Missing, short or damaged files of the timer, the spooler and the alarms:
// the defaults apply, nothing is launched or run, and the menu waits.
TEST(ServiceFilesBadInput, MenuKeepsWaiting) {
    // bytes is a std::string because a C string would lose the zero bytes of the last case.
    struct Case {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"QTL.3", ""},
        {"QTL.3", "garbage"},
        {"QTL.3", "\xff\xfe\x01garbage-garbage-x"},
        {"QTL.3", "::::::::--------250"},
        {"QTL.9", "\xff"},
        {"QTL.10", "xx"},
        {"QTL.7", "\xff\xff"},
        {"QTL.8", std::string(3600, '\xff')},
        {"SAVEDOS.QTL", "zz"},
        {"ALARMS.QTL", "Y"},
        {"ALARMS.QTL", std::string(40, 'Y')},
        {"TIMEDATE.QTL", "99-99-9999"},
        {"QTL.4", std::string(19, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " '" + c.bytes.substr(0, 12) + "'");
        MenuMachine m;
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.0", "C:");
        m.write_file("QTL.10", "00  0");
        m.write_file("QTL.3", kDisarmedTimer);
        qt::files::write_menu_entry(m.machine().files, 1, {"TIMED", "C:CD\\", "TIMED.EXE", "0"});
        // Written last, so it replaces the good file of the same name and just one file is damaged
        // in each case.
        m.write_file(c.file, c.bytes);
        m.host().set_time(2026, 5, 4, 12, 0, 0);
        m.host().grace = std::chrono::milliseconds(50);
        // 500 passes go beyond the clock refresh at pass 400, so the timer is looked at there too.
        // The S then tries to start a spooler list.
        m.host().wait_passes(500).type("S").wait_passes(20);
        m.run("QTMENU.EXE");
        EXPECT_TRUE(m.script_ended);
        EXPECT_FALSE(m.file_exists("L2.BAT"));
        EXPECT_TRUE(m.screen_contains("TIMED")) << m.screen_dump();
    }
}

}  // namespace
}  // namespace menu_test
