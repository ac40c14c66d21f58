// The main screen's layout (a golden dump of a first-run screen and the
// colours of its parts), the personal logo and the drawing of menu pages.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "menu_fixture.h"
#include "platform/codec/cp437.h"

namespace menu_test {
namespace {

// The path is joined to the macro by literal concatenation, so QUINTREL_SOURCE_DIR has to expand
// to a string literal.
const char* kGolden = QUINTREL_SOURCE_DIR "/tests/menu/golden/first_run_main_screen.txt";

class MainScreenTest : public MenuTest {};

TEST_F(MainScreenTest, FirstRunScreenMatchesGoldenDump) {
    return_start();
    run_menu();
    std::string dump;
    for (int row = 1; row <= 25; ++row) dump += qt::cp437_to_utf8(hm.row(row)) + "\n";
    // When the variable is set, the dump is saved before the comparison, so that run compares the
    // new file with itself. The temporary stream closes at the end of the statement, so the text
    // is on disk before the file is opened for reading. Binary mode keeps the line ends as they
    // are.
    if (std::getenv("QUINTREL_UPDATE_GOLDEN")) std::ofstream(kGolden, std::ios::binary) << dump;
    std::ifstream in(kGolden, std::ios::binary);
    std::stringstream golden;
    // A golden file that cannot be opened leaves this stream empty, and the comparison then fails
    // because the dump holds at least its 25 line ends.
    golden << in.rdbuf();
    EXPECT_EQ(dump, golden.str());
}

// Attribute = foreground | background << 4 with the default scheme:
// background 0, text 6, numbers 8, names 7, general 6, backdrop 8 on 7, border 6.
TEST_F(MainScreenTest, PartsAreDrawnInTheirSchemeColours) {
    return_start();
    run_menu();
    // The code is an int so that CP437 values above 127, such as 219, are not turned negative by a
    // signed char. The part only labels a failure.
    struct Cell {
        int row, column, code, attribute;
        const char* part;
    };
    // Neighbouring cells pin down where a colour changes: in row 24 column 6 is still backdrop (8
    // | 7 << 4 = 0x78) and column 7 is already shadow, and the H of Help differs from its e.
    const Cell cells[] = {
        {1, 1, 204, 0x78, "backdrop"},         {4, 4, 219, 0x06, "panel corner"},
        {4, 40, 223, 0x06, "top edge"},         {23, 40, 220, 0x06, "bottom edge"},
        {12, 76, 219, 0x06, "right edge"},      {5, 77, ' ', 0x06, "right shadow"},
        {24, 7, ' ', 0x06, "bottom shadow"},    {24, 6, 204, 0x78, "backdrop left of the shadow"},
        {9, 65, 209, 0x06, "header rule joint"}, {21, 65, 207, 0x06, "footer rule joint"},
        {19, 65, 198, 0x06, "side rule"},       {15, 65, 179, 0x06, "divider"},
        {5, 6, 201, 0x08, "F1 box"},            {7, 64, 189, 0x08, "F10 box"},
        {6, 8, 'F', 0x07, "F1 label"},          {6, 61, 'F', 0x07, "F10 label"},
        {6, 68, 'H', 0x06, "Help"},             {6, 69, 'e', 0x07, "Help"},
        {8, 68, 223, 0x08, "help box"},         {10, 66, 214, 0x08, "clock frame"},
        {14, 68, 187, 0x07, "up arrow"},        {14, 71, 'P', 0x06, "PgUp"},
        {17, 68, 188, 0x07, "down arrow"},      {20, 67, 'P', 0x06, "Page label"},
        {20, 72, '1', 0x07, "page number"},     {22, 67, 219, 0x08, "exit box"},
        {22, 69, 'E', 0x07, "Esc"},             {22, 31, 'A', 0x07, "Add"},
        {22, 32, 'd', 0x08, "dd or"},           {10, 7, '1', 0x08, "entry number"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(machine().video.char_at(c.row, c.column), c.code);
        EXPECT_EQ(hm.attr(c.row, c.column), c.attribute);
    }
}

TEST_F(MainScreenTest, LogoOnTheBottomLineIsFramedFromRowTwoToFour) {
    return_start();
    // The record is a blank, a 0, the 45-character text field and two digits, the line and the
    // place. Here 3 is the bottom line and 1 the centre; places 2, 3 and 4 are left, right and
    // full width.
    hm.write_file("QTL.1", " 0" + qt::fit_field("ABCDEFGHIJ", 45) + "31");
    run_menu();
    // Ten letters with a blank on each side take 12 columns, and the two blocks make 14, so the
    // frame runs from column 33 to column 46.
    EXPECT_EQ(machine().video.char_at(2, 33), 219);
    EXPECT_EQ(row_text(2, 34, 12), std::string(12, '\xdf'));
    EXPECT_EQ(machine().video.char_at(2, 46), 219);
    EXPECT_EQ(row_text(3, 33, 14), "\xdb ABCDEFGHIJ \xdb");
    EXPECT_EQ(hm.attr(3, 35), 0x06);
    EXPECT_EQ(row_text(4, 34, 12), std::string(12, ' '));
}

TEST_F(MainScreenTest, LogoOnTheTopLineIsTextBetweenTwoShadedBlocks) {
    return_start();
    hm.write_file("QTL.1", " 0" + qt::fit_field("ABCDEFGHIJ", 45) + "11");
    run_menu();
    EXPECT_EQ(row_text(1, 33, 14), "\xb0 ABCDEFGHIJ \xb0");
    // Backdrop directly under the text shows that the top line gets no frame.
    EXPECT_EQ(machine().video.char_at(2, 33), 204);
}

TEST_F(MainScreenTest, LogoOnTheRightAndAcrossTheFullWidth) {
    return_start();
    hm.write_file("QTL.1", " 0" + qt::fit_field("ABCDEFGHIJ", 45) + "33");
    run_menu();
    EXPECT_EQ(row_text(3, 63, 14), "\xdb ABCDEFGHIJ \xdb");
    EXPECT_EQ(row_text(4, 77, 1), " ");

    // The second logo needs a machine of its own, so that nothing from the first run remains on
    // its screen or in its files. The start file and the grace time are therefore set again here.
    MenuMachine full;
    full.host().grace = std::chrono::milliseconds(100);
    full.write_file("QTL.14", "NN 0");
    full.write_file("QTL.1", " 0" + qt::fit_field("ABCDEFGHIJ", 45) + "34");
    full.run("QTMENU.EXE");
    EXPECT_EQ(full.row_text(2, 4, 73), "\xdb" + std::string(71, '\xdf') + "\xdb");
    // The inside is 71 columns wide, which leaves 61 blanks around ten letters; the odd one goes
    // to the right, giving 30 and 31.
    EXPECT_EQ(full.row_text(3, 4, 73), "\xdb" + std::string(30, ' ') + "ABCDEFGHIJ" + std::string(31, ' ') + "\xdb");
    EXPECT_EQ(full.row_text(4, 5, 71), std::string(71, ' '));
}

TEST_F(MainScreenTest, FullWidthLogoOnlyOnTheBottomLine) {
    return_start();
    hm.write_file("QTL.1", " 0" + qt::fit_field("ABCDEFGHIJ", 45) + "14");
    run_menu();
    EXPECT_FALSE(hm.screen_contains("ABCDEFGHIJ"));
}

struct LogoCase {
    std::string line_and_place;
    int row, column;
    std::string text;
};

// The logo text "ABCDEFGHIJ" (its trailing blanks do not count) on each line
// and place.
TEST_F(MainScreenTest, LogoLinesAndPlaces) {
    // The blank after each escape also ends it: an A directly behind \xb0 would be read as another
    // hex digit.
    const std::string text = "\xb0 ABCDEFGHIJ \xb0", framed = "\xdb ABCDEFGHIJ \xdb";
    const std::string top = "\xdb" + std::string(12, '\xdf') + "\xdb";
    const LogoCase cases[] = {
        {"12", 1, 4, text},
        {"22", 2, 4, text},
        {"32", 3, 4, framed},
        {"32", 2, 4, top},
        {"32", 4, 4, "\xdb" + std::string(12, ' ')},
        {"13", 1, 63, text},
        {"23", 2, 63, text},
        {"21", 2, 33, text},
        {"31", 2, 32, "\xcc" + top + "\xcc"},
        {"01", 1, 30, std::string(20, '\xcc')},
        {"02", 1, 1, std::string(20, '\xcc')},
    };
    for (const LogoCase& c : cases) {
        SCOPED_TRACE("line and place " + c.line_and_place + ", row " + std::to_string(c.row));
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.1", " 0" + qt::fit_field("ABCDEFGHIJ   ", 45) + c.line_and_place);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.row_text(c.row, c.column, static_cast<int>(c.text.size())), c.text);
    }
}

// On a blue background the logo's shadow shows as blanks on black.
TEST_F(MainScreenTest, LogoShadowIsOnBlack) {
    return_start();
    // Only the first number, the background, differs from the default scheme: 1 instead of 0. The
    // text attribute becomes 6 | 1 << 4 = 0x16.
    hm.write_file("QTL.18", " 1 6   8   7   6   204 8   6  ");
    hm.write_file("QTL.1", " 0" + qt::fit_field("ABCDEFGHIJ", 45) + "33");
    run_menu();
    EXPECT_EQ(hm.attr(3, 65), 0x16);  // the text in the general colour on blue
    // The shift drops the foreground, which does not show on a blank. The frame covers columns 63
    // to 76, so column 77 is shadow, while column 64 in row 4 lies under the frame but before the
    // shadow begins.
    EXPECT_EQ(hm.attr(3, 77) >> 4, 0);
    EXPECT_EQ(hm.attr(4, 77) >> 4, 0);
    EXPECT_EQ(hm.attr(4, 64) >> 4, 1);
}

TEST_F(MainScreenTest, LogoInTheBackgroundColourShowsInWhite) {
    return_start();
    // The fifth number, the general colour, is 0 like the background, so the logo would be
    // invisible; it is drawn in 15 instead.
    hm.write_file("QTL.18", " 0 6   8   7   0   204 8   6  ");
    hm.write_file("QTL.1", " 0" + qt::fit_field("ABCDEFGHIJ", 45) + "31");
    run_menu();
    EXPECT_EQ(hm.attr(3, 35), 0x0F);
}

// The keys are two-character codes from ext() joined together, and the length of the text decides
// how many columns are compared.
struct PageCase {
    int entries;
    std::string keys;  // page keys pressed after the start
    int row, column;
    std::string text;
};

TEST_F(MainScreenTest, PagesShowTheirNumbersAndNames) {
    // 73 and 81 are the scan codes of PgUp and PgDn, so PgUp moves to the higher page and PgDn to
    // the lower one.
    const std::string next = ext(73), previous = ext(81);
    // A page holds 22 entries in two columns of 11, in rows 10 to 20. Page 10 starts at 9 * 22 + 1
    // = 199, and entry 30 is the eighth on page 2, in row 17. Going back from page 1 wraps to page
    // 10. Places without an entry keep their number but have a blank name.
    const PageCase cases[] = {
        {30, "", 10, 6, " 1 "},
        {30, "", 19, 5, " 10 "},
        {30, "", 10, 34, " 12 "},
        {30, "", 20, 33, " 22 "},
        {30, "", 10, 9, "PROGRAM 1 "},
        {30, "", 20, 39, "PROGRAM 22 "},
        {30, next, 10, 5, " 23 "},
        {30, next, 20, 34, " 44 "},
        {30, next, 17, 9, "PROGRAM 30 "},
        {30, next, 18, 9, std::string(25, ' ')},
        {30, next, 10, 39, std::string(25, ' ')},
        {30, next, 20, 72, "2 "},
        {30, previous, 10, 5, " 199 "},
        {30, previous, 20, 34, " 220 "},
        {30, previous, 20, 72, "10"},
        {30, previous + next, 20, 72, "1 "},
        {220, previous, 10, 9, "PROGRAM 199 "},
        {220, previous, 20, 9, "PROGRAM 209 "},
        {220, previous, 10, 39, "PROGRAM 210 "},
        {220, previous, 20, 39, "PROGRAM 220 "},
        {220, ext(75), 10, 9, "PROGRAM 23 "},    // Left: the next page
        {220, ext(77), 10, 9, "PROGRAM 199 "},   // Right: the previous page
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, row " + std::to_string(c.row) + " column " +
                     std::to_string(c.column));
        MenuMachine m;
        m.host().grace = std::chrono::milliseconds(100);
        m.write_file("QTL.14", "NN 0");
        for (int n = 1; n <= c.entries; ++n)
            qt::files::write_menu_entry(m.machine().files, n, {"PROGRAM " + std::to_string(n), "C:CD\\", "P.EXE", "1"});
        // Each step takes one two-character key. Writing the test as i + 1 < size keeps an empty
        // string out of the loop, where size() - 1 would wrap to a huge unsigned value.
        for (std::size_t i = 0; i + 1 < c.keys.size(); i += 2) m.host().wait_passes(5).key(c.keys.substr(i, 2));
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.row_text(c.row, c.column, static_cast<int>(c.text.size())), c.text);
    }
}

TEST_F(MainScreenTest, PageTenNumberIsWhite) {
    return_start();
    host().wait_passes(5).key(ext(81));
    run_menu();
    // Both digits are checked, because the page number is otherwise drawn in 0x07, as on page 1.
    EXPECT_EQ(hm.attr(20, 72), 0x0F);
    EXPECT_EQ(hm.attr(20, 73), 0x0F);
}

}  // namespace
}  // namespace menu_test
