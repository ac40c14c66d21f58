// The main loop: the hit regions of the screen, the key and extended
// dispatch, the function-key descriptions and their expiry, the exit keys,
// the page turns by mouse and the mouse speed keys with MSPD.QTL.
#include "menu/main_loop.h"
#include "menu/qtmenu_state.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using qtmenu::Region;

// Rows and columns are 1-based text cells, and armed and spooler go straight into the state. The
// value is an entry number for Entry, a key number for FunctionKey, plus or minus one for the
// clock fields, and 0 for the remaining regions.
struct HitCase {
    int row, column, buttons;
    int armed, spooler;
    Region region;
    int value;
};

TEST(HitRegions, PointerPositionsMapToTheirRegionsInOrder) {
    // Entries fill rows 10 to 20 in two columns, so row 14 on the left is 14 - 10 + 1 = 5 and row
    // 19 on the right is 12 + 9 = 21. The same cell can change meaning with the state: row 6,
    // column 67 is HelpBox while nothing is armed and ArmedAction while a description is, so
    // hit_test has to look at the armed area first.
    const HitCase cases[] = {
        {14, 10, 1, 0, 0, Region::Entry, 5},
        {10, 33, 1, 0, 0, Region::Entry, 1},
        {20, 7, 2, 0, 0, Region::Entry, 11},
        {10, 40, 1, 0, 0, Region::Entry, 12},
        {19, 63, 1, 0, 0, Region::Entry, 21},
        {20, 61, 1, 0, 0, Region::Entry, 22},
        {20, 62, 1, 0, 0, Region::None, 0},
        {14, 10, 0, 0, 0, Region::None, 0},
        {3, 1, 1, 5, 0, Region::ArmedAction, 0},
        {9, 70, 4, 5, 0, Region::ArmedAction, 0},
        {6, 67, 1, 5, 0, Region::ArmedAction, 0},
        {6, 67, 1, 0, 0, Region::HelpBox, 0},
        {22, 67, 1, 0, 0, Region::ExitBox, 0},
        {22, 73, 2, 0, 0, Region::ExitBox, 0},
        {22, 31, 1, 0, 0, Region::Add, 0},
        {22, 20, 1, 0, 1, Region::Spooler, 0},
        {22, 20, 1, 0, 0, Region::None, 0},
        {20, 66, 1, 0, 0, Region::PageNext, 0},
        {20, 75, 2, 0, 0, Region::PagePrevious, 0},
        {20, 66, 0, 0, 0, Region::None, 0},
        {13, 67, 0, 0, 0, Region::ArrowUp, 0},
        {15, 69, 0, 0, 0, Region::ArrowUp, 0},
        {16, 67, 0, 0, 0, Region::ArrowDown, 0},
        {18, 69, 1, 0, 0, Region::ArrowDown, 0},
        {11, 67, 1, 0, 0, Region::ClockHour, 1},
        {11, 69, 2, 0, 0, Region::ClockHour, -1},
        {11, 71, 1, 0, 0, Region::ClockMinute, 1},
        {11, 73, 2, 0, 0, Region::ClockMinute, -1},
        {11, 67, 0, 0, 0, Region::ClockHint, 0},
        {6, 6, 0, 0, 0, Region::FunctionKey, 1},
        {6, 20, 0, 0, 0, Region::FunctionKey, 3},
        {7, 34, 1, 0, 0, Region::FunctionKey, 5},
        {6, 64, 0, 0, 0, Region::FunctionKey, 10},
        {6, 11, 0, 0, 0, Region::None, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column) + " buttons " +
                     std::to_string(c.buttons));
        // A new state for each case keeps the buttons or the armed description of one row from
        // leaking into the next.
        qtmenu::QtMenu s;
        // The driver counts eight units to a text cell from 0, so column 10 becomes x 72 and row
        // 14 becomes y 104.
        s.mouse_x = 8 * (c.column - 1);
        s.mouse_y = 8 * (c.row - 1);
        s.mouse_buttons = c.buttons;
        s.armed_description = c.armed;
        s.spooler_flag = c.spooler;
        const qtmenu::Hit hit = qtmenu::hit_test(s);
        EXPECT_EQ(hit.region, c.region);
        EXPECT_EQ(hit.value, c.value);
    }
}

// The same expectations as HitCase, but x and y reach the state without conversion, so a bound can
// be tested one unit to either side.
struct RawHitCase {
    int x, y, buttons;
    int armed, spooler;
    Region region;
    int value;
};

// The bounds of each region in the driver's own coordinates, one step inside
// and one step outside, including values that no text cell gives (the
// pointer limits 25 and 600, the placement at y 170).
TEST(HitRegions, RegionBoundsInDriverCoordinates) {
    // The left entry column takes x 48 to 256 and the right one 272 to 496, except that its last
    // row, y 152, ends at 480. The function-key boxes start 48 units apart, so F10 starts at 40 +
    // 9 * 48 = 472 and ends at 504. Buttons count as an exact value in the page label and the
    // clock: 1 and 2 step in opposite directions, while 3 gives None on the label and ClockHint on
    // the hour.
    const RawHitCase cases[] = {
        {152, 168, 1, 0, 1, Region::Spooler, 0},     {200, 168, 2, 0, 1, Region::Spooler, 0},
        {151, 168, 1, 0, 1, Region::None, 0},        {201, 168, 1, 0, 1, Region::None, 0},
        {152, 168, 1, 0, 0, Region::None, 0},        {152, 168, 0, 0, 1, Region::None, 0},
        {25, 24, 1, 5, 0, Region::ArmedAction, 0},   {600, 64, 2, 5, 0, Region::ArmedAction, 0},
        {300, 72, 1, 5, 0, Region::Entry, 12},       {40, 40, 1, 0, 0, Region::FunctionKey, 1},
        {48, 72, 1, 0, 0, Region::Entry, 1},         {256, 152, 1, 0, 0, Region::Entry, 11},
        {47, 72, 1, 0, 0, Region::None, 0},          {257, 72, 1, 0, 0, Region::None, 0},
        {48, 160, 1, 0, 0, Region::None, 0},         {48, 64, 1, 0, 0, Region::None, 0},
        {272, 72, 1, 0, 0, Region::Entry, 12},       {496, 144, 1, 0, 0, Region::Entry, 21},
        {271, 80, 1, 0, 0, Region::None, 0},         {497, 144, 1, 0, 0, Region::None, 0},
        {272, 152, 1, 0, 0, Region::Entry, 22},      {480, 152, 1, 0, 0, Region::Entry, 22},
        {481, 152, 1, 0, 0, Region::None, 0},        {528, 168, 1, 0, 0, Region::ExitBox, 0},
        {576, 168, 2, 0, 0, Region::ExitBox, 0},     {527, 168, 1, 0, 0, Region::None, 0},
        {577, 168, 1, 0, 0, Region::None, 0},        {528, 170, 1, 0, 0, Region::None, 0},
        {240, 168, 1, 0, 0, Region::Add, 0},         {256, 168, 1, 0, 0, Region::Add, 0},
        {239, 168, 1, 0, 0, Region::None, 0},        {257, 168, 1, 0, 0, Region::None, 0},
        {520, 152, 1, 0, 0, Region::PageNext, 0},    {592, 152, 1, 0, 0, Region::PageNext, 0},
        {519, 152, 1, 0, 0, Region::None, 0},        {593, 152, 1, 0, 0, Region::None, 0},
        {520, 152, 2, 0, 0, Region::PagePrevious, 0}, {520, 152, 3, 0, 0, Region::None, 0},
        {528, 96, 0, 0, 0, Region::ArrowUp, 0},      {544, 112, 0, 0, 0, Region::ArrowUp, 0},
        {527, 96, 0, 0, 0, Region::None, 0},         {545, 112, 0, 0, 0, Region::None, 0},
        {528, 120, 0, 0, 0, Region::ArrowDown, 0},   {544, 136, 2, 0, 0, Region::ArrowDown, 0},
        {528, 144, 0, 0, 0, Region::None, 0},        {600, 120, 0, 0, 0, Region::None, 0},
        {520, 32, 1, 0, 0, Region::HelpBox, 0},      {576, 48, 2, 0, 0, Region::HelpBox, 0},
        {577, 40, 1, 0, 0, Region::None, 0},         {520, 32, 0, 0, 0, Region::None, 0},
        {528, 80, 1, 0, 0, Region::ClockHour, 1},    {544, 80, 2, 0, 0, Region::ClockHour, -1},
        {545, 80, 1, 0, 0, Region::None, 0},         {560, 80, 1, 0, 0, Region::ClockMinute, 1},
        {576, 80, 2, 0, 0, Region::ClockMinute, -1}, {559, 80, 1, 0, 0, Region::None, 0},
        {577, 80, 2, 0, 0, Region::None, 0},         {533, 80, 0, 0, 0, Region::ClockHint, 0},
        {534, 80, 0, 0, 0, Region::None, 0},         {528, 80, 3, 0, 0, Region::ClockHint, 0},
        {40, 32, 0, 0, 0, Region::FunctionKey, 1},   {72, 48, 0, 0, 0, Region::FunctionKey, 1},
        {73, 32, 0, 0, 0, Region::None, 0},          {88, 32, 0, 0, 0, Region::FunctionKey, 2},
        {472, 32, 0, 0, 0, Region::FunctionKey, 10}, {504, 48, 0, 0, 0, Region::FunctionKey, 10},
        {505, 48, 0, 0, 0, Region::None, 0},         {40, 56, 0, 0, 0, Region::None, 0},
        {25, 32, 0, 0, 0, Region::None, 0},
    };
    for (const RawHitCase& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(c.y) + " buttons " +
                     std::to_string(c.buttons) + " armed " + std::to_string(c.armed));
        qtmenu::QtMenu s;
        s.mouse_x = c.x;
        s.mouse_y = c.y;
        s.mouse_buttons = c.buttons;
        // With a description armed, y 24 and 64 answer ArmedAction but y 72 is already an Entry
        // again, so these cases fix the lower edge of the armed area as well.
        s.armed_description = c.armed;
        s.spooler_flag = c.spooler;
        const qtmenu::Hit hit = qtmenu::hit_test(s);
        EXPECT_EQ(hit.region, c.region);
        EXPECT_EQ(hit.value, c.value);
    }
}

// The armed numbers are not simply the key numbers: scan code 61, which is F3, arms description
// 11, while 63 and 65 arm 5 and 7.
struct HeldKeyCase {
    int pass_counter;               // before the first pass
    std::vector<int> scan_codes;    // function keys waiting in the buffer
    std::vector<int> armed;         // the descriptions in the order they come
};

// Passes 400 and 401 skip the dispatch; the key they read is still the next
// one dispatched, ahead of the keys typed after it.
TEST_F(MenuTest, KeyReadAtPass400Or401KeepsItsPlace) {
    // The counters start on or just before the two skipped passes, so the held key is read at a
    // different point in each case. The first case queues a third key to show that the ones behind
    // the held key also stay in order.
    const HeldKeyCase cases[] = {
        {399, {61, 63, 65}, {11, 5, 7}},
        {400, {61, 63}, {11, 5}},
        {398, {61, 63}, {11, 5}},
    };
    for (const HeldKeyCase& c : cases) {
        SCOPED_TRACE(c.pass_counter);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        // Each call below is one pass, none slept through.
        m.machine().clock.set_pass_by_pass(true);
        qtmenu::QtMenu s;
        // The state is built by hand here, so the limit has to be given too. 2800 is far enough
        // above 400 that eight passes cannot reach it and expire a description.
        s.pass_limit = 2800;
        s.pass_counter = c.pass_counter;
        for (int scan : c.scan_codes) m.machine().keyboard.push(ext(scan));
        std::vector<int> armed;
        // Eight passes leave room for the two skipped ones and for up to three keys.
        for (int pass = 0; pass < 8; ++pass) {
            // LoopHead is taken as the sign that a key was dispatched, and the description is
            // noted before the next pass can replace it. A lost key would make the list shorter,
            // and a key that was overtaken would put 5 ahead of 11.
            if (qtmenu::idle_pass(m.machine(), s) == qtmenu::Next::LoopHead) armed.push_back(s.armed_description);
        }
        EXPECT_EQ(armed, c.armed);
    }
}

// Sixty entries at 22 to a page fill two pages and part of a third. This setup applies to the
// fixture's own machine; a test that makes another MenuMachine has to write QTL.14, and the
// entries if it compares screens, for itself.
class MainLoopTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        return_start();
        add_entries(60);
    }
};

TEST_F(MainLoopTest, FunctionKeyArmsItsDescriptionWithTheEnterBox) {
    host().wait_passes(5).key(ext(61));
    run_menu();
    EXPECT_EQ(message_line(), "Press (M) for Memo Pad");
    // The message starts in column 6, so column 13 is the M between the brackets, the letter to
    // press, and it has an attribute of its own to check.
    EXPECT_EQ(hm.attr(8, 13), 0x07);
    EXPECT_EQ(row_text(6, 20, 2), "F3");
    // Bit 7 of a text attribute is blink, so 0x8F is bright white on black, blinking: the box of
    // the armed key is marked.
    EXPECT_EQ(hm.attr(6, 20), 0x8F);
    EXPECT_EQ(row_text(6, 66, 9), " ENTER   ");
}

TEST_F(MainLoopTest, DescriptionsOfEveryFunctionKey) {
    const char* texts[] = {
        "On line manual - help",
        "The Nimbrel .. utilities",
        "Press (M) for Memo Pad",
        "Press (B) to create a Batch file",
        "DOS Spooler                         Battery ok  Memory 520k",
        "Set timer for timed program or timed Spooler",
        "Format & Special Formats",
        "The Rostavo .. phone & address book",
        "The Zephrin .. appointment book",
    };
    // Function keys have consecutive scan codes from 59, so 58 + k gives F1 for 1 and F9 for 9. A
    // new machine for each key ensures that the text read is not left over from the previous key.
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        m.write_file("QTL.14", "NN 0");
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        m.host().wait_passes(5).key(ext(58 + k));
        m.run("QTMENU.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), texts[k - 1]);
    }
}

TEST_F(MainLoopTest, DescriptionStaysArmedUntilThePassLimit) {
    // The two runs bracket the limit: 2700 passes after F5 the description must still be there,
    // and after 2900 it must be gone.
    host().wait_passes(5).key(ext(63)).wait_passes(2700).key("z");
    run_menu();
    EXPECT_EQ(message_line().substr(0, 11), "DOS Spooler");

    MenuMachine later;
    later.host().grace = std::chrono::milliseconds(100);
    later.write_file("QTL.14", "NN 0");
    later.host().wait_passes(5).key(ext(63)).wait_passes(2900).key("z");
    later.run("QTMENU.EXE");
    EXPECT_EQ(qt::rtrim(later.row_text(8, 6, 60)), "");
    // The box that reads ENTER while a description is armed has to go back to Help when the
    // description expires, not just the message line.
    EXPECT_EQ(later.row_text(6, 68, 4), "Help");
}

TEST_F(MainLoopTest, PcClassDescriptionsExpireAfterAThousandPasses) {
    // The machine class is set before the run starts, and again on the second machine, which has a
    // BIOS of its own. The waits of 900 and 1100 passes bracket the shorter limit, and both would
    // still be armed under the longer one tested above.
    machine().bios.set_machine_class(qt::MachineClass::PC);
    host().wait_passes(5).key(ext(63)).wait_passes(900).key("z");
    run_menu();
    EXPECT_EQ(message_line().substr(0, 11), "DOS Spooler");

    MenuMachine later;
    later.machine().bios.set_machine_class(qt::MachineClass::PC);
    later.host().grace = std::chrono::milliseconds(100);
    later.write_file("QTL.14", "NN 0");
    later.host().wait_passes(5).key(ext(63)).wait_passes(1100).key("z");
    later.run("QTMENU.EXE");
    EXPECT_EQ(qt::rtrim(later.row_text(8, 6, 60)), "");
}

TEST_F(MainLoopTest, RestingOnAFunctionKeyBoxShowsItsDescription) {
    // Column 32 is x 248, inside the F5 box from 232 to 264. No button is down, so resting there
    // is enough to arm the description.
    host().wait_passes(5).mouse(6, 32, 0);
    run_menu();
    EXPECT_EQ(message_line().substr(0, 11), "DOS Spooler");
}

TEST_F(MainLoopTest, EnterWithoutDescriptionChangesNothing) {
    host().wait_passes(5);
    run_menu();
    // The dump of an idle run is the reference. The second machine gets the same sixty entries
    // because the whole screen is compared, names included.
    const std::string before = hm.screen_dump();
    MenuMachine other;
    other.host().grace = std::chrono::milliseconds(200);
    other.write_file("QTL.14", "NN 0");
    for (int n = 1; n <= 60; ++n)
        qt::files::write_menu_entry(other.machine().files, n, {"PROGRAM " + std::to_string(n), "C:CD\\P" + std::to_string(n), "P.EXE", "1"});
    other.host().wait_passes(5).type("\r").wait_passes(5).type("q");
    other.run("QTMENU.EXE");
    // script_ended is true when the script ran out with the program still running, so this shows
    // that neither key ended QTMENU.
    EXPECT_TRUE(other.script_ended);
    EXPECT_EQ(other.screen_dump(), before);
}

// The script is a function rather than a string because some of the requests are clicks.
struct ExitCase {
    const char* name;
    std::function<void(qt::HeadlessHost&)> script;
};

TEST_F(MainLoopTest, ExitRequestsEndQtmenuForAFreshStart) {
    const ExitCase cases[] = {
        {"Esc", [](qt::HeadlessHost& h) { h.wait_passes(5).type("\x1b"); }},
        {"E", [](qt::HeadlessHost& h) { h.wait_passes(5).type("e"); }},
        {"middle button", [](qt::HeadlessHost& h) { h.wait_passes(5).click(3, 3, 4); }},
        {"exit box", [](qt::HeadlessHost& h) { h.wait_passes(5).click(22, 70); }},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        // The start is NN 1 and the expected result YN 1: an exit changes the first character and
        // must leave the rest of the file as it was.
        m.write_file("QTL.14", "NN 1");
        c.script(m.host());
        m.run("QTMENU.EXE");
        // A false value means the program ended by itself before the script ran out, which is what
        // tells an exit from an idle menu.
        EXPECT_FALSE(m.script_ended);
        EXPECT_EQ(m.read_file("QTL.14"), "YN 1");
        // 0x17 is light grey on blue. Together with the blank first row it shows that the menu was
        // wiped from the screen on the way out.
        EXPECT_EQ(m.attr(1, 1), 0x17);
        EXPECT_EQ(m.row(1), std::string(80, ' '));
    }
}

TEST_F(MainLoopTest, BlockedExitKeepsQtmenuRunning) {
    // The Y in second place is what blocks the exit. It replaces the start that SetUp wrote, and
    // both Esc and the middle button are then tried against it.
    return_start("NY 0");
    host().wait_passes(5).type("\x1b").wait_passes(5).click(3, 3, 4);
    run_menu();
    EXPECT_TRUE(hm.script_ended);
    EXPECT_EQ(message_line(), "Exit to DOS is Blocked");
    EXPECT_EQ(hm.read_file("QTL.14"), "NY 0");
}

TEST_F(MainLoopTest, PageLabelClicksTurnPages) {
    // Row 20, column 68 is y 152, x 536, inside the page label. The default button turns forward
    // from page 1 to 2.
    host().wait_passes(5).click(20, 68).wait_passes(20);
    run_menu();
    EXPECT_EQ(row_text(20, 72, 2), "2 ");

    MenuMachine back;
    back.host().grace = std::chrono::milliseconds(100);
    back.write_file("QTL.14", "NN 0");
    // Button 2 turns back, and from page 1 that wraps to page 10. This machine has no entries at
    // all, so the turn does not depend on how many there are.
    back.host().wait_passes(5).click(20, 68, 2).wait_passes(20);
    back.run("QTMENU.EXE");
    EXPECT_EQ(back.row_text(20, 72, 2), "10");
}

TEST_F(MainLoopTest, PointerRestingOnAnArrowKeepsTurningPages) {
    // Column 67, row 14 is x 528, y 104, on the upper arrow. The pointer then moves to a cell
    // where, with no button down, nothing is hit, so the turning stops before the page is read.
    host().wait_passes(5).mouse(14, 67, 0).wait_seconds(0.7).mouse(12, 40, 0);
    run_menu();
    const int page = std::stoi(row_text(20, 72, 2));
    // The number of turns depends on how the repeat falls within 0.7 seconds, so a range is
    // accepted. At least 3 proves that the page turned more than once.
    EXPECT_GE(page, 3);
    EXPECT_LE(page, 6);
    EXPECT_EQ(hm.attr(14, 67), 0x08);  // the arrow is drawn normally again
}

TEST_F(MainLoopTest, GuidedTourShowsEachDescriptionAndRestoresTheScreen) {
    host().wait_passes(5);
    run_menu();
    const std::string before = hm.screen_dump();

    MenuMachine m;
    m.host().grace = std::chrono::milliseconds(100);
    m.write_file("QTL.14", "NN 0");
    for (int n = 1; n <= 60; ++n)
        qt::files::write_menu_entry(m.machine().files, n, {"PROGRAM " + std::to_string(n), "C:CD\\P" + std::to_string(n), "P.EXE", "1"});
    m.host().wait_passes(5).type("g").wait_seconds(9);
    // The script ends while the tour is still showing descriptions, so the grace is raised to let
    // it reach its end and put the screen back.
    m.host().grace = std::chrono::seconds(30);
    m.run("QTMENU.EXE");
    EXPECT_EQ(m.screen_dump(), before);
    // QTL.BLP must not be left behind once the screen has been restored.
    EXPECT_FALSE(m.file_exists("QTL.BLP"));
}

TEST_F(MainLoopTest, GuidedTourReachesTheFifthDescriptionAfterEightSeconds) {
    host().wait_passes(5).type("g").wait_seconds(9);
    // The very short grace stops the run soon after the nine seconds, while the tour still shows a
    // description; a longer one would let it move on.
    host().grace = std::chrono::milliseconds(1);
    run_menu();
    EXPECT_EQ(message_line().substr(0, 11), "DOS Spooler");
    EXPECT_EQ(hm.attr(6, 68), 0x87);  // "Menu" blinking in the names colour
}

TEST_F(MainLoopTest, GuidedTourMenuMarkBlinksInABlinkingNamesColour) {
    // The file is written before the run so that the menu starts with these colours. The names
    // colour 20 already includes 16 for blink, so the mark must come out as 0x80 + 4 and not lose
    // its red.
    hm.write_file("QTL.18", " 0 6   8   20  6   204 8   6  ");
    host().wait_passes(5).type("g").wait_seconds(1);
    host().grace = std::chrono::milliseconds(1);
    run_menu();
    EXPECT_EQ(row_text(6, 68, 4), "Menu");
    EXPECT_EQ(hm.attr(6, 68), 0x84);  // red (20 - 16), blinking
}

TEST_F(MainLoopTest, ClickOnAddOffersTheAssistedSearch) {
    // Column 32 is x 248, between the Add bounds of 240 and 256. The click must lead to the same
    // offer as typing the letter a.
    host().wait_passes(5).click(22, 32).wait_passes(5);
    run_menu();
    EXPECT_EQ(prompt_line(), " Press (A) for Assistance, any OTHER key for Manual entry.");
}

TEST_F(MainLoopTest, AltBAndAltLPutTheScreenBack) {
    host().wait_passes(5);
    run_menu();
    const std::string before = hm.screen_dump();
    // Scan codes 48 and 38 are the B and L keys. Each gets its own machine, filled like the
    // reference, so both dumps can be compared with the same idle screen.
    for (int scan : {48, 38}) {
        SCOPED_TRACE(scan);
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        m.write_file("QTL.14", "NN 0");
        for (int n = 1; n <= 60; ++n)
            qt::files::write_menu_entry(m.machine().files, n, {"PROGRAM " + std::to_string(n), "C:CD\\P" + std::to_string(n), "P.EXE", "1"});
        // The user log closes with Esc; the blanked screen with any key.
        m.host().wait_passes(5).key(ext(scan)).wait_passes(5).key(scan == 38 ? "\x1b" : "z").wait_passes(5);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.screen_dump(), before);
        EXPECT_FALSE(m.file_exists("QTL.BLP"));
    }
}

// An empty stored value means that no MSPD.QTL is written before the run. The numbers have a
// leading blank, both in the file and in the message.
struct SpeedCase {
    std::string stored;
    int scan_code;
    std::string after;
};

TEST(MouseSpeedKeys, ChangeAndKeepTheMouseDelay) {
    // Scan codes 84 to 88 are Shift+F1 to Shift+F5. Shift+F2 takes off 25, so 300 becomes 275 and
    // 25 becomes 0. Shift+F4 adds 100, so 14900 becomes 15000, and from 15000 it starts over at
    // 100. Shift+F1 goes from 14975 to 0 rather than to 15000, and to 200 when there is no file.
    const SpeedCase cases[] = {
        {" 25", 85, " 0"},         {" 14975", 84, " 0"},  {" 14900", 87, " 15000"}, {" 15000", 87, " 100"},
        {" 300", 86, " 0"},        {" 300", 88, " 300"},  {"", 84, " 200"},         {" 300", 85, " 275"},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE("'" + c.stored + "' key " + std::to_string(c.scan_code));
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        m.write_file("QTL.14", "NN 0");
        if (!c.stored.empty()) m.write_file("MSPD.QTL", qt::fit_field(c.stored, 32));
        m.host().wait_passes(5).key(ext(c.scan_code));
        m.run("QTMENU.EXE");
        // For key 88 the file is left out of the check, and the case rests on the message showing
        // the stored 300.
        if (c.scan_code != 88) {
            EXPECT_EQ(qt::rtrim(m.read_file("MSPD.QTL")), c.after);
        }
        // The blank between the words and the number comes from the expected value itself.
        EXPECT_EQ(qt::rtrim(m.row_text(8, 6, 60)), "Mouse speed set at" + c.after);
    }
}

TEST_F(MainLoopTest, ShiftF4TwiceFromTheCeilingWrapsTo100) {
    hm.write_file("MSPD.QTL", qt::fit_field(" 14900", 32));
    // The first press stores 15000 and the second has to start from that result, so this covers
    // the step between two keys in one run, which the single-key cases cannot.
    host().wait_passes(5).key(ext(87)).wait_passes(5).key(ext(87));
    run_menu();
    EXPECT_EQ(qt::rtrim(hm.read_file("MSPD.QTL")), " 100");
}


// The idle main screen's services draw on the message line, in the clock
// and on the date while the cursor rests after the Cap/Num mark, and a
// refused key is answered at the loop head by the memo alarm: every screen
// the terminal is shown from the first rest on has the cursor there, so
// none of them sends the terminal a cursor move, whatever cells changed.
struct RestingCursorCase {
    const char* what;
    const char* memo_alarm;    // QTL.4
    const char* appointments;  // ALARMS.QTL
    const char* key;           // typed after a second, or nothing
    int memo_signals;          // tones of the memo alarm signal at 100 Hz
    const char* message;       // on the message line at some screen shown
};

TEST(RestingCursor, StaysPutWhileTheIdleScreenDrawsElsewhere) {
    // An empty QTL.4 lets the memo alarm ring and kMemoAlarmOff keeps it silent. Over the same
    // time the ringing case gives 6 signals, and the refused Backspace raises that to 8, so the
    // refusal is heard as two further signals. With the alarm off it stays at 0.
    const RestingCursorCase cases[] = {
        {"memo alarm off: labels redrawn, clock and minute refreshed", kMemoAlarmOff, "", "", 0, ""},
        {"a memo alarm ringing, cleared with the labels and written again", "", "", "", 6, "Memo Alarm"},
        {"an appointment announced on every pass", kMemoAlarmOff, "NNYNNNNNNNN", "", 0, "O'Clock appointment"},
        {"Backspace refused with the memo alarm ringing", "", "", "\b", 8, "Memo Alarm"},
        {"Backspace refused with the memo alarm off", kMemoAlarmOff, "", "\b", 0, ""},
    };
    for (const RestingCursorCase& c : cases) {
        SCOPED_TRACE(c.what);
        MenuMachine m;
        // The script itself covers the seventeen seconds under test, so hardly any time is added
        // after it.
        m.host().grace = std::chrono::milliseconds(1);
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.4", c.memo_alarm);
        if (*c.appointments) m.write_file("ALARMS.QTL", c.appointments);
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        // The minute turns at the clock refresh of the second cycle.
        m.host().set_time(2026, 5, 4, 10, 30, 50);
        m.host().wait_seconds(1);
        if (*c.key) m.host().type(c.key);
        m.host().wait_seconds(16);  // past the pass limit and the next refresh
        // This turns true at the first rest and never goes back. Cursor moves made while the
        // screen is still being built are therefore not counted.
        bool at_rest = false;
        std::vector<std::string> moves, screens;
        m.host().on_present = [&] {
            const qt::ScreenState& s = m.machine().video.state();
            // A hidden cursor does not count as resting, even in the right cell.
            const bool rest = s.cursor_row == 22 && s.cursor_column == 64 && s.cursor_visible;
            if (at_rest && !rest) moves.push_back(std::to_string(s.cursor_row) + "," + std::to_string(s.cursor_column));
            at_rest = at_rest || rest;
            const std::string message = qt::rtrim(m.row_text(8, 6, 60));
            // A text equal to the last one is skipped, so the list holds the changes of the
            // message line and not one item for each screen shown.
            if (screens.empty() || screens.back() != message) screens.push_back(message);
        };
        m.run("QTMENU.EXE");
        EXPECT_TRUE(at_rest);
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(moves.empty()) << "the cursor went to " << moves.front() << " (" << moves.size() << " times)";
        int signals = 0;
        for (const qt::Tone& t : m.speaker().tones) signals += t.frequency == 100 ? 1 : 0;
        EXPECT_EQ(signals, c.memo_signals);
        bool shown = false, cleared = false;
        for (const std::string& message : screens) {
            // An empty expected message is found in any text, so for those cases the check comes
            // down to the line having been blank at some point.
            shown = shown || message.find(c.message) != std::string::npos;
            cleared = cleared || message.empty();
        }
        EXPECT_TRUE(shown && cleared) << "the message line never showed '" << c.message << "' and was cleared";
        // Starting at 10:30:50, the seventeen seconds end at 10:31:07, so the clock must have been
        // redrawn with the new minute while the cursor stayed put.
        EXPECT_EQ(m.row_text(11, 67, 7), " 10:31a");
    }
}

}  // namespace
}  // namespace menu_test
