// Launching from the main screen on the headless machine: the launch batch,
// child runs, clicks on later pages, the user log, the built-in tools and
// their mode files, and entries that cannot be launched.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "menu/launch.h"
#include "menu/qtmenu.h"
#include "platform/machine/record_file.h"
#include "platform/machine/shared_files.h"
#include "support/test_machine.h"

namespace {

// Readable names for the cases of a table: the case's own words.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

namespace fs = std::filesystem;

constexpr int kPgUp = 73;
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF7 = 65, kF8 = 66, kF9 = 67;

std::string pad(const std::string& text, std::size_t width) { return qt::fit_field(text, width); }

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A return start: no title, straight to the main screen; saver off.
        hm.write_file("QTL.14", "NN 1");
        hm.write_file("QTL.0", "C:");
        hm.write_file("dosver.qtl", "3.30");
        hm.write_file("QTL.4", "13-31-200099:99:99D");  // memo alarm off
        hm.host().set_time(2026, 3, 14, 10, 20, 30);
    }

    void add_entry(long n, const std::string& name, const std::string& location,
                   const std::string& command, const std::string& memory) {
        qt::files::write_menu_entry(hm.machine().files, n, {name, location, command, memory});
    }
    void add_entries(long count) {
        for (long n = 1; n <= count; ++n)
            add_entry(n, "PROGRAM " + std::to_string(n), "C:CD\\", "PROG" + std::to_string(n) + ".EXE", "0");
    }
    // A program of the system stood in by a test double that notes its run.
    void stand_in(const std::string& dos_name, int* runs, std::string* mode_seen = nullptr,
                  const char* mode_file = nullptr) {
        hm.write_file(dos_name, "");
        fs::permissions(hm.quintrel_dir() + "/" + dos_name, fs::perms::owner_all);
        hm.machine().register_program(dos_name, [this, runs, mode_seen, mode_file](qt::Machine& m) {
            ++*runs;
            if (mode_seen && mode_file) *mode_seen = hm.read_file(mode_file).substr(0, 1);
            note_start(m);
            return 0;
        });
    }
    void note_start(qt::Machine& m) {
        seen.prompt_line = hm.row_text(22, 6, 40);
        seen.prompt_attr = hm.attr(22, 6);
        const qt::ScreenState& state = m.video.state();
        seen.cursor_row = state.cursor_row;
        seen.cursor_column = state.cursor_column;
        seen.cursor_visible = state.cursor_visible;
        seen.path = m.files.current_path();
        // QTL.LOG of \QUINTREL, whatever the current directory.
        seen.log_records = hm.file_exists("QTL.LOG") ? static_cast<long>(hm.read_file("QTL.LOG").size() / 48) : 0;
    }
    // What a stood-in program found when it started.
    struct Seen {
        std::string prompt_line;  // row 22 from column 6
        int prompt_attr = -1;
        int cursor_row = 0, cursor_column = 0, cursor_visible = -1;
        std::string path;
        long log_records = -1;
    } seen;
    qt::LogRecord log(long n) { return qt::files::read_log(hm.machine().files, n); }
    long log_count() { return qt::files::log_count(hm.machine().files); }
    std::vector<std::string> run_menu() { return hm.run("QTMENU.EXE"); }

    qt::SystemMachine hm;
};

// --- the launch batch -------------------------------------------------------

TEST(LaunchBatchText, SevenLinesWithEchoOffOnlyForDos33) {
    qt::MenuEntry entry{"BUSINESS", pad("C:CD\\ACCOUNTS", 45), pad("BUSINESS.EXE", 40), "0"};
    const std::string tail = "ECHO OFF\r\nC:\r\nCD\\ACCOUNTS\r\n" + pad("BUSINESS.EXE", 40) +
                             "\r\nC:\r\nCD\\QUINTREL\r\n";
    EXPECT_EQ(qtmenu::launch_batch_text(entry, 2, "C:"), "@ECHO OFF\r\n" + tail);
    EXPECT_EQ(qtmenu::launch_batch_text(entry, 1, "C:"), tail);
}

TEST(LaunchBatchText, RootLocationAndShortCommand) {
    qt::MenuEntry entry{"X", "D:", "GO", "0"};
    EXPECT_EQ(qtmenu::launch_batch_text(entry, 1, "E:"),
              "ECHO OFF\r\nD:\r\n\r\n" + pad("GO", 40) + "\r\nE:\r\nCD\\QUINTREL\r\n");
}

struct BatchCase {
    const char* dosver;
    bool echo_at;
};

class LaunchBatchRun : public LaunchTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(LaunchBatchRun, EntrySevenWritesL2BatAndEndsQtmenu) {
    hm.write_file("dosver.qtl", GetParam().dosver);
    add_entries(6);
    add_entry(7, "Accounts and business programs", "C:CD\\ACCOUNTS", "BUSINESS.EXE", "0");
    hm.host().type("L").wait_passes(2).type("7\r");
    run_menu();
    ASSERT_FALSE(hm.script_ended) << hm.screen_dump();
    EXPECT_EQ(hm.last_exit_code, 0);
    std::string expected = std::string(GetParam().echo_at ? "@ECHO OFF\r\n" : "") +
                           "ECHO OFF\r\nC:\r\nCD\\ACCOUNTS\r\n" + pad("BUSINESS.EXE", 40) +
                           "\r\nC:\r\nCD\\QUINTREL\r\n";
    EXPECT_EQ(hm.read_file("L2.BAT"), expected);
    // The log record: name cut to 22, date and time on, time off blank until
    // the next start.
    ASSERT_EQ(log_count(), 1);
    EXPECT_EQ(log(1).program, "Accounts and business ");
    EXPECT_EQ(log(1).date, "03-14-2026");
    EXPECT_EQ(log(1).time_on.substr(0, 5), "10:20");
    EXPECT_EQ(log(1).time_off, pad("", 8));
}

INSTANTIATE_TEST_SUITE_P(DosVersions, LaunchBatchRun,
                         ::testing::Values(BatchCase{"3.30", true}, BatchCase{"3.20", false}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             return info.param.echo_at ? std::string("Version330") : std::string("Version320");
                         });

TEST_F(LaunchTest, ReturnStartAfterTheBatchWritesTheTimeOff) {
    add_entry(1, "EDITOR", "C:CD\\", "EDIT.EXE", "0");
    hm.host().type("L").wait_passes(2).type("1\r");
    run_menu();
    ASSERT_EQ(log_count(), 1);
    hm.machine().files.remove_file("L2.BAT");
    hm.host().set_time(2026, 3, 14, 11, 45, 0);
    run_menu();  // the return start; the script is empty, so it waits on the main screen
    EXPECT_EQ(log(1).time_off.substr(0, 5), "11:45");
}

// --- the child run ------------------------------------------------------------

TEST_F(LaunchTest, ChildRunsInItsDirectoryAndComesBackToTheSamePage) {
    fs::create_directories(hm.drive_dir('D') + "/WORK");
    add_entries(30);
    add_entry(25, "HOST TRUE", "D:CD\\WORK", "true", "1");
    hm.host().extended(kPgUp).wait_passes(2).type("L").wait_passes(2).type("25\r");
    hm.host().set_time(2026, 3, 14, 10, 20, 30);
    run_menu();
    ASSERT_TRUE(hm.script_ended) << "qtmenu must keep running after a child";
    ASSERT_EQ(hm.host().host_programs_run.size(), 1u);
    const qt::HostCommand& child = hm.host().host_programs_run[0];
    EXPECT_EQ(fs::path(child.argv.at(0)).filename(), "true");
    EXPECT_EQ(fs::weakly_canonical(child.working_directory),
              fs::weakly_canonical(hm.drive_dir('D') + "/WORK"));
    // Back in \QUINTREL on the home drive, the screen image loaded and gone.
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
    EXPECT_FALSE(hm.file_exists("qtl.blp"));
    EXPECT_FALSE(hm.file_exists("L2.BAT"));
    // The second page is still shown, with its entries 23 to 44.
    EXPECT_TRUE(hm.screen_contains("PROGRAM 23")) << hm.screen_dump();
    EXPECT_FALSE(hm.screen_contains("PROGRAM 1 "));
    EXPECT_FALSE(hm.screen_contains("Launching"));
    ASSERT_EQ(log_count(), 1);
    EXPECT_EQ(log(1).program, pad("HOST TRUE", 22));
    EXPECT_NE(log(1).time_off, pad("", 8)) << "time off written when the child returns";
}

// While the program runs, the prompt line says what is launched; the
// program starts in the entry's drive and directory, and the time off is
// the time at which it returned.
TEST_F(LaunchTest, ChildRunsUnderItsLaunchingLineAndIsLoggedWhenItReturns) {
    fs::create_directories(hm.drive_dir('D') + "/WORK");
    add_entries(3);
    add_entry(2, "Appointment book", "D:CD\\WORK", "ZEPHRIN.EXE", "1");
    int runs = 0;
    hm.machine().register_program("ZEPHRIN.EXE", [this, &runs](qt::Machine& m) {
        ++runs;
        note_start(m);
        hm.host().set_time(2026, 3, 14, 11, 5, 0);
        return 0;
    });
    hm.host().type("L").wait_passes(2).type("2\r").wait_passes(3);
    run_menu();
    ASSERT_EQ(runs, 1) << hm.screen_dump();
    EXPECT_EQ(seen.prompt_line, pad("Launching " + pad("Appointment book", 25), 40));
    EXPECT_EQ(seen.cursor_row, 23);
    EXPECT_EQ(seen.cursor_column, 8);
    EXPECT_EQ(seen.cursor_visible, 0);
    EXPECT_EQ(seen.path, "D:\\WORK");
    EXPECT_EQ(seen.log_records, 1) << "the record is written before the program starts";
    ASSERT_EQ(log_count(), 1);
    EXPECT_EQ(log(1).program, pad("Appointment book", 22));
    EXPECT_EQ(log(1).time_on.substr(0, 5), "10:20");
    EXPECT_EQ(log(1).time_off.substr(0, 5), "11:05");
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
    EXPECT_TRUE(hm.screen_contains("Add or Launch Program")) << hm.screen_dump();
}

// The whole screen after a child run, cell for cell and attributes
// included, is the one the menu showed before L was pressed.
TEST_F(LaunchTest, ChildLeavesTheMainScreenAsItWas) {
    auto visible = [](qt::Machine& m) {
        const std::uint8_t* page = m.video.page();
        return std::string(page, page + qt::kVisibleBytes);
    };
    add_entries(30);
    add_entry(7, "BUSINESS", "C:CD\\", "true", "1");
    hm.host().extended(kPgUp).wait_passes(3);
    run_menu();
    const std::string before = visible(hm.machine());

    qt::SystemMachine again;
    again.write_file("QTL.14", "NN 1");
    again.write_file("QTL.0", "C:");
    again.write_file("dosver.qtl", "3.30");
    again.write_file("QTL.4", "13-31-200099:99:99D");
    again.host().set_time(2026, 3, 14, 10, 20, 30);
    for (long n = 1; n <= 30; ++n)
        qt::files::write_menu_entry(again.machine().files, n,
                                    qt::files::read_menu_entry(hm.machine().files, n));
    again.host().extended(kPgUp).wait_passes(3).type("L").wait_passes(2).type("7\r").wait_passes(3);
    again.run("QTMENU.EXE");
    ASSERT_EQ(again.host().host_programs_run.size(), 1u);
    EXPECT_EQ(visible(again.machine()), before) << again.screen_dump() << "\nbefore:\n" << hm.screen_dump();
}

TEST_F(LaunchTest, ChildWithAMissingProgramShowsTheMenuAgain) {
    add_entry(1, "GONE", "C:CD\\", "NOSUCHPROGRAM.EXE", "1");
    hm.host().type("L").wait_passes(2).type("1\r").wait_passes(5);
    run_menu();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_TRUE(hm.host().host_programs_run.empty());
    EXPECT_FALSE(hm.screen_contains("Launching"));
    EXPECT_TRUE(hm.screen_contains("GONE")) << hm.screen_dump();
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
    ASSERT_EQ(log_count(), 1);
    EXPECT_NE(log(1).time_off, pad("", 8));
}

// A screen image that is gone when the child returns is an error for
// qtmenu's error handler: the main screen is rebuilt at page 1 and qtmenu
// carries on in \QUINTREL.
TEST_F(LaunchTest, ChildThatRemovesTheScreenImageEndsInTheErrorHandler) {
    add_entries(30);
    add_entry(25, "CLEANER", "C:CD\\", "ZEPHRIN.EXE", "1");
    hm.machine().register_program("ZEPHRIN.EXE", [this](qt::Machine&) {
        fs::remove(hm.quintrel_dir() + "/QTL.BLP");
        fs::remove(hm.quintrel_dir() + "/qtl.blp");
        return 0;
    });
    hm.host().extended(kPgUp).wait_passes(2).type("L").wait_passes(2).type("25\r").wait_passes(5);
    run_menu();
    ASSERT_TRUE(hm.script_ended) << "qtmenu keeps running";
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1 ")) << hm.screen_dump();
    EXPECT_FALSE(hm.screen_contains("Launching"));
    EXPECT_EQ(hm.machine().files.current_path(), "C:\\QUINTREL");
    ASSERT_EQ(log_count(), 1);
}

// --- the click launch -----------------------------------------------------------

TEST_F(LaunchTest, ClickOnPositionFiveOfPageThreeLaunchesEntry49) {
    add_entries(60);
    // Two page turns to page 3, then a click on row 14 (position 5) of the
    // left column.
    hm.host().extended(kPgUp).wait_passes(2).extended(kPgUp).wait_passes(2).click(14, 10);
    run_menu();
    ASSERT_FALSE(hm.script_ended) << hm.screen_dump();
    EXPECT_NE(hm.read_file("L2.BAT").find("PROG49.EXE"), std::string::npos);
    ASSERT_EQ(log_count(), 1);
    EXPECT_EQ(log(1).program, pad("PROGRAM 49", 22));
}

// --- the number prompt, the pending launch and what cannot be launched -------

TEST_F(LaunchTest, NumberBeyondTheCountAsksAgain) {
    add_entries(3);
    hm.host().type("L").wait_passes(2).type("9\r").wait_passes(2);
    hm.host().type("2\r");
    run_menu();
    ASSERT_FALSE(hm.script_ended) << hm.screen_dump();
    EXPECT_NE(hm.read_file("L2.BAT").find("PROG2.EXE"), std::string::npos);
}

TEST_F(LaunchTest, PromptTextAndPlace) {
    add_entries(3);
    hm.host().type("L").wait_passes(3);
    run_menu();
    EXPECT_EQ(hm.row_text(22, 6, 31), "Enter # to Launch ( 1 - 220 ) :");
    EXPECT_EQ(hm.machine().console.column(), 38);
}

TEST_F(LaunchTest, PendingTimerLaunchTakesTheStoredNumberOnce) {
    add_entries(8);
    hm.write_file("QTL.10", "11 7 ");
    hm.host().type("L");
    run_menu();
    ASSERT_FALSE(hm.script_ended);
    EXPECT_NE(hm.read_file("L2.BAT").find("PROG7.EXE"), std::string::npos);
    EXPECT_EQ(hm.read_file("QTL.10"), "10 7 ");
}

struct Unlaunchable {
    const char* what;
    const char* location;
    const char* typed;
};

class NotLaunched : public LaunchTest, public ::testing::WithParamInterface<Unlaunchable> {};

TEST_P(NotLaunched, DrawsTheMenuAgainWithoutALogRecord) {
    add_entries(3);
    add_entry(2, "BROKEN", GetParam().location, "BROKEN.EXE", "0");
    hm.write_file("QTL.9", "2");
    hm.host().type("L").wait_passes(2).type(GetParam().typed).wait_passes(5);
    run_menu();
    ASSERT_TRUE(hm.script_ended) << GetParam().what;
    EXPECT_FALSE(hm.file_exists("L2.BAT")) << GetParam().what;
    EXPECT_EQ(log_count(), 0) << GetParam().what;
    EXPECT_FALSE(hm.screen_contains("Enter # to Launch")) << GetParam().what;
    EXPECT_TRUE(hm.screen_contains("BROKEN")) << GetParam().what;
    // A failed launch disarms a set timer.
    EXPECT_EQ(hm.read_file("QTL.9"), "0") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotLaunched,
    ::testing::Values(Unlaunchable{"empty number", "C:CD\\", "\r"},
                      Unlaunchable{"negative number", "C:CD\\", "-1\r"},
                      Unlaunchable{"blank location", "", "2\r"},
                      Unlaunchable{"no drive", ":CD\\BROKEN", "2\r"},
                      Unlaunchable{"leading blank", " C:CD\\", "2\r"}),
    case_name<Unlaunchable>);

// --- the built-in tools -----------------------------------------------------------

struct ChildTool {
    const char* what;
    int scan;        // function key to arm, 0 for a letter key
    const char* key; // the letter, or "\r" to run the armed action
    const char* program;
    const char* mode_file;
    const char* mode;  // expected mode seen by the tool
    bool cursor_hidden; // the memo pad hides the cursor after the notice
};

class ChildToolStart : public LaunchTest, public ::testing::WithParamInterface<ChildTool> {};

TEST_P(ChildToolStart, WritesTheModeFileAndRunsTheToolAsAChild) {
    const ChildTool& c = GetParam();
    add_entries(2);
    int runs = 0;
    std::string mode_seen;
    hm.write_file(c.mode_file, "M");
    stand_in(c.program, &runs, &mode_seen, c.mode_file);
    if (c.scan) hm.host().extended(c.scan).wait_passes(2);
    hm.host().type(c.key).wait_passes(5);
    run_menu();
    ASSERT_TRUE(hm.script_ended) << c.what;
    EXPECT_EQ(runs, 1) << c.what << "\n" << hm.screen_dump();
    EXPECT_EQ(mode_seen, c.mode) << c.what;
    // The tool starts under the notice, with the cursor below it.
    EXPECT_EQ(seen.prompt_line, pad("One moment please...", 40)) << c.what;
    EXPECT_EQ(seen.prompt_attr, 0x07) << c.what << ": names colour on the background";
    EXPECT_EQ(seen.cursor_row, 23) << c.what;
    EXPECT_EQ(seen.cursor_column, 6) << c.what;
    if (c.cursor_hidden) {
        EXPECT_EQ(seen.cursor_visible, 0) << c.what;
    }
    EXPECT_EQ(log_count(), 0) << c.what << ": tools run as children leave no log record";
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1")) << c.what;
    EXPECT_FALSE(hm.file_exists("qtl.blp")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ChildToolStart,
    ::testing::Values(ChildTool{"manual F1", kF1, "\r", "QTHELP.EXE", "qtl.21", "M", false},
                      ChildTool{"batch builder B", 0, "B", "QTHELP.EXE", "qtl.21", "F", false},
                      ChildTool{"batch builder F4", kF4, "\r", "QTHELP.EXE", "qtl.21", "F", false},
                      ChildTool{"memo pad M", 0, "M", "QTTOOLS.EXE", "QTL.19", "M", true},
                      ChildTool{"memo pad F3", kF3, "\r", "QTTOOLS.EXE", "QTL.19", "M", true},
                      ChildTool{"help screen H", 0, "H", "QTTOOLS.EXE", "QTL.19", "N", false}),
    case_name<ChildTool>);

// The tools are started by their program names with the extension, so
// that another program file of the same base name is never taken for them:
// the manual file "qthelp" lies beside QTHELP.EXE, and a QTTOOLS.COM would
// come before QTTOOLS.EXE in the lookup of a bare name.
TEST_F(LaunchTest, ChildToolsAreStartedByTheirExeNames) {
    add_entries(1);
    int help_runs = 0, tools_runs = 0;
    stand_in("QTHELP.EXE", &help_runs);
    stand_in("QTTOOLS.EXE", &tools_runs);
    for (const char* other : {"qthelp", "QTTOOLS.COM"}) {
        hm.write_file(other, "#!/bin/sh\n");
        fs::permissions(hm.quintrel_dir() + "/" + other, fs::perms::owner_all);
    }
    hm.host().extended(kF1).wait_passes(2).type("\r").wait_passes(3);
    hm.host().type("M").wait_passes(3).type("H").wait_passes(3);
    run_menu();
    EXPECT_EQ(help_runs, 1);
    EXPECT_EQ(tools_runs, 2);
    EXPECT_TRUE(hm.host().host_programs_run.empty());
}

struct InPlaceTool {
    const char* what;
    int scan;
    const char* program;
    const char* log_name;
    int cursor_column;  // qtfiles puts the cursor at column 4, hidden
};

class InPlaceToolStart : public LaunchTest, public ::testing::WithParamInterface<InPlaceTool> {};

TEST_P(InPlaceToolStart, EndsQtmenuWithALogRecord) {
    const InPlaceTool& c = GetParam();
    add_entries(2);
    int runs = 0;
    stand_in(c.program, &runs);
    hm.host().extended(c.scan).wait_passes(2).type("\r");
    std::vector<std::string> ran = run_menu();
    ASSERT_EQ(ran.size(), 2u) << c.what << "\n" << hm.screen_dump();
    EXPECT_EQ(ran[1], c.program);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen.prompt_line, pad("One moment please...", 40)) << c.what;
    EXPECT_EQ(seen.prompt_attr, 0x07) << c.what;
    EXPECT_EQ(seen.cursor_row, 23) << c.what;
    EXPECT_EQ(seen.cursor_column, c.cursor_column) << c.what;
    if (c.cursor_column == 4) {
        EXPECT_EQ(seen.cursor_visible, 0) << c.what;
    }
    EXPECT_EQ(seen.log_records, 1) << c.what << ": the record is written before the program runs";
    ASSERT_EQ(log_count(), 1) << c.what;
    EXPECT_EQ(log(1).program, pad(c.log_name, 22));
    EXPECT_EQ(log(1).time_off, pad("", 8));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, InPlaceToolStart,
    ::testing::Values(InPlaceTool{"qtfiles F2", kF2, "QTFILES.EXE", "Nimbrel", 4},
                      InPlaceTool{"format menu F7", kF7, "QTTOOLS.EXE", "Format", 6},
                      InPlaceTool{"Rostavo F8", kF8, "ROSTAVO.EXE", "Rostavo", 6},
                      InPlaceTool{"Zephrin F9", kF9, "ZEPHRIN.EXE", "Zephrin", 6}),
    case_name<InPlaceTool>);

TEST_F(LaunchTest, FormatMenuWritesItsMode) {
    add_entries(1);
    int runs = 0;
    std::string mode_seen;
    stand_in("QTTOOLS.EXE", &runs, &mode_seen, "QTL.19");
    hm.host().extended(kF7).wait_passes(2).type("\r");
    run_menu();
    EXPECT_EQ(mode_seen, "F");
}

// A machine that knows only qtmenu, so that ROSTAVO.EXE is nowhere.
TEST(LaunchMissingTool, MissingProgramSaysSoOnTheMessageLineAndLogsNothing) {
    qt::HeadlessMachine hm;
    hm.machine().register_program("QTMENU.EXE", qtmenu::run);
    hm.write_file("QTL.14", "NN 1");
    hm.write_file("QTL.0", "C:");
    hm.write_file("dosver.qtl", "3.30");
    hm.write_file("QTL.4", "13-31-200099:99:99D");  // no memo alarm on the message line
    for (long n = 1; n <= 2; ++n)
        qt::files::write_menu_entry(hm.machine().files, n, {"PROGRAM " + std::to_string(n), "C:CD\\", "P.EXE", "0"});
    // The message stays until the pass counter's cycle redraws the
    // function-key row, so the script ends soon after.
    hm.host().grace = std::chrono::milliseconds(100);
    hm.host().extended(kF8).wait_passes(2).type("\r").wait_passes(5);
    std::vector<std::string> ran = hm.run("QTMENU.EXE");
    ASSERT_TRUE(hm.script_ended) << "qtmenu keeps running";
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(qt::files::log_count(hm.machine().files), 0);
    EXPECT_TRUE(hm.screen_contains("PROGRAM 1")) << hm.screen_dump();
    EXPECT_FALSE(hm.screen_contains("One moment please"));
    EXPECT_EQ(hm.row_text(8, 6, 44), "ROSTAVO.EXE is not part of this installation") << hm.screen_dump();
}

}  // namespace
