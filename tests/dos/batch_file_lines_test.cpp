// A batch file is read a line at a time: a huge one-line file costs no more
// than a line can hold, and is refused as "Line too long" without being
// echoed in full.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cmd_fixture.h"

namespace {

class BatchFileLines : public cmdtest::CmdFixture {};

TEST_F(BatchFileLines, HugeLineIsCutToWhatALineHoldsAndRefused) {
    {
        std::ofstream big(hm.quintrel_dir() + "/BIG.BAT", std::ios::binary);
        big << "ECHO first\r\n";
        const std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 20; ++i) big << chunk;  // one line of 20 MiB
        big << "\r\nECHO next\r\n";
    }
    run("BIG");
    const std::string screen = hm.screen_dump();
    EXPECT_NE(screen.find("first"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Line too long"), std::string::npos) << screen;
    EXPECT_NE(screen.find("next"), std::string::npos) << screen;
    // The echo of the refused line shows what a line holds, not 20 MiB.
    EXPECT_LE(std::count(screen.begin(), screen.end(), 'x'), 128 + 2) << screen;  // and the two "next"
}

TEST_F(BatchFileLines, LineEndsAndCtrlZAsDosReadsThem) {
    write("ENDS.BAT", "@ECHO OFF\nECHO lf\rECHO cr\r\nECHO crlf\r\nECHO last\x1a" "ECHO after\r\n");
    run("ENDS");
    EXPECT_EQ(text_rows(), (std::vector<std::string>{"lf", "cr", "crlf", "last"}));
}

}  // namespace
