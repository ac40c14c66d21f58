// The command line as DOS reads it: pipe stages, redirections, the command
// word that ends at the first character no file name can hold, switches
// written against their command, quotes, over-long lines.
#include <gtest/gtest.h>

#include <optional>

#include "cmd_fixture.h"
#include "platform/cmd/builtins.h"
#include "platform/cmd/parser.h"

namespace {

using cmd::parse_line;

// An empty input or output in a row means that the line has no such redirection. Input is checked
// on the first stage and output on the last, so a row cannot show a redirection in the middle of a
// pipe.
TEST(CmdParser, SplitsPipesAndRedirectionsAsTheProgramsWriteThem) {
    struct Case {
        std::string line;
        std::vector<std::string> commands;  // trimmed text of each stage
        std::string input, output;
        bool append;
    };
    // A "|" or ">" inside quotes is plain text, and a quote that is never closed covers the rest
    // of its line: ECHO "open > x stays one command with no output file. Blanks around the signs
    // are optional, as SORT<A>B shows.
    const Case cases[] = {
        {"ver > tmp.tmp", {"ver"}, "", "tmp.tmp", false},
        {"CHKDSK/V |FIND \"NAME\" > TMO", {"CHKDSK/V", "FIND \"NAME\""}, "", "TMO", false},
        {"more <NAME.bat", {"more"}, "NAME.bat", "", false},
        {"dir *.BAT* > lokdir.tmp", {"dir *.BAT*"}, "", "lokdir.tmp", false},
        {"ECHO x>>LOG.TXT", {"ECHO x"}, "", "LOG.TXT", true},
        {"VER|FIND \"3\"|MORE", {"VER", "FIND \"3\"", "MORE"}, "", "", false},
        {"FIND \"a|b>c\" < IN.TXT", {"FIND \"a|b>c\""}, "IN.TXT", "", false},
        {"ECHO \"open > x", {"ECHO \"open > x"}, "", "", false},
        {"SORT<A>B", {"SORT"}, "A", "B", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const cmd::ParsedLine parsed = parse_line(c.line);
        ASSERT_FALSE(parsed.syntax_error);
        // The count must hold before the loop indexes the segments and before front() and back()
        // are taken.
        ASSERT_EQ(parsed.segments.size(), c.commands.size());
        // A stage keeps the blanks around it, such as the one before ">", so both sides are
        // compared without them.
        for (std::size_t i = 0; i < c.commands.size(); ++i) EXPECT_EQ(cmd::trim(parsed.segments[i].text), c.commands[i]);
        const cmd::Segment& first = parsed.segments.front();
        const cmd::Segment& last = parsed.segments.back();
        EXPECT_EQ(first.input.value_or(""), c.input);
        EXPECT_EQ(last.output ? last.output->target : "", c.output);
        // The append flag belongs to the output redirection. For a row without one, the false in
        // the table is not compared.
        if (last.output) {
            EXPECT_EQ(last.output->append, c.append);
        }
    }
}

TEST(CmdParser, RedirectionWithoutTargetOrEmptyStageIsASyntaxError) {
    // The first two lines lack a target; the others have an empty stage at the start, in the
    // middle and at the end of the pipe.
    for (const char* line : {"DIR >", "DIR <", "| FIND \"x\"", "DIR || FIND \"x\"", "VER |"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(parse_line(line).syntax_error);
    }
}

TEST(CmdParser, CommandWordEndsWhereAFileNameCannotGoOn) {
    struct Case {
        std::string text, builtin, tail;
    };
    // The tail starts right where the word stops and keeps its leading blank, so "DEL X" gives "
    // X" while "CD\QUINTREL" gives "\QUINTREL".
    const Case cases[] = {
        {"CD\\QUINTREL", "CD", "\\QUINTREL"},
        {"cd..", "CD", ".."},
        {"CHKDSK/V", "CHKDSK", "/V"},
        {"CHKDSK *.*/V", "CHKDSK", " *.*/V"},
        {"DIR/W", "DIR", "/W"},
        {"  dir /p", "DIR", " /p"},
        {"ECHO.", "ECHO", "."},
        {"FIND\"x\"", "FIND", "\"x\""},
        {"DEL X", "DEL", " X"},
        {"erase X", "ERASE", " X"},
        {"RENAME A B", "RENAME", " A B"},
        // DOS's own program files name their commands.
        {"FORMAT.COM A:/S", "FORMAT", " A:/S"},
        {"chkdsk.com/v", "CHKDSK", "/v"},
        {"FIND.EXE \"x\"", "FIND", " \"x\""},
        {"MODE.COM CO80", "MODE", " CO80"},
        // Internal commands read the rest as their argument, as DOS does.
        {"DIR.EXE", "DIR", ".EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const cmd::CommandWord cw = cmd::split_command_word(c.text);
        // The tail goes in with the word because the match decides what becomes of an extension:
        // FORMAT.COM loses its ".COM", while DIR.EXE hands ".EXE" on as its argument.
        auto match = cmd::match_builtin(cw.word, cw.tail);
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->builtin->name, c.builtin);
        EXPECT_EQ(match->tail, c.tail);
    }
    // A path is a program, never a built-in.
    EXPECT_EQ(cmd::split_command_word("C:\\DOS\\FORMAT A:/S").word, "C:\\DOS\\FORMAT");
    EXPECT_FALSE(cmd::match_builtin("C:\\DOS\\FORMAT", "").has_value());
    // The whole word has to match; a built-in's name followed by more letters is not enough.
    EXPECT_FALSE(cmd::match_builtin("DIRX", "").has_value());
}

TEST(CmdParser, AliasesRunTheSameCommand) {
    const std::pair<const char*, const char*> aliases[] = {
        {"DEL", "ERASE"}, {"REN", "RENAME"}, {"MD", "MKDIR"}, {"RD", "RMDIR"}, {"CD", "CHDIR"}};
    for (auto [a, b] : aliases) {
        SCOPED_TRACE(a);
        ASSERT_NE(cmd::find_builtin(a), nullptr);
        ASSERT_NE(cmd::find_builtin(b), nullptr);
        // Two names are aliases when their rows hold the same function. Each row still has its own
        // name, which is why DEL and ERASE match under different names in the test above.
        EXPECT_EQ(cmd::find_builtin(a)->run, cmd::find_builtin(b)->run);
    }
}

// The table's check of switches, with and without a value, and of the
// argument counts, with each command's own messages.
TEST(CmdParser, TheTableChecksSwitchesWithAndWithoutAValueAndCounts) {
    struct Case {
        const char* word;
        const char* tail;
        std::optional<std::string_view> problem;
    };
    // A value is checked both ways: "/+12" passes, "/+" fails for want of a number, and "/R5"
    // fails because /R takes none. FIND's messages carry its name in front, the other commands' do
    // not, and IF takes whatever follows it.
    const Case cases[] = {
        {"SORT", "/R /+12", std::nullopt},
        {"SORT", "/+", "Invalid parameter"},
        {"SORT", "/R5", "Invalid parameter"},
        {"SORT", "NAME.TXT", "Invalid parameter"},
        {"FIND", "/V /C \"x\" A.TXT B.TXT", std::nullopt},
        {"FIND", "/X \"x\"", "FIND: Invalid parameter"},
        {"FIND", "/V", "FIND: Invalid number of parameters"},
        // FIND reads its line from the left: the unknown switch comes first.
        {"FIND", "/X", "FIND: Invalid parameter"},
        {"FIND", "/V/Q", "FIND: Invalid parameter"},
        {"ATTRIB", "+R -A *.TXT /S", std::nullopt},
        {"ATTRIB", "/Q", "Invalid parameter"},
        {"TYPE", "", "Invalid number of parameters"},
        {"REN", "A B C", "Invalid number of parameters"},
        {"IF", "/ANYTHING GOES", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.tail);
        const cmd::Builtin* builtin = cmd::find_builtin(c.word);
        ASSERT_NE(builtin, nullptr);
        // Only the row's syntax and the parsed words are compared here; no command runs, so the
        // files named need not exist.
        EXPECT_EQ(cmd::syntax_problem(builtin->syntax, cmd::parse_invocation(c.word, c.tail)), c.problem);
    }
    // The flow of control is a row like any command, with its function.
    for (const char* word : {"CALL", "EXIT", "FOR", "GOTO", "IF", "SHIFT"}) {
        SCOPED_TRACE(word);
        ASSERT_NE(cmd::find_builtin(word), nullptr);
        EXPECT_NE(cmd::find_builtin(word)->run, nullptr);
    }
}

TEST(CmdParser, SwitchesAndArgumentsOfATail) {
    struct Case {
        std::string tail;
        std::vector<std::string> args, switches;
    };
    // Blanks, commas, semicolons and equals signs part the arguments. Quoted text stays one
    // argument with its quotes, doubled ones included, and a slash inside it starts no switch. A
    // "+" ends a switch that has begun, so "/A+B.TXT" gives A and "+B.TXT", but right after the
    // slash it is the switch itself, as in "/+5".
    const Case cases[] = {
        {"/W/P", {}, {"W", "P"}},
        {" *.*/v", {"*.*"}, {"V"}},
        {" C:\\ A:/S/A", {"C:\\", "A:"}, {"S", "A"}},
        {" A:,B;C=D", {"A:", "B", "C", "D"}, {}},
        {" /C \"a b/c\" FILE.TXT", {"\"a b/c\"", "FILE.TXT"}, {"C"}},
        {" \"say \"\"hi\"\"\"", {"\"say \"\"hi\"\"\""}, {}},
        {" A: /1 /8", {"A:"}, {"1", "8"}},
        // A switch ends at a "+" that joins the next name to it, or a quote.
        {" A.TXT/A+B.TXT/B C.TXT", {"A.TXT", "+B.TXT", "C.TXT"}, {"A", "B"}},
        {"/V\"a b\" F.TXT", {"\"a b\"", "F.TXT"}, {"V"}},
        {" /+5 /R", {}, {"+5", "R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        const cmd::Invocation inv = cmd::parse_invocation("x", c.tail);
        EXPECT_EQ(inv.name, "X");
        // The tail is kept exactly as typed, beside the upper-case name and switches taken from
        // it.
        EXPECT_EQ(inv.tail, c.tail);
        EXPECT_EQ(inv.args, c.args);
        EXPECT_EQ(inv.switches, c.switches);
    }
    // Switches are stored in upper case, so "/w" is found by asking for "W".
    EXPECT_TRUE(cmd::parse_invocation("DIR", "/w").has_switch("W"));
}

TEST(CmdParser, DriveWordsAndDevices) {
    EXPECT_EQ(cmd::drive_change_letter("c:"), 'C');
    EXPECT_EQ(cmd::drive_change_letter("D:\\"), 'D');
    EXPECT_FALSE(cmd::drive_change_letter("C:X").has_value());
    EXPECT_FALSE(cmd::drive_change_letter("CD").has_value());
    EXPECT_FALSE(cmd::drive_change_letter("1:").has_value());
    EXPECT_EQ(cmd::device_name("nul"), cmd::Device::Nul);
    // The directory and the extension do not count for a device name, but the rest must match in
    // full: NULL.TXT is an ordinary file.
    EXPECT_EQ(cmd::device_name("C:\\X\\NUL.TXT"), cmd::Device::Nul);
    EXPECT_EQ(cmd::device_name("PRN"), cmd::Device::Prn);
    EXPECT_EQ(cmd::device_name("LPT1"), cmd::Device::Prn);
    EXPECT_FALSE(cmd::device_name("NULL.TXT").has_value());
}

// These tests run whole lines on a machine made anew for each test, starting on C: in \QUINTREL
// with a clear screen, whereas the tests above call the parser's functions directly.
class CmdLine : public cmdtest::CmdFixture {};

TEST_F(CmdLine, OverLongLineIsRefusedAndRunsNothing) {
    // The line is refused before its redirection is opened, so not even an empty LONG.TXT appears.
    const std::string line = "ECHO " + std::string(995, 'x') + " > LONG.TXT";
    run(line);
    EXPECT_FALSE(exists("LONG.TXT"));
    EXPECT_EQ(text_rows(), std::vector<std::string>{"Line too long"});
    // A line of exactly 127 characters still runs.
    const std::string fits = "ECHO " + std::string(112, 'y') + " > FIT.TXT";
    // 5 characters for "ECHO ", 112 of text and 10 for " > FIT.TXT" make 127.
    ASSERT_EQ(fits.size(), 127u);
    run(fits);
    // The blank before ">" belongs to ECHO's text and is written too.
    EXPECT_EQ(read("FIT.TXT"), std::string(112, 'y') + " \r\n");
}

TEST_F(CmdLine, UnbalancedQuoteDoesNotCrashAndKeepsTheTextPlain) {
    // The open quote makes the ">" part of the text, so the line goes to the screen and no file is
    // made.
    run("ECHO \"half > OUT.TXT");
    EXPECT_FALSE(exists("OUT.TXT"));
    EXPECT_EQ(text_rows(), std::vector<std::string>{"\"half > OUT.TXT"});
}

TEST_F(CmdLine, UnknownCommandAndSyntaxErrorsGiveTheirMessages) {
    run("FROBNICATE");
    run("DIR >");
    EXPECT_EQ(text_rows(), (std::vector<std::string>{"Bad command or file name", "Syntax error"}));
}

TEST_F(CmdLine, DriveChangeStaysForLaterCommands) {
    run("D:");
    EXPECT_EQ(machine().files.current_drive(), 'D');
    // The backslash after the drive does not move to the root: the current directory of C: is
    // still \QUINTREL.
    run("c:\\");
    EXPECT_EQ(machine().files.current_drive(), 'C');
    EXPECT_EQ(machine().files.current_path(), "C:\\QUINTREL");
    run("Q:");
    run("G:");
    EXPECT_EQ(machine().files.current_drive(), 'C');
    EXPECT_EQ(text_rows(), (std::vector<std::string>{"Invalid drive specification", "Invalid drive specification"}));
}

TEST_F(CmdLine, ARemovableDriveWithoutItsDirectoryIsNotReady) {
    std::filesystem::remove_all(hm.drive_dir('A'));
    run("A:");
    // The failed change leaves the drive that was current before.
    EXPECT_EQ(machine().files.current_drive(), 'C');
    EXPECT_EQ(text_rows(), std::vector<std::string>{"Not ready error reading drive A"});
}

TEST_F(CmdLine, NamesDosRefusesGetTheCommandsMessagesAndChangeNothing) {
    write("KEEP.TXT", "kept");
    const std::vector<std::string> before = names_in(hm.quintrel_dir());
    // The rows are the whole screen in order, without empty rows but with leading blanks, so a
    // COPY that fails must still print its count of 0.
    const struct {
        const char* line;
        std::vector<std::string> rows;
    } cases[] = {
        {"DIR A[B", {"File not found"}},
        {"TYPE A[B", {"File not found"}},
        {"COPY KEEP.TXT A[B", {"File creation error", "        0 File(s) copied"}},
        {"COPY KEEP.TXT \\A]B\\X.TXT", {"Invalid directory", "        0 File(s) copied"}},
        {"MD A[B", {"Unable to create directory"}},
        {"ECHO x > A[B", {"File creation error"}},
        {"DEL A[B", {"File not found"}},
        {"REN KEEP.TXT A[B", {"Duplicate file name or File not found"}},
        {"CD A[B", {"Invalid directory"}},
        {"RD A[B", {"Invalid path, not directory,", "or directory not empty"}},
        {"A[B", {"Bad command or file name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The screen is read whole, so rows left by the previous line would count as this one's.
        machine().console.cls();
        run(c.line);
        EXPECT_EQ(text_rows(), c.rows);
        // Compared after every line, so a file made or removed is pinned to the command that did
        // it.
        EXPECT_EQ(names_in(hm.quintrel_dir()), before);
    }
    // The list of names would not show changed contents, so the one file that COPY and REN were
    // given is read as well.
    EXPECT_EQ(read("KEEP.TXT"), "kept");
    EXPECT_EQ(machine().files.current_path(), "C:\\QUINTREL");
}

}  // namespace
