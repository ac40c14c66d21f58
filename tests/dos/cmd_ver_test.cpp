// VER as the menu's first run reads it (the last line's last four
// characters), VER at the caller's cursor, MODE CO80 and VERIFY.
#include <gtest/gtest.h>

#include "cmd_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class Ver : public cmdtest::CmdFixture {};

TEST_F(Ver, RedirectedVersionEndsInTheVersionNumber) {
    run("ver > tmp.tmp");
    EXPECT_EQ(read("TMP.TMP"), "\r\nQuintrel DOS Version 3.30\r\n");
    // What the first run does with it: the last line, trimmed, last four.
    std::string text = read("TMP.TMP");
    std::string last = text.substr(0, text.size() - 2);
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_EQ(last.substr(last.size() - 4), "3.30");
    EXPECT_EQ(text_rows(), Lines{});
}

TEST_F(Ver, PrintsAtTheCursorTheCallerPlaced) {
    machine().console.locate(8, 4);
    run("VER");
    EXPECT_EQ(hm.row_text(8, 1, 10), std::string(10, ' '));
    EXPECT_EQ(hm.row_text(9, 1, 25), "Quintrel DOS Version 3.30");
    EXPECT_EQ(machine().console.row(), 10);
    EXPECT_EQ(machine().console.column(), 1);
}

TEST_F(Ver, OutputAtTheBottomScrollsTheScreen) {
    machine().console.print_at(1, 1, "top row");
    machine().console.locate(25, 1);
    run("VER");
    EXPECT_EQ(hm.row_text(24, 1, 25), "Quintrel DOS Version 3.30");
    EXPECT_FALSE(hm.screen_contains("top row"));
}

TEST_F(Ver, ModeCo80ClearsInGreyOnBlackAndLeavesTheCallersColours) {
    machine().console.color(15, 1);
    machine().console.print_at(5, 5, "old text");
    run("MODE CO80");
    EXPECT_EQ(text_rows(), Lines{});
    EXPECT_EQ(hm.attr(5, 5), 0x07);
    EXPECT_EQ(machine().console.row(), 1);
    EXPECT_EQ(machine().console.foreground(), 15);
    EXPECT_EQ(machine().console.background(), 1);
    run("MODE XYZ");
    EXPECT_EQ(text_rows(), Lines{"Invalid parameter"});
}

// Every mode DOS knows sets the one screen of the machine again.
TEST_F(Ver, ModeTakesEveryDosVideoMode) {
    for (const char* mode : {"CO80", "BW80", "80", "CO40", "BW40", "40", "MONO", "co40"}) {
        SCOPED_TRACE(mode);
        machine().console.print_at(5, 5, "old text");
        run(std::string("MODE ") + mode);
        EXPECT_EQ(text_rows(), Lines{});
    }
}

TEST_F(Ver, VerifySwitchesAndShowsItsState) {
    run("VERIFY > V1.TXT");
    run("verify on");
    EXPECT_TRUE(machine().command.verify);
    run("VERIFY > V2.TXT");
    run("VERIFY OFF");
    EXPECT_FALSE(machine().command.verify);
    run("VERIFY MAYBE");
    EXPECT_EQ(read("V1.TXT"), "VERIFY is off\r\n");
    EXPECT_EQ(read("V2.TXT"), "VERIFY is on\r\n");
    EXPECT_EQ(text_rows(), Lines{"Must specify ON or OFF"});
}

}  // namespace
