// Console output over video memory: colours, wrap and scroll, the image form.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/error.h"

namespace {

TEST(Console, PrintsInColourAndWrapsAtColumnEighty) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.color(14, 1);
    con.locate(3, 78);
    con.print("ABCDE");
    EXPECT_EQ(video.row_text(3).substr(77), "ABC");
    EXPECT_EQ(video.row_text(4).substr(0, 2), "DE");
    EXPECT_EQ(video.attr_at(3, 78), 0x1E);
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
    con.print_line("bottom");
    EXPECT_EQ(video.row_text(24).substr(0, 6), "bottom");
    EXPECT_EQ(video.row_text(25), std::string(80, ' '));
    EXPECT_EQ(con.row(), 25);
    // A full last row without a line end does not scroll.
    con.locate(25, 1);
    con.print(std::string(80, 'x'));
    EXPECT_EQ(video.row_text(24).substr(0, 6), "bottom");
}

TEST(Console, ClearUsesTheBackgroundAndHomesTheCursor) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.color(7, 1);
    con.locate(10, 10);
    con.cls();
    EXPECT_EQ(video.attr_at(25, 80), 0x17);
    EXPECT_EQ(con.row(), 1);
    EXPECT_EQ(con.column(), 1);
}

TEST(Console, OutOfRangeIsAnIllegalFunctionCall) {
    qt::VideoMemory video;
    qt::Console con(video);
    EXPECT_THROW(con.locate(26, 1), qt::BasicError);
    EXPECT_THROW(con.locate(1, 0), qt::BasicError);
    EXPECT_THROW(con.color(32, 0), qt::BasicError);
}

TEST(Console, ImageHasTheSevenByteHeaderAndLoadsBack) {
    qt::VideoMemory video;
    qt::Console con(video);
    con.print_at(5, 5, "saved");
    std::vector<std::uint8_t> image = con.save_image();
    ASSERT_EQ(image.size(), 7u + 16384u);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 7),
              (std::vector<std::uint8_t>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
    con.cls();
    con.load_image(image);
    EXPECT_EQ(video.row_text(5).substr(4, 5), "saved");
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
    con.print(std::string(80, 'b'));
    EXPECT_EQ(video.row_text(24), std::string(80, 'a'));
    con.print("c");  // wraps past row 25: the screen scrolls
    EXPECT_EQ(video.row_text(24), std::string(80, 'b'));
    EXPECT_EQ(video.row_text(25).substr(0, 2), "c ");
}

}  // namespace
