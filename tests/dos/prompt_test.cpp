// The interactive prompt of an empty command line: the banner, the prompt
// with drive and directory, an empty line after each command, ECHO OFF
// hiding the prompt, EXIT, and a terminal that closes under it.
#include <gtest/gtest.h>

#include "cmd_fixture.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/machine.h"

namespace {

using Lines = std::vector<std::string>;

class Prompt : public cmdtest::CmdFixture {};

TEST_F(Prompt, RunsTypedLinesUntilExitOnTheCallersScreen) {
    machine().console.color(15, 1);
    machine().console.locate(9, 1);
    type("VER\rCD\\\r\rEXIT\r");
    run("");
    EXPECT_EQ(screen(), (Lines{"", "", "", "", "", "", "", "", "", "Quintrel DOS Version 3.30 command processor", "",
                               "C:\\QUINTREL>VER", "", "Quintrel DOS Version 3.30", "", "C:\\QUINTREL>CD\\", "",
                               "C:\\>", "C:\\>EXIT"}));
    EXPECT_EQ(hm.attr(12, 1), 0x1F);  // the caller's colours
    EXPECT_EQ(machine().files.current_path(), "C:\\");
}

TEST_F(Prompt, EchoOffHidesThePrompt) {
    type("ECHO OFF\rECHO shown\rEXIT\r");
    machine().run_command("");
    const Lines rows = text_rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(Lines(rows.end() - 4, rows.end()), (Lines{"C:\\QUINTREL>ECHO OFF", "ECHO shown", "shown", "EXIT"}));
}

TEST_F(Prompt, BackspaceAndEscEditTheTypedLine) {
    type("VEX\bR\r");
    type("junk\x1b" "EXIT\r");
    run("");
    EXPECT_TRUE(hm.screen_contains("Quintrel DOS Version 3.30"));
    EXPECT_TRUE(hm.host().script_done());
}

// Esc cancels the line in place: a backslash ends it and typing goes on on
// the next line, as DOS shows it.
TEST_F(Prompt, F3BringsBackTheRestOfTheLastLineAndEscCancelsInPlace) {
    type("ECHO again\r");
    hm.host().extended(qt::scan::kF3).type("\r");
    type("ECHO\x1b");
    hm.host().type("EC").extended(qt::scan::kF3).type("\rEXIT\r");
    run("");
    const Lines rows = text_rows();
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(Lines(rows.end() - 7, rows.end()), (Lines{"again", "C:\\QUINTREL>ECHO again", "again",
                                                        "C:\\QUINTREL>ECHO\\", "ECHO again", "again",
                                                        "C:\\QUINTREL>EXIT"}));
}

// F1 copies one character of the last line, F2 and a character copy up to
// that character's next place in it.
TEST_F(Prompt, F1AndF2CopyFromTheLastLine) {
    type("ECHO abcdef\r");
    hm.host().extended(qt::scan::kF1).extended(qt::scan::kF1).extended(qt::scan::kF2).type("d\r");
    hm.host().extended(qt::scan::kF2).type("z").type("EXIT\r");
    run("");
    const Lines rows = text_rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(Lines(rows.end() - 4, rows.end()),
              (Lines{"abcdef", "C:\\QUINTREL>ECHO abc", "abc", "C:\\QUINTREL>EXIT"}));
}

TEST_F(Prompt, CtrlCDropsTheTypedLineAndGivesANewPrompt) {
    type("ECHO never\x03");
    type("ECHO shown\rEXIT\r");
    run("");
    const Lines rows = text_rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(Lines(rows.end() - 4, rows.end()),
              (Lines{"C:\\QUINTREL>ECHO never^C", "C:\\QUINTREL>ECHO shown", "shown", "C:\\QUINTREL>EXIT"}));
}

TEST_F(Prompt, AClosedTerminalEndsTheCommandProcessorAndIsPassedOn) {
    write("WAIT.BAT", "@PAUSE\r\n@ECHO > AFTER.TXT\r\n");
    hm.host().close_terminal();
    EXPECT_THROW(run("WAIT"), qt::TerminalClosed);
    EXPECT_FALSE(exists("AFTER.TXT"));
    // The next command line runs normally.
    run("VER > V.TXT");
    EXPECT_TRUE(exists("V.TXT"));
}

}  // namespace
