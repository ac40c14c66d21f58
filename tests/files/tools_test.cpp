// The disk tools, the DOS line, the jump to DOS and the utilities boxes:
// the command lines they run, their reports and where the screen goes.
#include "files_fixture.h"
#include "support/scratch_mount.h"

namespace files_test {
namespace {

using qt::scan::kF10;
using qt::scan::kF2;
using qt::scan::kF3;
using qt::scan::kF4;
using qt::scan::kF5;
using qt::scan::kF7;
using qt::scan::kF8;
using qt::scan::kF9;

// Lays out two directories with two files each on drive D for the tests of the tools. A key script
// is complete before run() starts, so a later step is reached by starting again from the drive
// question with the earlier keys repeated. Files and directories on the drives stay from one run
// to the next.
class ToolsTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        file('D', "WORK/GAME.EXE", "MZ");
        file('D', "WORK/README.TXT", "text");
        file('D', "OLD/ONE.TXT", "1");
        file('D', "OLD/TWO.TXT", "2");
    }
    // Answers the drive question with D and waits, so that the keys chained to it arrive on the
    // tree screen.
    qt::HeadlessHost& tree() { return answer('D').wait_passes(2); }
    bool report_shows(const std::string& text) const { return hm.screen_contains(text); }
};

TEST_F(ToolsTest, FindFileSearchesTheDriveForEXEWhenTheFieldIsEmpty) {
    tree().extended(kF7).wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 6, 57), "Enter File Name To Search For  (              )");
    EXPECT_EQ(tones(840, 2), 1);

    // ENTER on the empty field searches for EXE: GAME.EXE is reported and README.TXT, in the same
    // directory, is not.
    tree().extended(kF7).type("\r").wait_passes(3);
    run();
    EXPECT_TRUE(report_shows("D:\\WORK\\GAME.EXE")) << hm.screen_dump();
    EXPECT_FALSE(report_shows("README.TXT"));
    EXPECT_TRUE(hm.file_exists("TMO")) << "the report is in the install directory while it is shown";

    // The word is typed in small letters and without an extension, yet README.TXT must be found.
    tree().extended(kF7).type("readme\r").wait_passes(3);
    run();
    EXPECT_TRUE(report_shows("D:\\WORK\\README.TXT")) << hm.screen_dump();
    // ESC closes the report. The listing file TMO has to go with it, and the tree has to be drawn
    // again.
    tree().extended(kF7).type("readme\r").wait_passes(2).type("\x1b").wait_passes(3);
    run();
    EXPECT_FALSE(hm.file_exists("TMO"));
    EXPECT_EQ(text(10, 7, 8), "ROOT D:\\");
}

// CHKDSK /V through FIND sees DOS names only: a file whose host name holds
// the text is added, shown under its alias like every line of the report.
TEST_F(ToolsTest, FindFileFindsWordsOfHostNames) {
    // The alias REPORT~1.TXT does not hold the word "final", so this file can only be found
    // through its long host name. FINAL.DOC is found by its DOS name.
    file('D', "WORK/report_number_0_final_version.txt", "r");
    file('D', "OLD/FINAL.DOC", "f");
    // A long name without the word, which shows that having a host name is not enough to be
    // listed.
    file('D', "OLD/draft notes.txt", "d");
    tree().extended(kF7).type("final\r").wait_passes(3);
    run();
    EXPECT_TRUE(report_shows("D:\\OLD\\FINAL.DOC")) << hm.screen_dump();
    EXPECT_TRUE(report_shows("D:\\WORK\\REPORT~1.TXT")) << "found by its host name, shown by its alias";
    EXPECT_FALSE(report_shows("DRAFTN~1.TXT"));
    EXPECT_FALSE(report_shows("README.TXT"));
    EXPECT_FALSE(report_shows("final_version")) << "no host name is shown";
}

TEST_F(ToolsTest, TheFreeMemoryReportCarriesItsMarker) {
    // F5 gives the memory report on the tree screen; in the file walk the same key gives the
    // fragmentation report.
    tree().extended(kF5).wait_passes(3);
    run();
    EXPECT_TRUE(report_shows("bytes free")) << hm.screen_dump();
    EXPECT_TRUE(report_shows("\x11\xFE  Available memory"));
}

TEST_F(ToolsTest, TheDiskCheckWithoutFixesListsEveryFile) {
    tree().extended(kF4).wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 6, 57), "FIX file(s) if needed ( Y - N ), A No, will view tree");
    // N chooses the check without fixes, whose list is shown as a report that ESC closes. With Y
    // the check runs on a plain screen instead, and ENTER leads back.
    tree().extended(kF4).type("n").wait_passes(3);
    run();
    EXPECT_TRUE(report_shows("D:\\OLD\\ONE.TXT")) << hm.screen_dump();
    tree().extended(kF4).type("n").type("\x1b").wait_passes(3);
    run();
    EXPECT_EQ(text(10, 7, 8), "ROOT D:\\") << "back on the tree screen";
}

TEST_F(ToolsTest, TheDiskCheckWithFixesRunsOnAPlainScreen) {
    tree().extended(kF4).type("y").wait_passes(3);
    run();
    EXPECT_EQ(trimmed(25, 2, 30), "Press ENTER to return") << hm.screen_dump();
    EXPECT_EQ(hm.attr(25, 2), attr_of(15, 1));
    EXPECT_TRUE(hm.screen_contains("bytes total disk space"));
    // ENTER answers the prompt on row 25. The tree must then be drawn anew, as the check had the
    // screen to itself, and no TMO may remain.
    tree().extended(kF4).type("y").type("\r").wait_passes(3);
    run();
    EXPECT_EQ(text(10, 7, 8), "ROOT D:\\") << "the tree screen again";
    EXPECT_FALSE(hm.file_exists("TMO"));
}

TEST_F(ToolsTest, MakeAndDeleteADirectory) {
    // After F3 a letter chooses the action, M to make or D to delete, and the name follows. The
    // name typed in small letters is created as NEWDIR.
    tree().extended(kF3).type("m").type("newdir\r").wait_passes(3);
    run();
    EXPECT_TRUE(fs::is_directory(path('D', "NEWDIR"))) << hm.screen_dump();
    tree().extended(kF3).type("d").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 6, 40), "Enter Directory Name To Delete:");
    EXPECT_EQ(hm.attr(22, 6), attr_of(4, 0));
    // NEWDIR is still on the drive from the first run, so this run has something to delete.
    tree().extended(kF3).type("d").type("newdir\r").wait_passes(3);
    run();
    EXPECT_FALSE(exists('D', "NEWDIR"));
}

TEST_F(ToolsTest, DOnADirectoryErasesItWithItsFiles) {
    // In the root walk OLD is the first directory, WORK the second.
    tree().extended(kDown).type("d").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 6, 57), "WARNING !!  ERASE DIRECTORY, WITH ALL FILES ?  (Y - N)");
    // D asks first and Y confirms. The run before stopped at the question.
    tree().extended(kDown).type("dy").wait_passes(3);
    run();
    EXPECT_FALSE(exists('D', "OLD")) << hm.screen_dump();
    EXPECT_TRUE(exists('D', "WORK/GAME.EXE"));
}

TEST_F(ToolsTest, ErasingADirectoryThatLeadsOutOfTheDrivesDeletesNothing) {
    // OLD is replaced by a symbolic link to a directory outside the one that stands for drive D.
    // An erase that followed the link would delete KEEP.TXT.
    fs::remove_all(path('D', "OLD"));
    const std::string outside = hm.root() + "/outside";
    fs::create_directories(outside);
    std::ofstream(outside + "/KEEP.TXT") << "keep";
    fs::create_directory_symlink(outside, path('D', "OLD"));
    // This file lies in the parent of OLD. It would be lost if the change into OLD were refused
    // and the delete then ran where it stood.
    file('D', "ROOTFILE.TXT", "root");
    tree().extended(kDown).type("dy").wait_passes(3);
    run();
    EXPECT_TRUE(fs::exists(outside + "/KEEP.TXT"));
    EXPECT_EQ(contents('D', "ROOTFILE.TXT"), "root") << "the parent's files are not touched";
}

// What an erase could not take away is named: its subdirectories and the
// read-only files that RD's failure used to leave unsaid.
TEST_F(ToolsTest, ErasingADirectoryThatKeepsSomethingSaysWhatWasLeft) {
    file('D', "OLD/SUB/DEEP.TXT", "deep");
    file('D', "OLD/RO.TXT", "read only");
    // Only the owner's read permission is left, which makes RO.TXT a read-only file that the erase
    // has to keep and name.
    fs::permissions(path('D', "OLD/RO.TXT"), fs::perms::owner_read);
    bool named = false;
    // The message is looked for each time the screen is presented, since it need not be there any
    // more when the run ends. It names only what is left: ONE.TXT and TWO.TXT were erased, RO.TXT
    // and SUB stay.
    host().on_present = [&] { named = named || message_row() == "Not erased: OLD holds RO.TXT SUB"; };
    tree().extended(kDown).type("dy").wait_passes(3);
    run();
    // The hook refers to the local variable named, so it is taken off before that variable goes
    // out of scope.
    host().on_present = nullptr;
    EXPECT_TRUE(named) << hm.screen_dump();
    EXPECT_FALSE(exists('D', "OLD/ONE.TXT"));
    EXPECT_FALSE(exists('D', "OLD/TWO.TXT"));
    // The erase does not go down into subdirectories, so the file in SUB is intact.
    EXPECT_EQ(contents('D', "OLD/SUB/DEEP.TXT"), "deep");
    EXPECT_EQ(contents('D', "OLD/RO.TXT"), "read only");
}

// A directory that is another file system's mount is left whole, and a
// mount inside the erased directory is never entered.
TEST_F(ToolsTest, ErasingStaysOnTheFileSystemOfTheList) {
    using testsupport::ScratchMount;
    // Both kinds are needed: a tmpfs has a device number of its own, while a bind mount can carry
    // the same number as the directory around it, so comparing device numbers alone would not tell
    // it apart.
    for (const ScratchMount::Kind kind : {ScratchMount::Kind::Tmpfs, ScratchMount::Kind::Bind}) {
        SCOPED_TRACE(kind == ScratchMount::Kind::Tmpfs ? "tmpfs" : "bind mount");
        // Clears what SetUp or the pass before has left in OLD. The inner mount object of that
        // pass is already destroyed here, because it is local to the loop body.
        fs::remove_all(path('D', "OLD"));
        {
            // The mount object has a block of its own, so that it is destroyed before OLD is
            // removed and filled again for the second half.
            ScratchMount mount(kind, path('D', "OLD"), hm.root() + "/scratch-old");
            // Where the host does not allow the mount, the whole test is skipped, not just this
            // kind, because GTEST_SKIP returns from the test body.
            if (!mount.mounted()) GTEST_SKIP() << mount.why();
            // Written after mounting, so the file lies in the mounted file system and not in the
            // directory underneath it.
            file('D', "OLD/BEHIND.TXT", "behind");
            bool named = false;
            host().on_present = [&] { named = named || message_row() == "Not erased: OLD is another file system"; };
            tree().extended(kDown).type("dy").wait_passes(3);
            run();
            host().on_present = nullptr;
            EXPECT_TRUE(named) << hm.screen_dump();
            EXPECT_EQ(contents('D', "OLD/BEHIND.TXT"), "behind");
        }
        fs::remove_all(path('D', "OLD"));
        file('D', "OLD/ONE.TXT", "1");
        // Second half: OLD is an ordinary directory and only MNT inside it is a mount. ONE.TXT
        // must be erased, while MNT stays with its file and is named in the message.
        ScratchMount inside(kind, path('D', "OLD/MNT"), hm.root() + "/scratch-inside");
        if (!inside.mounted()) GTEST_SKIP() << inside.why();
        file('D', "OLD/MNT/BEHIND.TXT", "behind");
        bool named = false;
        host().on_present = [&] { named = named || message_row() == "Not erased: OLD holds MNT"; };
        tree().extended(kDown).type("dy").wait_passes(3);
        run();
        host().on_present = nullptr;
        EXPECT_TRUE(named) << hm.screen_dump();
        EXPECT_FALSE(exists('D', "OLD/ONE.TXT"));
        EXPECT_EQ(contents('D', "OLD/MNT/BEHIND.TXT"), "behind");
    }
}

// F7's field left with ESC on the tree screen, then N: the tree screen's
// listing goes with it.
TEST_F(ToolsTest, NoListingIsLeftAfterTheTreeScreensFindFileIsLeft) {
    tree().extended(kF7).wait_passes(2).type("\x1b").wait_passes(2).type("n").wait_passes(3);
    run();
    EXPECT_EQ(menu_runs, 1) << hm.screen_dump();
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(leftovers().empty()) << leftovers().front();
}

TEST_F(ToolsTest, TheDosLineHoldsADriveForTheNextCommand) {
    tree().extended(kF2).wait_passes(2);
    run();
    EXPECT_EQ(text(22, 6, 3), "D:>");
    EXPECT_EQ(hm.attr(22, 6), attr_of(15, 1));

    // A drive letter alone changes the prompt and runs nothing; the drive is kept for the command
    // that follows.
    tree().extended(kF2).type("a:\r").wait_passes(2);
    run();
    EXPECT_EQ(text(22, 6, 3), "A:>") << "nothing ran yet";

    // The directory HELD turns up on A, which proves that the held drive was in force when MD ran.
    tree().extended(kF2).type("a:\r").type("md held\r").wait_passes(2);
    run();
    EXPECT_TRUE(fs::is_directory(path('A', "HELD"))) << hm.screen_dump();
    EXPECT_EQ(trimmed(25, 1, 40), "Press <ENTER> to return to the Nimbrel");

    // A new name is used because HELD exists since the run before. The last ENTER answers the
    // prompt to return, after which D must be current again although the command ran on A.
    tree().extended(kF2).type("a:\r").type("md held2\r").type("\r").wait_passes(3);
    run();
    EXPECT_EQ(hm.machine().files.current_drive(), 'D') << "the view drive is current again";
    EXPECT_EQ(text(10, 7, 8), "ROOT D:\\");
}

TEST_F(ToolsTest, ACdOnTheDosLineRunsWithTheNextCommand) {
    // INNER has to be made inside WORK, so the CD must still hold when MD runs. Afterwards the
    // current path is the root again.
    tree().extended(kF2).type("cd\\work\r").type("md inner\r").type("\r").wait_passes(3);
    run();
    EXPECT_TRUE(fs::is_directory(path('D', "WORK/INNER"))) << hm.screen_dump();
    EXPECT_EQ(hm.machine().files.current_path(), "D:\\");
}

TEST_F(ToolsTest, JumpToDosUntilExit) {
    // EXIT ends the jump, and the keys before it go to the DOS prompt.
    tree().extended(kF8).wait_passes(2).type("md jumped\r").type("exit\r").wait_passes(3);
    run();
    EXPECT_TRUE(fs::is_directory(path('D', "JUMPED"))) << hm.screen_dump();
    EXPECT_EQ(text(10, 7, 8), "ROOT D:\\") << "the tree screen again";
}

TEST_F(ToolsTest, TheUtilitiesBoxesAndTheVerifySwitch) {
    tree().extended(kF10).wait_passes(2);
    run();
    // The top edge of the box is 27 characters wide: two corners, eight line characters on either
    // side and the nine letters of UTILITIES.
    EXPECT_EQ(text(10, 35, 27), "\xC9" + std::string(8, '\xCD') + "UTILITIES" + std::string(8, '\xCD') + "\xBB");
    EXPECT_EQ(text(11, 38, 13), "F2 = DOS Line");
    EXPECT_EQ(text(18, 37, 21), "DEL = Untag Directory");
    // V acts differently in the two places: on the tree screen it only closes the box, in the file
    // walk it switches VERIFY and the box stays to show the new state.
    tree().extended(kF10).type("v").wait_passes(3);
    run();
    EXPECT_EQ(text(10, 7, 8), "ROOT D:\\") << "V closes the tree screen's box";

    // The file walk of WORK: F9, V switches verify on.
    tree().extended(kDown).extended(kDown).type("\r").wait_passes(2).extended(kF9).type("v").wait_passes(2);
    run();
    EXPECT_EQ(text(18, 39, 21), "V = Verify Copies-On ");
    // The machine's own switch is checked as well as the label, so that a box which merely changed
    // its text would not pass.
    EXPECT_TRUE(hm.machine().command.verify);
}

TEST_F(ToolsTest, TheFragmentationReportAfterF5InTheFileWalk) {
    // Two steps down reach WORK, the second directory after OLD, and ENTER opens its files before
    // F5 is pressed.
    tree().extended(kDown).extended(kDown).type("\r").wait_passes(2).extended(kF5).wait_passes(3);
    run();
    EXPECT_EQ(text(1, 34, 9), " Pagovia ") << hm.screen_dump();
    tree().extended(kDown).extended(kDown).type("\r").wait_passes(2).extended(kF5).type("\x1b").wait_passes(3);
    run();
    EXPECT_EQ(trimmed(6, 7, 30), "Path = D:\\WORK") << "the list again";
}

}  // namespace
}  // namespace files_test
