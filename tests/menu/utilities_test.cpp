// The utilities menu (F10): moving the highlight by keys and mouse, the
// guided tour's run of it, the exit block and the exit paths, the jump to
// DOS and back, the backup questions, the printer status and the device
// marks.
#include <filesystem>

#include "menu_fixture.h"
#include "platform/devices/cups_printer.h"

namespace menu_test {
namespace {

// Scan codes for ext(). The tests below also use 72 for Up, 73 for PgUp and 80 for Down.
constexpr int kF10 = 68, kAltX = 45, kAltD = 32, kF5 = 63;
// The first item has the grey attribute when the box opens; an item reached by a move has the
// white one, the first item included when the highlight wraps round to it.
constexpr int kBlackOnWhite = 0xF0, kBlackOnGrey = 0x70;

// Item n of the box stands on row n + 9: item 2, the first, on row 11 and item 13, Return, on row
// 22.
class UtilitiesTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        return_start("NN 1");
        add_entries(30);
    }
    // F10, then the keys that move to item (2 to 13) by PgUp from item 2.
    qt::HeadlessHost& open_item(int item) {
        host().wait_passes(5).key(ext(kF10)).wait_passes(2);
        // PgUp wraps from item 2 to 13 and then counts down, so item 11 takes three presses and
        // item 5 takes nine. An item outside 2 to 13 would never be met and the loop would not
        // end.
        for (int at = 2; at != item; at = at == 2 ? 13 : at - 1) host().key(ext(73));
        return host();
    }
    std::string item_text(int row) const { return row_text(row, 42, 20); }
};

struct MoveCase {
    const char* name;
    std::vector<std::string> keys;
    int row;  // the highlighted item's row
};

TEST_F(UtilitiesTest, KeysMoveTheHighlightAndWrapAtBothEnds) {
    // The box has twelve items, so eleven Downs lead from row 11 to row 22 and the twelfth key
    // wraps back to row 11.
    const std::vector<std::string> elevens(11, ext(80));
    std::vector<std::string> twelves(12, "x");
    // "I" and "H" are character codes 73 and 72, the same numbers as the scan codes of PgUp and
    // Up, and the box treats them alike. Esc does not close the box; it moves down like "x".
    const MoveCase cases[] = {
        {"PgUp from the first item", {ext(73)}, 22},
        {"PgUp twice", {ext(73), ext(73)}, 21},
        {"plain I pages up too", {"I"}, 22},
        {"Up always to Return", {ext(80), ext(80), ext(72)}, 22},
        {"plain H is Up", {"H"}, 22},
        {"eleven Downs reach Return", elevens, 22},
        {"any key below Return is the first item", twelves, 11},
        {"Esc only moves down", {"\x1b"}, 12},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 0");
        m.host().wait_passes(5).key(ext(kF10)).wait_passes(2);
        for (const std::string& k : c.keys) m.host().key(k);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.attr(c.row, 42), kBlackOnWhite);
        // The other eleven rows are checked too, so a move that left the old highlight behind
        // would fail.
        for (int row = 11; row <= 22; ++row)
            if (row != c.row) { EXPECT_NE(m.attr(row, 42), kBlackOnWhite) << row; }
    }
}

TEST_F(UtilitiesTest, BoxLayoutWithTheFirstItemHighlighted) {
    host().wait_passes(5).key(ext(kF10)).wait_passes(2);
    run_menu();
    // In the DOS character set \xDB is a full block, \xDF an upper half block and \xDC a lower
    // half block; together they draw the frame.
    EXPECT_EQ(row_text(10, 38, 27), "   \xDB" + std::string(20, '\xDF') + "\xDB  ");
    EXPECT_EQ(item_text(11), " Block Exit to DOS  ");
    EXPECT_EQ(hm.attr(11, 42), kBlackOnGrey);
    EXPECT_EQ(item_text(18), " Change Colors      ");
    EXPECT_EQ(row_text(21, 41, 22), "\xDB Enter New Password \xDB");
    EXPECT_EQ(row_text(22, 41, 23), "\xDB Return             \xDB ");
    EXPECT_EQ(row_text(23, 41, 22), "\xDB" + std::string(20, '\xDC') + "\xDB");
    EXPECT_EQ(message_line(), "Use PgUp & PgDn   or the mouse .. L, select   R, execute");
    EXPECT_EQ(row_text(6, 66, 9), " ENTER   ");
}

TEST_F(UtilitiesTest, LeftClickMovesDownAndRightClickRunsTheItem) {
    // The click is on row 15, yet the highlight goes from row 11 to row 12: a left click is one
    // step down wherever it lands.
    host().wait_passes(5).key(ext(kF10)).wait_passes(2).click(15, 50).wait_passes(2);
    run_menu();
    EXPECT_EQ(hm.attr(12, 42), kBlackOnWhite);

    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(200);
    m.write_file("QTL.14", "NN 0");
    // The left click moves to row 12, and the right click (button 2) runs that item, the user log.
    // The pointer is on row 15, the printer status, which must not be the one chosen.
    m.host().wait_passes(5).key(ext(kF10)).wait_passes(2).click(15, 50).wait_passes(2).click(15, 50, 2).wait_passes(2);
    m.run("QTMENU.EXE");
    EXPECT_TRUE(m.screen_contains("# of Entries =  0"));
}

// A button held down across many polls acts once: the middle button closes
// the box and is not also the main screen's exit request; the right button
// runs the item and is not also a click on the program name under it.
TEST_F(UtilitiesTest, AHeldButtonActsOnceOnTheBox) {
    struct Case {
        const char* name;
        // 2 is the right button and 4 the middle one.
        int buttons;
        const char* flags_after;
    } cases[] = {{"middle closes", 4, "NN 1"}, {"right runs Block Exit", 2, "NY 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 1");
        // Fills the screen with program names, so that there is one under the pointer for a stray
        // click to launch.
        for (int n = 1; n <= 30; ++n)
            qt::files::write_menu_entry(m.machine().files, n, {"PROGRAM " + std::to_string(n), "C:CD\\P", "P.EXE", "1"});
        m.host().wait_passes(5).key(ext(kF10)).wait_passes(2);
        // The button stays down for five seconds and moves one column on the way. If Block Exit
        // ran twice, the second run would undo the first and the flags would read "NN 1" again.
        m.host().mouse(15, 50, c.buttons).wait_seconds(1).mouse(15, 51, c.buttons).wait_seconds(4);
        m.host().mouse(15, 51, 0).wait_passes(5);
        m.run("QTMENU.EXE");
        EXPECT_TRUE(m.script_ended);
        EXPECT_EQ(m.read_file("QTL.14"), c.flags_after);
        EXPECT_EQ(qt::files::log_count(m.machine().files), 0);  // nothing launched
        EXPECT_FALSE(m.screen_contains("Block Exit"));
    }
}

TEST_F(UtilitiesTest, ReturnClosesAndPutsTheMainScreenBack) {
    host().wait_passes(5);
    run_menu();
    // The main screen of a machine that never opened the box is the standard for the second
    // machine, so both need entries that look the same.
    const std::string before = hm.screen_dump();
    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(200);
    m.write_file("QTL.14", "NN 1");
    for (int n = 1; n <= 30; ++n)
        qt::files::write_menu_entry(m.machine().files, n, {"PROGRAM " + std::to_string(n), "C:CD\\P" + std::to_string(n), "P.EXE", "1"});
    // Up from the first item goes straight to Return, and Enter runs it.
    m.host().wait_passes(5).key(ext(kF10)).wait_passes(2).key(ext(72)).key("\r").wait_passes(5);
    m.run("QTMENU.EXE");
    // The message line keeps the hint until the labels are drawn again.
    for (int row = 9; row <= 25; ++row) EXPECT_EQ(m.screen_dump().substr(81 * (row - 1), 80), before.substr(81 * (row - 1), 80)) << row;
    EXPECT_FALSE(m.file_exists("QTL.BLP"));
}

TEST_F(UtilitiesTest, GuidedTourStepsDownToReturnAndClosesWithoutRunningAnItem) {
    // The nine descriptions take 18 seconds; the menu then waits 3 seconds
    // on " Return " before it closes.
    host().grace = std::chrono::milliseconds(19500);
    host().wait_passes(5).key("G");
    run_menu();
    EXPECT_EQ(hm.attr(22, 42), kBlackOnWhite);
    EXPECT_EQ(hm.attr(6, 61), 0x8F);  // white, blinking

    MenuMachine m;
    // 25 seconds is past the closing at 21, so the box must be gone.
    m.host().grace = std::chrono::seconds(25);
    m.write_file("QTL.14", "NN 1");
    m.host().wait_passes(5).key("G");
    m.run("QTMENU.EXE");
    // The highlight passed over Block Exit on its way down; unchanged flags show that the item was
    // not run.
    EXPECT_EQ(m.read_file("QTL.14"), "NN 1");
    EXPECT_FALSE(m.screen_contains("Block Exit"));
    EXPECT_FALSE(m.file_exists("QTL.BLP"));
    EXPECT_FALSE(m.file_exists("QTL.17"));
}

struct ExitCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*script)(qt::HeadlessHost&);
};

TEST_F(UtilitiesTest, BlockedExitRefusesEveryExitPathAndUnblockingLetsEscEnd) {
    const ExitCase cases[] = {
        {"Esc", [](qt::HeadlessHost& h) { h.type("\x1b"); }},
        {"E", [](qt::HeadlessHost& h) { h.type("e"); }},
        {"middle button", [](qt::HeadlessHost& h) { h.click(14, 30, 4); }},
        {"exit box", [](qt::HeadlessHost& h) { h.click(22, 69); }},
        {"Alt+D", [](qt::HeadlessHost& h) { h.key(ext(kAltD)); }},
        {"Jump to DOS item", [](qt::HeadlessHost& h) {
             // Three Downs lead from row 11 to row 14, the jump to DOS, so this path comes to the
             // same block through the box.
             h.key(ext(kF10)).wait_passes(2).key(ext(80)).key(ext(80)).key(ext(80)).key("\r");
         }},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 1");
        // Alt+X sets the block. The four seconds let its own notice go, so the text checked on row
        // 8 comes from the exit path under test.
        m.host().wait_passes(5).key(ext(kAltX)).wait_seconds(4);
        c.script(m.host());
        m.host().wait_passes(5);
        m.run("QTMENU.EXE");
        EXPECT_TRUE(m.script_ended);
        EXPECT_EQ(m.read_file("QTL.14"), "NY 1");
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), "Exit to DOS is Blocked");
        // "Type EXIT" heads the DOS prompt, so its absence shows that neither jump got through.
        EXPECT_FALSE(m.screen_contains("Type EXIT"));
    }

    // Blocked by Alt+X, unblocked by the first item; Esc then ends qtmenu.
    host().wait_passes(5).key(ext(kAltX)).wait_seconds(4).key(ext(kF10)).wait_passes(2).key("\r").wait_seconds(4)
        .type("\x1b");
    run_menu();
    // False here, because the menu ended by itself before the script and its grace ran out.
    EXPECT_FALSE(hm.script_ended);
    // The second letter is the exit block, cleared again by the first item.
    EXPECT_EQ(hm.read_file("QTL.14"), "YN 1");
    EXPECT_EQ(hm.row(12), std::string(80, ' '));
    EXPECT_EQ(hm.attr(12, 40), 0x17);
}

TEST_F(UtilitiesTest, ExitBlockToggleNoticesAndKeepsTheOtherFlags) {
    host().wait_passes(5).key(ext(kAltX)).wait_passes(5);
    run_menu();
    EXPECT_EQ(message_line(), "Exit to DOS has been Blocked");
    EXPECT_EQ(hm.read_file("QTL.14"), "NY 1");

    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(200);
    // Starts with the block set and a last flag of 0, where the first half had it clear with a 1.
    // Between them the two halves show that only the second letter changes.
    m.write_file("QTL.14", "NY 0");
    m.host().wait_passes(5).key(ext(kAltX)).wait_passes(5);
    m.run("QTMENU.EXE");
    EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), "Exit to DOS has been Unblocked");
    EXPECT_EQ(m.read_file("QTL.14"), "NN 0");
}

TEST_F(UtilitiesTest, JumpToDosGivesAPromptUntilExitAndComesBackToQuintrel) {
    hm.write_file("QTL.0", "C:");
    host().grace = std::chrono::milliseconds(200);
    // The script stops inside the DOS prompt, so the checks see its screen and not the menu's.
    open_item(5).key("\r").wait_passes(5).type("D:\r").wait_passes(2).type("ECHO STILL HERE\r").wait_passes(2);
    run_menu();
    EXPECT_TRUE(hm.screen_contains("Type EXIT to return to the Quintrel"));
    EXPECT_EQ(row_text(6, 23, 4), "Type");
    // Column 28 is the E of EXIT, which is bright white, while the words around it are red.
    EXPECT_EQ(hm.attr(6, 28), 0x0F);
    EXPECT_EQ(hm.attr(6, 23), 0x04);
    EXPECT_EQ(row_text(8, 1, 80), std::string(80, '\xCD'));
    EXPECT_TRUE(hm.screen_contains("STILL HERE"));

    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(300);
    m.write_file("QTL.14", "NN 1");
    m.write_file("QTL.0", "C:");
    qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
    m.host().wait_passes(5).key(ext(kAltD)).wait_passes(5).type("D:\r").wait_passes(2).type("CD \\\r").type("EXIT\r")
        .wait_passes(20);
    m.run("QTMENU.EXE");
    EXPECT_TRUE(m.screen_contains("Add or Launch Program"));
    EXPECT_EQ(m.machine().files.current_drive(), 'C');
    EXPECT_EQ(m.machine().files.current_directory(), "\\QUINTREL");
    EXPECT_EQ(m.read_file("QTL.14"), "NN 1");
    // Nothing of the menu's was opened in the directory the user left.
    EXPECT_FALSE(std::filesystem::exists(m.drive_dir('D') + "/QTL.0"));
    // Counts the directory's entries; 0 means that nothing at all was created on D.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m.drive_dir('D')), {}), 0);
}

TEST_F(UtilitiesTest, BackupAsksDriveAndModeAndRunsBackupOntoA) {
    // Three answers in turn: yes, the drive, the mode. Both strings choose drive D, once in each
    // case of the letter.
    for (std::string answers : {"ydA", "yDc"}) {
        SCOPED_TRACE(answers);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 0");
        // Gives BACKUP a file on D to copy, so that drive A has something on it afterwards.
        m.write_file(m.drive_dir('D') + "/NOTE.TXT", "kept");
        m.host().wait_passes(5).key(ext(kF10)).wait_passes(2);
        // Three PgUps lead from row 11 by way of 22 and 21 to row 20, the backup item.
        for (int k = 0; k < 3; ++k) m.host().key(ext(73));
        m.host().key("\r").wait_passes(2);
        // One key at a time with a pause, so that each question is up before its answer comes.
        for (char a : answers) m.host().type(std::string(1, a)).wait_passes(2);
        // The key BACKUP asks for once the diskette is in.
        m.host().type(" ").wait_passes(20);
        m.run("QTMENU.EXE");
        EXPECT_NE(std::distance(std::filesystem::directory_iterator(m.drive_dir('A')), {}), 0);
        EXPECT_TRUE(m.screen_contains("Add or Launch Program"));
        EXPECT_FALSE(m.file_exists("QTL.BLP"));
    }

    // Any answer but Y at the first question, or Esc at the drive, puts the
    // menu back without running anything.
    for (std::string answers : {"n", "yq\x1b"}) {
        SCOPED_TRACE(answers);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 0");
        m.host().wait_passes(5).key(ext(kF10)).wait_passes(2);
        for (int k = 0; k < 3; ++k) m.host().key(ext(73));
        m.host().key("\r").wait_passes(2);
        for (char a : answers) m.host().type(std::string(1, a)).wait_passes(2);
        m.run("QTMENU.EXE");
        EXPECT_FALSE(m.screen_contains("diskette"));
        EXPECT_FALSE(m.file_exists("QTL.BLP"));
        EXPECT_TRUE(m.screen_contains("Add or Launch Program"));
    }
}

TEST_F(UtilitiesTest, BackupPromptsInOrder) {
    open_item(11).key("\r").wait_passes(2);
    run_menu();
    EXPECT_EQ(prompt_line(), " Perform <Backup> to A: Drive? (y\\N)");
    EXPECT_EQ(row_text(21, 41, 22), std::string(22, '\xDF'));

    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(200);
    m.write_file("QTL.14", "NN 0");
    // The x is not among the drives, so the question must still be on screen afterwards.
    m.host().wait_passes(5).key(ext(kF10)).wait_passes(2).key(ext(73)).key(ext(73)).key(ext(73)).key("\r").type("Y")
        .wait_passes(2).type("x").wait_passes(2);
    m.run("QTMENU.EXE");
    EXPECT_EQ(qt::rtrim(m.row_text(22, 5, 61)), " Please select drive (C,D,E,F,G,H,)  Esc=Abort");
}

struct PrinterCase {
    qt::PrinterFault fault;
    const char* notice;
    int attribute;
};

TEST_F(UtilitiesTest, PrinterStatusOnLineOnlyWhenReady) {
    // 0x1F is white on blue for the good news, 0x4F white on red for each kind of fault.
    const PrinterCase cases[] = {
        {qt::PrinterFault::None, "Printer is ON line", 0x1F},
        {qt::PrinterFault::OutOfPaper, "Printer is OFF line", 0x4F},
        {qt::PrinterFault::DeviceFault, "Printer is OFF line", 0x4F},
        {qt::PrinterFault::Timeout, "Printer is OFF line", 0x4F},
        {qt::PrinterFault::Unavailable, "Printer is OFF line", 0x4F},
    };
    for (const PrinterCase& c : cases) {
        SCOPED_TRACE(c.notice);
        MenuMachine m;
        m.printer().set_fault(c.fault);
        m.write_file("QTL.14", "NN 0");
        // Half a second is shorter than either notice stays up, so the notice is still there when
        // the run stops.
        m.host().grace = std::chrono::milliseconds(500);
        m.host().wait_passes(5).key(ext(kF10)).wait_passes(2);
        for (int k = 0; k < 4; ++k) m.host().key(ext(80));
        m.host().key("\r");
        m.run("QTMENU.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), c.notice);
        EXPECT_EQ(m.attr(8, 6), c.attribute);
    }

    // On line for one second, off line for three; then the menu comes back.
    for (auto [fault, seconds] : {std::pair{qt::PrinterFault::None, 1.2}, std::pair{qt::PrinterFault::OutOfPaper, 3.2}}) {
        MenuMachine m;
        m.printer().set_fault(fault);
        m.write_file("QTL.14", "NN 0");
        m.host().grace = std::chrono::milliseconds(100);
        m.host().wait_passes(5).key(ext(kF10)).wait_passes(2);
        for (int k = 0; k < 4; ++k) m.host().key(ext(80));
        m.host().key("\r").wait_seconds(seconds);
        m.run("QTMENU.EXE");
        EXPECT_FALSE(m.screen_contains("Printer Status"));
        EXPECT_FALSE(m.file_exists("QTL.BLP"));
    }
}

// A CUPS queue whose state the test sets.
struct QueueState : qt::CupsScheduler {
    qt::CupsQueueState state{true, 3, true, {"none"}};
    std::vector<std::string> jobs;
    qt::CupsQueueState queue_state(const std::string&) override { return state; }
    // Keeps the text of each job for the test to read and reports success.
    bool submit(const std::string&, const std::string&, const std::string& text) override {
        jobs.push_back(text);
        return true;
    }
};

TEST_F(UtilitiesTest, PrinterStatusAndTheLogPrintThroughACupsQueue) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"none"}, "Printer is ON line"},
        {{"media-empty-error"}, "Printer is OFF line"},
        {{"offline-report", "door-open-error"}, "Printer is OFF line"},
    };
    for (const auto& [reasons, notice] : cases) {
        SCOPED_TRACE(reasons.back());
        qt::SystemMachine m;
        auto queue = std::make_unique<QueueState>();
        // The reasons are set before the queue is handed over, as the pointer is empty once it has
        // been moved.
        queue->state.reasons = reasons;
        m.machine().replace_printer(qt::make_cups_printer("office", std::move(queue)));
        m.write_file("QTL.14", "NN 0");
        m.host().grace = std::chrono::milliseconds(500);
        m.host().wait_passes(5).key(ext(kF10)).wait_passes(2);
        for (int k = 0; k < 4; ++k) m.host().key(ext(80));
        m.host().key("\r");
        m.run("QTMENU.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), notice);
    }

    // The user log goes to the queue as one job; on a queue out of paper
    // the print ends quietly and the log is shown again.
    for (bool out_of_paper : {false, true}) {
        SCOPED_TRACE(out_of_paper);
        qt::SystemMachine m;
        auto owned = std::make_unique<QueueState>();
        // The reference is taken before the move. The object keeps its address when its owner
        // changes, so jobs can be read for as long as the machine holds the printer.
        QueueState& queue = *owned;
        if (out_of_paper) queue.state.reasons = {"media-empty"};
        m.machine().replace_printer(qt::make_cups_printer("office", std::move(owned)));
        // The Y brings up the title screen first, so the script types an x to leave it before it
        // opens the log with Alt+L (scan code 38).
        m.write_file("QTL.14", "YN 0");
        // From 09:00:00 to 09:30:00, which gives the grand total of 0 hours, 30 minutes and 0
        // seconds looked for below.
        qt::files::append_log(m.machine().files, {"EDITOR", "05-04-2026", "09:00:00", "09:30:00"});
        m.host().grace = std::chrono::milliseconds(200);
        m.host().wait_seconds(0.5).type("x").wait_seconds(1).key(ext(38)).wait_passes(2).type("p").wait_passes(5);
        m.run("QTMENU.EXE");
        // The log is on screen again after printing, whether or not the job went out.
        EXPECT_TRUE(m.screen_contains("# of Entries =  1"));
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), "");
        if (out_of_paper) {
            EXPECT_TRUE(queue.jobs.empty());
        } else {
            ASSERT_EQ(queue.jobs.size(), 1u);
            EXPECT_NE(queue.jobs[0].find(" 1 EDITOR"), std::string::npos);
            EXPECT_NE(queue.jobs[0].find("Grand totals =      0  30   0"), std::string::npos);
        }
    }
}

TEST_F(UtilitiesTest, CapNumMarkFollowsTheKeyboardLocks) {
    // Bits of the BIOS keyboard flags: 0x40 is Caps Lock, 0x20 Num Lock and 0x10 Scroll Lock,
    // which has no mark. "Num" alone moves to the front of the 8 columns, and blanks wipe what was
    // there.
    const std::pair<int, const char*> cases[] = {
        {0x60, "Cap  Num"}, {0x20, "Num     "}, {0x40, "Cap     "}, {0x10, "        "}, {0x00, "        "}};
    for (auto [flags, mark] : cases) {
        SCOPED_TRACE(mark);
        MenuMachine m;
        m.machine().bios.forced_keyboard_flags = flags;
        m.write_file("QTL.14", "NN 0");
        m.host().grace = std::chrono::milliseconds(1);
        m.host().wait_passes(40);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.row_text(22, 56, 8), mark);
        EXPECT_EQ(m.attr(22, 56), 6);  // general colour on the background
    }
}

TEST_F(UtilitiesTest, BatteryMarkInTheF5TextOnAtClassOnly) {
    for (auto [ok, mark] : {std::pair{1, "Battery ok "}, std::pair{0, "Battery low"}}) {
        MenuMachine m;
        m.machine().bios.forced_battery_ok = ok;
        m.write_file("QTL.14", "NN 0");
        m.host().grace = std::chrono::milliseconds(100);
        m.host().wait_passes(5).key(ext(kF5));
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.row_text(8, 42, 11), mark);
        EXPECT_EQ(m.attr(8, 42), 7);
    }
    MenuMachine m;
    // A low battery is forced as well, so the mark is missing because of the PC class and not for
    // want of a value to show.
    m.machine().bios.forced_battery_ok = 0;
    m.machine().bios.set_machine_class(qt::MachineClass::PC);
    m.write_file("QTL.14", "NN 0");
    m.host().grace = std::chrono::milliseconds(100);
    m.host().wait_passes(5).key(ext(kF5));
    m.run("QTMENU.EXE");
    EXPECT_FALSE(m.screen_contains("Battery"));
}

}  // namespace
}  // namespace menu_test
