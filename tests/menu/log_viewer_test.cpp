// The user log viewer: pages of 20 lines with date separators, running
// times across midnight, grand totals with carries, printing and its faults,
// erasing, the mouse buttons, and logs with blank or damaged records.
#include "menu_fixture.h"

namespace menu_test {
namespace {

// Extended scan code that opens the log from the main screen; it goes through ext(), as do 73
// (PgUp) and 81 (PgDn) below.
constexpr int kAltL = 38;

// A fresh start leaves the log as it is (a return start would close its
// last record); a key ends the title.
void fresh_start(qt::SystemMachine& m) {
    m.host().grace = std::chrono::milliseconds(200);
    m.write_file("QTL.14", "YN 0");
    qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
}
// Only queues steps: "x" ends the title, the second after it lets the main screen come up, and two
// passes let the viewer draw. Nothing happens until the machine runs, so the host is returned for
// a test to chain its own keys behind these.
qt::HeadlessHost& open_log(qt::SystemMachine& m) {
    return m.host().wait_seconds(0.5).type("x").wait_seconds(1).key(ext(kAltL)).wait_passes(2);
}

class LogViewerTest : public MenuTest {
protected:
    // The base set-up has to come first, since fresh_start writes its files into the machine
    // prepared there.
    void SetUp() override {
        MenuTest::SetUp();
        fresh_start(hm);
    }
    // Appends one record. An empty time on or off is a legal argument and makes a record without a
    // running time.
    void log(const std::string& program, const std::string& date, const std::string& on, const std::string& off) {
        qt::files::append_log(files(), {program, date, on, off});
    }
    // n records on one date, each running 1 minute 45 seconds.
    void log_uses(int n, const std::string& date = "05-04-2026") {
        // Counts from 1 so that the number in the name equals the entry number on the screen. All
        // records share one date, so no separator takes up a line.
        for (int i = 1; i <= n; ++i) log("USE " + std::to_string(i), date, "09:00:00", "09:01:45");
    }
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    qt::HeadlessHost& open_log() { return menu_test::open_log(hm); }
    std::string list_row(int row) const { return qt::rtrim(hm.row(row)); }
    // The totals are written over the middle of the double rule in row 2. They appear only after
    // paging past the last page, or at once when the log is empty.
    std::string totals() const { return row_text(2, 27, 31); }
};

TEST_F(LogViewerTest, HeadingAndARecordLineWithItsRunningTime) {
    log("WORDPROCESSOR WITH A LONG", "05-04-2026", "10:00:30", "11:00:10");
    open_log();
    run_menu();
    EXPECT_EQ(row_text(1, 2, 18), "# of Entries =  1 ");
    EXPECT_EQ(row_text(1, 31, 20), "  U S E R    L O G  ");
    EXPECT_EQ(row_text(1, 65, 15), "Date 05-04-2026");
    // No page key was sent, so the rule is still whole and carries no totals.
    EXPECT_EQ(row_text(2, 1, 80), std::string(80, '\xCD'));
    EXPECT_EQ(row_text(3, 7, 73), "Program               Date          Time on     Time off    Hr   Min  Sec");
    // The name of 25 characters is cut to fit its column. The bar stands in column 64, and the
    // running time 59:40 follows it.
    EXPECT_EQ(list_row(4),
              "    1 WORDPROCESSOR WITH A  05-04-2026    10:00:30    11:00:10 \xB3   0   59   40");
    EXPECT_EQ(row_text(25, 1, 18), "Press <P> to Print");
    EXPECT_EQ(row_text(25, 22, 22), "Press <E> to Erase log");
    EXPECT_EQ(row_text(25, 48, 21), "Use PgUp, PgDn, Mouse");
    EXPECT_EQ(row_text(25, 73, 8), "Esc=Exit");
    EXPECT_EQ(hm.attr(4, 1), 7);  // the first page in the names colour
}

TEST_F(LogViewerTest, RunningTimesAcrossMidnightAndBlankTimesOff) {
    struct TimeCase {
        const char* on;
        const char* off;
        const char* shown;  // the three columns, or blanks
    };
    // A time off earlier than the time on means the next day: 23:50:00 to 00:10:30 is 10:00 before
    // midnight plus 10:30 after it, so 20:30. Equal times give 0 and not 24 hours. A blank or
    // non-numeric time leaves the columns blank instead of showing zeros.
    const TimeCase cases[] = {
        {"23:50:00", "00:10:30", "   0   20   30"},
        {"10:00:30", "11:00:10", "   0   59   40"},
        {"08:00:00", "20:15:09", "  12   15    9"},
        {"12:00:00", "12:00:00", "   0    0    0"},
        {"12:00:00", "", "              "},
        {"", "12:00:00", "              "},
        {"1x:00:00", "12:00:00", "              "},
    };
    // The same date throughout keeps separators out, so case i lands in row 4 + i.
    for (const TimeCase& c : cases) log("P", "05-04-2026", c.on, c.off);
    open_log();
    run_menu();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].on + std::string(" to ") + cases[i].off);
        EXPECT_EQ(row_text(4 + static_cast<int>(i), 65, 14), cases[i].shown);
    }
}

TEST_F(LogViewerTest, TwentyFiveRecordsOnTwoPagesAndTheGrandTotals) {
    log_uses(25);
    // One PgDn leaves the first 20 records and shows the remaining five in rows 4 to 8.
    open_log().key(ext(81)).wait_passes(2);
    run_menu();
    EXPECT_EQ(row_text(4, 1, 5), "   21");
    EXPECT_EQ(row_text(8, 1, 5), "   25");
    EXPECT_EQ(list_row(9), "");  // nothing of the first page stays below
    EXPECT_EQ(hm.attr(4, 1), 6);  // the second page in the general colour

    // The totals need one page key more than the second page does, hence a second machine with the
    // same 25 records.
    qt::SystemMachine m;
    fresh_start(m);
    for (int i = 1; i <= 25; ++i) qt::files::append_log(m.machine().files, {"USE", "05-04-2026", "09:00:00", "09:01:45"});
    // The first page ends at record 20; "Q" pages down like PgDn.
    menu_test::open_log(m).type("Q").wait_passes(2).key(ext(81)).wait_passes(2);
    m.run("QTMENU.EXE");
    // 25 times 1:45 is 43 minutes 45 seconds.
    EXPECT_EQ(m.row_text(1, 27, 31), "                 Hours Min Sec ");
    EXPECT_EQ(m.row_text(2, 27, 31), " Grand totals =      0  43  45 ");
    EXPECT_EQ(m.attr(2, 27), 0x4F);
}

// Without separators, records 1 to 20 fill rows 4 to 23, and the lower rule follows in row 24.
TEST_F(LogViewerTest, FirstPageEndsAtRecordTwenty) {
    log_uses(25);
    open_log();
    run_menu();
    EXPECT_EQ(row_text(23, 1, 5), "   20");
    EXPECT_EQ(list_row(24), std::string(80, '\xCD'));
}

TEST_F(LogViewerTest, DateSeparatorsCountTowardsThePage) {
    for (int i = 1; i <= 6; ++i) log("A", "05-01-2026", "09:00:00", "09:00:10");
    for (int i = 1; i <= 6; ++i) log("B", "05-02-2026", "09:00:00", "09:00:10");
    for (int i = 1; i <= 10; ++i) log("C", "05-03-2026", "23:59:00", "00:01:00");
    open_log();
    run_menu();
    // 63 + 1 + 16 makes the full 80 columns; the cross falls in column 64, in line with the bar of
    // the record lines.
    const std::string separator = std::string(63, '\xC4') + "\xC5" + std::string(16, '\xC4');
    EXPECT_EQ(row_text(4, 1, 5), "    1");
    EXPECT_EQ(row_text(10, 1, 80), separator);
    EXPECT_EQ(row_text(11, 1, 5), "    7");
    EXPECT_EQ(row_text(17, 1, 80), separator);
    EXPECT_EQ(row_text(18, 1, 5), "   13");
    // Two separators and 18 records fill the 20 lines.
    EXPECT_EQ(row_text(23, 1, 5), "   18");

    // The next page starts with record 19 and no separator above it.
    qt::SystemMachine m;
    fresh_start(m);
    m.write_file("QTL.LOG", hm.read_file("QTL.LOG"));
    // The first PgDn shows records 19 to 22, the second goes past the end and brings the totals.
    menu_test::open_log(m).key(ext(81)).wait_passes(2).key(ext(81)).wait_passes(2);
    m.run("QTMENU.EXE");
    EXPECT_EQ(m.row_text(4, 1, 5), "   19");
    // 12 uses of 10 seconds and 10 across midnight of 2 minutes.
    EXPECT_EQ(m.row_text(2, 27, 31), " Grand totals =      0  22   0 ");
}

// Both carries depend on each other here: 45 + 30 seconds is 75, which leaves 15 and carries 1;
// only that carry lifts 59 minutes to 60, which leaves 0 and makes 2 hours into 3.
TEST_F(LogViewerTest, TotalsCarrySecondsIntoMinutesAndMinutesIntoHours) {
    log("A", "05-04-2026", "10:00:00", "10:59:45");
    log("B", "05-04-2026", "10:00:00", "10:00:30");
    log("C", "05-04-2026", "10:00:00", "12:00:00");
    log("D", "05-04-2026", "10:00:00", "");
    open_log().key(ext(81)).wait_passes(2);
    run_menu();
    // 59:45 + 0:30 = 1:00:15, plus 2 hours; the blank time off counts 0.
    EXPECT_EQ(totals(), " Grand totals =      3   0  15 ");
}

TEST_F(LogViewerTest, PgUpGoesBackToTheFirstPageWithTheTotalsFromZero) {
    log_uses(25);
    // PgDn, PgUp, then "Q" twice passes the first page two times. If its 20 records were counted
    // twice, the totals would be 35 minutes too high, 1:18:45.
    open_log().key(ext(81)).wait_passes(2).key(ext(73)).wait_passes(2).type("Q").wait_passes(2).type("Q").wait_passes(2);
    run_menu();
    EXPECT_EQ(totals(), " Grand totals =      0  43  45 ");
}

TEST_F(LogViewerTest, MouseButtonsPageAndClose) {
    log_uses(25);
    // A click without a button argument is the left button (1) and pages down; 2 pages up and 4
    // closes the viewer.
    open_log().click(12, 40).wait_passes(2);
    run_menu();
    EXPECT_EQ(row_text(4, 1, 5), "   21");

    qt::SystemMachine m;
    fresh_start(m);
    m.write_file("QTL.LOG", hm.read_file("QTL.LOG"));
    // The busy wait after a click (2400 counts) is over before the next one.
    menu_test::open_log(m).click(12, 40).wait_passes(20).click(12, 40, 2).wait_passes(20);
    m.run("QTMENU.EXE");
    EXPECT_EQ(m.row_text(4, 1, 5), "    1");

    qt::SystemMachine closing;
    fresh_start(closing);
    // This machine has no log file, so the closing button is tried on the empty listing.
    menu_test::open_log(closing).click(12, 40, 4).wait_passes(5);
    closing.run("QTMENU.EXE");
    EXPECT_TRUE(closing.screen_contains("Add or Launch Program"));
    EXPECT_FALSE(closing.file_exists("QTL.BLP"));
}

// With no page to leave, the totals stand there without a page key.
TEST_F(LogViewerTest, EmptyOrMissingLogShowsEmptyAndZeroTotals) {
    open_log();
    run_menu();
    EXPECT_EQ(row_text(12, 38, 5), "Empty");
    EXPECT_EQ(row_text(1, 2, 18), "# of Entries =  0 ");
    EXPECT_EQ(totals(), " Grand totals =      0   0   0 ");
}

TEST_F(LogViewerTest, PrintsTheWholeLogWithTotalsAndShowsItAgain) {
    log("WORDPROCESSOR", "05-04-2026", "23:50:00", "00:10:30");
    log("GAME", "05-05-2026", "10:00:00", "");
    open_log().type("p").wait_passes(5).key(ext(81)).wait_passes(2);
    run_menu();
    // The printout has its own layout: a blank line, a heading, and records without running times.
    // The blank time off of record 2 adds nothing, so the totals are the 20:30 of record 1.
    const std::vector<std::string> expected = {
        "",
        "   Program                  Date          Time on       Time off",
        " 1 WORDPROCESSOR            05-04-2026    23:50:00      00:10:30",
        " 2 GAME                     05-05-2026    10:00:00",
        "  Grand totals =      0  20  30 ",
    };
    ASSERT_EQ(hm.printer().lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(qt::rtrim(hm.printer().lines[i]), qt::rtrim(expected[i])) << i;
    EXPECT_EQ(hm.printer().jobs_ended, 1);
    // Shown again from the first page: the totals after paging are the same.
    EXPECT_EQ(totals(), " Grand totals =      0  20  30 ");
}

// A printer that takes a pass of time for every line, as a real one does.
class SlowPrinter : public qt::Printer {
public:
    // Keeps a reference only, so the host has to outlive the printer.
    explicit SlowPrinter(qt::HeadlessHost& host) : m_host(host) {}
    int status() override { return qt::kLptReady; }
    void print(const std::string& text, bool newline) override {
        m_host.wait(std::chrono::milliseconds(5));
        // Text sent without a newline costs time too but is not kept, so lines holds only finished
        // lines.
        if (newline) lines.push_back(text);
    }
    std::vector<std::string> lines;

private:
    qt::HeadlessHost& m_host;
};

TEST_F(LogViewerTest, EscWhilePrintingStopsBeforeTheNextLineWithoutTotals) {
    log_uses(50);
    auto printer = std::make_unique<SlowPrinter>(host());
    // Taken before the move, because the pointer is empty afterwards; the object itself lives on
    // in the machine.
    SlowPrinter& slow = *printer;
    machine().replace_printer(std::move(printer));
    open_log().type("p").wait_passes(10).type("\x1b").wait_passes(5);
    run_menu();
    // Where Esc lands depends on timing, so a range is checked: some of the 50 records printed,
    // but far from all. The assertion also guards back() below.
    ASSERT_GE(slow.lines.size(), 3u);
    EXPECT_LT(slow.lines.size(), 20u);
    EXPECT_EQ(slow.lines.back().find("Grand totals"), std::string::npos);
    // Esc ended the print and not the viewer, which is listing the log again.
    EXPECT_TRUE(hm.screen_contains("# of Entries =  50"));
}

TEST_F(LogViewerTest, PrinterFaultsEndThePrintQuietlyAndShowTheLogAgain) {
    for (auto fault : {qt::PrinterFault::OutOfPaper, qt::PrinterFault::DeviceFault, qt::PrinterFault::Timeout,
                       qt::PrinterFault::Unavailable}) {
        SCOPED_TRACE(static_cast<int>(fault));
        qt::SystemMachine m;
        fresh_start(m);
        for (int i = 1; i <= 4; ++i) qt::files::append_log(m.machine().files, {"USE", "05-04-2026", "09:00:00", "09:01:45"});
        // Three lines get through, the blank one, the heading and record 1, before the fault
        // strikes.
        m.printer().fail_after(3, fault);
        menu_test::open_log(m).type("P").wait_passes(5).key(ext(81)).wait_passes(2);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.printer().lines.size(), 3u);
        EXPECT_TRUE(m.screen_contains("# of Entries =  4"));
        // Row 8 is the first below the four records, and the main screen's message line; blank
        // means no fault message was put there.
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), "");
        EXPECT_EQ(m.row_text(2, 27, 31), " Grand totals =      0   7   0 ");
    }
}

TEST_F(LogViewerTest, EraseAsksAndOnlyYDeletesTheLog) {
    log_uses(3);
    // The question is left unanswered, so the run ends with it on the screen and the log still in
    // place for the copies below.
    open_log().type("e").wait_passes(2);
    run_menu();
    EXPECT_EQ(row_text(25, 22, 23), "  Erase Log ( Y - N )  ");
    EXPECT_EQ(hm.attr(25, 22), 0x0F);
    ASSERT_FALSE(hm.speaker().tones.empty());
    EXPECT_EQ(hm.speaker().tones.back().frequency, 45);

    // Enter counts as a refusal, like "n".
    for (auto [answer, erased] : {std::pair{"y", true}, std::pair{"Y", true}, std::pair{"n", false}, std::pair{"\r", false}}) {
        SCOPED_TRACE(answer);
        qt::SystemMachine m;
        fresh_start(m);
        m.write_file("QTL.LOG", hm.read_file("QTL.LOG"));
        // After a refusal the PgDn leaves the only page and brings the totals, three times 1:45.
        menu_test::open_log(m).type("e").wait_passes(2).type(answer).wait_passes(2)
            .key(ext(81)).wait_passes(2);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.file_exists("QTL.LOG"), !erased);
        if (erased) {
            EXPECT_TRUE(m.screen_contains("Add or Launch Program"));
        } else {
            // Declining keeps the listing and the totals going.
            EXPECT_EQ(m.row_text(2, 27, 31), " Grand totals =      0   5  15 ");
            EXPECT_EQ(m.row_text(25, 22, 22), "Press <E> to Erase log");
        }
    }
}

TEST_F(LogViewerTest, DamagedRecordsAreListedWithoutHarm) {
    // A record is 48 bytes: 22 for the name, 10 for the date and 8 for each time. 149 bytes
    // therefore hold three records and 5 bytes left over.
    std::string garbage;
    garbage += std::string(48, '\xff');
    garbage += std::string(48, '\0');
    garbage += "GAME                  99-99-999999:99:9999:99:99";
    garbage += "SHORT";  // a cut-off last record is not a record
    hm.write_file("QTL.LOG", garbage);
    open_log().type("p").wait_passes(5).key(ext(81)).wait_passes(2);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("# of Entries =  3"));
    // A blank line, the heading, three records and the totals: damaged records are printed too.
    EXPECT_EQ(hm.printer().lines.size(), 6u);
    EXPECT_EQ(totals(), " Grand totals =      0   0   0 ");
}

}  // namespace
}  // namespace menu_test
