// A batch file is read a line at a time: a huge one-line file costs no more
// than a line can hold, and a line longer than DOS keeps is cut to its first
// 127 characters, before and after its parameters are put in, and run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cmd_fixture.h"
#include "platform/cmd/batch.h"

namespace {

class BatchFileLines : public cmdtest::CmdFixture {};

TEST_F(BatchFileLines, HugeLineIsCutAndWhatRemainsRuns) {
    {
        std::ofstream big(hm.quintrel_dir() + "/BIG.BAT", std::ios::binary);
        big << "@ECHO OFF\r\nECHO first\r\nECHO ";
        const std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 20; ++i) big << chunk;  // one line of 20 MiB
        big << "\r\nECHO next\r\n";
    }
    run("BIG");
    EXPECT_EQ(text_rows(), (std::vector<std::string>{"first", std::string(80, 'x'), std::string(42, 'x'), "next"}));
}

TEST_F(BatchFileLines, ALineLongerWithItsParametersIsCutToo) {
    const std::string word(60, 'p');
    cmd::run_batch(machine(),
                   cmd::batch_lines({"@ECHO OFF", "ECHO %1%1%1> C:\\OUT.TXT", "ECHO " + std::string(130, 'q') + " >> C:\\OUT.TXT"}),
                   "TEST", {word});
    // Cut at 127, the redirection of each line is gone with the rest, so
    // both lines go to the screen and no file is made.
    EXPECT_FALSE(hm.file_exists("../OUT.TXT"));
    const std::vector<std::string> rows = text_rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0] + rows[1], std::string(122, 'p'));
    EXPECT_EQ(rows[2] + rows[3], std::string(122, 'q'));
}

TEST_F(BatchFileLines, LineEndsAndCtrlZAsDosReadsThem) {
    write("ENDS.BAT", "@ECHO OFF\nECHO lf\rECHO cr\r\nECHO crlf\r\nECHO last\x1a" "ECHO after\r\n");
    run("ENDS");
    EXPECT_EQ(text_rows(), (std::vector<std::string>{"lf", "cr", "crlf", "last"}));
}

}  // namespace
