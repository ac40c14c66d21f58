// The environment of the command processor: SET and its %NAME% in batch
// files and for host programs, PATH and the program lookup through it,
// PROMPT with its $ codes, FOR over a set, and BREAK.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cmd_fixture.h"
#include "platform/cmd/batch.h"

namespace {

using Lines = std::vector<std::string>;

// Types commands at the DOS prompt with run, feeds batch files through batch, and compares the
// rows they leave on the screen. Both work on the same machine, so a variable, path or prompt set
// by one command is in force for the next, in a batch file as well. The rows pile up over a test,
// so an expected list joins the output of all its commands in order, and silent commands add
// nothing to it.
class Environment : public cmdtest::CmdFixture {
protected:
    // The lines run as a batch file called TEST, with args supplying %1 and onwards.
    int batch(Lines lines, Lines args = {}) {
        return cmd::run_batch(machine(), cmd::batch_lines(std::move(lines)), "TEST", std::move(args));
    }
};

TEST_F(Environment, SetListsSetsAndRemoves) {
    run("SET");
    run("set color=Blue Green");
    run("SET Empty=");
    run("SET");
    run("SET COLOR=");
    run("SET");
    // The three listings give one, two and one rows. The name color is turned to upper case while
    // its value keeps its case, and Empty with no value never enters the table.
    EXPECT_EQ(text_rows(), (Lines{"COMSPEC=C:\\COMMAND.COM", "COMSPEC=C:\\COMMAND.COM", "COLOR=Blue Green",
                                  "COMSPEC=C:\\COMMAND.COM"}));
}

TEST_F(Environment, SetWithoutAnEqualsSignIsASyntaxError) {
    run("SET NAME");
    run("SET =value");
    // Round brackets make two copies of the message; the braces in the next check make a list of
    // one entry.
    EXPECT_EQ(text_rows(), Lines(2, "Syntax error"));
    EXPECT_EQ(machine().command.environment, Lines{"COMSPEC=C:\\COMMAND.COM"});
}

TEST_F(Environment, BatchLinesReadTheSessionsVariables) {
    run("SET GREETING=hello there");
    // Names match in either case and an unset one gives nothing. Each line is expanded when it is
    // reached, so the last ECHO sees the variable already removed.
    batch({"@ECHO OFF", "ECHO [%greeting%] [%COMSPEC%] [%UNSET_QT_VAR%]", "SET GREETING=", "ECHO [%GREETING%]"});
    EXPECT_EQ(text_rows(), (Lines{"[hello there] [C:\\COMMAND.COM] []", "[]"}));
}

// The host's variables are not the session's: %NAME% never reads them, SET
// lists only the DOS table, and the common PATH idiom builds on the DOS
// path alone.
TEST_F(Environment, TheHostsVariablesStayOutOfTheDosTable) {
    struct HostVariable {
        const char* name;
        std::string saved;
        // Tells a variable that was unset from one set to an empty value, so that the clean-up can
        // remove the first and restore the second.
        bool was_set;
    };
    std::vector<HostVariable> host{{"HOME", {}, false}, {"PATH", {}, false}, {"QT_HOST_ONLY", {}, false}};
    for (HostVariable& v : host) {
        // The value is copied into a string because the setenv calls below may invalidate the
        // pointer getenv returns.
        if (const char* value = std::getenv(v.name)) v.saved = value, v.was_set = true;
    }
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("PATH", "/usr/bin:/bin", 1);
    ::setenv("QT_HOST_ONLY", "host", 1);
    batch({"@ECHO OFF", "ECHO [%HOME%] [%path%] [%QT_HOST_ONLY%]", "IF \"%QT_HOST_ONLY%\"==\"\" ECHO unset",
           "PATH C:\\BIN;%PATH%", "PATH", "SET"});
    // The environment belongs to the whole process, so it is put back before the results are
    // checked.
    for (const HostVariable& v : host) {
        if (v.was_set)
            ::setenv(v.name, v.saved.c_str(), 1);
        else
            ::unsetenv(v.name);
    }
    // With no DOS path set, %PATH% is empty and C:\BIN;%PATH% becomes C:\BIN; with its semicolon
    // kept.
    EXPECT_EQ(text_rows(), (Lines{"[] [] []", "unset", "PATH=C:\\BIN;", "COMSPEC=C:\\COMMAND.COM", "PATH=C:\\BIN;"}));
}

TEST_F(Environment, HostProgramsGetTheVariablesButNotTheDosPath) {
    make_executable("TOOL.COM");
    run("SET PROJECT=Alpha");
    run("PATH C:\\UTIL");
    run("TOOL");
    // This has to stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(hm.host().host_programs_run.size(), 1u);
    const Lines& extra = hm.host().host_programs_run[0].extra_environment;
    EXPECT_NE(std::find(extra.begin(), extra.end(), "PROJECT=Alpha"), extra.end());
    EXPECT_NE(std::find(extra.begin(), extra.end(), "COMSPEC=C:\\COMMAND.COM"), extra.end());
    // rfind with position 0 can only match at the start, so this asks whether the entry begins
    // with PATH=.
    for (const std::string& v : extra) EXPECT_NE(v.rfind("PATH=", 0), 0u) << v;
}

TEST_F(Environment, PathShowsSetsAndClears) {
    run("PATH");
    run("PATH c:\\util;D:\\");
    run("PATH");
    // A lone semicolon clears the path; PATH without an argument only shows it.
    run("PATH ;");
    run("PATH");
    EXPECT_EQ(text_rows(), (Lines{"No Path", "PATH=C:\\UTIL;D:\\", "No Path"}));
}

TEST_F(Environment, ProgramsAreFoundOnTheDosPathAfterTheCurrentDirectory) {
    std::filesystem::create_directories(hm.drive_dir('C') + "/UTIL");
    hm.write_file("../UTIL/HELLO.BAT", "@ECHO from util\r\n");
    hm.write_file("../UTIL/TWICE.BAT", "@ECHO from util\r\n");
    // TWICE.BAT is in both directories, and the copy in the current one must win although UTIL is
    // on the path.
    write("TWICE.BAT", "@ECHO from here\r\n");
    run("HELLO");
    run("PATH C:\\NOWHERE;C:\\UTIL");
    run("HELLO");
    run("TWICE");
    // A name typed with its directory is run from there.
    run("C:\\QUINTREL\\..\\UTIL\\HELLO");
    EXPECT_EQ(text_rows(), (Lines{"Bad command or file name", "from util", "from here", "from util"}));
}

struct PromptCase {
    const char* codes;
    const char* shown;
};

class PromptCodes : public Environment, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptCodes, ShowTheirText) {
    run(std::string("PROMPT ") + GetParam().codes);
    // Echo is on in a fresh batch file, so the REM line is shown with the prompt before it, which
    // makes the prompt's text visible.
    batch({"REM x"});
    EXPECT_EQ(text_rows().at(0), std::string(GetParam().shown) + "REM x");
}

// $H takes back the character before it, so ab$Hc becomes ac. A code that is not known, such as
// $X, shows nothing, and codes work in either case.
INSTANTIATE_TEST_SUITE_P(
    Codes, PromptCodes,
    ::testing::Values(PromptCase{"$P$G", "C:\\QUINTREL>"}, PromptCase{"$n$g", "C>"},
                      PromptCase{"$L$B$Q$$", "<|=$"}, PromptCase{"[$V]", "[Quintrel DOS Version 3.30]"},
                      PromptCase{"ab$Hc ", "ac "}, PromptCase{"$X$G", ">"}, PromptCase{"Ready: ", "Ready: "}));

TEST_F(Environment, PromptAloneRestoresTheDefaultAndUnderscoreBreaksTheLine) {
    run("PROMPT $N$_$G");
    batch({"REM one"});
    run("PROMPT");
    batch({"REM two"});
    // The break falls inside the prompt, so the command appears on the second row, after the >
    // sign.
    EXPECT_EQ(text_rows(), (Lines{"C", ">REM one", "C:\\QUINTREL>REM two"}));
}

TEST_F(Environment, PromptDateAndTimeFollowTheDosClock) {
    run("DATE 03-04-1991");
    run("TIME 13:05:09");
    run("PROMPT $D $T$G");
    batch({"REM x"});
    const std::string row = text_rows().at(0);
    // Twenty characters reach up to the minutes. The seconds are left out because the clock may
    // move on between TIME and the prompt.
    EXPECT_EQ(row.substr(0, 20), "Mon 03-04-1991 13:05") << row;
}

TEST_F(Environment, ForRunsTheCommandForEachItem) {
    run("FOR %X IN (one,two three) DO ECHO [%X]");
    // A batch file needs the percent sign doubled, as a single one starts a batch parameter: %%f
    // stays for FOR, while %1 becomes p.
    batch({"@ECHO OFF", "FOR %%f IN (a b) DO ECHO %%f-%1", "ECHO after"}, {"p"});
    EXPECT_EQ(text_rows(), (Lines{"[one]", "[two]", "[three]", "a-p", "b-p", "after"}));
}

TEST_F(Environment, ForExpandsWildcardsToTheMatchingFiles) {
    std::filesystem::create_directories(hm.quintrel_dir() + "/SUB");
    write("SUB/B.TXT", "b");
    write("SUB/A.TXT", "a");
    write("SUB/C.DOC", "c");
    write("SUB/.hidden.txt", "h");
    std::filesystem::create_directories(hm.quintrel_dir() + "/SUB/DIR.TXT");
    // The hidden file, the directory DIR.TXT and C.DOC are passed over, a pattern without matches
    // gives no item, and a word without wildcards is used as it stands.
    run("FOR %F IN (SUB\\*.TXT NOSUCH\\*.* plain) DO ECHO %F");
    Lines rows = text_rows();
    // The order in which matching files come is not part of the test, so those two rows are
    // sorted; plain must still come last.
    std::sort(rows.begin(), rows.begin() + 2);
    EXPECT_EQ(rows, (Lines{"SUB\\A.TXT", "SUB\\B.TXT", "plain"}));
}

TEST_F(Environment, ForMistakesGiveTheirMessages) {
    // Each of the first five lines lacks one part: the percent sign, IN, the brackets, DO, or the
    // command after it.
    for (const char* line : {"FOR X IN (a) DO ECHO X", "FOR %X (a) DO ECHO %X", "FOR %X IN a DO ECHO %X",
                             "FOR %X IN (a) ECHO %X", "FOR %X IN (a) DO", "FOR %X IN (a) DO FOR %Y IN (b) DO ECHO"})
        run(line);
    EXPECT_EQ(text_rows(), (Lines{"Syntax error", "Syntax error", "Syntax error", "Syntax error", "Syntax error",
                                  "FOR cannot be nested"}));
}

TEST_F(Environment, GotoInsideForEndsTheLoop) {
    // The first pass jumps to the label, so items 2 and 3 are dropped and the line between loop
    // and label is skipped.
    batch({"@ECHO OFF", "FOR %%X IN (1 2 3) DO GOTO done", "ECHO skipped", ":done", "ECHO landed"});
    EXPECT_EQ(text_rows(), Lines{"landed"});
}

TEST_F(Environment, BreakShowsAndRecordsItsState) {
    run("BREAK");
    run("break on");
    run("BREAK");
    run("BREAK OFF");
    run("BREAK");
    run("BREAK MAYBE");
    // ON and OFF print nothing, so six commands leave four rows.
    EXPECT_EQ(text_rows(), (Lines{"BREAK is off", "BREAK is on", "BREAK is off", "Must specify ON or OFF"}));
}

}  // namespace
