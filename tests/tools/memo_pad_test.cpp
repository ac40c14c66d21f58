// The memo pad: the box over the menu screen, a new pad, the ten lines as
// they are typed and stored, the line editor's limits, the click that
// leaves, the hints and the clock line.
#include <vector>

#include "tools/qttools.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

// MEMO.PAD holding the given lines (the rest blank).
void pad_lines(ToolsMachine& hm, const std::vector<std::string>& lines) {
    std::string bytes;
    // The file has ten fields of 32 bytes, 320 in all, whatever the caller gives: missing lines
    // become blanks and lines past the tenth are ignored.
    for (int i = 0; i < 10; ++i) bytes += pad(i < static_cast<int>(lines.size()) ? lines[i] : "", 32);
    hm.write_file("MEMO.PAD", bytes);
}

std::string line(const ToolsMachine& hm, int k) {
    return hm.read_file("MEMO.PAD").substr(static_cast<std::size_t>(k - 1) * 32, 32);
}

class MemoPadTest : public ToolsTest {
protected:
    void SetUp() override { hm.mode("M"); }
};

TEST_F(MemoPadTest, NewPadIsCreatedBlankWithTheWelcomeInTheBox) {
    // No MEMO.PAD is written beforehand, which is what makes qttools create one.
    hm.keys().wait_passes(3).type("\x1b");
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    // The welcome is drawn on the screen but not stored: the new file is nothing but blanks.
    EXPECT_EQ(hm.read_file("MEMO.PAD"), std::string(320, ' '));
    EXPECT_EQ(hm.text(13, 50, 24), "\xba --***{Memo Pad}***-- \xba");
    EXPECT_EQ(hm.attr(13, 58), kNames);
    EXPECT_EQ(hm.attr(13, 50), kBorder);
    EXPECT_EQ(hm.text(12, 50, 24), "\xc9" + std::string(22, '\xcd') + "\xbb");
    EXPECT_EQ(hm.console().screen_char(14, 44), 219);
    EXPECT_EQ(hm.console().screen_char(14, 79), 219);
    EXPECT_EQ(hm.console().screen_char(14, 50), 223);
    EXPECT_EQ(hm.console().screen_char(25, 76), 220);
    // Column 80 lies just right of the box, whose side is in column 79.
    EXPECT_EQ(hm.attr(20, 80), 0) << "the shadow";
    EXPECT_EQ(hm.text(15, 46, 23), "Welcome to the Quintrel");
    EXPECT_EQ(hm.text(22, 46, 19), "Press ESC to return");
    // The edge of the hint area on the menu screen.
    EXPECT_EQ(hm.text(18, 5, 32), std::string(30, '\xcd') + "\xbb ");
    EXPECT_EQ(hm.console().screen_char(21, 35), 202);
    // The alarm is a date alarm from the pad's creation on.
    EXPECT_EQ(qt::files::read_memo_alarm(hm.files()).kind, "D");
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
}

TEST_F(MemoPadTest, StoredLinesAreShownInTheNamesColour) {
    // Line k is shown on row 14 + k, so the third line is looked for on row 17, below an empty
    // second one.
    pad_lines(hm, {"first", "", "third"});
    hm.keys().wait_passes(3).type("\x1b");
    hm.run_tools();
    EXPECT_EQ(hm.text(15, 46, 32), pad("first", 32));
    EXPECT_EQ(hm.text(17, 46, 32), pad("third", 32));
    EXPECT_EQ(hm.attr(15, 46), kNames);
    // A pad that already has text must open without the greeting of a new one.
    EXPECT_FALSE(hm.screen_contains("Welcome to the Quintrel"));
}

// Lines on disk before and after one run of keys, with the number of beeps the refused keys cause.
struct LinesCase {
    const char* name;
    std::vector<std::string> before;
    std::string keys;
    std::vector<std::string> after;  // lines 1, 2, 3
    int beeps;
};

TEST_F(MemoPadTest, TypingStoresLinesAsTheyAreEnded) {
    const std::vector<LinesCase> cases = {
        {"ENTER stores the line", {"old one", "old two"}, "new\r\x1b", {"new", "old two", ""}, 0},
        {"ENTER on nothing typed keeps the line", {"old one", "old two"}, "\rtwo\x1b", {"old one", "two", ""}, 0},
        {"ESC stores what is typed", {"keep"}, "\r\rthree\x1b", {"keep", "", "three"}, 0},
        {"ESC with nothing typed changes nothing", {"a", "b", "c"}, "\x1b", {"a", "b", "c"}, 0},
        {"BACKSPACE drops the last character", {}, "abd\bc\r\x1b", {"abc", "", ""}, 0},
        {"BACKSPACE on an empty entry beeps", {}, "\bx\x1b", {"x", "", ""}, 1},
        {"33rd character beeps", {}, std::string(33, 'x') + "\x1b", {std::string(32, 'x'), "", ""}, 1},
        {"after line 10 editing starts again on line 1", {}, std::string(10, '\r') + "again\x1b",
         {"again", "", ""}, 0},
        {"a refused key beeps and is not typed", {}, "a" + ext(qt::scan::kF5) + "b\x1b", {"ab", "", ""}, 1},
        {"ALT-Q types character 16", {}, "a" + ext(qt::scan::kAltQ) + "\x1b", {"a\x10", "", ""}, 0},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsMachine one;
        one.mode("M");
        // With no lines given the file is left out altogether, so those cases run on a newly
        // created pad.
        if (!c.before.empty()) pad_lines(one, c.before);
        one.keys().wait_passes(3);
        one.type_slowly(c.keys);
        one.run_tools();
        EXPECT_FALSE(one.script_ended) << one.screen_dump();
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(line(one, k), pad(c.after[static_cast<std::size_t>(k - 1)], 32)) << k;
        // A beep is counted by its tone of 800 Hz, so a sound of another pitch would not show up
        // here.
        EXPECT_EQ(one.beeps(), c.beeps);
    }
}

TEST_F(MemoPadTest, LeftClickLeavesAndLosesOnlyTheLineBeingTyped) {
    // ENTER has already stored "kept" when the click comes, while "lost" is still in the editor
    // and is dropped, unlike with ESC, which stores it.
    hm.keys().wait_passes(3).type("kept\r").wait_passes(3).type("lost").wait_passes(3).click(10, 10).wait_passes(3);
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(line(hm, 1), pad("kept", 32));
    EXPECT_EQ(line(hm, 2), pad("", 32));
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
}

TEST_F(MemoPadTest, TypedTextCoversTheStoredLineFromTheLeft) {
    pad_lines(hm, {"a long stored line"});
    // The script ends in the middle of the line, so the screen shows three typed characters over
    // the old text although ENTER would replace all of it.
    hm.keys().wait_passes(3).type("xyz").wait_passes(3);
    hm.run_tools();
    EXPECT_EQ(hm.text(15, 46, 18), "xyzong stored line");
    EXPECT_EQ(hm.console().row(), 15);
    // The line starts in column 46, and three typed characters put the cursor in 49.
    EXPECT_EQ(hm.console().column(), 49);
}

TEST_F(MemoPadTest, HintsAndClockLineComeByTheirCounts) {
    pad_lines(hm, {"x"});
    hm.keys().wait_passes(5);
    hm.run_tools();
    // The hint counter starts one short of the ENTER hint.
    EXPECT_EQ(hm.text(19, 6, 29), "Press ENTER to move down one ");
    EXPECT_EQ(hm.text(20, 6, 28), "     Press ESC when done    ");
    EXPECT_EQ(hm.text(22, 6, 23), "10:30:00  Computer Time");

    ToolsMachine later;
    // 6400 passes of 5 ms are 32 seconds. The clock line is drawn again after 1900, 3800 and 5700
    // passes; the last of these is at 28.5 seconds, hence the 10:30:28 below.
    later.host().grace = std::chrono::milliseconds(6400 * 5);
    later.mode("M");
    later.run_tools();
    EXPECT_EQ(later.row_text(19, 6, 29), " Use ALT-A to set the alarm  ");
    EXPECT_EQ(later.row_text(20, 6, 27), " Use BACKSPACE to erase  \x11\xfe");
    // Column 31 is the arrow after the hint's 25 characters, shown in bright white.
    EXPECT_EQ(later.attr(20, 31), 15);
    // The clock line is shown again every 1900 passes (9.5 s).
    EXPECT_EQ(later.row_text(22, 6, 8), "10:30:28");
}

TEST_F(MemoPadTest, CapShowsOnlyWithCapsLockOnAndNumLockOff) {
    struct Case {
        int flags;
        const char* shown;
    };
    // In the BIOS keyboard flags 0x40 is Caps Lock and 0x20 is Num Lock, so 0x60 has both on and
    // must hide the word.
    for (const Case& c : {Case{0x40, "Cap"}, Case{0x60, "   "}, Case{0x20, "   "}, Case{0x00, "   "}}) {
        SCOPED_TRACE(c.flags);
        ToolsMachine one;
        one.mode("M");
        one.machine().bios.forced_keyboard_flags = c.flags;
        one.run_tools();
        EXPECT_EQ(one.row_text(22, 34, 3), c.shown);
    }
}

// While the pad waits for a key, the clock line and the hints are drawn in
// the menu's hint area and the cursor is put back on the line being typed
// before the pad sleeps: every screen shown once the cursor rests there has
// it there, so the terminal is sent the changed cells and no cursor
// trip to the hint area and back.
TEST_F(MemoPadTest, CursorStaysOnTheTypedLineWhileTheHintsAndClockRedraw) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string keys;
        int keyboard_flags;
        int row, column;
    };
    const Case cases[] = {
        {"a new pad, on its first line", {}, "", 0, 15, 46},
        {"the third line half typed, with Cap shown", {"one", "two"}, "\r\rab", 0x40, 17, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolsMachine one;
        one.mode("M");
        if (!c.lines.empty()) pad_lines(one, c.lines);
        one.machine().bios.forced_keyboard_flags = c.keyboard_flags;
        one.keys().wait_passes(3);
        one.type_slowly(c.keys);
        // Past both hints and six turns of the clock line.
        one.host().grace = std::chrono::seconds(60);
        bool at_rest = false;
        std::vector<std::string> away, clocks, hints;
        one.host().on_present = [&] {
            const qt::ScreenState& screen = one.machine().video.state();
            const bool rest = screen.cursor_row == c.row && screen.cursor_column == c.column && screen.cursor_visible;
            if (at_rest && !rest)
                away.push_back(std::to_string(screen.cursor_row) + "," + std::to_string(screen.cursor_column));
            at_rest = at_rest || rest;
            const std::string clock = one.row_text(22, 6, 8), hint = one.row_text(19, 6, 29);
            if (clocks.empty() || clocks.back() != clock) clocks.push_back(clock);
            if (hints.empty() || hints.back() != hint) hints.push_back(hint);
        };
        one.run_tools();
        EXPECT_TRUE(at_rest);
        EXPECT_TRUE(away.empty()) << "the cursor went to " << away.front() << " (" << away.size() << " screens)";
        EXPECT_GE(clocks.size(), 6u) << "the clock line turned";
        EXPECT_GE(hints.size(), 3u) << "both hints were shown in turn";
        EXPECT_EQ(one.row_text(22, 34, 3), c.keyboard_flags ? "Cap" : "   ");
    }
}

}  // namespace
}  // namespace tools_test
