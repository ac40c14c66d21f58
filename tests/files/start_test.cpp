// Start-up and the drive question: written over the menu's screen, the
// keys and the mouse, the drive test's faults and the ways back to the menu.
#include "files_fixture.h"
#include "platform/machine/shared_files.h"

namespace files_test {
namespace {

// No key is scripted, so the run is looked at while the question is still up. The menu's text sits
// on row 3 and the question on row 22, which is how both can be checked on the same screen.
TEST_F(FilesTest, DriveQuestionIsWrittenOverTheMenuScreen) {
    hm.machine().console.color(7, 1);
    hm.machine().console.print_at(3, 10, "THE MENU SCREEN");
    run();
    EXPECT_EQ(text(3, 10, 15), "THE MENU SCREEN") << "the screen is not cleared";
    EXPECT_EQ(text(22, 6, 47), "Enter Drive To View  (A,B,C,D,E,F,G,H)   .\xC4\xFE\xC4\xC4 ");
    EXPECT_EQ(hm.attr(22, 6), attr_of(kText, 0));
    EXPECT_EQ(hm.attr(22, 28), attr_of(kNames, 0));
    // The full stop is the 42nd character of the question, and the question begins at column 6, so
    // it falls on column 47. 0x80 is the blink bit of a text attribute and is added on top of the
    // colour pair.
    EXPECT_EQ(hm.attr(22, 47), 0x80 | attr_of(4, 7)) << "a blinking red full stop on grey";
    EXPECT_EQ(hm.attr(22, 48), attr_of(0, 7));
    EXPECT_EQ(menu_runs, 0);
}

TEST_F(FilesTest, DriveQuestionKeys) {
    // One key pressed at the question and what it must lead to: either the menu runs, or the key
    // is refused with a tone and the question stays.
    struct Case {
        const char* name;
        std::string key;
        bool to_menu;
        int refusals;  // 80 Hz tones
    };
    // The extended key is a zero byte followed by H, and its length is given because a plain
    // literal would end at the zero. H alone is one of the drives offered, so this row proves that
    // the second byte is not taken for a letter; one tone means that the pair counts as one key.
    const std::vector<Case> cases = {
        {"ESC", "\x1b", true, 0},
        {"a digit", "7", false, 1},
        {"I, past H", "I", false, 1},
        {"an extended key", std::string("\0H", 2), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture object, so the recorded tones and the menu counter must be
        // emptied before each run or they would add up.
        hm.speaker().tones.clear();
        menu_runs = 0;
        host().wait_passes(2).key(c.key);
        run();
        EXPECT_EQ(menu_runs, c.to_menu ? 1 : 0);
        EXPECT_EQ(tones(80, 1), c.refusals);
        if (c.to_menu) {
            EXPECT_EQ(menu_path, "C:\\QUINTREL");
        }
    }
}

TEST_F(FilesTest, AMouseButtonHeldActsAsEsc) {
    // The button goes down and the script holds no release, so it is the held state that has to
    // act.
    host().wait_passes(2).mouse(5, 5, 1).wait_passes(3);
    run();
    EXPECT_EQ(menu_runs, 1);
}

// F2 started by a click on the menu's description: that click, still
// down when the drive question comes, does not also send Nimbrel back.
TEST(FilesFromTheMenu, TheClickThatStartedNimbrelIsNoAnswerToItsQuestion) {
    // A whole machine is built here instead of the fixture's, because the case depends on the
    // handover from QTMENU.EXE to QTFILES.EXE.
    qt::SystemMachine m;
    m.write_file("QTL.14", "NN 1");
    m.write_file("QTL.0", "C:");
    m.write_file("QTL.4", "13-31-200099:99:99D");
    qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
    m.host().grace = std::chrono::milliseconds(300);
    // Key 60 is the scan code of F2. The button is then pressed at row 3, column 10, and let go
    // only after 0.2 seconds, so that it can still be down when the second program asks its
    // question.
    m.host().wait_passes(5).extended(60).wait_passes(5).mouse(3, 10, 1).wait_seconds(0.2).mouse(3, 10, 0);
    m.host().wait_seconds(1);
    const std::vector<std::string> ran = m.run("QTMENU.EXE");
    // If the held click were taken as ESC, the menu would run again and the list would have a
    // third entry.
    EXPECT_EQ(ran, (std::vector<std::string>{"QTMENU.EXE", "QTFILES.EXE"}));
    EXPECT_TRUE(m.screen_contains("Enter Drive To View")) << m.screen_dump();
}

TEST_F(FilesTest, LowerCaseLetterChoosesTheDriveAndDrawsTheFrame) {
    dir('D', "WORK");
    answer('d');
    run();
    EXPECT_EQ(hm.row(1), std::string(80, '\xCC')) << "the backdrop";
    EXPECT_EQ(text(4, 7, 69), "(C)opy (D)elete (I)nstruction (L)abel (R)ename (T)ag (U)ntag (V)iew  ");
    EXPECT_EQ(hm.attr(4, 8), attr_of(kNames, 0)) << "the key letters in names colour";
    // The answer was a small d, while the panel shows the capital letter.
    EXPECT_EQ(text(10, 64, 10), "Drive = D:");
    // "ROOT D:\" is eight characters long and WORK is padded to eight, so the dividing line stands
    // at column 15 on both rows.
    EXPECT_EQ(text(10, 7, 9), "ROOT D:\\\xB3");
    EXPECT_EQ(text(11, 7, 9), "WORK    \xB3");
    EXPECT_EQ(hm.screen_contains("ESC=Quit"), true) << hm.screen_dump();
}

// A drive that fails its test, and the message that must appear for it. The name becomes the last
// part of the test's name.
struct DriveFault {
    const char* name;
    char drive;
    const char* message;
};

class DriveTestFaults : public FilesTest, public ::testing::WithParamInterface<DriveFault> {};

TEST_P(DriveTestFaults, ReachTheHandlerAndTheDriveQuestionAgain) {
    const DriveFault& c = GetParam();
    // Each fault is produced in the host directory that stands for the drive: A loses its
    // directory, D loses its write permission. E is left as the fixture has it. The permission of
    // D is given back straight after the run, before any expectation is checked.
    if (c.drive == 'A') fs::remove_all(hm.drive_dir('A'));
    if (c.drive == 'D') ::chmod(hm.drive_dir('D').c_str(), 0555);
    answer(c.drive).wait_passes(5);
    run();
    ::chmod(hm.drive_dir('D').c_str(), 0755);
    EXPECT_EQ(message_row(), c.message) << hm.screen_dump();
    EXPECT_EQ(hm.attr(5, 6), attr_of(kGeneral, 0));
    EXPECT_EQ(tones(456, 5), 1);
    // After the fault the question is asked again, this time inside the frame, and the menu is not
    // run.
    EXPECT_EQ(trimmed(22, 6, 38), "Enter Drive To View  (A,B,C,D,E,F,G,H)") << "the question on the frame";
    EXPECT_EQ(text(9, 5, 3), "\xCD\xCD\xCD") << "the frame stays";
    EXPECT_EQ(menu_runs, 0);
    EXPECT_TRUE(fs::is_empty(hm.drive_dir('D'))) << "no probe file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Drives, DriveTestFaults,
    ::testing::Values(DriveFault{"unmapped", 'E', "SORRY..That Drive is unavailable"},
                      DriveFault{"not_ready", 'A', "Drive NOT ready..Please check drive"},
                      DriveFault{"read_only", 'D', "DISKETTE IS WRITE PROTECTED"}),
    [](const ::testing::TestParamInfo<DriveFault>& info) { return std::string(info.param.name); });

TEST_F(FilesTest, ViewAnotherDriveYesAsksForADriveNoGoesBackToTheMenu) {
    dir('D', "WORK");
    // ESC on the tree leads to the question about another drive, and Y leads from there to the
    // drive question, where the script ends.
    answer('D').wait_passes(2).type("\x1b").wait_passes(2).type("Y");
    run();
    EXPECT_EQ(trimmed(22, 6, 38), "Enter Drive To View  (A,B,C,D,E,F,G,H)");
    EXPECT_EQ(tones(180, 1), 1);
    EXPECT_EQ(menu_runs, 0);
    EXPECT_EQ(hm.machine().files.current_drive(), 'C') << "the home drive is current again";

    // The second run takes the other branch, N, in the same fixture, so the tones of the first run
    // are dropped.
    hm.speaker().tones.clear();
    host().wait_passes(2).type("D").wait_passes(2).type("\x1b").wait_passes(2).type("N");
    // VERIFY is switched on beforehand; otherwise finding it off in the menu would not show that
    // the program had switched it off.
    hm.machine().command.verify = true;
    run();
    EXPECT_EQ(menu_runs, 1);
    EXPECT_EQ(menu_path, "C:\\QUINTREL");
    EXPECT_FALSE(menu_verify) << "VERIFY OFF on the way back";
}

TEST_F(FilesTest, UsersFilesNamedLikeTheTemporaryFilesSurvive) {
    for (const char* name : {"TEE", "XC4", "TM3", "TEM1"}) file('D', name, std::string("mine ") + name);
    file('D', "WORK/TM3", "mine too");
    file('D', "WORK/NOTE.TXT", "note");
    // The tree, the root walk into WORK, the directory and file walk, back.
    answer('D').wait_passes(2).extended(kDown).wait_passes(2).type("\r").wait_passes(2);
    down(3).wait_passes(2).type("\x1b").wait_passes(2).type("N");
    run();
    EXPECT_EQ(menu_runs, 1) << hm.screen_dump();
    for (const char* name : {"TEE", "XC4", "TM3", "TEM1"}) EXPECT_EQ(contents('D', name), std::string("mine ") + name);
    EXPECT_EQ(contents('D', "WORK/TM3"), "mine too");
    EXPECT_EQ(fs::directory_iterator(hm.drive_dir('D')) == fs::directory_iterator(), false);
    // Only the top level is counted: the four files and the directory WORK make 5. What lies
    // inside WORK does not add to the number.
    int entries = 0;
    for (auto it = fs::directory_iterator(hm.drive_dir('D')); it != fs::directory_iterator(); ++it) ++entries;
    EXPECT_EQ(entries, 5) << "no probe or listing file was added";
    for (const char* temp : {"TEE", "TM3", "TEM1"}) EXPECT_FALSE(hm.file_exists(temp)) << temp << " left in QUINTREL";
}

}  // namespace
}  // namespace files_test
