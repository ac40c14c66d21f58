// The batch file builder: the files it writes with and without echo and
// return, the refused names, the existence check and the overwrite (a name
// that only begins an existing file's name is a new file), F9 and F10, and
// showing, printing and running the finished file.
#include <vector>

#include "help/qthelp.h"
#include "help_fixture.h"

namespace qthelp_test {
namespace {

using qt::scan::kF10;
using qt::scan::kF9;

// The helpers only queue keys for the headless host and return the fixture, so calls can be
// chained; qthelp reads the keys once run() starts it. A test whose keys stop short leaves qthelp
// waiting at a prompt, and the checks then see that screen.
class BuilderTest : public HelpTest {
protected:
    void SetUp() override {
        builder_mode();
        // The drive in QTL.0 goes into the return lines of a batch file: with "C:" here they are
        // "C:" and "cd\quintrel".
        hm.write_file("QTL.0", "C:");
    }

public:
    // Types text one key per pass, as a person would.
    BuilderTest& type(const std::string& text) {
        // Each character gets its own pass, so "ab\r" spreads over three passes instead of
        // arriving at once.
        for (char c : text) keys().wait_passes(1).key(std::string(1, c));
        return *this;
    }
    // An answer to a question: given time for the dialog to appear.
    BuilderTest& answer(const std::string& key) {
        keys().wait_seconds(0.5).key(key);
        return *this;
    }
    BuilderTest& press(int scan_code) {
        keys().wait_passes(1).extended(scan_code);
        return *this;
    }
    // The prompt fills columns 2 to 21 of row 6, and the typed name starts at column 23.
    bool at_name_prompt() const { return hm.row_text(6, 2, 20) == "Enter name for file:"; }
};

// One run of the builder. `commands` leaves out the empty line that ends the entry, and `expected`
// is the whole content of AB.BAT, with CR LF after each line.
struct FileCase {
    const char* name;
    std::string echo_answer;
    std::vector<std::string> commands;
    std::string expected;
};

TEST(BuilderFileTest, FilesWithAndWithoutEchoAndReturn) {
    // Either case of Y adds "@echo off" at the top and the two return lines at the end; "N" and
    // the unrelated key "x" both add nothing.
    const std::vector<FileCase> cases = {
        {"echo and return, two commands", "Y", {"echo one", "dir /w"},
         "@echo off\r\necho one\r\ndir /w\r\nD:\r\ncd\\quintrel\r\n"},
        {"no echo, two commands", "N", {"echo one", "dir /w"}, "echo one\r\ndir /w\r\n"},
        {"echo and return, empty first line", "y", {}, "@echo off\r\nD:\r\ncd\\quintrel\r\n"},
        {"no echo, empty first line", "x", {}, ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        qt::SystemMachine hm;
        // The first byte of qtl.21 selects the builder. The other 127 are blanks here and 'x' in
        // the fixture's builder_mode(), so both fillings get run.
        hm.write_file("qtl.21", "F" + std::string(127, ' '));
        hm.write_file("QTL.0", "D:");
        auto& k = hm.host();
        // The answers follow the order of the questions: the name, then echo and return, then "N"
        // to output of the finished file.
        k.wait_passes(2).type("Ab\r").wait_seconds(0.5).type(c.echo_answer).wait_seconds(0.5).type("N");
        for (const std::string& command : c.commands) k.wait_passes(2).type(command + "\r");
        // The empty line ends the entry, and "N" declines another batch file, which ends qthelp.
        k.wait_passes(2).type("\r").wait_seconds(0.5).type("N");
        hm.run("QTHELP.EXE");
        // False means that qthelp ended by itself; true would mean that the keys ran out while it
        // was still waiting for one.
        EXPECT_FALSE(hm.script_ended) << hm.screen_dump();
        EXPECT_EQ(hm.read_file("AB.BAT"), c.expected);
    }
}

// No empty line follows "echo one", so qthelp stops at the prompt for the next line with the whole
// line screen still visible.
TEST_F(BuilderTest, ScreensOfTheBuilder) {
    type("ab\r");
    answer("y").answer("n");
    type("echo one\r");
    run();
    EXPECT_EQ(hm.row_text(2, 30, 24), "      Scrivalo          ");
    // Text colour in the low four bits, background above them: 15 | (4 << 4) is 79. Six blanks
    // precede the title from column 30, so column 36 is its first letter.
    EXPECT_EQ(hm.attr(2, 36), 15 | (4 << 4));
    EXPECT_EQ(hm.row_text(2, 2, 19), "Creating AB.BAT fil");
    EXPECT_EQ(hm.row_text(4, 1, 30), " ENTER on empty line to stop. ");
    EXPECT_EQ(hm.row_text(7, 2, 18), "Command: @echo off");
    EXPECT_EQ(hm.row_text(8, 2, 17), "Command: echo one");
    EXPECT_EQ(hm.row_text(6, 2, 30), "Enter line # 3 in batch file: ");
    EXPECT_EQ(hm.attr(6, 15), 14 | (1 << 4));
    EXPECT_EQ(hm.row_text(9, 2, 9), "Command: ");
}

// Without Enter the name is not yet taken, so the start screen stays and the name shows as typed,
// in lower case.
TEST_F(BuilderTest, StartScreenAndNamePrompt) {
    type("abc");
    run();
    EXPECT_EQ(hm.row_text(2, 29, 25), "  Creating a batch file  ");
    EXPECT_EQ(hm.row_text(2, 65, 15), "Date 12-20-2026");
    EXPECT_EQ(hm.row_text(4, 2, 55), "F10 = Exit              <.BAT>  EXTention is automatic.");
    EXPECT_EQ(hm.machine().console.screen_char(3, 40), 205);
    EXPECT_TRUE(at_name_prompt());
    EXPECT_EQ(hm.row_text(6, 23, 8), "abc     ");
}

// The name field holds eight characters: the "i" is dropped with one beep and column 31 stays
// blank.
TEST_F(BuilderTest, BackspaceAndTheNinthCharacter) {
    type("abcdefghi");
    run();
    EXPECT_EQ(hm.row_text(6, 23, 9), "abcdefgh ");
    ASSERT_EQ(hm.speaker().tones.size(), 1u);  // the beep of the ninth
    qt::SystemMachine again;
    again.write_file("qtl.21", "F" + std::string(127, ' '));
    // Two backspaces take "abc" back to "a", and the "x" then makes "ax"; the erased letters must
    // also vanish from the screen.
    again.host().type("abc\b\bx");
    again.run("QTHELP.EXE");
    EXPECT_EQ(again.row_text(6, 23, 8), "ax      ");
}

// L and L2 are refused in either case, while L3 passes, so a name that merely begins with L is not
// refused. After a refusal the prompt is back with an empty field.
TEST_F(BuilderTest, RefusedNamesAndL3) {
    for (const char* refused : {"l2", "L", "l", "L2"}) {
        SCOPED_TRACE(refused);
        qt::SystemMachine m;
        m.write_file("qtl.21", "F" + std::string(127, ' '));
        m.host().type(std::string(refused) + "\r");
        m.run("QTHELP.EXE");
        EXPECT_EQ(m.row_text(6, 2, 20), "Enter name for file:");
        EXPECT_EQ(m.row_text(6, 23, 8), "        ");
        EXPECT_FALSE(m.screen_contains("Creating " + std::string(refused)));
        EXPECT_FALSE(m.file_exists(std::string(refused) + ".BAT"));
    }
    type("L3\r");
    run();
    EXPECT_TRUE(hm.screen_contains("Include Automatic Echo off & Quintrel"));
    // No key follows the name, so the echo question is still open here: the file is created before
    // that question is answered.
    EXPECT_TRUE(hm.file_exists("L3.BAT"));
}

TEST(BuilderNameTest, NamesThatCannotBeFileNamesAreRefusedWithABeep) {
    // A dot, a blank, and the DOS devices, under which NAME.BAT is no file.
    for (const char* refused : {"a.b", "a b", "con", "Prn", "nul", "lpt1", "AUX", "com2"}) {
        SCOPED_TRACE(refused);
        qt::SystemMachine m;
        m.write_file("qtl.21", "F" + std::string(127, ' '));
        for (char c : std::string(refused) + "\r") m.host().wait_passes(1).key(std::string(1, c));
        m.run("QTHELP.EXE");
        EXPECT_EQ(m.row_text(6, 2, 20), "Enter name for file:");
        EXPECT_EQ(m.row_text(6, 23, 8), "        ");
        // Checked by position, because the start screen has "Creating a batch file" further right
        // on the same row; only an accepted name puts "Creating " at column 2.
        EXPECT_NE(m.row_text(2, 2, 9), "Creating ");
        EXPECT_EQ(m.speaker().tones.size(), 1u);
        EXPECT_FALSE(m.file_exists(std::string(refused) + ".BAT"));
    }
}

// Runs all four pairs of key and field, empty or holding "abc". The trace shows the pair as two
// digits: "10" is F10 with nothing typed.
TEST_F(BuilderTest, EscAndF10AtTheNamePromptEndWithoutAFile) {
    for (bool f10 : {false, true}) {
        for (bool typed : {false, true}) {
            SCOPED_TRACE(std::to_string(f10) + std::to_string(typed));
            qt::SystemMachine m;
            m.write_file("qtl.21", "F" + std::string(127, ' '));
            if (typed) m.host().type("abc");
            if (f10)
                m.host().wait_passes(1).extended(kF10);
            else
                m.host().wait_passes(1).type("\x1b");
            m.run("QTHELP.EXE");
            EXPECT_FALSE(m.script_ended);
            EXPECT_FALSE(m.file_exists("ABC.BAT"));
            // The key that ended qthelp must have been read, not left waiting in the keyboard
            // buffer.
            EXPECT_FALSE(m.machine().keyboard.key_waiting());
        }
    }
}

TEST_F(BuilderTest, ANameThatOnlyBeginsAnExistingNameIsANewFile) {
    hm.write_file("AB1.BAT", "echo old\r\n");
    type("AB\r");
    // These answer the echo and output questions. If AB were taken for an existing file, the first
    // "n" would decline the overwrite instead and the builder would go back to the name prompt.
    answer("n").answer("n");
    type("echo new\r");
    type("\r");
    answer("n");
    run();
    EXPECT_FALSE(hm.script_ended) << hm.screen_dump();
    EXPECT_EQ(hm.read_file("AB.BAT"), "echo new\r\n");
    EXPECT_EQ(hm.read_file("AB1.BAT"), "echo old\r\n");
    EXPECT_FALSE(hm.file_exists("lokdir.tmp") || hm.file_exists("LOKDIR.TMP"));
}

// "Volume" and "Director" stand for DIR's heading lines; "Director" is "Directory" cut to the
// eight characters that the name field holds.
TEST(BuilderExistenceTest, TheLinesAroundTheDirEntriesNameNoBatchFile) {
    // With one batch file DIR ends with "        1 File(s) ...": the name 1
    // is still a new file, and so are words of the heading lines.
    for (const char* name : {"1", "Volume", "Director"}) {
        SCOPED_TRACE(name);
        qt::SystemMachine m;
        m.write_file("qtl.21", "F" + std::string(127, ' '));
        m.write_file("AB1.BAT", "echo old\r\n");
        for (char c : std::string(name) + "\r") m.host().wait_passes(1).key(std::string(1, c));
        m.run("QTHELP.EXE");
        EXPECT_FALSE(m.screen_contains("File already exists")) << m.screen_dump();
        EXPECT_TRUE(m.screen_contains("Include Automatic Echo off & Quintrel"));
    }
}

TEST_F(BuilderTest, OverwriteQuestionForAnExistingFile) {
    hm.write_file("AB.BAT", "echo old\r\n");
    type("ab\r");
    run();
    EXPECT_TRUE(hm.screen_contains("File already exists, overwrite ( Y - N )"));
    EXPECT_EQ(hm.attr(13, 22), 15 | (4 << 4));
}

TEST_F(BuilderTest, OverwriteConfirmedReplacesTheFile) {
    hm.write_file("AB.BAT", "echo old\r\n");
    type("ab\r");
    // An existing file puts one more question in front: "Y" is for the overwrite, and the two "n"
    // are for echo and output.
    answer("Y").answer("n").answer("n");
    type("echo new\r");
    type("\r");
    answer("n");
    run();
    EXPECT_FALSE(hm.script_ended) << hm.screen_dump();
    EXPECT_EQ(hm.read_file("AB.BAT"), "echo new\r\n");
}

// After the "n" the builder is back at the name prompt, where the keys run out. The old content
// must survive, so the file may not be opened for writing before the answer.
TEST_F(BuilderTest, OverwriteDeclinedStartsAgainAndKeepsTheFile) {
    hm.write_file("AB.BAT", "echo old\r\n");
    type("ab\r");
    answer("n");
    run();
    EXPECT_TRUE(at_name_prompt());
    EXPECT_FALSE(hm.screen_contains("File already exists"));
    EXPECT_EQ(hm.read_file("AB.BAT"), "echo old\r\n");
}

// "Command: " takes columns 2 to 10, so the text starts at column 11 and the 71st character would
// fall in column 81, one past the row. The line therefore uses rows 7 and 8.
TEST_F(BuilderTest, LongLinesTakeMoreRowsAndRow21ClearsTheScreen) {
    type("ab\r");
    answer("n").answer("n");
    // A line of 71 characters takes two rows: the next prompt is on row 9.
    type(std::string(71, 'x') + "\r");
    run();
    EXPECT_EQ(hm.row_text(9, 2, 9), "Command: ");
    qt::SystemMachine m;
    m.write_file("qtl.21", "F" + std::string(127, ' '));
    auto& k = m.host();
    k.type("ab\r").wait_seconds(0.5).type("n").wait_seconds(0.5).type("n");
    // Rows 7 to 20 hold 14 lines; the 14th brings the row to 21.
    for (int n = 1; n <= 14; ++n) k.wait_passes(2).type("rem " + std::to_string(n) + "\r");
    m.run("QTHELP.EXE");
    EXPECT_EQ(m.row_text(7, 2, 9), "Command: ");
    // This also matches "rem 10" to "rem 14", so it covers the last lines before the clearing too.
    EXPECT_FALSE(m.screen_contains("rem 1"));
    // Without echo there is no automatic first line, so 14 typed lines make the next one number
    // 15.
    EXPECT_EQ(m.row_text(6, 2, 16), "Enter line # 15 ");
    EXPECT_EQ(m.row_text(4, 1, 10), " ENTER on ");  // row 4 and above stay
}

// F9 in the middle of a line only marks the request: "wo" and Enter are still read, and then the
// file goes, including the "echo one" already accepted, and the name prompt returns.
TEST_F(BuilderTest, F9TakesEffectAtEnterAndErasesTheFile) {
    type("ab\r");
    answer("n").answer("n");
    type("echo one\r");
    type("echo t");
    press(kF9);
    type("wo\r");
    run();
    EXPECT_FALSE(hm.file_exists("AB.BAT"));
    EXPECT_TRUE(at_name_prompt());
    EXPECT_TRUE(hm.screen_contains("Creating a batch file"));
}

// As with F9, the key waits for Enter. The line being typed is dropped, but "echo one" stays and
// the return lines are still written, because echo was answered with "y".
TEST_F(BuilderTest, F10AfterTheFileIsOpenFinishesWithoutTheLine) {
    type("ab\r");
    answer("y").answer("n");
    type("echo one\r");
    type("echo t");
    press(kF10);
    type("wo\r");
    run();
    EXPECT_EQ(hm.read_file("AB.BAT"), "@echo off\r\necho one\r\nC:\r\ncd\\quintrel\r\n");
    EXPECT_TRUE(hm.screen_contains("AB.BAT has been saved to disk."));
}

// F9 counts as a no here and must not be remembered: otherwise the Enter after "echo one" would
// erase the file.
TEST_F(BuilderTest, F9BeforeTheLinesIsAnOrdinaryKey) {
    // At the echo question F9 is any other key: no echo and return.
    type("ab\r");
    keys().wait_seconds(0.5).extended(kF9);
    answer("n");
    type("echo one\r");
    type("\r");
    answer("n");
    run();
    EXPECT_EQ(hm.read_file("AB.BAT"), "echo one\r\n");
}

TEST(BuilderFinishedTest, F9AndF10AreOrdinaryKeysOnceTheFileIsSaved) {
    // At "Press <any key> to return" and at the printer question either key
    // is any key: the saved dialog follows and waits.
    struct Case {
        const char* name;
        std::string output;  // the answers to the output question
        int scan_code;
    };
    const std::vector<Case> cases = {
        {"F10 after the screen output", "ys", kF10},
        {"F9 after the screen output", "ys", kF9},
        {"F10 at the printer question", "yp", kF10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qt::SystemMachine m;
        m.write_file("qtl.21", "F" + std::string(127, ' '));
        m.write_file("QTL.0", "C:");
        auto& k = m.host();
        k.type("ab\r").wait_seconds(0.5).type("n");
        for (char answer : c.output) k.wait_seconds(0.5).key(std::string(1, answer));
        k.wait_passes(2).type("echo one\r").wait_passes(2).type("\r");
        // The full second lets the finished file reach the screen, or the printer question appear,
        // before the key arrives.
        k.wait_seconds(1).extended(c.scan_code);
        m.run("QTHELP.EXE");
        // Here the script has to run out: had F10 or F9 still worked as a command, qthelp would
        // not be waiting at this dialog.
        ASSERT_TRUE(m.script_ended) << "qthelp waits at the saved dialog" << m.screen_dump();
        EXPECT_TRUE(m.screen_contains("AB.BAT has been saved to disk.")) << m.screen_dump();
        EXPECT_EQ(m.read_file("AB.BAT"), "echo one\r\n");
        EXPECT_TRUE(m.printer().lines.empty());
    }
}

TEST_F(BuilderTest, SavedDialogAndStartingAgain) {
    type("ab\r");
    answer("n").answer("n");
    // An empty first line is enough to finish, so the dialog comes up even for a file without
    // commands.
    type("\r");
    run();
    EXPECT_EQ(hm.row_text(12, 22, 28), "AB.BAT has been saved to dis");
    EXPECT_EQ(hm.row_text(13, 22, 40), "Batch file can be found in QUINTREL <DIR");
    EXPECT_EQ(hm.row_text(14, 22, 36), "Create another batch file? ( Y - N )");
    EXPECT_EQ(hm.row_text(15, 22, 27), "Or execute batch file ( X )");
    EXPECT_EQ(hm.attr(12, 22), 1 | (7 << 4));
    qt::SystemMachine again;
    again.write_file("qtl.21", "F" + std::string(127, ' '));
    again.host().type("ab\r").wait_seconds(0.5).type("n").wait_seconds(0.5).type("n");
    again.host().wait_passes(2).type("\r").wait_seconds(0.5).type("Y");
    again.run("QTHELP.EXE");
    EXPECT_EQ(again.row_text(6, 2, 20), "Enter name for file:");
}

TEST_F(BuilderTest, ExecuteRunsTheNewBatchFile) {
    type("mk\r");
    answer("n").answer("n");
    // The redirection leaves a file behind, which shows that the batch file really ran and was not
    // just saved.
    type("echo made> made.txt\r");
    type("\r");
    answer("x");
    run();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_TRUE(hm.file_exists("MADE.TXT") || hm.file_exists("made.txt")) << hm.screen_dump();
}

// GO.BAT moves to the root of D:. Echo was declined, so the file has no return lines of its own,
// and the way back to C:\QUINTREL must come from outside it.
TEST_F(BuilderTest, AfterRunningTheBatchFileTheMenuDirectoryIsCurrentAgain) {
    type("go\r");
    answer("n").answer("n");
    type("d:\r");
    type("cd\\\r");
    type("\r");
    answer("x");
    run();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(hm.machine().files.current_drive(), 'C');
    EXPECT_EQ(hm.machine().files.current_directory(), "\\QUINTREL");
    EXPECT_EQ(hm.read_file("GO.BAT"), "d:\r\ncd\\\r\n");
}

// Only the output question was answered for the screen, so qthelp stops at the prompt on row 25
// with the file still displayed.
TEST_F(BuilderTest, ScreenOutputShowsTheFileThroughMore) {
    type("ab\r");
    answer("n").answer("y").answer("s");
    type("echo shown\r");
    type("\r");
    run();
    EXPECT_TRUE(hm.screen_contains("echo shown")) << hm.screen_dump();
    EXPECT_EQ(hm.row_text(25, 1, 25), "Press <any key> to return");
    EXPECT_TRUE(hm.printer().lines.empty());
}

TEST_F(BuilderTest, PrinterOutputPrintsTheFinishedFile) {
    type("ab\r");
    answer("y").answer("Y").answer("p");
    type("echo printed\r");
    type("\r");
    // Choosing the printer does not print at once: once the file is finished a separate question
    // must be confirmed.
    answer("y");
    run();
    std::vector<std::string> expected = {"@echo off", "echo printed", "C:", "cd\\quintrel"};
    EXPECT_EQ(hm.printer().lines, expected);
    EXPECT_TRUE(hm.screen_contains("AB.BAT has been saved to disk."));
    // qthelp is still waiting at the saved dialog here, so the temporary file must be gone before
    // that dialog, not just at exit.
    EXPECT_FALSE(hm.file_exists("TEMP.TMP") || hm.file_exists("temp.tmp"));
}

TEST_F(BuilderTest, PrinterQuestionDeclinedPrintsNothing) {
    type("ab\r");
    answer("n").answer("y").answer("P");
    type("echo printed\r");
    type("\r");
    answer("n");
    run();
    EXPECT_TRUE(hm.printer().lines.empty());
    EXPECT_TRUE(hm.screen_contains("AB.BAT has been saved to disk."));
}

TEST_F(BuilderTest, DeviceFaultShowsThePrinterPrompt) {
    // The count 0 makes the very first print fail, so nothing is printed before the prompt.
    hm.printer().fail_after(0, qt::PrinterFault::DeviceFault);
    type("ab\r");
    answer("n").answer("y").answer("p");
    type("echo printed\r");
    type("\r");
    answer("y");
    run();
    EXPECT_EQ(hm.row_text(13, 22, 30), "Please Check your printer...  ") << hm.screen_dump();
    EXPECT_EQ(hm.row_text(15, 22, 27), "Press <any key> when ready.");
    EXPECT_EQ(hm.attr(13, 22), 15 | (4 << 4));
    EXPECT_EQ(hm.row_text(25, 1, 19), std::string(19, ' '));  // no notice on row 25
}

TEST_F(BuilderTest, AFullDeviceShowsThePrinterPrompt) {
    // On Linux each write to /dev/full fails as if the disk were full, so this takes a real write
    // error through the file printer to the same prompt as a device fault.
    hm.machine().replace_printer(qt::make_file_printer("/dev/full"));
    type("ab\r");
    answer("n").answer("y").answer("p");
    type("echo printed\r");
    type("\r");
    answer("y");
    run();
    EXPECT_EQ(hm.row_text(13, 22, 30), "Please Check your printer...  ") << hm.screen_dump();
    EXPECT_EQ(hm.row_text(15, 22, 27), "Press <any key> when ready.");
}

TEST_F(BuilderTest, AfterTheDeviceFaultPromptPrintingStartsAgain) {
    auto printer = std::make_unique<OneFaultPrinter>(1, qt::err::kDeviceFault);
    // The machine takes ownership of the printer, so the plain pointer must be fetched before the
    // move; it is used to read the lines after the run.
    OneFaultPrinter* seen = printer.get();
    hm.machine().replace_printer(std::move(printer));
    type("ab\r");
    answer("n").answer("y").answer("p");
    type("echo one\r");
    type("echo two\r");
    type("\r");
    answer("y");   // the printer question
    answer(" ");   // the printer prompt
    answer("y");   // the question again
    answer("n");   // the saved dialog
    run();
    EXPECT_FALSE(hm.script_ended) << hm.screen_dump();
    // Print 0 writes "echo one" and print 1 fails on "echo two". After the prompt and a second
    // yes, printing starts from the top, so "echo one" appears twice.
    std::vector<std::string> expected = {"echo one", "echo one", "echo two"};
    EXPECT_EQ(seen->lines, expected);
}

// Unlike a device fault, these three do not lead to another attempt: the builder goes on to the
// saved dialog with nothing printed, and the temporary file is removed on this path as well.
TEST_F(BuilderTest, OtherPrinterFaultsAbandonThePrint) {
    for (auto fault : {qt::PrinterFault::OutOfPaper, qt::PrinterFault::Timeout, qt::PrinterFault::Unavailable}) {
        qt::SystemMachine m;
        m.write_file("qtl.21", "F" + std::string(127, ' '));
        m.printer().fail_after(0, fault);
        auto& k = m.host();
        k.type("ab\r").wait_seconds(0.5).type("n").wait_seconds(0.5).type("y").wait_seconds(0.5).type("p");
        k.wait_passes(2).type("echo printed\r").wait_passes(2).type("\r").wait_seconds(1).type("y");
        k.wait_seconds(1).type(" ");
        m.run("QTHELP.EXE");
        EXPECT_TRUE(m.screen_contains("AB.BAT has been saved to disk.")) << m.screen_dump();
        EXPECT_TRUE(m.printer().lines.empty());
        EXPECT_FALSE(m.file_exists("TEMP.TMP") || m.file_exists("temp.tmp"));
    }
}

}  // namespace
}  // namespace qthelp_test
