// The assisted add: which lines of the disk check's listing are programs,
// the name and directory of each, the search on a drive, the list and its
// pages, the add dialog and the four entry files it writes, the drive
// question again after a drive error, and the user's files that share the
// names of the temporary and probe files.
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "tools/qttools.h"
#include "tools/qttools_flow.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;

// A program line is an indented path whose last part ends in EXE, COM or BAT. The exclusion takes
// in the whole tree below C:\DOS but matches the full directory name on that drive:
// C:\DOS\UTIL\X.EXE is dropped, while C:\DOSGAMES\PAC.EXE and D:\DOS\EDIT.COM stay. A path that
// starts in the first column is not a file line, and C:\EXE has a name but no extension.
TEST(AssistListing, OnlyFileLinesOfProgramsOutsideCDos) {
    struct Case {
        const char* line;
        const char* program;  // "" for none
    };
    for (const Case& c : {
             Case{"      C:\\TOOLS\\EDIT.EXE", "C:\\TOOLS\\EDIT.EXE"},
             Case{"      C:\\RUN.BAT  ", "C:\\RUN.BAT"},
             Case{"      D:\\GAMES\\PAC.COM", "D:\\GAMES\\PAC.COM"},
             Case{"      C:\\DOS\\FORMAT.COM", ""},
             Case{"      C:\\DOS\\UTIL\\X.EXE", ""},
             Case{"      C:\\DOSGAMES\\PAC.EXE", "C:\\DOSGAMES\\PAC.EXE"},
             Case{"      D:\\DOS\\EDIT.COM", "D:\\DOS\\EDIT.COM"},
             Case{"      C:\\README.TXT", ""},
             Case{"      C:\\EXE", ""},
             Case{"Directory C:\\GAMES.EXE", ""},
             Case{"      C:\\GAMES.EXE\\README.TXT", ""},
             Case{"C:\\QUINTREL\\BIG.EXE", ""},
             Case{"   Contains 2 non-contiguous blocks.", ""},
             Case{" 21309440 bytes total disk space", ""},
             // Figures wider than their nine columns start the line.
             Case{"5368709120 bytes in 1 user files", ""},
             Case{"12000000000000 bytes available on disk", ""},
         }) {
        SCOPED_TRACE(c.line);
        // No result and an empty result compare alike here, so the table can write "" for a line
        // that names no program.
        const std::optional<std::string> found = qttools::listed_program(c.line);
        EXPECT_EQ(found.value_or(""), c.program);
    }
}

// The command carries no drive letter, which stays in full_path. A file in the root keeps the
// backslash, as in CD\, while a deeper directory gets none at its end: C:\X\Y\Z\RUN.BAT gives
// CD\X\Y\Z. The names run from one letter to the full eight before the extension.
TEST(AssistListing, NameAndDirectoryOfAPath) {
    struct Case {
        const char* path;
        const char* file_name;
        const char* cd_command;
    };
    for (const Case& c : {
             Case{"C:\\A.EXE", "A.EXE", "CD\\"},
             Case{"C:\\ABCDE.EXE", "ABCDE.EXE", "CD\\"},
             Case{"C:\\ABCDEFGH.EXE", "ABCDEFGH.EXE", "CD\\"},
             Case{"C:\\TOOLS\\AB.COM", "AB.COM", "CD\\TOOLS"},
             Case{"C:\\TOOLS\\X.COM", "X.COM", "CD\\TOOLS"},
             Case{"D:\\GAMES\\LONGNAME.EXE", "LONGNAME.EXE", "CD\\GAMES"},
             Case{"C:\\X\\Y\\Z\\RUN.BAT", "RUN.BAT", "CD\\X\\Y\\Z"},
             Case{"C:\\A\\X.EXE", "X.EXE", "CD\\A"},
             Case{"C:\\WORK\\DEEP\\DEEPER\\TOOL.EXE", "TOOL.EXE", "CD\\WORK\\DEEP\\DEEPER"},
         }) {
        SCOPED_TRACE(c.path);
        const qttools::AssistEntry e = qttools::derive_entry(c.path);
        EXPECT_EQ(e.file_name, c.file_name);
        EXPECT_EQ(e.cd_command, c.cd_command);
        EXPECT_EQ(e.full_path, c.path);
    }
}

// The count is right-aligned in three columns, so 7 gets two more blanks than 500. Four and six
// digits widen the text instead of being cut, but the twelve-digit count comes out as 999.
TEST(AssistListing, FilesCount) {
    EXPECT_EQ(qttools::files_count_text(7), "Files =   7");
    EXPECT_EQ(qttools::files_count_text(500), "Files = 500");
    EXPECT_EQ(qttools::files_count_text(999), "Files = 999");
    EXPECT_EQ(qttools::files_count_text(1000), "Files = 1000");
    EXPECT_EQ(qttools::files_count_text(123456), "Files = 123456");
    EXPECT_EQ(qttools::files_count_text(123456789012ULL), "Files = 999");
}

// Fixture for tests that need one machine. Its SetUp reaches hm alone, so a test that makes a
// ToolsMachine of its own has to call mode("H") on it as well.
class AssistTest : public ToolsTest {
protected:
    void SetUp() override { hm.mode("H"); }
    // The path is relative to the root of D: and uses host slashes, as in TOOLS/EDIT.EXE. Missing
    // parent directories are made before the file is written.
    void file(const std::string& dos_path_on_d, const std::string& bytes = "x") {
        const std::string host = hm.drive_dir('D') + "/" + dos_path_on_d;
        fs::create_directories(fs::path(host).parent_path());
        hm.write_file(host, bytes);
    }
    qt::MenuEntry entry(long n) { return qt::files::read_menu_entry(hm.files(), n); }
    long entries() { return qt::files::menu_count_locations(hm.files()); }
    // Twelve cells hold the longest DOS name: eight characters, the dot and three more. Shorter
    // names are followed by blanks, which the expected strings must include.
    std::string list_row(int row) { return hm.text(row, 20, 12); }
};

// Neither z nor 1 is a drive letter on offer. The question is 45 characters long and 51 are
// compared, so the six blanks after it show that the rejected keys were not echoed either.
TEST_F(AssistTest, DriveQuestionIgnoresOtherKeys) {
    hm.keys().wait_passes(3).type("z1").wait_passes(3);
    hm.run_tools();
    // True when the scripted keys ran out while qttools was still waiting for more; it is false
    // when qttools returned to the menu by itself.
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.text(22, 6, 51), "Enter Drive program is on (A,B,C,D,E,F,G,H,I)      ");
    EXPECT_EQ(hm.attr(22, 6), kText);
    EXPECT_EQ(hm.beeps(), 0);
}

// Four files give a count of 2: LETTER.TXT is no program, and README.TXT does not become one by
// lying in a directory called GAMES.EXE. The program in the root is listed before the one in
// TOOLS.
TEST_F(AssistTest, ListOfTheProgramsOnTheDrive) {
    file("TOOLS/EDIT.EXE");
    file("RUN.BAT");
    file("DOCS/LETTER.TXT");
    file("GAMES.EXE/README.TXT");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    hm.run_tools();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.text(3, 2, 11), "Files =   2");
    EXPECT_EQ(hm.text(1, 2, 13), " Assist mode ");
    EXPECT_EQ(hm.text(3, 21, 44), " List of all executable files on D:\\ drive. ");
    EXPECT_EQ(hm.text(9, 40, 30), "executable files on D:\\ drive.");
    EXPECT_EQ(list_row(8), "RUN.BAT     ");
    EXPECT_EQ(hm.attr(8, 20), 0x70) << "the highlight";
    EXPECT_EQ(list_row(9), "EDIT.EXE    ");
    EXPECT_EQ(hm.attr(9, 20), 4);
    EXPECT_EQ(list_row(10), std::string(12, ' '));
    // The directory shown belongs to the highlighted program, here RUN.BAT in the root.
    EXPECT_EQ(hm.text(6, 5, 16), "Directory = D:\\ ");
    EXPECT_EQ(hm.text(22, 5, 7), "Page 1 ");
    // The listing is gone, and qttools is back in \QUINTREL on C:.
    EXPECT_FALSE(hm.file_exists("BOSS.OO1"));
    EXPECT_EQ(hm.files().current_path(), "C:\\QUINTREL");
}

// The keys move down to EDIT.EXE, choose it with Enter, answer y to loading it and n to replacing
// the last entry, then give the name. The script stops at the question about another file, so the
// entry must already be on disk by then.
TEST_F(AssistTest, AddDialogWritesTheFourEntryFiles) {
    file("TOOLS/EDIT.EXE");
    file("RUN.BAT");
    qt::files::write_menu_entry(hm.files(), 1, {"Old one", "C:CD\\OLD", "OLD.EXE", "1"});
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    hm.type_slowly(ext(qt::scan::kDown) + "\ryn");
    hm.type_slowly("My editor\r");
    hm.run_tools();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.text(25, 5, 34), "Load another file onto menu? (y\\N)");
    EXPECT_EQ(entries(), 2);
    const qt::MenuEntry e = entry(2);
    // The location is the drive letter and colon followed by the CD command, padded with blanks to
    // the 45 characters of the field.
    EXPECT_EQ(e.location, pad("D:CD\\TOOLS", 45));
    EXPECT_EQ(e.name, pad("My editor", 25));
    EXPECT_EQ(e.command, pad("EDIT.EXE", 40));
    EXPECT_EQ(e.memory, "0");
    // Answering n to the replacement adds entry 2 and must leave entry 1 as it was.
    EXPECT_EQ(entry(1).name, pad("Old one", 25));
}

TEST_F(AssistTest, DialogTextsAndTheNameEntry) {
    file("RUN.BAT");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    hm.type_slowly("\r");
    hm.run_tools();
    EXPECT_EQ(hm.text(25, 5, 39), "Load this file onto menu? RUN.BAT (y\\N)");
    EXPECT_EQ(hm.attr(25, 5), 4);

    // The name prompt lies one answer further on, so it is reached in a second run on a fresh
    // machine, set up by hand because the fixture prepares hm alone.
    ToolsMachine two;
    two.mode("H");
    fs::create_directories(two.drive_dir('D'));
    two.write_file(two.drive_dir('D') + "/RUN.BAT", "x");
    two.keys().wait_passes(3).type("d").wait_passes(10);
    two.type_slowly("\ryy");
    two.run_tools();
    EXPECT_EQ(two.text(25, 5, 26), "Enter YOUR name for file: ");
    EXPECT_EQ(two.console().row(), 25);
    // The prompt starts in column 5 and is 26 characters long with its final blank, so typing
    // begins in column 5 + 26 = 31.
    EXPECT_EQ(two.console().column(), 31);
}

// One run of the dialog on a menu that already holds two entries, so an entries_after of 2 means
// that nothing was added, though the last one may have been replaced.
struct AnswerCase {
    const char* name;
    std::string keys;  // after the list is shown
    long entries_after;
    std::string name_of_last;
    bool back_in_menu;  // qttools ended
};

TEST(AssistAnswers, LoadReplaceAndLoadAnother) {
    // In the longest case the first round stores A, y asks for another file, Down moves to the
    // other program and the second round stores B, which makes 2 + 2 = 4 entries. In the first
    // case n leads back to the list, where the keys run out, so it alone does not end in the menu.
    const std::vector<AnswerCase> cases = {
        {"N at load returns to the list", "\rn", 2, "Two", false},
        {"replace the last entry", "\ryyNew\rn", 2, "New", true},
        {"an empty name is stored blank", "\ryn\rn", 3, "", true},
        {"load another goes back to the list", "\rynA\ry" + ext(qt::scan::kDown) + "\rynB\rn", 4, "B", true},
        {"ESC in the list leaves", "\x1b", 2, "Two", true},
        {"ESC in the name entry leaves without saving", "\rynabc\x1b", 2, "Two", true},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsMachine hm;
        hm.mode("H");
        hm.write_file(hm.drive_dir('D') + "/RUN.BAT", "x");
        hm.write_file(hm.drive_dir('D') + "/SETUP.EXE", "x");
        qt::files::write_menu_entry(hm.files(), 1, {"One", "C:CD\\", "ONE.EXE", "1"});
        qt::files::write_menu_entry(hm.files(), 2, {"Two", "C:CD\\", "TWO.EXE", "1"});
        hm.keys().wait_passes(3).type("d").wait_passes(10);
        hm.type_slowly(c.keys);
        hm.run_tools();
        // Keys left waiting mean that qttools was still running, hence the negation.
        EXPECT_EQ(!hm.script_ended, c.back_in_menu);
        const long count = qt::files::menu_count_locations(hm.files());
        EXPECT_EQ(count, c.entries_after);
        // The entry read is the last by count, so the same check covers a replaced, an added and
        // an untouched entry.
        EXPECT_EQ(qt::files::read_menu_entry(hm.files(), count).name, pad(c.name_of_last, 25));
        if (c.back_in_menu) {
            EXPECT_EQ(hm.read_file("QTL.19"), "M");
        }
        EXPECT_EQ(hm.files().current_path(), "C:\\QUINTREL");
    }
}

// With no last entry to replace, the answer y must not write to entry 0: the count goes from 0 to
// 1 and the new program is entry 1.
TEST_F(AssistTest, ReplaceOnAnEmptyMenuWritesEntryOne) {
    file("RUN.BAT");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    hm.type_slowly("\ryyFirst\rn");
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(entry(1).location, pad("D:CD\\", 45));
    EXPECT_EQ(entry(1).command, pad("RUN.BAT", 40));
}

// The state of the list after the keys. Rows are screen rows: the list starts in row 8, so the
// fourth name of a page is highlighted in row 11.
struct PagingCase {
    const char* name;
    std::string keys;
    std::string highlighted;  // the highlighted name
    int highlight_row;
    std::string first_row;    // row 8
    std::string page;
};

// The leading zero keeps the names in numeric order when they are sorted as text: P02 comes before
// P10, where P2 would come after it. It serves numbers up to 99.
std::string program_name(int n) { return "P" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".EXE"; }

// Twenty programs make a full page in rows 8 to 22 and a second page of five. Entry n stands in
// row 8 + (n - 1) % 15, so P04 is in row 11 and P16 in row 8 again.
TEST(AssistPaging, FifteenToAPage) {
    const std::string down = ext(qt::scan::kDown), up = ext(qt::scan::kUp);
    auto times = [](const std::string& key, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += key;
        return out;
    };
    // Up from the top of page 2 lands on P01, the first entry of page 1, and not on P15 just
    // before it. With 16 downs the highlight is on P17; one up gives P16 and the next gives P01. P
    // and H have the same values, 50h and 48h, as the PC scan codes of Down and Up.
    const std::vector<PagingCase> cases = {
        {"first page", "", "P01.EXE", 8, "P01.EXE", "Page 1"},
        {"down within the page", times(down, 3), "P04.EXE", 11, "P01.EXE", "Page 1"},
        {"capital P moves down too", "PP", "P03.EXE", 10, "P01.EXE", "Page 1"},
        {"down from the 15th shows page 2", times(down, 15), "P16.EXE", 8, "P16.EXE", "Page 2"},
        {"up on entry 1 does nothing", up, "P01.EXE", 8, "P01.EXE", "Page 1"},
        {"up on page 2", times(down, 16) + up, "P16.EXE", 8, "P16.EXE", "Page 2"},
        {"up at the top of page 2 shows page 1", times(down, 15) + up, "P01.EXE", 8, "P01.EXE", "Page 1"},
        {"capital H moves up too", times(down, 4) + "H", "P04.EXE", 11, "P01.EXE", "Page 1"},
        {"down on the last starts again", times(down, 19) + down, "P01.EXE", 8, "P01.EXE", "Page 1"},
        {"up at the top of the short last page", times(down, 16) + up + up, "P01.EXE", 8, "P01.EXE", "Page 1"},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsMachine hm;
        hm.mode("H");
        for (int n = 1; n <= 20; ++n) hm.write_file(hm.drive_dir('D') + "/" + program_name(n), "x");
        hm.keys().wait_passes(3).type("d").wait_passes(10);
        hm.type_slowly(c.keys);
        hm.run_tools();
        ASSERT_TRUE(hm.script_ended);
        EXPECT_EQ(hm.text(c.highlight_row, 20, 12), pad(c.highlighted, 12));
        EXPECT_EQ(hm.attr(c.highlight_row, 20), 0x70);
        EXPECT_EQ(hm.text(8, 20, 12), pad(c.first_row, 12));
        EXPECT_EQ(hm.text(22, 5, 7), pad(c.page, 7));
        // Counts highlighted rows over the whole list area, since the checks above would still
        // pass if a move left the old highlight standing in another row.
        int highlights = 0;
        for (int row = 8; row <= 22; ++row) highlights += hm.attr(row, 20) == 0x70;
        EXPECT_EQ(highlights, 1);
    }
}

// Page 2 holds just P16 and P17, in rows 8 and 9. Rows 10 to 22 showed P03 to P15 on page 1 and
// have to be blanked when the page changes.
TEST_F(AssistTest, ShortLastPageClearsTheRowsBelow) {
    for (int n = 1; n <= 17; ++n) file(program_name(n));
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    std::string keys;
    for (int i = 0; i < 15; ++i) keys += ext(qt::scan::kDown);
    hm.type_slowly(keys);
    hm.run_tools();
    EXPECT_EQ(list_row(9), pad("P17.EXE", 12));
    EXPECT_EQ(list_row(10), std::string(12, ' '));
    EXPECT_EQ(list_row(22), std::string(12, ' '));
}

TEST_F(AssistTest, MoreThanFiveHundredProgramsAreAllListed) {
    for (int n = 1; n <= 1000; ++n) file("MANY/F" + std::to_string(n) + ".COM");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    // Up from the first page's top shows nothing earlier; the last page is
    // reached by paging down through all of them.
    std::string keys;
    // The highlight starts on the first program, so 999 moves down reach the thousandth. One more
    // would wrap round to the first page.
    for (int i = 0; i < 999; ++i) keys += "P";
    hm.keys().type(keys).wait_passes(20);
    hm.run_tools();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.text(3, 2, 12), "Files = 1000");
    // Sixty-six full pages hold 66 * 15 = 990 programs, and the last ten are on page 67.
    EXPECT_EQ(hm.text(22, 5, 8), "Page 67 ");
    EXPECT_EQ(hm.text(6, 5, 20), "Directory = D:\\MANY ");
}

// The drive has a file but no program. qttools then goes back to the menu without showing the list
// or waiting for a key.
TEST_F(AssistTest, NoProgramsReturnsAtOnceWithoutAMessage) {
    file("DOCS/LETTER.TXT");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    const std::vector<std::string> ran = hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    // The run reports the programs it went through; qttools is the sole one here.
    EXPECT_EQ(ran, std::vector<std::string>{"QTTOOLS.EXE"});
    EXPECT_FALSE(hm.screen_contains("Assist mode"));
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
    EXPECT_EQ(entries(), 0);
}

// The names of the user's files are ones that qttools uses for its own temporary work. Each file
// holds different text, so overwriting one, or swapping two, would show as well as deleting one.
TEST_F(AssistTest, UsersFilesNamedLikeTheProbeAndTheListingSurvive) {
    file("BOSS.OO1", "the user's own Boss.oo1");
    file("XC4", "the user's own XC4");
    file("XC4.1", "and XC4.1");
    file("TOOLS/EDIT.EXE");
    hm.keys().wait_passes(3).type("d").wait_passes(10).type("\x1b");
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(hm.read_file(hm.drive_dir('D') + "/BOSS.OO1"), "the user's own Boss.oo1");
    EXPECT_EQ(hm.read_file(hm.drive_dir('D') + "/XC4"), "the user's own XC4");
    EXPECT_EQ(hm.read_file(hm.drive_dir('D') + "/XC4.1"), "and XC4.1");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(hm.drive_dir('D'))) names.push_back(e.path().filename());
    // The iterator does not go into subdirectories, so the four names are the three files and the
    // directory TOOLS.
    EXPECT_EQ(names.size(), 4u) << "no probe left behind";
    // The user's file of this name was found on D: just above, so the bare name is looked up
    // elsewhere, in the directory of qttools' own listing.
    EXPECT_FALSE(hm.file_exists("BOSS.OO1"));
}

// Searching C: also takes in the directory that qttools runs from. QTMENU.EXE is written empty and
// must still be listed: the name decides, not the size.
TEST_F(AssistTest, AListingOfTheHomeDriveKeepsItsOwnFiles) {
    hm.write_file(hm.drive_dir('C') + "/APPS/CALC.EXE", "x");
    hm.write_file("QTMENU.EXE", "");
    hm.keys().wait_passes(3).type("c").wait_passes(10);
    hm.run_tools();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_TRUE(hm.screen_contains("CALC.EXE"));
    EXPECT_TRUE(hm.screen_contains("QTMENU.EXE"));
    EXPECT_EQ(hm.files().current_path(), "C:\\QUINTREL");
}

TEST(AssistDriveErrors, TheDriveQuestionComesBack) {
    struct Case {
        const char* name;
        char drive;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the machine as their argument.
        void (*prepare)(ToolsMachine&);
    };
    // The drives fail in three ways: the directory is gone, it exists but refuses writing, or the
    // letter has no drive behind it. The outcome must be the same for each.
    const std::vector<Case> cases = {
        {"empty diskette drive", 'a', [](ToolsMachine& hm) { fs::remove_all(hm.drive_dir('A')); }},
        {"write-protected drive", 'd',
         [](ToolsMachine& hm) {
             // The program has to be there before the directory loses its write permission, after
             // which an ordinary user could not create it. With it in place, a drive that was
             // searched after all would show a list.
             hm.write_file(hm.drive_dir('D') + "/RUN.BAT", "x");
             ::chmod(hm.drive_dir('D').c_str(), 0555);
         }},
        {"unmapped drive", 'e', [](ToolsMachine&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsMachine hm;
        hm.mode("H");
        c.prepare(hm);
        hm.keys().wait_passes(3).key(std::string(1, c.drive)).wait_passes(10);
        hm.run_tools();
        ASSERT_TRUE(hm.script_ended);
        // The bare question must be back in its place, with qttools still waiting for another
        // letter and not returned to the menu.
        EXPECT_EQ(hm.text(22, 6, 45), "Enter Drive program is on (A,B,C,D,E,F,G,H,I)");
        EXPECT_FALSE(hm.screen_contains("Assist mode"));
        EXPECT_EQ(hm.files().current_path(), "C:\\QUINTREL");
        ::chmod(hm.drive_dir('D').c_str(), 0755);
    }
}

// The click comes while the name is half typed. It ends the whole dialog as ESC does, and the part
// already typed must not be stored as an entry.
TEST_F(AssistTest, ClickInTheNameEntryLeavesWithoutSaving) {
    file("RUN.BAT");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    hm.type_slowly("\rynMy na");
    hm.keys().click(3, 3).wait_passes(5);
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
}

TEST_F(AssistTest, StoringAnAlarmFromTheNameEntryLeaves) {
    file("RUN.BAT");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    // Alt-A is pressed in the middle of the name. Once the alarm is stored the dialog is over, so
    // the "My" typed before it is dropped and no entry is written.
    hm.type_slowly("\rynMy" + ext(qt::scan::kAltA) + "d12252026\r");
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(entries(), 0);
    EXPECT_FALSE(hm.file_exists("QTL.4")) << "the memo alarm record is not opened in this mode";
    EXPECT_EQ(hm.read_file("QTL.19"), "M");

    // ESC at the question goes back to the name entry.
    ToolsMachine two;
    two.mode("H");
    two.write_file(two.drive_dir('D') + "/RUN.BAT", "x");
    two.keys().wait_passes(3).type("d").wait_passes(10);
    // The name goes on where Alt-A broke it off: "My" survives the question, and " name" typed
    // after ESC completes it to "My name". The last n declines another file and so ends the run.
    two.type_slowly("\rynMy" + ext(qt::scan::kAltA) + "\x1b" " name\rn");
    two.run_tools();
    EXPECT_FALSE(two.script_ended);
    EXPECT_EQ(qt::files::read_menu_entry(two.files(), 1).name, pad("My name", 25));
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

// A tree of the kind users have: a long host name, a name that differs only
// in case, a link to a directory outside every drive and one to a file
// outside it.
TEST_F(AssistTest, HostileTreeListsOnlyWhatTheDriveHolds) {
    // The directory stands beside the drives and not inside one, so its programs can be reached
    // from D: through the links alone.
    const std::string outside = hm.root() + "/outside";
    fs::create_directories(outside);
    hm.write_file(outside + "/EVIL.EXE", "x");
    hm.write_file(outside + "/LOOSE.COM", "x");
    file("Apps/My Program.exe");
    // The two names differ on the host but are the same to DOS. One is listed as TOOL.EXE and the
    // other has to take the alias TOOL~1.EXE, so that both can be chosen.
    file("Apps/tool.exe");
    file("Apps/TOOL.EXE");
    fs::create_directory_symlink(outside, hm.drive_dir('D') + "/OUT");
    fs::create_symlink(outside + "/LOOSE.COM", hm.drive_dir('D') + "/LOOSE.COM");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    hm.run_tools();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_FALSE(hm.screen_contains("EVIL.EXE")) << "a link out of the drive is not searched";
    EXPECT_TRUE(hm.screen_contains("MYPROG~1.EXE")) << hm.screen_dump();
    EXPECT_TRUE(hm.screen_contains("TOOL.EXE"));
    EXPECT_TRUE(hm.screen_contains("TOOL~1.EXE"));
    // The count takes in My Program.exe, the two tool files and the link LOOSE.COM. A link to a
    // file is thus listed even though its target lies outside, whereas the directory link OUT adds
    // nothing.
    EXPECT_EQ(hm.text(3, 2, 11), "Files =   4");
    EXPECT_TRUE(fs::exists(outside + "/EVIL.EXE"));
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

// QTL.0 unreadable (a directory in its place): the drive question itself
// fails, and qttools returns to the menu instead of asking for ever.
TEST_F(AssistTest, AFailingDriveQuestionReturnsToTheMenu) {
    // The file has to go first, as a directory cannot be created over it. Reading a directory as a
    // file fails even for root, which taking away a file's permissions would not achieve.
    fs::remove(hm.quintrel_dir() + "/QTL.0");
    fs::create_directory(hm.quintrel_dir() + "/QTL.0");
    file("RUN.BAT");
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
    EXPECT_EQ(entries(), 0);
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

TEST_F(AssistTest, AClickOnTheListDoesNotEndTheNameEntryLater) {
    file("RUN.BAT");
    // With a single program in row 8 the click falls on an empty row of the list. It has to be
    // used up there: a click still pending when the name entry opens would end it, as a click
    // during the entry does, and "Mine" would never be stored.
    hm.keys().wait_passes(3).type("d").wait_passes(10).click(10, 20).wait_passes(5);
    hm.type_slowly("\rynMine\rn");
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(entry(1).name, pad("Mine", 25));
}

}  // namespace
}  // namespace tools_test
