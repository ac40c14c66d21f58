// ATTRIB: the listing of R, H and A, +R/-R on the host's write bits, +H/-H
// kept beside the aliases (and DIR leaving hidden files out), +A/-A in
// BACKUP's catalogue; a link out of the drive and case twins.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cmd_fixture.h"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Each test starts on drive D: with one ordinary file and one dot file, on a cleared screen, so
// bare names resolve on D: and row numbers count only what the test itself printed.
class Attrib : public cmdtest::CmdFixture {
protected:
    std::string d(const std::string& rel) { return hm.drive_dir('D') + "/" + rel; }
    void file(const std::string& rel, const std::string& bytes = "x") { std::ofstream(d(rel), std::ios::binary) << bytes; }
    // Uses lstat, so for a link it reports the link and not its target. The mask drops the file
    // type bits, which lets results be compared with plain modes such as 0644.
    mode_t mode(const std::string& rel) {
        struct stat st {};
        ::lstat(d(rel).c_str(), &st);
        return st.st_mode & 0777;
    }
    void SetUp() override {
        file("A.TXT");
        file(".profile");
        ::chmod(d("A.TXT").c_str(), 0644);
        run("D:");
        machine().console.cls();
    }
};

TEST_F(Attrib, ListsTheAttributesOfEveryFileHiddenOnesToo) {
    run("ATTRIB");
    const Lines rows = text_rows();
    ASSERT_EQ(rows.size(), 2u);
    // A stands at index 2, H at 6 and R at 7, and the path begins at index 13. The other expected
    // rows in these tests rely on the same columns.
    EXPECT_EQ(rows[0], "  A          D:\\A.TXT");
    // 16 characters are the 13 attribute columns and "D:\", so the alias given to .profile is left
    // open here.
    EXPECT_EQ(rows[1].substr(0, 16), "  A   H      D:\\") << rows[1];
}

TEST_F(Attrib, ReadOnlyIsTheWriteBits) {
    run("ATTRIB +R A.TXT");
    EXPECT_EQ(mode("A.TXT"), 0444u);
    run("ATTRIB A.TXT");
    run("ATTRIB -R A.TXT");
    // Only the owner's write bit is required back; whether group and others regain theirs is not
    // pinned down.
    EXPECT_EQ(mode("A.TXT") & 0200u, 0200u);
    // Setting an attribute prints nothing, so the one row comes from the plain ATTRIB between +R
    // and -R.
    EXPECT_EQ(text_rows(), Lines{"  A    R     D:\\A.TXT"});
}

TEST_F(Attrib, HiddenMarksHideAndShowAndDirLeavesThemOut) {
    run("DIR");
    // DIR pads the name to eight columns and adds a blank before the extension, hence "A", eight
    // blanks and "TXT".
    EXPECT_TRUE(hm.screen_contains("A        TXT"));
    machine().console.cls();
    run("ATTRIB +H A.TXT");
    run("ATTRIB A.TXT");
    EXPECT_EQ(text_rows(), Lines{"  A   H      D:\\A.TXT"});
    machine().console.cls();
    run("DIR");
    EXPECT_FALSE(hm.screen_contains("A        TXT"));
    run("ATTRIB -H A.TXT");
    machine().console.cls();
    run("DIR");
    EXPECT_TRUE(hm.screen_contains("A        TXT"));
    EXPECT_TRUE(fs::exists(d("A.TXT")));  // the file itself is never renamed
}

TEST_F(Attrib, MinusHShowsADotFile) {
    run("ATTRIB");
    // Cutting the 13 attribute columns leaves the full DOS path of the dot file, which is fed back
    // to ATTRIB as its argument.
    const std::string dos_name = text_rows().at(1).substr(13);
    machine().console.cls();
    run("ATTRIB -H " + dos_name);
    run("ATTRIB " + dos_name);
    EXPECT_EQ(text_rows(), Lines{"  A          " + dos_name});
    // The host name keeps its dot, so the file is shown because of a kept mark and not because of
    // a rename.
    EXPECT_TRUE(fs::exists(d(".profile")));
}

TEST_F(Attrib, ArchiveIsBackupsCatalogue) {
    run("ATTRIB -A A.TXT");
    run("ATTRIB A.TXT");
    run("ATTRIB +A A.TXT");
    run("ATTRIB A.TXT");
    // A file BACKUP has never seen counts as changed, so A is set at first; -A leaves all 13
    // columns blank and +A brings the letter back.
    EXPECT_EQ(text_rows(), (Lines{"             D:\\A.TXT", "  A          D:\\A.TXT"}));
}

TEST_F(Attrib, MistakesGiveTheirMessages) {
    run("ATTRIB +X A.TXT");
    run("ATTRIB /X");
    run("ATTRIB +R NOSUCH.TXT");
    run("ATTRIB A.TXT B.TXT");
    EXPECT_EQ(text_rows(), (Lines{"Invalid parameter", "Invalid parameter", "File not found", "Invalid parameter"}));
    // None of the refused lines may have touched A.TXT, not even the one that named it twice over
    // with B.TXT.
    EXPECT_EQ(mode("A.TXT"), 0644u);
}

// /S takes the matching files of every directory below too, but never
// walks a link out of the drive, round a loop of links or into a hidden
// directory.
TEST_F(Attrib, SubdirectoriesWithSButNoLinkOutLoopOrHiddenDirectory) {
    // The directory lies beside the drive's own directory, so SUB/OUTSIDE is the only way to it
    // from D:.
    const std::string outside = hm.drive_dir('D') + "/../attrib-outside";
    fs::create_directories(outside);
    std::ofstream(outside + "/OUT.TXT") << "o";
    ::chmod((outside + "/OUT.TXT").c_str(), 0644);
    fs::create_directories(d("SUB/DEEP"));
    fs::create_directories(d(".cache"));
    for (const char* rel : {"SUB/B.TXT", "SUB/DEEP/C.TXT", "SUB/DEEP/C.DOC", ".cache/H.TXT"}) {
        file(rel);
        ::chmod(d(rel).c_str(), 0644);
    }
    ::symlink(outside.c_str(), d("SUB/OUTSIDE").c_str());
    ::symlink(d("SUB").c_str(), d("SUB/DEEP/LOOP").c_str());
    run("ATTRIB *.TXT /S");
    // A followed LOOP would list B.TXT and C.TXT again under longer paths, and a followed OUTSIDE
    // would add OUT.TXT.
    EXPECT_EQ(text_rows(), (Lines{"  A          D:\\A.TXT", "  A          D:\\SUB\\B.TXT", "  A          D:\\SUB\\DEEP\\C.TXT"}));
    machine().console.cls();
    run("ATTRIB +R SUB\\*.TXT /S");
    EXPECT_EQ(text_rows(), Lines{});
    EXPECT_EQ(mode("SUB/B.TXT"), 0444u);
    EXPECT_EQ(mode("SUB/DEEP/C.TXT"), 0444u);
    EXPECT_EQ(mode("SUB/DEEP/C.DOC"), 0644u);
    // /S goes down from the directory named in the specification, here SUB, so the match in the
    // root above it stays writable.
    EXPECT_EQ(mode("A.TXT"), 0644u);
    EXPECT_EQ(mode(".cache/H.TXT"), 0644u);
    struct stat st {};
    ::stat((outside + "/OUT.TXT").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    run("ATTRIB NOSUCH.* /S");
    EXPECT_EQ(text_rows(), Lines{"File not found"});
}

TEST_F(Attrib, ALinkOutOfTheDriveIsRefusedAndItsTargetLeftAlone) {
    const std::string outside = hm.drive_dir('D') + "/../attrib-outside.txt";
    std::ofstream(outside) << "o";
    ::chmod(outside.c_str(), 0644);
    ::symlink(outside.c_str(), d("LINK.TXT").c_str());
    // chmod follows links, so without the refusal +R would take the write bits from the file
    // outside the drive.
    run("ATTRIB +R LINK.TXT");
    EXPECT_EQ(text_rows(), Lines{"Access denied"});
    struct stat st {};
    ::stat(outside.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Needs a host file system that tells case apart. The name typed matches one twin exactly, and
// only that one may change.
TEST_F(Attrib, CaseTwinsAreChangedOneByOne) {
    file("Note.txt");
    file("NOTE.TXT");
    ::chmod(d("Note.txt").c_str(), 0644);
    ::chmod(d("NOTE.TXT").c_str(), 0644);
    run("ATTRIB +R NOTE.TXT");
    EXPECT_EQ(mode("NOTE.TXT"), 0444u);
    EXPECT_EQ(mode("Note.txt"), 0644u);
}

}  // namespace
