// The disk format menu: the FORMAT command lines, the drive question by key
// and by mouse button, the warning, the special formats, and qtmenu run in
// qttools' place however the menu is left.
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "support/scratch_mount.h"
#include "tools/qttools.h"
#include "tools/qttools_flow.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;

// Drive 1 gives A: and 2 gives B:. Options 1 to 7 follow the letters A to G of the special formats
// menu, so its D, Format & write label, is option 4 and gives /V on drive A:. Option 0 is the
// plain format and adds no switch.
TEST(FormatCommandLine, PlainAndSpecialFormats) {
    struct Case {
        int drive, option;
        const char* line;
    };
    for (const Case& c : {Case{1, 0, "FORMAT A:"}, Case{2, 0, "FORMAT B:"}, Case{1, 1, "FORMAT A:/S"},
                          Case{1, 2, "FORMAT A:/1"}, Case{1, 3, "FORMAT A:/8"}, Case{1, 4, "FORMAT A:/V"},
                          Case{2, 5, "FORMAT B:/B"}, Case{1, 6, "FORMAT A:/4"}, Case{2, 7, "FORMAT B:/4/S"}}) {
        EXPECT_EQ(qttools::format_command_line(c.drive, c.option), c.line);
    }
}

// OLD.TXT on drive A: is the evidence of a format: it is gone once the disk has been formatted and
// still there after any way out that formats nothing.
class FormatMenuTest : public ToolsTest {
protected:
    void SetUp() override {
        hm.mode("F");
        hm.write_file(hm.drive_dir('A') + "/OLD.TXT", "diskette data");
        // qtmenu as it is started in qttools' place: the screen it finds.
        hm.machine().register_program("QTMENU.EXE", [this](qt::Machine&) {
            ++menu_runs;
            // The screen is taken at the moment the menu starts, so the tests can look at what
            // qttools and FORMAT left on it.
            screen_at_menu = hm.screen_dump();
            return 0;
        });
        // The file is empty; what runs under this name is the function registered above, which
        // counts the start.
        hm.write_file("QTMENU.EXE", "");
        // The drive question comes only after a short pause and a tone, so the tests' own keys are
        // scripted from one second on.
        hm.keys().wait_seconds(1);
    }
    bool diskette_untouched() const { return fs::exists(hm.drive_dir('A') + "/OLD.TXT"); }

    int menu_runs = 0;
    std::string screen_at_menu;
};

TEST_F(FormatMenuTest, DriveQuestionOverTheMenuScreen) {
    hm.keys().wait_passes(2);
    hm.run_tools();
    // True means the keys ran out while qttools was still waiting, here at the drive question; a
    // tool that has ended by itself leaves it false.
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.text(22, 6, 44), "Which drive to format disk on ( A,B, Drive )");
    EXPECT_EQ(hm.attr(22, 6), kText);
    // The question starts in column 6 and its "A" is the 33rd character, which puts it in column
    // 38: the drive letters are in the names colour, the rest in the text colour.
    EXPECT_EQ(hm.attr(22, 38), kNames);
    ASSERT_FALSE(hm.speaker().tones.empty());
    EXPECT_EQ(hm.speaker().tones[0].frequency, 145);
    EXPECT_EQ(hm.speaker().tones[0].ticks, 3);
}

TEST_F(FormatMenuTest, PlainFormatRunsFormatOnTheLeftAndThenTheMenu) {
    // The a picks the drive and y accepts the warning; ENTER then answers FORMAT's request for the
    // diskette and n its last question.
    hm.type_slowly("ay\rn");
    const std::vector<std::string> ran = hm.run_tools();
    ASSERT_EQ(ran, (std::vector<std::string>{"QTTOOLS.EXE", "QTMENU.EXE"}));
    EXPECT_EQ(menu_runs, 1);
    EXPECT_FALSE(diskette_untouched());
    EXPECT_NE(screen_at_menu.find("Insert new diskette for drive A:"), std::string::npos) << screen_at_menu;
    EXPECT_NE(screen_at_menu.find("Format complete"), std::string::npos);
    EXPECT_NE(screen_at_menu.find("Ctrl-C = Abort"), std::string::npos);
    // Option 0 carries no /S, so nothing may report a system transfer; the special format test
    // below expects that same line.
    EXPECT_EQ(screen_at_menu.find("System transferred"), std::string::npos);
    // M is the letter that makes the next start of qttools open the memo pad instead of coming
    // back to the format menu.
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
}

TEST_F(FormatMenuTest, WarningScreen) {
    hm.type_slowly("b");
    hm.run_tools();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.text(1, 34, 12), " Formatting ");
    // The foreground is in the low four bits and the background four bits higher, so the title is
    // in the names colour on the text colour.
    EXPECT_EQ(hm.attr(1, 34), kNames | (kText << 4));
    EXPECT_EQ(hm.text(4, 24, 32), "    Ready to FORMAT B: Drive?   ");
    EXPECT_EQ(hm.text(8, 24, 32), " files on the disk permanently. ");
    EXPECT_EQ(hm.text(13, 24, 32), "  Continue, Yes or No ( Y - N ) ");
    EXPECT_EQ(hm.text(20, 26, 28), "    F1 = Special Formats    ");
    EXPECT_EQ(hm.console().screen_char(12, 19), 219);
    EXPECT_EQ(hm.console().screen_char(12, 40), 223);
    EXPECT_EQ(hm.console().screen_char(15, 61), 176);
    EXPECT_EQ(hm.console().screen_char(9, 56), 176);
    EXPECT_EQ(hm.attr(12, 19), kBorder);
}

TEST_F(FormatMenuTest, SpecialFormatKeepsTheMenuOnTheRight) {
    // After F1 the second a is the menu's letter A, option 1, which runs FORMAT A:/S. The letter
    // starts the format by itself: no y is typed.
    hm.type_slowly("a" + ext(qt::scan::kF1) + "a\rn");
    hm.run_tools();
    EXPECT_EQ(menu_runs, 1);
    EXPECT_FALSE(diskette_untouched());
    EXPECT_NE(screen_at_menu.find("System transferred"), std::string::npos) << screen_at_menu;
    EXPECT_NE(screen_at_menu.find("A. Format with system"), std::string::npos);
    EXPECT_NE(screen_at_menu.find("G. 360k disk on 1.2k drive \\ Sys."), std::string::npos);
    EXPECT_NE(screen_at_menu.find("ESC=Abort"), std::string::npos);
    EXPECT_NE(screen_at_menu.find("Choose Letter"), std::string::npos);
}

// FORMAT's part of the screen, rows 4 to 25 of columns 1 to 36, as one
// text: a line wrapped at the pane's edge reads on unbroken.
std::string pane_text(const ToolsMachine& machine) {
    std::string text;
    // The rows are joined with nothing between them, so a message broken after column 36 can still
    // be found as one string.
    for (int row = 4; row <= 25; ++row) text += machine.text(row, 1, 36);
    return text;
}

// The label question, wider than the pane, and the label typed after it
// wrap in the pane; the special formats menu beside it stays whole.
TEST_F(FormatMenuTest, TheLabelQuestionAndItsAnswerStayInThePane) {
    // Letter D runs FORMAT A:/V, so a label and its ENTER come between the ENTER for the diskette
    // and the final n.
    hm.type_slowly("a" + ext(qt::scan::kF1) + "d\rMYDISK\rn");
    hm.run_tools();
    ASSERT_EQ(menu_runs, 1);
    std::string pane;
    std::istringstream rows(screen_at_menu);
    std::vector<std::string> lines;
    for (std::string row; std::getline(rows, row);) lines.push_back(row);
    ASSERT_GE(lines.size(), 25u);
    // Screen rows count from 1 and the vector from 0, hence row - 1. The question and its blank
    // take 46 characters, ten more than a pane row, so the label can be found behind it only with
    // the rows joined.
    for (int row = 4; row <= 25; ++row) pane += lines[row - 1].substr(0, 36);
    EXPECT_NE(pane.find("Volume label (11 characters, ENTER for none)? MYDISK"), std::string::npos) << screen_at_menu;
    EXPECT_NE(screen_at_menu.find("D. Format & write label"), std::string::npos) << screen_at_menu;
    EXPECT_NE(screen_at_menu.find("G. 360k disk on 1.2k drive \\ Sys."), std::string::npos);
}

// On a new installation B: is not mapped: FORMAT's refusal stays on the
// screen until a key, and only then does the menu come back. A refusal
// wider than the pane wraps in it, the pane's border and the screen to
// its right left as they were.
TEST_F(FormatMenuTest, FormatsRefusalStaysUntilAKey) {
    enum class Drive { BNotMapped, BNotRemovable, AWithAMount };
    const struct {
        const char* name;
        Drive drive;
        const char* message;
    } cases[] = {
        {"B: not mapped", Drive::BNotMapped, "Invalid drive specification"},
        {"B: not removable", Drive::BNotRemovable, "Drive B: is not a removable drive - not formatted"},
        {"A: holds a mount point", Drive::AWithAMount, "Drive A: holds a mount point, A:\\SUB\\MNT - not formatted"},
    };
    for (const auto& c : cases) {
        for (const bool key_after : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (key_after ? ", then a key" : ""));
            ToolsMachine machine;
            machine.mode("F");
            machine.write_file("QTMENU.EXE", "");
            int runs = 0;
            std::string pane, right_of_pane;
            std::vector<int> border;
            // Called from the registered menu when a key lets it start, and from the test itself
            // when no key comes and the menu never runs.
            auto look = [&] {
                pane = pane_text(machine);
                right_of_pane.clear();
                border.clear();
                for (int row = 4; row <= 23; ++row) right_of_pane += qt::rtrim(machine.text(row, 38, 43));
                for (int row = 3; row <= 25; ++row) border.push_back(machine.console().screen_char(row, 37));
            };
            machine.machine().register_program("QTMENU.EXE", [&](qt::Machine&) {
                ++runs;
                look();
                return 0;
            });
            std::optional<testsupport::ScratchMount> mount;
            // Entry 1 of the drives is B:. With D:'s directory behind it, B: is mapped but not
            // removable, which leads to the second refusal instead of the first.
            if (c.drive == Drive::BNotRemovable) machine.machine().config.drives[1].host_directory = machine.drive_dir('D');
            if (c.drive == Drive::AWithAMount) {
                // The mount is declared after the machine, so it is destroyed before it at the end
                // of each turn of the loop.
                mount.emplace(testsupport::ScratchMount::Kind::Tmpfs, machine.drive_dir('A') + "/SUB/MNT");
                // Skipping leaves the whole test, not just this case; the mount case is last in
                // the table, so the other two have been checked by then.
                if (!mount->mounted()) GTEST_SKIP() << mount->why();
            }
            machine.keys().wait_seconds(1);
            machine.type_slowly(c.drive == Drive::AWithAMount ? "ay\rn" : "by");  // A: asks for the disk first
            if (key_after) machine.keys().wait_seconds(5).type("x");
            machine.run_tools();
            EXPECT_EQ(runs, key_after ? 1 : 0) << machine.screen_dump();
            if (!key_after) look();
            EXPECT_NE(pane.find(c.message), std::string::npos) << machine.screen_dump();
            EXPECT_EQ(right_of_pane, "") << machine.screen_dump();
            // Rows 3 to 25 are 23 border cells, and a message running past column 36 would
            // overwrite some of them.
            EXPECT_EQ(border, std::vector<int>(23, 219));
        }
    }
}

// The button values are 1 for left, 2 for right and 4 for middle.
struct LeaveCase {
    const char* name;
    std::string keys;
    int buttons;  // a mouse button held after the keys, 0 for none
    bool formatted;
};

TEST(FormatMenuLeaving, EveryWayOutRunsTheMenu) {
    // A typed semicolon opens the special formats just as F1 does, so "a;c" picks drive A: and
    // then letter C.
    const std::vector<LeaveCase> cases = {
        {"ESC at the drive question", "\x1b", 0, false},
        {"middle button at the drive question", "", 4, false},
        {"N at the warning", "aN", 0, false},
        {"ESC at the warning", "a\x1b", 0, false},
        {"middle button at the warning", "a", 4, false},
        {"ESC in the special formats", "a" + ext(qt::scan::kF1) + "\x1b", 0, false},
        {"middle button in the special formats", "a;", 4, false},
        {"left button chooses A, Y formats it", "", 1, true},
        {"a lower-case letter in the special formats", "a;c\rn", 0, true},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsMachine hm;
        hm.mode("F");
        hm.write_file(hm.drive_dir('A') + "/OLD.TXT", "x");
        hm.keys().wait_seconds(1);
        hm.type_slowly(c.keys);
        // The button is released again in the script, so the question that follows a choice starts
        // with none held.
        if (c.buttons) hm.keys().mouse(5, 5, c.buttons).wait_passes(3).mouse(5, 5, 0).wait_passes(3);
        // The left button only chooses the drive. The warning still needs its y, and these keys
        // have to be scripted after the click, unlike those in the table.
        if (c.buttons == 1) hm.type_slowly("y\rn");
        const std::vector<std::string> ran = hm.run_tools();
        // This has to stop the test, since ran[1] does not exist when the menu was not started.
        ASSERT_GE(ran.size(), 2u) << hm.screen_dump();
        EXPECT_EQ(ran[1], "QTMENU.EXE");
        EXPECT_EQ(fs::exists(hm.drive_dir('A') + "/OLD.TXT"), !c.formatted);
        EXPECT_EQ(hm.read_file("QTL.19"), "M");
    }
}

// The same left and right buttons choose a drive one screen earlier, so a click carried over from
// there must not count as an answer to the warning.
TEST_F(FormatMenuTest, ButtonsAtTheWarningOtherThanTheMiddleAreIgnored) {
    hm.type_slowly("a");
    hm.keys().mouse(5, 5, 1).wait_passes(3).mouse(5, 5, 0).wait_passes(3).mouse(5, 5, 2).wait_passes(3);
    hm.run_tools();
    EXPECT_TRUE(hm.script_ended);
    EXPECT_EQ(menu_runs, 0);
    EXPECT_TRUE(hm.screen_contains("Ready to FORMAT A: Drive?"));
}

TEST_F(FormatMenuTest, TheRightButtonChoosesB) {
    hm.keys().mouse(5, 5, 2).wait_passes(3).mouse(5, 5, 0).wait_passes(3);
    hm.run_tools();
    EXPECT_TRUE(hm.screen_contains("Ready to FORMAT B: Drive?"));
}

TEST_F(FormatMenuTest, ChosenSpecialLetterBlinks) {
    hm.type_slowly("a;d");
    hm.run_tools();
    // FORMAT A:/V asks for the label; the menu on the right shows the choice.
    EXPECT_TRUE(hm.screen_contains("D. Format & write label"));
    // Bit 0x80 of a text attribute is blinking, here added to the names colour.
    EXPECT_EQ(hm.attr(13, 44), 0x80 | kNames);
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

// The menu exit that cannot find QTMENU.EXE ends qttools instead of trying
// the exit again and again.
TEST(FormatMenuLeaving, WithoutQtmenuQttoolsStillEnds) {
    // A machine of its own is used because the FormatMenuTest fixture puts a QTMENU.EXE in place.
    ToolsMachine hm;
    hm.mode("F");
    hm.machine().register_program("QTMENU.EXE", nullptr);
    hm.keys().wait_seconds(1).type("\x1b");
    const std::vector<std::string> ran = hm.run_tools();
    // False shows that qttools ended by itself after the ESC; an exit tried over and over would
    // still be running when the keys ran out.
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(ran, std::vector<std::string>{"QTTOOLS.EXE"});
    // The mode letter is left behind even though the menu could not be started.
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
}

}  // namespace
}  // namespace tools_test
