// MORE: a screenful of 23 lines, then "-- More --" and a key; wrapped lines
// count as the rows they take; short input goes through without a wait.
#include <gtest/gtest.h>

#include "cmd_fixture.h"

namespace {

using Lines = std::vector<std::string>;

std::string numbered_lines(int count, int width = 3) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "L" + std::to_string(100 + i).substr(1);
        line.resize(static_cast<std::size_t>(width), '-');
        text += line + "\r\n";
    }
    return text;
}

class More : public cmdtest::CmdFixture {};

TEST_F(More, ShortInputNeedsNoKey) {
    write("F.TXT", numbered_lines(5));
    type("k");
    run("MORE < F.TXT");
    EXPECT_FALSE(hm.host().script_done());
    EXPECT_EQ(text_rows(), (Lines{"L01", "L02", "L03", "L04", "L05"}));
}

TEST_F(More, WaitsAfterEachScreenful) {
    write("F.TXT", numbered_lines(30));
    type("k");
    run("MORE < F.TXT");
    EXPECT_TRUE(hm.host().script_done());
    // Screen: an empty line, L01-L23, the prompt row, L24-L30: 32 rows, so
    // seven have scrolled away.
    const Lines rows = screen();
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0], "L08");
    EXPECT_EQ(rows[15], "L23");
    EXPECT_EQ(rows[16], "-- More --");
    EXPECT_EQ(rows[17], "L24");
    EXPECT_EQ(rows[23], "L30");
}

TEST_F(More, WrappedLinesCountAsTheRowsTheyTake) {
    // Lines of 100 characters take two rows each, so the 23rd row, where
    // the prompt comes, is the first row of the twelfth line.
    write("F.TXT", numbered_lines(13, 100));
    type("k");
    run("MORE < F.TXT");
    EXPECT_TRUE(hm.host().script_done());
    EXPECT_TRUE(hm.screen_contains("-- More --"));
}

TEST_F(More, OutputIntoAFileIsNotPaged) {
    write("F.TXT", numbered_lines(40));
    run("MORE < F.TXT > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "\r\n" + numbered_lines(40));
}

}  // namespace
