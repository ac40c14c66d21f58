// Tagging and the file operations of the file walk: the questions, the
// commands they run and what happens to the files; and the error handler's
// table.
#include <functional>

#include "files/qtfiles_flow.h"
#include "files_fixture.h"
#include "support/full_disk.h"

namespace files_test {
namespace {

using qt::scan::kF1;

// Each test follows one pattern: queue a script of keys, call run(), which plays it from the drive
// question on, then read the screen, the tones and the disk. A script that stops early leaves its
// last question on screen. Files and recorded tones carry over from one run() to the next inside a
// test, so later scripts depend on what earlier ones left behind.
class OpsTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        dir('D', "DEST");
        // Each file has its own size and letter, so a total or a copied content shows which files
        // were handled: A and B together make 300 bytes.
        file('D', "WORK/A.TXT", std::string(100, 'a'));
        file('D', "WORK/B.TXT", std::string(200, 'b'));
        file('D', "WORK/C.TXT", std::string(300, 'c'));
    }
    // D:, the root walk onto WORK (after DEST) and ENTER: the bar on A.TXT.
    qt::HeadlessHost& at_first_file() {
        // The first Down lands on DEST, the second on WORK, so a test that adds a root directory
        // sorting before WORK would send ENTER into the wrong place. The keys are only queued
        // here; the host is returned so that a test can chain its own keys before run().
        return answer('D').wait_passes(2).extended(kDown).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    }
    std::vector<std::string> dest_files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path('D', "DEST"))) names.push_back(entry.path().filename());
        // A directory iterator gives no set order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(OpsTest, TagAndUntagFilesKeepTheTotals) {
    // Traced: T tags A, Down, T tags B, the second T on B only sounds 45, Down, U on the untagged
    // C only sounds 156. That leaves two tags and 100 + 200 = 300 bytes. Both cases of the letter
    // are used, since either must work.
    at_first_file().type("t").extended(kDown).type("T").type("T").extended(kDown).type("u").wait_passes(2);
    run();
    EXPECT_EQ(hm.row(10)[5], '\x10') << hm.screen_dump();
    EXPECT_EQ(hm.row(11)[5], '\x10');
    EXPECT_EQ(text(7, 42, 7), "#Tagged");
    EXPECT_EQ(text(8, 43, 5), "    2");
    EXPECT_EQ(text(7, 33, 7), "Total #");
    EXPECT_EQ(text(8, 32, 9), "      300");
    EXPECT_EQ(tones(45, 3), 1) << "B tagged twice";
    EXPECT_EQ(tones(156, 3), 1) << "C never tagged";

    // Untagging the last one leaves 0 on screen; Up asks to untag all.
    at_first_file().type("t").type("u").wait_passes(2);
    run();
    EXPECT_EQ(text(8, 43, 5), "    0");
    // With one file tagged, Up from the first file brings the untag question instead of moving the
    // bar. This script stops at the question; the next one repeats it and answers Y.
    at_first_file().type("t").extended(kUp).wait_passes(2);
    run();
    EXPECT_EQ(prompt_row(), "Untag All Files  ( Y - N )");
    at_first_file().type("t").extended(kUp).type("y").wait_passes(3);
    run();
    EXPECT_EQ(hm.row(10)[5], ' ') << "the tags are dropped";
}

TEST_F(OpsTest, CopyOneFileToATypedPath) {
    // The three scripts each go one step further: C shows the question, Y asks for the path, and
    // the path with ENTER makes the copy. Stopping short is what lets the test read each prompt.
    at_first_file().type("c").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 8, 50), "Copy A.TXT  ( Y - N )");
    EXPECT_EQ(tones(580, 1), 1);

    at_first_file().type("cy").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 6, 12), "Enter Path:");

    at_first_file().type("cyd:\\dest\r").wait_passes(3);
    run();
    EXPECT_EQ(contents('D', "DEST/A.TXT"), std::string(100, 'a'));
    // Comparing the whole listing, not just looking for A.TXT, is what would expose a probe file
    // left in the destination.
    EXPECT_EQ(dest_files(), std::vector<std::string>{"A.TXT"}) << "the probe file is gone";
    EXPECT_EQ(text(10, 7, 12), "A        TXT") << "the walk waits on the same file";
    EXPECT_EQ(trimmed(22, 6, 57), "Use Pg Dn, To Select.....Then Use Letters Above");
}

TEST_F(OpsTest, ASingleLetterIsTheRootOfThatDrive) {
    // After C and Y the typed path is the lone letter a, with no colon or backslash, and the copy
    // must land in the root of A:.
    at_first_file().type("cya\r").wait_passes(3);
    run();
    EXPECT_EQ(contents('A', "A.TXT"), std::string(100, 'a')) << "another drive is an ordinary destination";
}

TEST_F(OpsTest, RefusedDestinationsShowTheExampleAndAskAgain) {
    // Each entry breaks the form of a path in its own way: no drive letter, a command in front, a
    // step up with two dots, a switch, a wildcard, or a name of eleven characters where eight fit.
    // DEST exists, so a refusal cannot be put down to a missing directory.
    for (const char* typed : {"\\DEST", ":DEST", "CD\\DEST", "COPY D:\\DEST", "D:\\..\\DEST", "D:\\DEST /V",
                              "D:\\*.*", "D:\\TOOLONGNAME"}) {
        SCOPED_TRACE(typed);
        // The speaker keeps its tones from run to run, so they are cleared for the count of two
        // below: one for the first question and one for the question asked again.
        hm.speaker().tones.clear();
        at_first_file().type("cy").type(typed).type("\r").wait_passes(3);
        run();
        EXPECT_EQ(trimmed(22, 8, 50), "Copy A.TXT  ( Y - N )") << hm.screen_dump();
        EXPECT_EQ(tones(580, 1), 2) << "the question from its start";
        EXPECT_TRUE(dest_files().empty());
    }
}

TEST_F(OpsTest, AMissingPathReachesTheHandlerAndTheQuestionAgain) {
    // This path is well formed, so it gets past the check of its form and fails only because the
    // directory is missing. The handler then takes its copy mode 1 row for a path not found: the
    // message, and back to the single-file copy question.
    at_first_file().type("cyd:\\nope\\sub\r").wait_passes(3);
    run();
    EXPECT_EQ(message_row(), "SORRY..Cannot find path..Try again");
    EXPECT_EQ(trimmed(22, 8, 50), "Copy A.TXT  ( Y - N )");
    // The failed copy must not create the missing directory on its way.
    EXPECT_FALSE(exists('D', "NOPE"));
}

TEST_F(OpsTest, TaggedFilesGoToTheTaggedDirectory) {
    // T on DEST in the root walk, then A and C tagged in WORK.
    answer('D').wait_passes(2).extended(kDown).type("t").extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    // A and C are tagged and B between them is passed over, so the copy below also shows that an
    // untagged neighbour stays behind.
    host().type("t").extended(kDown).extended(kDown).type("t").type("c").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 6, 57), "Copy Tagged Files To D:\\DEST ( Y - N )") << hm.screen_dump();
    EXPECT_EQ(tones(646, 3), 1);

    answer('D').wait_passes(2).extended(kDown).type("t").extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    // No path follows the Y here: the tagged directory is the destination, so the copy starts at
    // once.
    host().type("t").extended(kDown).extended(kDown).type("t").type("cy").wait_passes(3);
    run();
    EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT", "C.TXT"}));
}

// The re-list after a tagged copy starts the walk again from its first
// file: the selection counter from 1, no " Last File " on the first file.
TEST_F(OpsTest, TheWalkAfterATaggedCopyCountsFromTheFirstFile) {
    at_first_file().type("t").extended(kDown).extended(kDown).type("t");
    host().type("cyd:\\dest\r").wait_passes(3);
    run();
    EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT", "C.TXT"}));
    EXPECT_EQ(message_row(), "") << hm.screen_dump();
    EXPECT_EQ(text(10, 7, 12), "A        TXT") << "the bar is on the first file again";

    at_first_file().type("t").extended(kDown).extended(kDown).type("t");
    // After the re-list the bar is on the first file with the counter at 1, so one Down must show
    // 2. A counter carried over from the walk before the copy would show a higher number.
    host().type("cyd:\\dest\r").wait_passes(3).extended(kDown).wait_passes(2);
    run();
    EXPECT_EQ(trim_copy(text(22, 57, 6)), "2") << hm.screen_dump();
    EXPECT_EQ(message_row(), "");
}

TEST_F(OpsTest, ATaggedCopyGoesOnPastAFileItCannotCopyAndNamesIt) {
    const std::string outside = hm.root() + "/outside.txt";
    std::ofstream(outside) << "not on any drive";
    // The link's target lies beside the drives, not in one of them. B2.TXT sorts after B.TXT and
    // before C.TXT, so two Downs reach it and the untagged C.TXT remains the last file.
    fs::create_symlink(outside, path('D', "WORK/B2.TXT"));
    // A, B, B2 tagged; B2 leads out of the drives and cannot be read.
    at_first_file().type("t").extended(kDown).type("t").extended(kDown).type("t");
    host().type("cyd:\\dest\r").wait_passes(3);
    run();
    EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT", "B.TXT"})) << hm.screen_dump();
    EXPECT_EQ(message_row(), "Not copied: B2.TXT");
    // Reading through the link proves two things at once: the link still stands and its target
    // kept its text.
    EXPECT_EQ(contents('D', "WORK/B2.TXT"), "not on any drive") << "the link is left alone";
    EXPECT_FALSE(exists('D', "DEST/B2.TXT")) << "nothing outside the drives is read";
}

// The file left out is the last of the list, where the walk starts again:
// the message stays readable, the walk's " Last File " goes beside it.
TEST_F(OpsTest, TheMessageOfALeftOutLastFileIsNotWrittenOver) {
    // With A, B and C gone, Z.TXT is both the first and the last file, which brings the two
    // messages together on row 5.
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) fs::remove(path('D', std::string("WORK/") + name));
    const std::string outside = hm.root() + "/outside.txt";
    std::ofstream(outside) << "not on any drive";
    fs::create_symlink(outside, path('D', "WORK/Z.TXT"));
    // Z, the only file, tagged; it leads out of the drives.
    at_first_file().type("t");
    host().type("cyd:\\dest\r").wait_passes(3);
    run();
    EXPECT_TRUE(dest_files().empty()) << hm.screen_dump();
    // The row is read 70 columns wide instead of through message_row(), which takes 60, to leave
    // room for the second message. The first must start the row; the second may stand anywhere
    // after it.
    const std::string row = trimmed(5, 6, 70);
    EXPECT_EQ(row.rfind("Not copied: Z.TXT", 0), 0u) << hm.screen_dump();
    EXPECT_NE(row.find("Last File"), std::string::npos) << row;
}

TEST_F(OpsTest, CopyAllFilesWithF1) {
    at_first_file().extended(kF1).wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 6, 30), "Copy All Files ( Y - N )");
    // Nothing is tagged in either script: F1 takes the whole listing and still asks for a path,
    // since no directory is tagged as the destination.
    at_first_file().extended(kF1).type("y").type("d:\\dest\r").wait_passes(3);
    run();
    EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
}

// Host files named like devices are copied under the aliases they are
// listed by, not refused.
TEST_F(OpsTest, CopyAllTakesHostFilesNamedLikeDevicesUnderTheirAliases) {
    file('D', "WORK/prn", "printer?");
    file('D', "WORK/aux.txt", "aux?");
    at_first_file().extended(kF1).type("y").type("d:\\dest\r").wait_passes(3);
    run();
    // The list is in byte order: the dot sorts before U, so A.TXT comes ahead of AUX~1.TXT.
    EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT", "AUX~1.TXT", "B.TXT", "C.TXT", "PRN~1"}))
        << hm.screen_dump();
    EXPECT_EQ(contents('D', "DEST/PRN~1"), "printer?");
}

TEST_F(OpsTest, DeleteOneFileOrTheTaggedFiles) {
    at_first_file().type("d").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 8, 40), "DELETE A.TXT  ( Y - N )");
    // The question is drawn with foreground 4 on background 0, while the scheme's general text is
    // 6.
    EXPECT_EQ(hm.attr(22, 8), attr_of(4, 0));
    at_first_file().type("dn").wait_passes(2);
    run();
    EXPECT_TRUE(exists('D', "WORK/A.TXT")) << "N deletes nothing";

    at_first_file().type("dy").wait_passes(3);
    run();
    EXPECT_FALSE(exists('D', "WORK/A.TXT"));
    EXPECT_TRUE(exists('D', "WORK/B.TXT"));
    EXPECT_EQ(text(10, 7, 12), "B        TXT") << "a fresh listing";

    // A.TXT is gone by now, so the bar starts on B.TXT and one Down reaches C.TXT. The first
    // script only reads the question and deletes nothing; the second answers it.
    at_first_file().type("t").extended(kDown).type("t").type("d").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 8, 40), "DELETE Tagged Files  ( Y - N )");
    at_first_file().type("t").extended(kDown).type("t").type("dy").wait_passes(3);
    run();
    EXPECT_FALSE(exists('D', "WORK/B.TXT"));
    EXPECT_FALSE(exists('D', "WORK/C.TXT"));
}

TEST_F(OpsTest, DeletingATaggedLinkRemovesOnlyTheLink) {
    const std::string outside = hm.root() + "/outside.txt";
    std::ofstream(outside) << "keep me";
    fs::create_symlink(outside, path('D', "WORK/B2.TXT"));
    // Two Downs from A.TXT pass B.TXT and stop on the link, which is tagged and then deleted by
    // the tagged route.
    at_first_file().extended(kDown).extended(kDown).type("t").type("dy").wait_passes(3);
    run();
    // is_symlink looks at the link itself, whereas the fixture's exists() follows it and would
    // report on the target.
    EXPECT_FALSE(fs::is_symlink(path('D', "WORK/B2.TXT")));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

TEST_F(OpsTest, RenameAndLabel) {
    at_first_file().type("ry").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 8, 40), "Rename A.TXT        To (            )");
    at_first_file().type("rynew.txt\r").wait_passes(3);
    run();
    EXPECT_EQ(contents('D', "WORK/NEW.TXT"), std::string(100, 'a'));
    EXPECT_FALSE(exists('D', "WORK/A.TXT"));

    hm.speaker().tones.clear();
    // After the rename to NEW.TXT the listing starts with B.TXT, so that is the file this script
    // tries to rename. A name with two dots is refused with the 45 tone, and the file keeps its
    // name. The tones were cleared so that only this refusal is counted.
    at_first_file().type("ryb.c.d\r").wait_passes(3);
    run();
    EXPECT_EQ(tones(45, 3), 1) << "a name DOS cannot take";
    EXPECT_TRUE(exists('D', "WORK/B.TXT"));

    at_first_file().type("lyproj_1\r").wait_passes(3);
    run();
    // The label was typed in lower case and is stored in upper case.
    EXPECT_EQ(hm.machine().files.volume_label('D'), "PROJ_1");
}

TEST_F(OpsTest, EnterRunsProgramsOnly) {
    at_first_file().type("\r").wait_passes(2);
    run();
    EXPECT_EQ(tones(55, 3), 1);

    // The batch file makes a directory, a trace on the disk that it really ran. GO.BAT sorts after
    // C.TXT, hence three Downs.
    file('D', "WORK/GO.BAT", "MD D:\\RAN\r\n");
    at_first_file().extended(kDown).extended(kDown).extended(kDown).type("\r").wait_passes(3);
    run();
    EXPECT_TRUE(exists('D', "RAN")) << hm.screen_dump();
}

// The handler is called directly, without running qtfiles. The same error leads to different
// places by copy mode: a path not found goes back to the single copy in mode 1, to the tagged copy
// in mode 2, and to the menu in mode 0. A full disk or a drive that is not ready leads to the
// drive question.
TEST(ErrorHandlerTest, TheTable) {
    struct Case {
        int number;
        int copy_mode;
        const char* message;
        qtfiles::Next next;
    };
    using qtfiles::Next;
    const std::vector<Case> cases = {
        {qt::err::kDiskFull, 0, "Disk full", Next::DriveQuestion},
        {qt::err::kFileAlreadyExists, 1, "FILE NAME ALREADY EXISTS, PLEASE USE NEW NAME", Next::CopyFile},
        {qt::err::kPathFileAccessError, 2, "Path error..Try again", Next::CopyTagged},
        {qt::err::kPathFileAccessError, 1, "Path error..Try again", Next::CopyFile},
        {qt::err::kPathNotFound, 1, "SORRY..Cannot find path..Try again", Next::CopyFile},
        {qt::err::kPathNotFound, 2, "SORRY..Cannot find path..Try again", Next::CopyTagged},
        {qt::err::kDiskNotReady, 0, "Drive NOT ready..Please check drive", Next::DriveQuestion},
        {qt::err::kPermissionDenied, 1, "DISKETTE IS WRITE PROTECTED", Next::DriveQuestion},
        {qt::err::kDeviceUnavailable, 0, "SORRY..That Drive is unavailable", Next::DriveQuestion},
        {qt::err::kOutOfMemory, 0, "", Next::End},
        {qt::err::kPathNotFound, 0, "Error .. Please restart", Next::ReturnToMenu},
        {qt::err::kPathFileAccessError, 0, "Error .. Please restart", Next::ReturnToMenu},
        {qt::err::kBadFileName, 0, "Error .. Please restart", Next::ReturnToMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " in copy mode " + std::to_string(c.copy_mode));
        // A fresh machine for each case keeps an earlier message or tone from passing for this
        // one's.
        qt::HeadlessMachine hm;
        qtfiles::FilesState s;
        s.copy_mode = c.copy_mode;
        const Next next = qtfiles::handle_error(hm.machine(), s, qt::BasicError(c.number, "test"));
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(qt::rtrim(hm.row_text(5, 6, 60)), c.message);
        // The mode is back to 0 whatever it was, so a later error is not taken for one in a copy
        // that is over.
        EXPECT_EQ(s.copy_mode, 0);
        // Out of memory is the one silent case: no message, no tone, and the program ends. The
        // others must sound something.
        EXPECT_EQ(hm.speaker().tones.empty(), c.number == qt::err::kOutOfMemory);
    }
}

}  // namespace
}  // namespace files_test

namespace files_test {
namespace {

// Both copy routes are run, the single file first and then the tagged one, because each must leave
// a user's AS and AS69 alone. The full listing after each run shows that neither file was removed
// and no further probe was left.
TEST_F(OpsTest, ProbeFilesNeverTouchTheUsersFilesOfThoseNames) {
    file('D', "DEST/AS", "mine");
    file('D', "DEST/AS69", "mine too");
    at_first_file().type("cyd:\\dest\r").wait_passes(3);
    run();
    EXPECT_EQ(contents('D', "DEST/AS"), "mine");
    EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT", "AS", "AS69"}));
    at_first_file().type("t").type("cyd:\\dest\r").wait_passes(3);
    run();
    EXPECT_EQ(contents('D', "DEST/AS69"), "mine too");
    EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT", "AS", "AS69"}));
}

TEST_F(OpsTest, ADirectoryTaggedBelowTheRootIsNamedInFull) {
    dir('D', "WORK/SUB");
    // In WORK the bar starts on SUB: T tags it, Down to A.TXT, C.
    at_first_file().type("t").extended(kDown).type("c").wait_passes(2);
    run();
    EXPECT_EQ(trimmed(22, 6, 57), "Copy A.TXT To D:\\WORK\\SUB (Y-N)") << hm.screen_dump();
    // SUB is a tagged directory and A.TXT an untagged file: the tag sets only the destination, and
    // C copies the file under the bar. As the destination is known, Y alone completes it.
    at_first_file().type("t").extended(kDown).type("cy").wait_passes(3);
    run();
    EXPECT_EQ(contents('D', "WORK/SUB/A.TXT"), std::string(100, 'a'));
}

// A tagged file changed on the host between the tag and the operation: a
// tagged operation acts only on what is still the file that was tagged,
// and names the others with the files it left out.
TEST_F(OpsTest, ATaggedFileSwappedOnTheHostIsLeftOutAndNamed) {
    // KEEP.TXT is the target of the link swapped in below. It lies on D: itself, so the link could
    // be read; it must be left out because it is no longer the file that was tagged, not because
    // it leads off the drives.
    file('D', "KEEP.TXT", "kept");
    const struct Swap {
        const char* name;
        std::function<void()> swap;
    } swaps[] = {
        {"a directory with files", [this] {
             fs::remove(path('D', "WORK/B.TXT"));
             file('D', "WORK/B.TXT/IN1.TXT", "in1");
             file('D', "WORK/B.TXT/IN2.TXT", "in2");
         }},
        {"a link", [this] {
             fs::remove(path('D', "WORK/B.TXT"));
             fs::create_symlink(path('D', "KEEP.TXT"), path('D', "WORK/B.TXT"));
         }},
        {"nothing", [this] { fs::remove(path('D', "WORK/B.TXT")); }},
    };
    // The key that asks, then (once the question shows) the answers.
    const struct Operation {
        // The key and its answers are kept apart so that the swap can happen between them, while
        // the question is showing.
        const char* key;
        const char* answers;
        const char* question;
        const char* message;
    } operations[] = {
        {"d", "y", "DELETE Tagged Files", "Not deleted: B.TXT"},
        {"c", "yd:\\dest\r", "Copy Tagged Files", "Not copied: B.TXT"},
    };
    for (const Swap& swap : swaps) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(swap.name) + ", " + op.key);
            // Every swap meets every operation, six rounds in all, and each round starts from
            // fresh directories because the one before deleted, copied or replaced files.
            fs::remove_all(path('D', "WORK"));
            fs::remove_all(path('D', "DEST"));
            dir('D', "DEST");
            file('D', "WORK/A.TXT", "a");
            file('D', "WORK/B.TXT", "b");
            file('D', "WORK/C.TXT", "c");
            // The bar comes back to C.TXT, which is never the last file.
            for (const char* more : {"WORK/D.TXT", "WORK/E.TXT", "WORK/F.TXT", "WORK/G.TXT"}) file('D', more, "d");
            bool swapped = false, asked_again = false, named = false;
            // The hook runs as screens are shown, which gives the test its moment: the files are
            // tagged, the question is up, and no answer has been given yet.
            host().on_present = [&] {
                // The swap must happen once only. The question can be shown again, and a second
                // fs::remove on B.TXT would throw once it is a directory with files in it.
                if (!swapped && prompt_row().find(op.question) != std::string::npos) {
                    swap.swap();
                    swapped = true;
                }
                // DOS asks this before it empties a directory, so seeing it would mean that B.TXT
                // had been handed to a delete as a directory.
                if (hm.screen_contains("Are you sure")) asked_again = true;
                // The walk that follows may write over row 5 later.
                if (message_row() == op.message) named = true;
            };
            // The answers come after the question's tone has sounded.
            at_first_file().type("t").extended(kDown).type("t").extended(kDown).type("t").type(op.key).wait_seconds(2);
            host().type(op.answers).wait_passes(3);
            run();
            // The hook holds references to this round's local variables, so it is dropped before
            // they go out of scope. It comes ahead of the ASSERT, which would leave the test at
            // once on failure.
            host().on_present = nullptr;
            // Without the swap the checks below would say nothing about it, so the test stops here
            // if it never took place.
            ASSERT_TRUE(swapped) << hm.screen_dump();
            EXPECT_FALSE(asked_again);
            EXPECT_TRUE(named) << op.message << "\n" << hm.screen_dump();
            // B.TXT stands between the two other tagged files, so finding C.TXT handled shows that
            // the operation went on past the one it left out.
            if (op.key[0] == 'd') {
                EXPECT_FALSE(exists('D', "WORK/A.TXT"));
                EXPECT_FALSE(exists('D', "WORK/C.TXT"));
            } else {
                EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT", "C.TXT"}));
            }
            // D.TXT was never tagged and must survive both operations.
            EXPECT_EQ(contents('D', "WORK/D.TXT"), "d");
            if (std::string(swap.name) == "a directory with files") {
                EXPECT_EQ(contents('D', "WORK/B.TXT/IN1.TXT"), "in1");
                EXPECT_EQ(contents('D', "WORK/B.TXT/IN2.TXT"), "in2");
            }
            if (std::string(swap.name) == "a link") {
                EXPECT_TRUE(fs::is_symlink(path('D', "WORK/B.TXT")));
            }
            EXPECT_EQ(contents('D', "KEEP.TXT"), "kept");
        }
    }
}

// Rename and the single delete act on a listed file only while it is one.
TEST_F(OpsTest, AFileSwappedForADirectoryIsNotRenamedOrDeleted) {
    // The cases cover a rename with the file tagged, a rename with it untagged, and the single
    // delete. As above, the keys bring up the question and the answers follow after the swap.
    const struct {
        const char* keys;
        const char* answers;
        const char* question;
        const char* message;
    } cases[] = {
        {"tr", "yNEW.TXT\r", "Rename B.TXT", "Not renamed: B.TXT"},  // tagged first
        {"r", "yNEW.TXT\r", "Rename B.TXT", "Not renamed: B.TXT"},
        {"d", "y", "DELETE B.TXT", "Not deleted: B.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // The round before left B.TXT as a directory, which has to go with its contents before a
        // plain file of that name can be written.
        fs::remove_all(path('D', "WORK/B.TXT"));
        file('D', "WORK/B.TXT", "b");
        bool swapped = false, named = false;
        host().on_present = [&] {
            if (!swapped && prompt_row().find(c.question) != std::string::npos) {
                fs::remove(path('D', "WORK/B.TXT"));
                file('D', "WORK/B.TXT/IN.TXT", "in");
                swapped = true;
            }
            // The message is noted as soon as it appears, since row 5 may be written over before
            // the run ends.
            if (message_row() == c.message) named = true;
        };
        // One Down moves from A.TXT to B.TXT. The wait gives the question time to show, and so the
        // hook time to swap, before the answers are typed.
        at_first_file().extended(kDown).type(c.keys).wait_seconds(2);
        host().type(c.answers).wait_passes(3);
        run();
        host().on_present = nullptr;
        ASSERT_TRUE(swapped) << hm.screen_dump();
        EXPECT_TRUE(named) << c.message << "\n" << hm.screen_dump();
        EXPECT_EQ(contents('D', "WORK/B.TXT/IN.TXT"), "in");
        EXPECT_FALSE(exists('D', "WORK/NEW.TXT"));
    }
}

// This uses the base fixture, so D: holds only DEST and MANY, and two Downs in the root reach
// MANY.
TEST_F(FilesTest, MoreThan745FilesAreListedTaggedAndCopied) {
    constexpr int kFiles = 760;
    for (int n = 1; n <= kFiles; ++n) {
        std::string name = std::to_string(n);
        // Numbers are padded to four digits so that the order of names is the order of numbers: 7
        // gives F0007.DAT and 760 gives F0760.DAT. Each file holds its own number, which tells the
        // copies apart.
        file('D', "MANY/F" + std::string(4 - name.size(), '0') + name + ".DAT", name);
    }
    dir('D', "DEST");
    answer('D').wait_passes(2).extended(kDown).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    // From the first file, 759 Downs reach the 760th. Only that one is tagged, so the copy depends
    // on a tag set at the far end of the list.
    down(kFiles - 1).type("t").type("c").type("y").type("d:\\dest\r").wait_passes(3);
    run();
    EXPECT_EQ(stat(18), "760") << hm.screen_dump();
    EXPECT_EQ(contents('D', "DEST/F0760.DAT"), "760") << "the 760th file tagged and copied";
}

}  // namespace
}  // namespace files_test

namespace files_test {
namespace {

TEST_F(FilesTest, HostNamesThatAreNot83AreWalkedViewedAndCopiedUnderTheirHostNames) {
    file('D', "WORK/Quarterly Report.txt", "Q1 figures\r\n");
    // The two names differ only in case, so the host's file system must tell cases apart;
    // otherwise the second write would replace the first file.
    file('D', "WORK/notes.txt", "lower\r\n");
    file('D', "WORK/NOTES.TXT", "upper\r\n");
    file('D', "WORK/run.sh", "#!/bin/sh\n");
    ::chmod(path('D', "WORK/run.sh").c_str(), 0755);
    dir('D', "DEST");
    // In WORK: NOTES.TXT (one of the case twins), NOTES~1.TXT, QUARTE~1.TXT.
    answer('D').wait_passes(2).extended(kDown).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    // Two Downs pass both twins and stop on QUARTE~1.TXT, so the text on screen shows that the
    // alias leads back to the long host name.
    down(2).type("v").wait_passes(2);
    run();
    EXPECT_TRUE(hm.screen_contains("Q1 figures")) << hm.screen_dump();

    answer('D').wait_passes(2).extended(kDown).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    host().extended(kF1).type("y").type("d:\\dest\r").wait_passes(3);
    run();
    std::vector<std::string> copied;
    for (const auto& entry : fs::directory_iterator(path('D', "DEST"))) copied.push_back(entry.path().filename());
    // Byte order puts capitals before small letters, which is why notes.txt comes after Quarterly
    // Report.txt in the list below.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"NOTES.TXT", "Quarterly Report.txt", "notes.txt", "run.sh"}))
        << "every file under its own host name, the case twins apart";
    EXPECT_EQ(contents('D', "DEST/notes.txt"), "lower\r\n");
    EXPECT_EQ(contents('D', "DEST/NOTES.TXT"), "upper\r\n");
    struct stat st {};
    ::stat(path('D', "DEST/run.sh").c_str(), &st);
    // The mask drops the file type bits and leaves the permissions for the comparison.
    EXPECT_EQ(st.st_mode & 0777, 0755u) << "the script stays executable";
    EXPECT_EQ(message_row(), "");
}

}  // namespace
}  // namespace files_test

#include "support/scratch_mount.h"

namespace files_test {
namespace {

TEST_F(OpsTest, ACopyOverItsEarlierCopyIsReportedAsCopied) {
    // The copy keeps its source's time, so the two are alike in every way
    // the disk shows; COPY's own result says it was copied.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        at_first_file().type("cy").type("d:\\dest\r").wait_passes(3);
        run();
        EXPECT_EQ(dest_files(), (std::vector<std::string>{"A.TXT"}));
        EXPECT_EQ(message_row(), "") << hm.screen_dump();
    }
}

// A tagged copy into a drive that fills up: the copy that does not fit
// fails with its own DOS error, the error handler says "Disk full" and asks
// for a drive, and no piece of the failed copy is left on the disk.
TEST_F(FilesTest, ATaggedCopyIntoAFullDiskSaysDiskFull) {
    const testsupport::ScratchMount full(testsupport::ScratchMount::Kind::Tmpfs, path('D', "FULL"));
    // Mounting may not be possible where the tests run; the test is then skipped with the reason
    // rather than failed.
    if (!full.mounted()) GTEST_SKIP() << full.why();
    // Each file is 400 KiB (400 << 10 = 409,600 bytes). The mount has room for two of them but not
    // for a third, so the failure comes in the middle of the tagged files.
    for (const char* name : {"F0085.LOG", "F0086.LOG", "F0087.LOG", "F0088.LOG"}) file('D', std::string("WORK/") + name, std::string(400 << 10, 'x'));
    // FULL, WORK: the root walk onto WORK and ENTER, the four files tagged.
    answer('D').wait_passes(2).extended(kDown).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    host().type("t").extended(kDown).type("t").extended(kDown).type("t").extended(kDown).type("t");
    host().type("cyd:\\full\r").wait_passes(3);
    run();
    EXPECT_EQ(message_row(), "Disk full") << hm.screen_dump();
    EXPECT_TRUE(hm.screen_contains("Enter Drive To View")) << "the drive question";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path('D', "FULL"))) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // The third copy is the one that fails: no part of it remains, and the fourth does not follow,
    // as the error ends the whole operation. The two finished copies stay.
    EXPECT_EQ(names, (std::vector<std::string>{"F0085.LOG", "F0086.LOG"}));
    // The last copy that fitted must be whole, not cut short by the disk filling up.
    EXPECT_EQ(contents('D', "FULL/F0086.LOG").size(), std::size_t{400 << 10});
}

// A full data root: a listing qtfiles must write into \QUINTREL (DIR's own
// answer for an empty root) is a full disk, said as "Disk full" with the
// drive question, not the generic error that sends the user to the menu.
TEST_F(FilesTest, AListingOnAFullDataRootSaysDiskFull) {
    qt::test::FullDisk full(hm.quintrel_dir());
    if (!full.mounted()) GTEST_SKIP() << full.why_not();
    // The disk is filled before qtfiles starts, so its first listing already finds no room. D: is
    // left empty to bring about the case described above.
    full.fill();
    answer('D').wait_passes(3);
    run();
    EXPECT_EQ(message_row(), "Disk full") << hm.screen_dump();
    EXPECT_TRUE(hm.screen_contains("Enter Drive To View")) << "the drive question";
    EXPECT_EQ(menu_runs, 0) << "qtfiles did not go back to the menu";
    // A listing that could not be written must not leave its temporary file on the drives either.
    EXPECT_TRUE(leftovers().empty());
}

}  // namespace
}  // namespace files_test
