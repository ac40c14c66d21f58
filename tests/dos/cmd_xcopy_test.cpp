// XCOPY: files and trees into a target, directories made as needed, /E,
// /P, a cyclic copy refused, and the hostile trees (a link out of the
// drive, a link loop, names equal but for case).
#include <gtest/gtest.h>
#include <unistd.h>

#include "cmd_fixture.h"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs XCOPY on drive D over a small source tree that is built anew for each test, then looks at
// the result on the host side: the paths made, the bytes in them and the rows on the screen. A
// target that does not exist yet brings up a file-or-directory question unless it ends in "\", so
// tests either write that "\" or queue the answer with type() before run().
class Xcopy : public cmdtest::CmdFixture {
protected:
    std::string d(const std::string& rel) { return hm.drive_dir('D') + "/" + rel; }
    void file(const std::string& rel, const std::string& bytes) {
        fs::create_directories(fs::path(d(rel)).parent_path());
        std::ofstream(d(rel), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with expected bytes
    // also fails when the file is missing.
    std::string content(const std::string& rel) {
        std::ifstream in(d(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every path under a host directory, relative and sorted.
    Lines tree(const std::string& rel) { return paths_under(d(rel)); }
    // The tree holds two extensions, two levels below SRC and a directory without files, which is
    // what tells /S from /E. Making D: current lets the tests use relative names.
    void SetUp() override {
        file("SRC/A.TXT", "a");
        file("SRC/B.DOC", "b");
        file("SRC/SUB/C.TXT", "c");
        file("SRC/SUB/DEEP/D.TXT", "d");
        fs::create_directories(d("SRC/EMPTY"));
        run("D:");
    }
};

TEST_F(Xcopy, CopiesTheMatchingFilesOfOneDirectory) {
    run("XCOPY SRC\\*.TXT DEST\\");
    EXPECT_EQ(tree("DEST"), Lines{"A.TXT"});
    EXPECT_EQ(text_rows(), (Lines{"Reading source file(s)...", "SRC\\A.TXT", "        1 File(s) copied"}));
}

// A target that does not exist and does not end in "\" is asked about:
// F copies to that file name, D makes the directory; another answer asks
// again, and an ended input copies nothing.
TEST_F(Xcopy, ANewTargetIsAskedAboutFileOrDirectory) {
    const Lines question{"Does NEW specify a file name", "or directory name on the target"};
    // "x" is no valid answer, so the question is shown twice before "f" is taken.
    type("x\rf\r");
    run("XCOPY SRC\\A.TXT NEW");
    EXPECT_EQ(content("NEW"), "a");
    EXPECT_EQ(text_rows(), (Lines{question[0], question[1], "(F = file, D = directory)? x", question[0], question[1],
                                  "(F = file, D = directory)? f", "Reading source file(s)...", "SRC\\A.TXT",
                                  "        1 File(s) copied"}));
    // The target must be missing again, or the next run would not ask.
    fs::remove(d("NEW"));
    machine().console.cls();
    file("D.TXT", "D\r\n");
    run("XCOPY SRC\\A.TXT NEW < D.TXT");
    EXPECT_EQ(tree("NEW"), Lines{"A.TXT"});
    machine().console.cls();
    file("EMPTY.TXT", "");
    run("XCOPY SRC\\*.* OTHER < EMPTY.TXT");
    EXPECT_FALSE(fs::exists(d("OTHER")));
    EXPECT_EQ(text_rows(), (Lines{"Does OTHER specify a file name", question[1], "(F = file, D = directory)?",
                                  "        0 File(s) copied"}));
}

TEST_F(Xcopy, SubdirectoriesWithSAndEmptyOnesWithE) {
    // One D for each of the three runs below, as each names a new target without a "\".
    type("D\rD\rD\r");
    run("XCOPY SRC\\*.TXT DEST /S");
    // /S makes SUB and DEEP because each holds a matching file; EMPTY is left out, and so is B.DOC
    // by its extension.
    EXPECT_EQ(tree("DEST"), (Lines{"A.TXT", "SUB/", "SUB/C.TXT", "SUB/DEEP/", "SUB/DEEP/D.TXT"}));
    EXPECT_EQ(content("DEST/SUB/DEEP/D.TXT"), "d");
    run("XCOPY SRC ALL /E");
    EXPECT_EQ(tree("ALL"), (Lines{"A.TXT", "B.DOC", "EMPTY/", "SUB/", "SUB/C.TXT", "SUB/DEEP/", "SUB/DEEP/D.TXT"}));
    run("XCOPY SRC\\*.DOC DOCS /S");
    EXPECT_EQ(tree("DOCS"), Lines{"B.DOC"});  // no empty SUB without /E
}

TEST_F(Xcopy, OneFileToANewNameAndOverAnOlderCopy) {
    file("OLD.TXT", "old");
    // Only one answer is needed: NEW.TXT is new, while OLD.TXT exists and is overwritten without
    // the question.
    type("F\r");
    run("XCOPY SRC\\A.TXT NEW.TXT");
    run("XCOPY SRC\\B.DOC OLD.TXT");
    EXPECT_EQ(content("NEW.TXT"), "a");
    EXPECT_EQ(content("OLD.TXT"), "b");
}

TEST_F(Xcopy, PromptAsksForEachFile) {
    // "d" answers the target question, "y" takes A.TXT and "n" leaves out B.DOC. SUB is not
    // entered without /S.
    type("d\ry\rn\r");
    run("XCOPY SRC\\*.* DEST /P");
    EXPECT_EQ(tree("DEST"), Lines{"A.TXT"});
}

TEST_F(Xcopy, MistakesGiveTheirMessagesAndCopyNothing) {
    type("D\r");
    run("XCOPY SRC SRC\\INNER /S");
    run("XCOPY NOSUCH.TXT DEST");
    run("XCOPY");
    run("XCOPY SRC\\A.TXT SRC\\A.TXT");
    run("XCOPY Q:X DEST");
    // The rows are searched rather than compared as a whole, so the order and any other rows do
    // not matter.
    const Lines rows = text_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Cannot perform a cyclic copy"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "File not found - NOSUCH.TXT"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Invalid number of parameters"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "File cannot be copied onto itself"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Invalid drive specification"), rows.end());
    EXPECT_FALSE(fs::exists(d("SRC/INNER")));
    // A refused copy must not leave behind a target directory made in advance.
    EXPECT_FALSE(fs::exists(d("DEST")));
    EXPECT_EQ(content("SRC/A.TXT"), "a");
}

TEST_F(Xcopy, NeverFollowsALinkOutOfTheDriveOrRoundALoop) {
    // Beside the host directory of drive D. Of the three links below, two lead here, to the
    // directory and to a file in it, and LOOP leads back to SRC.
    const std::string outside = hm.drive_dir('D') + "/../xcopy-outside";
    fs::create_directories(outside);
    std::ofstream(outside + "/SECRET.TXT") << "s";
    ::symlink(outside.c_str(), d("SRC/OUT").c_str());
    ::symlink((outside + "/SECRET.TXT").c_str(), d("SRC/LEAK.TXT").c_str());
    ::symlink(d("SRC").c_str(), d("SRC/SUB/LOOP").c_str());
    run("XCOPY SRC DEST\\ /S");
    const Lines copied = tree("DEST");
    for (const std::string& p : copied) {
        EXPECT_EQ(p.find("SECRET"), std::string::npos) << p;
        // SUB below LOOP would mean that the copy went round the loop.
        EXPECT_EQ(p.find("LOOP/SUB"), std::string::npos) << p;
    }
    EXPECT_FALSE(fs::exists(d("DEST/LEAK.TXT")));
    // The ordinary files must still arrive; without this a run that copied nothing would pass the
    // checks above.
    EXPECT_TRUE(fs::exists(d("DEST/SUB/DEEP/D.TXT")));
}

TEST_F(Xcopy, NamesEqualButForCaseKeepTheirOwnCopies) {
    file("TWINS/Note.txt", "first");
    file("TWINS/NOTE.TXT", "second");
    run("XCOPY TWINS COPIES\\");
    Lines copies = tree("COPIES");
    // Had one twin overwritten the other, there would be a single copy.
    EXPECT_EQ(copies.size(), 2u);
    Lines contents;
    for (const std::string& p : copies) contents.push_back(content("COPIES/" + p));
    // Sorted by content, since which name each copy gets is left open; both texts must survive.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (Lines{"first", "second"}));
}

}  // namespace
