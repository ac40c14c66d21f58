// The DOS view over host trees that change under it: short names that stay
// with their files across host additions, removals and renames; wildcard
// commands that act on exactly what their listing matched; typed host names
// before 8.3 cutting; device names; a redirection that would empty its own
// input; COPY into one of its sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cmd_fixture.h"
#include "platform/devices/config.h"
#include "platform/dos/file_view.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class HostileTree : public cmdtest::CmdFixture {
protected:
    std::string dir() const { return hm.quintrel_dir(); }
    // Asks the session's own view for the DOS name of a host file in the current directory.
    std::string alias(const std::string& host_name) { return machine().files.short_name(dir(), host_name); }
    // Renames straight on the host, so the view is not told and has to find out at its next look.
    void host_rename(const std::string& from, const std::string& to) { fs::rename(dir() + "/" + from, dir() + "/" + to); }
    // Tests for the exact host name and not the alias, so it shows what is really on the disk.
    bool has(const std::string& name) const { return fs::exists(dir() + "/" + name); }
};

TEST_F(HostileTree, AnAliasStaysWithItsFileWhileSiblingsComeAndGo) {
    write("document one.txt", "1");
    write("document two.txt", "2");
    write("documents.txt", "3");
    EXPECT_EQ(alias("document one.txt"), "DOCUME~1.TXT");
    EXPECT_EQ(alias("document two.txt"), "DOCUME~2.TXT");
    EXPECT_EQ(alias("documents.txt"), "DOCUME~3.TXT");
    run("DEL DOCUME~1.TXT");
    // If the aliases were numbered afresh after the first DEL, "documents.txt" would have moved up
    // to DOCUME~2.TXT and this line would delete the wrong file.
    run("DEL DOCUME~2.TXT");
    EXPECT_FALSE(has("document one.txt"));
    EXPECT_FALSE(has("document two.txt"));
    EXPECT_TRUE(has("documents.txt")) << "the third file kept its own alias";
    EXPECT_EQ(alias("documents.txt"), "DOCUME~3.TXT");
}

TEST_F(HostileTree, ANewHostDirectoryDoesNotTakeAnAliasAndFreedOnesAreNotHandedOn) {
    fs::create_directory(dir() + "/Program Files");
    EXPECT_EQ(alias("Program Files"), "PROGRA~1");
    fs::create_directory(dir() + "/Program Data");  // sorts before it
    EXPECT_EQ(alias("Program Files"), "PROGRA~1");
    // Numbered from scratch in sorted order, this directory would get ~1. It came later, so it
    // takes the next number.
    EXPECT_EQ(alias("Program Data"), "PROGRA~2");
    // Removed behind the program's back: PROGRA~1 is free, but no other
    // directory gets it in this session; a new one gets the lowest free
    // number after it.
    fs::remove(dir() + "/Program Files");
    EXPECT_EQ(alias("Program Data"), "PROGRA~2");
    fs::create_directory(dir() + "/Program Cache");
    // Number 2 is still in use and number 1 is not handed on, so that a PROGRA~1 typed or stored
    // earlier cannot come to mean another directory.
    EXPECT_EQ(alias("Program Cache"), "PROGRA~3");
}

TEST_F(HostileTree, AFileRenamedOnTheHostIsANewFile) {
    write("report final.txt", "old");
    EXPECT_EQ(alias("report final.txt"), "REPORT~1.TXT");
    host_rename("report final.txt", "report final 2.txt");
    write("report draft.txt", "draft");
    // Two new files, numbered in byte order after the freed REPORT~1.
    EXPECT_EQ(alias("report draft.txt"), "REPORT~2.TXT");
    EXPECT_EQ(alias("report final 2.txt"), "REPORT~3.TXT");
    // The screen is cleared so that the rows read below are those of the next command alone.
    machine().console.cls();
    run("TYPE REPORT~1.TXT");
    // The freed alias leads nowhere. If the draft had inherited it, TYPE would have shown the text
    // of a file the user did not mean.
    EXPECT_EQ(text_rows(), (Lines{"File not found"}));
}

// A host file made later under the very name of a kept alias takes it as
// its own; the file that had it gets the next free one (never the freed
// one of a removed file), and each keeps its name from then on.
TEST_F(HostileTree, AKeptAliasGivesWayToAHostFileOfThatName) {
    write("notes first.txt", "1");
    write("notes second.txt", "2");
    write("notes third.txt", "3");
    EXPECT_EQ(alias("notes first.txt"), "NOTESF~1.TXT");
    EXPECT_EQ(alias("notes third.txt"), "NOTEST~1.TXT");
    fs::remove(dir() + "/notes second.txt");  // frees NOTESS~1.TXT
    write("NOTESF~1.TXT", "plain");
    write("notes seconds.txt", "new");
    EXPECT_EQ(alias("NOTESF~1.TXT"), "NOTESF~1.TXT");
    EXPECT_EQ(alias("notes first.txt"), "NOTESF~2.TXT");
    EXPECT_EQ(alias("notes seconds.txt"), "NOTESS~2.TXT");
    EXPECT_EQ(alias("notes third.txt"), "NOTEST~1.TXT");
    fs::remove(dir() + "/NOTESF~1.TXT");
    EXPECT_EQ(alias("notes first.txt"), "NOTESF~2.TXT");
}

TEST_F(HostileTree, TwoProgramsOfTheSessionAgreeOnTheAliases) {
    write("shared long name.txt", "x");
    // This view gets a state record of its own, so the agreement on names cannot come from the
    // session state the first view uses.
    dos::DosStateStore other_state;
    dos::FileView other(machine().config, other_state.record());
    // The other program sees a file added after this one's listing.
    EXPECT_EQ(alias("shared long name.txt"), "SHARED~1.TXT");
    write("shared list.txt", "y");
    // The second program asks first and thereby settles the number. The first one must then arrive
    // at the same answer and not count for itself.
    EXPECT_EQ(other.short_name(dir(), "shared list.txt"), "SHARED~2.TXT");
    EXPECT_EQ(alias("shared list.txt"), "SHARED~2.TXT");
    EXPECT_EQ(other.short_name(dir(), "shared long name.txt"), "SHARED~1.TXT");
}

TEST_F(HostileTree, WildcardCommandsActOnEveryEntryTheirListingMatched) {
    fs::create_directory(dir() + "/P");
    fs::create_directory(dir() + "/T");
    // Ten names share each stem, one more than the single digits can number, so the aliases
    // include the shorter form with ~10. The commands also change the directory while they work
    // through it, which must not make them skip or repeat a file.
    for (int i = 1; i <= 10; ++i) {
        write("P/holiday_photo_" + std::to_string(i) + ".jpg", "jpg");
        write("T/holiday_note_" + std::to_string(i) + ".txt", "txt");
    }
    EXPECT_EQ(run("DEL P\\*.JPG"), 0);
    EXPECT_TRUE(names_in(dir() + "/P").empty());
    run("REN T\\*.TXT *.BAK");
    const std::vector<std::string> renamed = names_in(dir() + "/T");
    ASSERT_EQ(renamed.size(), 10u);
    // The exact new names depend on the aliases, so just the extension is checked. The count of
    // ten above shows that no file was lost by two of them getting the same name.
    for (const std::string& name : renamed) EXPECT_EQ(name.substr(name.size() - 4), ".BAK") << name;
}

TEST_F(HostileTree, DelAllLeavesTheHiddenFileAndTakesTheVisibleOnes) {
    fs::create_directory(dir() + "/H");
    write("H/.secret", "keep");
    write("H/visible file.txt", "go");
    write("H/PLAIN.TXT", "go");
    // The key presses are queued beforehand, because DEL with *.* asks for confirmation and run
    // returns only after the command has finished.
    type("Y\r");
    run("DEL H\\*.*");
    EXPECT_EQ(names_in(dir() + "/H"), (std::vector<std::string>{".secret"}));
}

TEST_F(HostileTree, ATypedHostNameMeansThatFileBeforeItsCutForm) {
    // Cut to 8.3 this name becomes LONGFILE.TXT, which is also a real file here. Cutting first
    // would make DEL remove the wrong one.
    write("longfilename1.txt", "long");
    write("LONGFILE.TXT", "short");
    run("DEL longfilename1.txt");
    EXPECT_FALSE(has("longfilename1.txt"));
    EXPECT_TRUE(has("LONGFILE.TXT"));
    // A name no host file has is still cut to 8.3.
    run("TYPE longfilexyz.txt > OUT.TXT");
    // The name typed here matches no host file, so its cut form LONGFILE.TXT is read.
    EXPECT_EQ(read("OUT.TXT"), "short");
}

TEST_F(HostileTree, DeviceNamesAreRefusedAsDosRefusesThem) {
    write("SRC.TXT", "source");
    struct Case {
        std::string line, message;
    };
    // An extension does not turn a device name into a file name: nul.txt and LPT1.X are refused
    // just like NUL.
    const Case cases[] = {
        {"REN SRC.TXT PRN", "Duplicate file name or File not found"},
        {"REN SRC.TXT nul.txt", "Duplicate file name or File not found"},
        {"MD NUL", "Unable to create directory"},
        {"MD CON", "Unable to create directory"},
        {"MD LPT1.X", "Unable to create directory"},
    };
    for (const Case& c : cases) {
        machine().console.cls();
        run(c.line);
        EXPECT_EQ(text_rows(), (Lines{c.message})) << c.line;
    }
    // None of the refused lines may leave a file or directory behind, nor rename the source.
    EXPECT_EQ(names_in(dir()), (std::vector<std::string>{"SRC.TXT"}));
    machine().console.cls();
    run("TYPE NUL");
    EXPECT_TRUE(text_rows().empty());
    // Reading NUL ends at once without an error, so copying it creates an empty file.
    run("COPY NUL EMPTY.TXT");
    EXPECT_TRUE(has("EMPTY.TXT"));
    EXPECT_EQ(read("EMPTY.TXT"), "");
}

TEST_F(HostileTree, AHostFileWithADeviceNameIsListedUnderAnAlias) {
    write("con.txt", "console?");
    // CON.TXT would fit 8.3, but typing it means the console. With a numbered alias the file can
    // still be reached through DOS commands.
    EXPECT_EQ(alias("con.txt"), "CON~1.TXT");
    run("TYPE CON~1.TXT > OUT.TXT");
    EXPECT_EQ(read("OUT.TXT"), "console?");
}

TEST_F(HostileTree, ARedirectionOntoItsOwnInputIsRefusedBeforeAnythingIsTruncated) {
    write("A.TXT", "alpha\r\nbeta\r\n");
    // The three lines cover overwriting, appending under another spelling of the name, and a
    // pipeline whose last command writes what its first one reads. The check must therefore
    // compare the files themselves across the whole line.
    for (const char* line : {"FIND \"a\" < A.TXT > A.TXT", "MORE < a.txt >> A.TXT", "FIND \"b\" < A.TXT | MORE > A.TXT"}) {
        machine().console.cls();
        run(line);
        EXPECT_EQ(text_rows(), (Lines{"Input and output are the same file"})) << line;
        // Opening the output for writing would already empty the file, so the refusal has to come
        // before any file is opened that way.
        EXPECT_EQ(read("A.TXT"), "alpha\r\nbeta\r\n") << line;
    }
}

TEST_F(HostileTree, CopyIntoOneOfItsSourcesSaysTheOldContentIsLost) {
    write("A.TXT", "a");
    write("B.TXT", "old");
    run("COPY *.TXT B.TXT");
    // A.TXT is written to B.TXT first, so the old text of B.TXT is gone when its turn as a source
    // comes. The message follows its name for that reason, and the count is one because there is
    // one destination.
    EXPECT_EQ(text_rows(), (Lines{"A.TXT", "B.TXT", "Content of destination lost before copy", "        1 File(s) copied"}));
}

TEST_F(HostileTree, ABatchFileReplacedWhileItRunsGoesOnWithTheNewFileAtItsOffset) {
    // Same size and (COPY keeps the date) the same time: only reading the
    // file by its name again shows the new text.
    const std::string head = "@ECHO OFF\r\nCOPY NEW.BAT SELF.BAT > NUL\r\n";
    write("SELF.BAT", head + "ECHO old third\r\n");
    write("NEW.BAT", head + "ECHO new third\r\n");
    // With equal times, and "old" and "new" of equal length, neither date nor size gives the
    // replacement away.
    fs::last_write_time(dir() + "/NEW.BAT", fs::last_write_time(dir() + "/SELF.BAT"));
    run("SELF");
    EXPECT_EQ(text_rows(), (Lines{"new third"}));
}

// Links in C:\QUINTREL: to a file and a directory outside every drive
// (a scratch directory beside the drives), and to a file on D:.
class LinkedTree : public HostileTree {
protected:
    std::string outside;
    // The links are made on the host before any command runs. The base class is constructed first,
    // so hm and its drive directories can be used here.
    LinkedTree() {
        outside = hm.root() + "/outside";
        fs::create_directories(outside + "/sub");
        std::ofstream(outside + "/secret.txt") << "outside";
        std::ofstream(outside + "/sub/inner.txt") << "inner";
        std::ofstream(hm.drive_dir('D') + "/target.txt") << "on D";
        fs::create_symlink(outside + "/secret.txt", dir() + "/LINK.TXT");
        fs::create_symlink(outside + "/sub", dir() + "/LINKDIR");
        fs::create_symlink(hm.drive_dir('D') + "/target.txt", dir() + "/INSIDE.TXT");
    }
    // Clears the screen, runs one line and gives back the rows it left, so each case is judged on
    // its own output.
    Lines lines_of(const std::string& line) {
        machine().console.cls();
        run(line);
        return text_rows();
    }
};

TEST_F(LinkedTree, ALinkOutOfTheDrivesIsListedButNothingGoesThroughIt) {
    struct Case {
        std::string line;
        Lines shown;
    };
    // The table covers reading, writing, copying, entering, listing, reading below a linked
    // directory and deleting its contents. ECHO reports its own message because it fails on
    // creating the output file.
    const Case cases[] = {
        {"TYPE LINK.TXT", {"Access denied"}},
        {"ECHO x > LINK.TXT", {"File creation error"}},
        {"COPY LINK.TXT COPY.TXT", {"Access denied", "        0 File(s) copied"}},
        {"CD LINKDIR", {"Access denied"}},
        {"DIR LINKDIR", {"Access denied"}},
        {"TYPE LINKDIR\\INNER.TXT", {"Access denied"}},
        {"DEL LINKDIR", {"Access denied"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.line), c.shown) << c.line;
    // The messages could be right and the harm done all the same, so the files outside and the
    // current directory are checked as well.
    EXPECT_EQ(read(outside + "/secret.txt"), "outside");
    EXPECT_TRUE(fs::exists(outside + "/sub/inner.txt"));
    EXPECT_FALSE(has("COPY.TXT"));
    EXPECT_EQ(machine().files.current_path(), "C:\\QUINTREL");
    machine().console.cls();
    run("DIR LINK*.*");
    const Lines dir = text_rows();
    // A listing line starts with the stem padded to eight columns, a blank and then the extension.
    // Searching with rfind from position 0 matches at the start of the row alone.
    EXPECT_TRUE(std::any_of(dir.begin(), dir.end(), [](const std::string& l) { return l.rfind("LINK     TXT", 0) == 0; }))
        << hm.screen_dump();
}

TEST_F(LinkedTree, DeletingALinkRemovesOnlyTheLink) {
    run("DEL LINK.TXT");
    run("DEL INSIDE.TXT");
    // The test is for a link because exists would follow it, and would answer for the target if
    // the link were still there.
    EXPECT_FALSE(fs::is_symlink(dir() + "/LINK.TXT"));
    EXPECT_FALSE(fs::is_symlink(dir() + "/INSIDE.TXT"));
    // Both targets keep their content, whether the link led outside the drives or to D:.
    EXPECT_EQ(read(outside + "/secret.txt"), "outside");
    EXPECT_EQ(read(hm.drive_dir('D') + "/target.txt"), "on D");
}

TEST_F(LinkedTree, ALinkInsideTheDrivesWorksAsItsTarget) {
    EXPECT_EQ(lines_of("TYPE INSIDE.TXT"), (Lines{"on D"}));
    run("ECHO more >> INSIDE.TXT");
    // The target had no line end, so the appended text follows "on D" directly. The link is
    // followed because its target lies in a configured drive.
    EXPECT_EQ(read(hm.drive_dir('D') + "/target.txt"), "on Dmore \r\n");  // ECHO keeps the blank
}

TEST_F(LinkedTree, ADriveMayLetItsLinksLeadOut) {
    // The drives are indexed from A: at 0, so this is C:. The same links that were refused above
    // now work, which shows that the setting decides and not the kind of link.
    machine().config.drives[2].follow_links = true;  // C:
    EXPECT_EQ(lines_of("TYPE LINK.TXT"), (Lines{"outside"}));
    EXPECT_EQ(lines_of("TYPE LINKDIR\\INNER.TXT"), (Lines{"inner"}));
    // The option can also be read from the configuration text, here listed after another option of
    // the same drive.
    EXPECT_TRUE(qt::parse_config("/r", "[drives]\nC = /c, follow_links\nA = /a, removable, follow_links\n")
                    .drive('A').follow_links);
}

}  // namespace
