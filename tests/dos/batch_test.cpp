// Batch files: echo and @, labels and GOTO, IF in its three forms, %0-%9,
// SHIFT, CALL and the hand-over to another batch file, and the runaway
// cases (a missing label, a batch file that calls itself for ever). The
// lines come from memory through the injected reader unless the test is
// about files.
#include <gtest/gtest.h>

#include <algorithm>

#include "cmd_fixture.h"
#include "platform/cmd/batch.h"

namespace {

using Lines = std::vector<std::string>;

class Batch : public cmdtest::CmdFixture {
protected:
    int batch(Lines lines, Lines args = {}) {
        return cmd::run_batch(machine(), cmd::batch_lines(std::move(lines)), "TEST", std::move(args));
    }
};

TEST_F(Batch, EchoOnShowsEachLineAfterThePromptAndAtHidesOne) {
    batch({"ECHO one", "@ECHO two", "REM quiet", ":LABEL", "ECHO"});
    EXPECT_EQ(text_rows(), (Lines{"C:\\QUINTREL>ECHO one", "one", "two", "C:\\QUINTREL>REM quiet",
                                  "C:\\QUINTREL>ECHO", "ECHO is on"}));
}

TEST_F(Batch, EchoOffHidesTheLinesButNotTheirOutput) {
    batch({"@ECHO OFF", "ECHO  two  blanks", "ECHO", "ECHO.", "ECHO ON", "REM seen"});
    EXPECT_EQ(screen(), (Lines{" two  blanks", "ECHO is off", "", "", "C:\\QUINTREL>REM seen"}));
}

TEST_F(Batch, GotoJumpsToTheLabelComparedOnEightCharactersWithoutCase) {
    batch({"@ECHO OFF", "GOTO jumptarget", "ECHO skipped", ":JUMPTARG_other", "ECHO landed", "GOTO :end",
           "ECHO skipped too", ": end"});
    EXPECT_EQ(text_rows(), Lines{"landed"});
}

TEST_F(Batch, MissingLabelEndsTheBatchFileWithItsMessage) {
    batch({"@ECHO OFF", "GOTO NOWHERE", "ECHO not run"});
    run("ECHO processor goes on");
    EXPECT_EQ(text_rows(), (Lines{"Label not found", "processor goes on"}));
}

TEST_F(Batch, ParametersShiftAndPercentSigns) {
    batch({"@ECHO OFF", "ECHO %0 [%1] [%2] [%9] 100%%", "SHIFT", "ECHO %0 %1", "ECHO [%UNSET_QT_VAR%]"},
          {"first", "second"});
    EXPECT_EQ(text_rows(), (Lines{"TEST [first] [second] [] 100%", "first second", "[]"}));
}

TEST_F(Batch, IfInItsThreeFormsWithNot) {
    write("THERE.TXT", "x");
    std::filesystem::create_directories(hm.quintrel_dir() + "/SUB");
    batch({"@ECHO OFF", "IF EXIST THERE.TXT ECHO exist", "IF NOT EXIST GONE.TXT ECHO not exist",
           "IF EXIST TH*.T?T ECHO wildcard", "IF EXIST SUB ECHO directory is no file", "IF EXIST SUB\\NUL ECHO dir nul",
           "IF %1==abc ECHO equal", "IF \"%2\"==\"\" ECHO empty second", "IF abc==ABC ECHO case ignored",
           "IF NOT a==b ECHO not equal", "IF ERRORLEVEL 0 ECHO level 0"},
          {"abc"});
    EXPECT_EQ(text_rows(), (Lines{"exist", "not exist", "wildcard", "dir nul", "equal", "empty second", "not equal",
                                  "level 0"}));
}

TEST_F(Batch, IfWithAnEmptySideOrNoCommandIsASyntaxError) {
    batch({"@ECHO OFF", "IF %1==X ECHO no", "IF EXIST", "IF ERRORLEVEL x ECHO no", "IF a==a", "ECHO after"});
    EXPECT_EQ(text_rows(), (Lines{"Syntax error", "Syntax error", "Syntax error", "Syntax error", "after"}));
}

TEST_F(Batch, IfErrorlevelSeesTheExitCodeOfTheLastProgram) {
    make_executable("TOOL.COM");
    hm.host().host_program_exit_code = 4;
    // IF ERRORLEVEL n is true for n and every level below it.
    batch({"@ECHO OFF", "TOOL", "IF ERRORLEVEL 5 ECHO five", "IF ERRORLEVEL 4 ECHO four",
           "IF ERRORLEVEL 1 ECHO at least one", "IF NOT ERRORLEVEL 5 ECHO below five", "ECHO built-ins keep it",
           "IF ERRORLEVEL 4 ECHO still four"});
    EXPECT_EQ(text_rows(), (Lines{"four", "at least one", "below five", "built-ins keep it", "still four"}));
}

TEST_F(Batch, TheCommandsDosShipsAsProgramsSetErrorlevelAndTheOthersKeepIt) {
    write("HAY.TXT", "needle\r\n");
    make_executable("TOOL.COM");
    hm.host().host_program_exit_code = 4;
    batch({"@ECHO OFF", "TOOL", "TYPE GONE.TXT", "IF ERRORLEVEL 4 ECHO a built-in of COMMAND keeps 4",
           "FIND \"needle\" HAY.TXT > NUL", "IF NOT ERRORLEVEL 1 ECHO FIND did its work: 0",
           "XCOPY GONE.TXT X\\ > NUL", "IF ERRORLEVEL 1 ECHO XCOPY found nothing: 1",
           "TREE /X", "IF ERRORLEVEL 1 ECHO a misfit of the syntax fails too: 1", "DIR GONE.TXT > NUL",
           "IF ERRORLEVEL 1 ECHO DIR keeps it"});
    const Lines rows = text_rows();
    for (const char* wanted : {"a built-in of COMMAND keeps 4", "FIND did its work: 0", "XCOPY found nothing: 1",
                               "a misfit of the syntax fails too: 1", "DIR keeps it"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), wanted), rows.end()) << wanted << "\n" << hm.screen_dump();
    EXPECT_EQ(run("XCOPY GONE.TXT X\\"), 1) << "the line's exit code is the level";
    EXPECT_EQ(run("TREE"), 0);
}

TEST_F(Batch, CallReturnsAndRestoresTheEchoStateWhileAPlainNameHandsOverForGood) {
    write("SUB.BAT", "@ECHO OFF\r\nECHO in sub %1\r\n");
    write("NEXT.BAT", "@ECHO next runs\r\n");
    batch({"@ECHO ON", "@CALL SUB x", "@ECHO back", "NEXT", "ECHO never"});
    EXPECT_EQ(text_rows(), (Lines{"in sub x", "back", "C:\\QUINTREL>NEXT", "next runs"}));
}

TEST_F(Batch, CallRunsABuiltInToo) {
    batch({"@CALL ECHO called", "@CALL VER"});
    EXPECT_EQ(text_rows(), (Lines{"called", "Quintrel DOS Version 3.30"}));
}

TEST_F(Batch, ABatchFileThatCallsItselfStopsAtASaneDepth) {
    write("LOOP.BAT", "@ECHO OFF\r\nCALL LOOP\r\nECHO unwinding\r\n");
    run("LOOP");
    EXPECT_EQ(text_rows(), Lines{"Batch files nested too deeply"});
    run("ECHO processor goes on");
    EXPECT_TRUE(hm.screen_contains("processor goes on"));
}

TEST_F(Batch, BatchFileFoundWithoutExtensionGetsItsArgumentsAndReadsEditsAsItRuns) {
    // The second line rewrites the file; the third line read is then the
    // new file's third line, as DOS reads at the saved place.
    write("EDIT.BAT",
          "@ECHO OFF\r\nECHO @ECHO OFF> EDIT.BAT\r\nECHO first %1\r\n");
    run("edit ARG");
    EXPECT_EQ(text_rows(), Lines{});
    write("SHOW.BAT", "@ECHO OFF\r\nECHO %0 %1 %2\r\n\x1a" "ECHO after ctrl-z\r\n");
    run("show.bat a,b");
    EXPECT_EQ(text_rows(), Lines{"show.bat a b"});
}

TEST_F(Batch, PauseWaitsForAKey) {
    type("x");
    batch({"@ECHO OFF", "PAUSE", "ECHO after"});
    EXPECT_TRUE(hm.host().script_done());
    EXPECT_EQ(text_rows(), (Lines{"Strike a key when ready . . .", "after"}));
}

TEST_F(Batch, ExitEndsTheBatchFile) {
    batch({"@ECHO OFF", "ECHO before", "EXIT", "ECHO after"});
    EXPECT_EQ(text_rows(), Lines{"before"});
}

TEST_F(Batch, SubstituteParametersOnItsOwn) {
    const Lines params{"N", "one"};
    EXPECT_EQ(cmd::substitute_parameters("%0-%1-%2-%%-%", params), "N-one--%-%");
    EXPECT_EQ(cmd::substitute_parameters("50% off 20%", params), "50% off 20%");
}

}  // namespace

namespace {

class BatchBreak : public cmdtest::CmdFixture {};

// Ctrl-C is seen at every read of the console, as DOS does with BREAK OFF:
// PAUSE in a batch file asks whether to end it; N goes on with the next line.
TEST_F(BatchBreak, CtrlCAtPauseAsksToTerminate) {
    write("STEPS.BAT", "@ECHO one\r\n@PAUSE\r\n@ECHO two\r\n@PAUSE\r\n@ECHO three\r\n");
    hm.host().wait_passes(2).key("\x03").key("n").wait_passes(2).key("\x03").key("y");
    run("STEPS");
    const Lines rows = text_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "two"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "three"), rows.end());
    EXPECT_EQ(rows.back(), "Terminate batch job (Y/N)? Y");
}

// Commands that read the console stop at a Ctrl-C: the line is given up
// and nothing is left half done.
TEST_F(BatchBreak, CtrlCStopsTheCommandsThatReadTheConsole) {
    struct Case {
        const char* line;
        const char* keys;
    };
    for (const Case& c : {Case{"COPY CON NEW.TXT", "typed\r\x03"}, Case{"DATE", "\x03"}, Case{"TIME", "12\x03"},
                          Case{"FIND \"x\"", "x\r\x03"}}) {
        SCOPED_TRACE(c.line);
        machine().console.cls();
        type(c.keys);
        run(c.line);
        const std::string last = text_rows().back();
        EXPECT_EQ(last.substr(last.size() - 2), "^C") << last;
        EXPECT_TRUE(hm.host().script_done());
    }
    EXPECT_FALSE(exists("NEW.TXT"));
}

TEST_F(BatchBreak, CtrlCStopsOutputToTheConsole) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\r\n";
    write("LONG.TXT", text);
    // The Ctrl-C has reached the machine before the output begins (a
    // scripted key arrives at a wait, and TYPE never waits).
    type("\x03");
    hm.host().wait(std::chrono::microseconds(1));
    run("TYPE LONG.TXT");
    EXPECT_EQ(text_rows().back(), "^C");
    EXPECT_FALSE(hm.screen_contains("line 1999"));
}

TEST_F(BatchBreak, CtrlCAsksToTerminateAnEndlessBatchFile) {
    write("LOOP.BAT", "@ECHO OFF\r\n:TOP\r\nGOTO TOP\r\n");
    hm.host().wait_passes(2).key("\x03").key("n").wait_passes(2).key("\x03").key("y");
    run("LOOP");
    EXPECT_TRUE(hm.host().script_done());
    EXPECT_EQ(text_rows(), (Lines{"^C", "Terminate batch job (Y/N)? N", "^C", "Terminate batch job (Y/N)? Y"}));
}

}  // namespace
