// TREE over a drive with its sub-directories and files, a link out of the
// drive and a loop of links; COMP of two files and of sets; VOL.
#include <gtest/gtest.h>
#include <unistd.h>

#include "cmd_fixture.h"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// COMP's last question as an ended input leaves it.
constexpr const char* kMore = "Compare more files (Y/N)? ";

// Checks TREE, COMP and VOL against files made directly in the host directory behind drive D.
// Output is compared in two ways: output_of() redirects a command to a file and keeps its blank
// lines and trailing spaces, while text_rows() reads the screen, where blank rows are dropped and
// error messages still arrive when output is redirected. COMP ends by asking whether to compare
// more, so its tests either queue answers first or give it an ended input with "< NUL".
class TreeComp : public cmdtest::CmdFixture {
protected:
    std::string d(const std::string& rel) { return hm.drive_dir('D') + "/" + rel; }
    // Writes on the host, not through DOS, so a name keeps its case as given. The stream is a
    // temporary that closes at the end of its statement, which puts the bytes on disk before a
    // command runs.
    void file(const std::string& rel, const std::string& bytes) {
        fs::create_directories(fs::path(d(rel)).parent_path());
        std::ofstream(d(rel), std::ios::binary) << bytes;
    }
    std::vector<std::string> output_of(const std::string& line) {
        // The path is absolute because many tests make D: the current drive first, and the output
        // must still land in the root of C:.
        run(line + " > C:\\OUT.TXT");
        std::istringstream in(hm.read_file("../OUT.TXT"));
        Lines lines;
        for (std::string l; std::getline(in, l);) {
            // getline leaves the "\r" of each "\r\n". A last piece without a line end, such as
            // COMP's open question, still becomes a line of its own.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }
};

TEST_F(TreeComp, TreeListsEveryDirectoryBelowTheStart) {
    file("DOCS/A.TXT", "a");
    file("DOCS/OLD/B.TXT", "b");
    file("GAMES/x", "");
    file("ROOT.TXT", "r");
    // The root gets no Path entry itself, and ROOT.TXT and the other files stay out without /F.
    EXPECT_EQ(output_of("TREE D:"),
              (Lines{"", "DIRECTORY PATH LISTING", "", "Path: \\DOCS", "", "Sub-directories:  OLD", "",
                     "Path: \\DOCS\\OLD", "", "Sub-directories:  None", "", "Path: \\GAMES", "",
                     "Sub-directories:  None", ""}));
    run("LABEL D:WORK");
    // With a start directory given, that directory is listed too. File names are padded to eight
    // columns before the extension, and the label now appears in the heading.
    EXPECT_EQ(output_of("TREE D:\\DOCS /F"),
              (Lines{"", "DIRECTORY PATH LISTING FOR VOLUME WORK", "", "Path: \\DOCS", "", "Sub-directories:  OLD",
                     "", "Files:            A       .TXT", "", "Path: \\DOCS\\OLD", "", "Sub-directories:  None", "",
                     "Files:            B       .TXT", ""}));
}

TEST_F(TreeComp, TreeOfAnEmptyDriveAndOfABadPath) {
    EXPECT_EQ(output_of("TREE D:"), (Lines{"", "DIRECTORY PATH LISTING", "", "No sub-directories exist"}));
    run("TREE D:\\NOSUCH");
    run("TREE Q:");
    EXPECT_EQ(text_rows(), (Lines{"Invalid directory", "Invalid drive specification"}));
}

TEST_F(TreeComp, TreeNamesALinkOutOfTheDriveAndWalksALoopOnce) {
    // The target lies beside the host directory of drive D, so the link leads off the drive.
    const std::string outside = hm.drive_dir('D') + "/../outside";
    fs::create_directories(outside + "/SECRET");
    file("A/B/x.txt", "x");
    ::symlink(outside.c_str(), d("OUT").c_str());
    ::symlink(d("A").c_str(), d("A/B/UP").c_str());
    const Lines lines = output_of("TREE D: /F");
    // Joined with line ends so that a search for "Path: \A\B\n" matches that whole line and not
    // the start of a longer path.
    const std::string all = [&] {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }();
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
    EXPECT_NE(all.find("Path: \\A\\B\n"), std::string::npos) << all;
    // UP leads back to A, so a B below UP would mean the loop was walked a second time.
    EXPECT_EQ(all.find("Path: \\A\\B\\UP\\B"), std::string::npos) << all;
}

TEST_F(TreeComp, TreeShowsCaseTwinsUnderTheirOwnNames) {
    file("Data/a.txt", "1");
    file("DATA/b.txt", "2");
    const Lines lines = output_of("TREE D:");
    // Two host directories that differ only in case need a Path line each; treating them as one
    // would give 1.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Path: ", 0) == 0; }),
              2);
}

TEST_F(TreeComp, CompOfEqualDifferentAndUnequalSizedFiles) {
    file("A.TXT", "hello world");
    file("B.TXT", "hello world");
    file("C.TXT", "jello wOrld");
    file("D.TXT", "short");
    run("D:");
    EXPECT_EQ(output_of("COMP A.TXT B.TXT < NUL"),
              (Lines{"A.TXT and B.TXT", "", "Files compare ok", "", kMore}));
    // Offsets count from 0: "h" against "j" is 68 and 6A at 0, and "o" against "O" is 6F and 4F at
    // 7, after "hello " and "w".
    EXPECT_EQ(output_of("COMP A.TXT C.TXT < NUL"),
              (Lines{"A.TXT and C.TXT", "", "Compare error at OFFSET 0", "file1 = 68", "file2 = 6A", "",
                     "Compare error at OFFSET 7", "file1 = 6F", "file2 = 4F", "", kMore}));
    // Files of unequal size are reported as such, with no mismatches listed.
    EXPECT_EQ(output_of("COMP A.TXT D.TXT < NUL"),
              (Lines{"A.TXT and D.TXT", "", "Files are different sizes", "", kMore}));
}

TEST_F(TreeComp, CompStopsAfterTenMismatches) {
    file("A.BIN", std::string(20, 'a'));
    file("B.BIN", std::string(20, 'b'));
    const Lines lines = output_of("COMP D:A.BIN D:B.BIN < NUL");
    // Guards the index below: size() is unsigned, and fewer than three lines would wrap round.
    ASSERT_GE(lines.size(), 3u);
    // The message is third from the end, before a blank line and the final question. All 20 bytes
    // differ, but only ten are reported.
    EXPECT_EQ(lines[lines.size() - 3], "10 Mismatches - ending compare");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "file2 = 62"), 10);
}

TEST_F(TreeComp, CompOfSetsAgainstADirectoryAndATemplate) {
    file("ONE.TXT", "1");
    file("TWO.TXT", "2");
    file("BAK/ONE.TXT", "1");
    file("BAK/TWO.TXT", "x");
    file("ONE.BAK", "1");
    run("D:");
    // A bare directory as the second name pairs each source file with the same name inside it.
    // TWO.TXT differs there, "2" against "x", which is 78 in hex.
    Lines lines = output_of("COMP *.TXT BAK < NUL");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ONE.TXT and BAK\\ONE.TXT"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TWO.TXT and BAK\\TWO.TXT"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Files compare ok"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "file2 = 78"), lines.end());
    // The "*" of the second name is filled from the first, so ONE.TXT is paired with ONE.BAK.
    EXPECT_EQ(output_of("COMP ONE.TXT *.BAK < NUL"),
              (Lines{"ONE.TXT and ONE.BAK", "", "Files compare ok", "", kMore}));
}

TEST_F(TreeComp, CompMissingFilesAndCounts) {
    file("A.TXT", "a");
    run("D:");
    run("COMP NOSUCH.TXT A.TXT < NUL");
    run("COMP A.TXT B.TXT C.TXT < NUL");
    // Output goes to NUL, yet the error still reaches the screen; the question does not, so it
    // appears just once below, from the first command.
    run("COMP A.TXT GONE.TXT > NUL < NUL");
    EXPECT_EQ(text_rows(), (Lines{"NOSUCH.TXT - File not found", "Compare more files (Y/N)?", "Invalid number of parameters",
                                  "GONE.TXT - File not found"}));
}

// A name not given is asked for, typed or from redirected input, and every
// comparison, of names given or asked for, ends with the question whether
// to compare more; an ended input answers N.
TEST_F(TreeComp, CompAsksForAMissingNameAndWhetherToCompareMore) {
    file("A.TXT", "same");
    file("B.TXT", "same");
    file("C.TXT", "dame");
    run("D:");
    // In order: the missing second name, Y for another round, both names of that round, and a
    // lower-case n to stop.
    type("B.TXT\rY\rC.TXT\rA.TXT\rn\r");
    run("COMP A.TXT");
    EXPECT_EQ(text_rows(), (Lines{"Enter 2nd file name or drive id", "B.TXT", "A.TXT and B.TXT", "Files compare ok",
                                  "Compare more files (Y/N)? Y", "Enter primary file name", "C.TXT",
                                  "Enter 2nd file name or drive id", "A.TXT", "C.TXT and A.TXT",
                                  "Compare error at OFFSET 0", "file1 = 64", "file2 = 73", "Compare more files (Y/N)? n"}));
    file("ANSWERS.TXT", "B.TXT\r\nN\r\n");
    // Answers from a file are echoed into the output as typed ones are on the screen.
    EXPECT_EQ(output_of("COMP A.TXT < ANSWERS.TXT"),
              (Lines{"", "Enter 2nd file name or drive id", "B.TXT", "", "A.TXT and B.TXT", "", "Files compare ok", "",
                     "Compare more files (Y/N)? N"}));
    // With no input at all COMP stops at its first question and does not ask about more files.
    EXPECT_EQ(output_of("COMP"), (Lines{"", "Enter primary file name"}));
}

TEST_F(TreeComp, CompOfTwoNamesAsksWhetherToCompareMore) {
    file("A.TXT", "same");
    file("B.TXT", "same");
    file("C.TXT", "dame");
    run("D:");
    // After Y both names are asked for afresh; those of the command line are not used again.
    type("Y\rC.TXT\rB.TXT\rN\r");
    run("COMP A.TXT B.TXT");
    EXPECT_EQ(text_rows(), (Lines{"A.TXT and B.TXT", "Files compare ok", "Compare more files (Y/N)? Y",
                                  "Enter primary file name", "C.TXT", "Enter 2nd file name or drive id", "B.TXT",
                                  "C.TXT and B.TXT", "Compare error at OFFSET 0", "file1 = 64", "file2 = 73",
                                  "Compare more files (Y/N)? N"}));
}

TEST_F(TreeComp, VolShowsTheLabelOfADrive) {
    run("LABEL D:WORK");
    // The label is padded to eleven columns: WORK and seven blanks.
    EXPECT_EQ(output_of("VOL D:"), (Lines{"", " Volume in drive D is WORK       "}));
    EXPECT_EQ(output_of("VOL"), (Lines{"", " Volume in drive C has no label"}));
    run("VOL Q:");
    // An argument that is no drive gets the same message as a drive that does not exist.
    run("VOL XYZ");
    EXPECT_EQ(text_rows(), (Lines{"Invalid drive specification", "Invalid drive specification"}));
}

}  // namespace
