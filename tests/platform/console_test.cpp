// Console output over video memory: colours, wrap and scroll, the image form.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/cmd/io.h"
#include "platform/devices/console.h"
#include "platform/devices/error.h"
#include "platform/machine/headless.h"

namespace {

TEST(Console, PrintsInColourAndWrapsAtColumnEighty) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.color(14, 1);
    con.locate(3, 78);
    // Three letters fit in columns 78 to 80, and the other two go on at the start of row 4.
    con.print("ABCDE");
    EXPECT_EQ(video.row_text(3).substr(77), "ABC");
    EXPECT_EQ(video.row_text(4).substr(0, 2), "DE");
    // Background 1 in the high half and colour 14 in the low half give 0x1E.
    EXPECT_EQ(video.attr_at(3, 78), 0x1E);
    // Colours 16 to 31 are 0 to 15 with blink, which goes to bit 7 of the attribute.
    con.color(16 + 4, 2);
    con.print("b");
    EXPECT_EQ(video.attr_at(4, 3), 0x80 | 0x20 | 4);  // blink bit
}

TEST(Console, LineEndOnTheLastRowScrollsUp) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.locate(1, 1);
    con.print("top");
    con.locate(25, 1);
    // The line end on row 25 has no row to go to, so the screen moves up by one: "bottom" ends on
    // row 24 and the cursor stays on the now empty row 25.
    con.print_line("bottom");
    EXPECT_EQ(video.row_text(24).substr(0, 6), "bottom");
    EXPECT_EQ(video.row_text(25), std::string(80, ' '));
    EXPECT_EQ(con.row(), 25);
    // A full last row without a line end does not scroll.
    con.locate(25, 1);
    // Exactly 80 characters fill the row and the wrap stays pending. An early scroll here would
    // spoil a screen that is drawn down to its last cell.
    con.print(std::string(80, 'x'));
    EXPECT_EQ(video.row_text(24).substr(0, 6), "bottom");
}

TEST(Console, ClearUsesTheBackgroundAndHomesTheCursor) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.color(7, 1);
    con.locate(10, 10);
    // The cleared cells take the current colours, here 7 on 1, and not a fixed grey on black.
    con.cls();
    EXPECT_EQ(video.attr_at(25, 80), 0x17);
    EXPECT_EQ(con.row(), 1);
    EXPECT_EQ(con.column(), 1);
}

TEST(Console, OutOfRangeIsAnIllegalFunctionCall) {
    qt::VideoMemory video;
    qt::Console con(video);
    // Rows and columns count from 1, so 26 is one past the last row and column 0 is one before the
    // first. Text colours end at 31, blink included.
    EXPECT_THROW(con.locate(26, 1), qt::BasicError);
    EXPECT_THROW(con.locate(1, 0), qt::BasicError);
    EXPECT_THROW(con.color(32, 0), qt::BasicError);
}

TEST(Console, ImageHasTheSevenByteHeaderAndLoadsBack) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.print_at(5, 5, "saved");
    std::vector<std::uint8_t> image = con.save_image();
    // The length is that of the whole 16 KB text page and not just of the visible cells, which
    // leaves room after them.
    ASSERT_EQ(image.size(), 7u + 16384u);
    // The BSAVE header, low bytes first: the mark FD, segment B800h, offset 0 and length 4000h,
    // which is 16384.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 7),
              (std::vector<std::uint8_t>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
    con.cls();
    con.load_image(image);
    EXPECT_EQ(video.row_text(5).substr(4, 5), "saved");
    // Three bytes are less than the header alone, so the image must be refused.
    EXPECT_THROW(con.load_image({1, 2, 3}), qt::BasicError);
}

}  // namespace

namespace {

TEST(Console, ColumnEightyWrapsOnlyWhenTheNextCharacterComes) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.locate(24, 1);
    con.print_line(std::string(80, 'a'));  // one line, no blank line after it
    EXPECT_EQ(con.row(), 25);
    // Row 25 is now full, yet row 24 still holds the a's: the wrap waits for another character.
    con.print(std::string(80, 'b'));
    EXPECT_EQ(video.row_text(24), std::string(80, 'a'));
    con.print("c");  // wraps past row 25: the screen scrolls
    EXPECT_EQ(video.row_text(24), std::string(80, 'b'));
    EXPECT_EQ(video.row_text(25).substr(0, 2), "c ");
}

}  // namespace

namespace {

// Background 8-15 shares attribute bit 7 with blink; the cell's bright mark
// tells them apart.
TEST(ConsoleBrightBackground, EveryWriteSetsOrClearsTheMark) {
    qt::VideoMemory video;
    qt::Console con(video);
    EXPECT_FALSE(video.bright_at(1, 1));  // a fresh page marks nothing
    con.color(15, 9);
    con.print_at(2, 1, "ab");
    // The two blanks follow "ab" in columns 3 and 4 and must be marked as well, although they show
    // no text.
    con.blanks(2);
    EXPECT_EQ(video.attr_at(2, 1), 0x9F);
    for (int c = 1; c <= 4; ++c) EXPECT_TRUE(video.bright_at(2, c)) << c;
    EXPECT_FALSE(video.bright_at(2, 5));
    con.color(16 + 15, 1);  // blink: bit 7 without the mark
    con.print_at(2, 2, "b");
    // Blink on background 1 gives the same byte as colour 15 on background 9, so only the mark can
    // tell which was meant.
    EXPECT_EQ(video.attr_at(2, 2), 0x9F);
    EXPECT_FALSE(video.bright_at(2, 2));
    // Writing column 2 must not touch the mark of its neighbour.
    EXPECT_TRUE(video.bright_at(2, 1));

    con.color(0, 12);
    con.cls();
    EXPECT_TRUE(video.bright_at(1, 1));
    EXPECT_TRUE(video.bright_at(25, 80));
    con.color(7, 0);
    // Clearing has to take the old marks away too, or the new screen would still count as bright.
    con.cls();
    EXPECT_FALSE(video.bright_at(13, 40));
}

TEST(ConsoleBrightBackground, ScrollingMovesTheMarksWithTheText) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.color(14, 10);
    con.print_at(3, 1, "bright");
    con.color(14, 2);
    con.print_at(4, 1, "dark");
    con.color(7, 11);
    // Only rows 2 to 10 move: "bright" goes from row 3 to 2, "dark" from 4 to 3, and row 10
    // becomes a new blank row.
    con.scroll_up(2, 10);
    EXPECT_EQ(video.row_text(2).substr(0, 6), "bright");
    EXPECT_TRUE(video.bright_at(2, 6));
    EXPECT_FALSE(video.bright_at(2, 7));
    EXPECT_FALSE(video.bright_at(3, 1));  // "dark" moved up, and its mark with it
    EXPECT_FALSE(video.bright_at(4, 1));
    for (int c : {1, 80}) EXPECT_TRUE(video.bright_at(10, c));  // the new row in the current colours
    EXPECT_FALSE(video.bright_at(11, 1));                       // below the scrolled rows

    con.color(7, 0);
    // The whole screen moves this time, so the marks of row 2 come to row 1 and those of row 10 to
    // row 9.
    con.scroll_up();
    EXPECT_TRUE(video.bright_at(1, 1));
    EXPECT_TRUE(video.bright_at(9, 80));
    EXPECT_FALSE(video.bright_at(25, 1));
}

TEST(ConsoleBrightBackground, TheImageKeepsTheMarks) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.color(15, 9);
    con.print_at(7, 3, "box");
    std::vector<std::uint8_t> image = con.save_image();
    con.color(7, 0);
    con.cls();
    con.load_image(image);
    // "box" covers columns 3 to 5, so 5 is the last marked cell and 6 the first without a mark.
    EXPECT_TRUE(video.bright_at(7, 5));
    EXPECT_FALSE(video.bright_at(7, 6));
    EXPECT_EQ(con.save_image(), image);  // byte for byte

    // An image without marks (blanks in 07h past the cells, or too short to
    // reach them) marks nothing.
    std::vector<std::uint8_t> plain = image;
    // The marks are kept in the part of the image past the visible cells. Filling it with blank
    // cells, a character and an attribute at a time, makes an image that carries none.
    for (std::size_t i = 7 + qt::kVisibleBytes; i < plain.size(); i += 2) {
        plain[i] = ' ';
        plain[i + 1] = 0x07;
    }
    // The screen still has the marks of the first load, so this also shows that loading clears old
    // ones.
    con.load_image(plain);
    EXPECT_FALSE(video.bright_at(7, 3));
    // Brings the marks back, or the last check would pass even if the short image left them alone.
    con.load_image(image);
    std::vector<std::uint8_t> cells_only(image.begin(), image.begin() + 7 + qt::kVisibleBytes);
    // Bytes 5 and 6 of the header are the length, low byte first, and must agree with the
    // shortened data.
    cells_only[5] = qt::kVisibleBytes & 0xFF;
    cells_only[6] = qt::kVisibleBytes >> 8;
    con.load_image(cells_only);
    EXPECT_EQ(video.row_text(7).substr(2, 3), "box");
    EXPECT_FALSE(video.bright_at(7, 3));
}

TEST(ConsoleBrightBackground, CommandOutputMarksItsCellsToo) {
    qt::HeadlessMachine hm;
    qt::Machine& m = hm.machine();
    m.console.color(15, 9);
    m.console.locate(5, 1);
    cmd::ConsoleOutput out(m, cmd::ConsoleOutput::Stream::Screen);
    // "dir" takes columns 1 to 3, the tab fills up to column 8 and the dot comes in column 9.
    out.write("dir\t.");
    EXPECT_TRUE(m.video.bright_at(5, 1));
    EXPECT_TRUE(m.video.bright_at(5, 8));  // the tab's blanks
    m.console.color(15, 1);
    m.console.locate(5, 1);
    out.write("d");
    EXPECT_FALSE(m.video.bright_at(5, 1));
    // The second write covers column 1 only, so column 2 keeps the mark of the first.
    EXPECT_TRUE(m.video.bright_at(5, 2));
}

// A command writing in a window of the screen (a program's pane): lines
// wrap at its right edge to its left, CR and a tab count from its left
// edge, and a line end on its bottom row scrolls the window alone.
TEST(ConsoleWindow, CommandOutputWrapsAndScrollsInsideTheWindow) {
    qt::HeadlessMachine hm;
    qt::Machine& m = hm.machine();
    for (int row = 1; row <= qt::kScreenRows; ++row) m.console.print_at(row, 1, std::string(80, '#'));
    for (int row = 3; row <= 5; ++row) m.console.print_at(row, 11, std::string(10, ' '));
    m.command.console.window = {3, 11, 5, 20};
    m.console.locate(3, 11);
    cmd::ConsoleOutput out(m, cmd::ConsoleOutput::Stream::Out);
    out.write("0123456789ab\r\nx\ty\r\nline 3\r\nlast");
    const auto row = [&](int r) { return m.video.row_text(r); };
    // "0123456789" and "ab" wrapped, then scrolled away by the lines after.
    EXPECT_EQ(row(3).substr(10, 10), "x       y ");
    EXPECT_EQ(row(4).substr(10, 10), "line 3    ");
    EXPECT_EQ(row(5).substr(10, 10), "last      ");
    EXPECT_EQ(m.console.row(), 5);
    EXPECT_EQ(m.console.column(), 15);
    for (int r : {1, 2, 6, 25}) EXPECT_EQ(row(r), std::string(80, '#')) << r;
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(row(r).substr(0, 10), std::string(10, '#')) << r;
        EXPECT_EQ(row(r).substr(20), std::string(60, '#')) << r;
    }
}

}  // namespace
