// qttools' start: the mode letter of QTL.19 picks the tool, every tool
// leaves "M" behind, and the colours come from QTL.18.
#include <vector>

#include "tools/qttools.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

enum class Tool { MemoPad, Format, Assist, Help };

struct ModeCase {
    const char* name;
    std::string mode_file;  // the bytes of QTL.19; "none": no file
    Tool tool;
};

bool shows(const ToolsMachine& hm, Tool tool) {
    switch (tool) {
    case Tool::MemoPad: return hm.screen_contains("Memo Pad");
    case Tool::Format: return hm.screen_contains("Which drive to format disk on ( A,B, Drive )");
    case Tool::Assist: return hm.screen_contains("Enter Drive program is on (A,B,C,D,E,F,G,H,I)");
    case Tool::Help: return hm.screen_contains("KEYS TO USE");
    }
    return false;
}

TEST(ToolsModeTest, EveryModeLetterOpensItsToolAndLeavesM) {
    const std::vector<ModeCase> cases = {
        {"F", "F", Tool::Format},          {"H", "H", Tool::Assist},       {"N", "N", Tool::Help},
        {"M", "M", Tool::MemoPad},         {"blank", " ", Tool::MemoPad},  {"lower-case f", "f", Tool::MemoPad},
        {"lower-case h", "h", Tool::MemoPad}, {"lower-case n", "n", Tool::MemoPad},
        {"empty file", "", Tool::MemoPad}, {"no file", "none", Tool::MemoPad},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsMachine hm;
        if (c.mode_file != "none") hm.mode(c.mode_file);
        // Seen first at the tool's first wait (the format menu counts a
        // short pause and sounds a tone before it), then left with ESC.
        hm.keys().grace = std::chrono::seconds(2);
        hm.run_tools();
        ASSERT_TRUE(hm.script_ended);
        EXPECT_TRUE(shows(hm, c.tool)) << hm.screen_dump();

        ToolsMachine left;
        if (c.mode_file != "none") left.mode(c.mode_file);
        left.keys().wait_seconds(1.5).type("\x1b").wait_passes(3).type("\x1b");
        const std::vector<std::string> ran = left.run_tools();
        EXPECT_EQ(left.read_file("QTL.19"), "M");
        // Only the format menu runs qtmenu in its place.
        ASSERT_FALSE(ran.empty());
        EXPECT_EQ(ran.size() > 1 && ran[1] == "QTMENU.EXE", c.tool == Tool::Format);
    }
}

TEST(ToolsColourTest, SchemeColoursAndAnEmptyScheme) {
    ToolsMachine hm;
    hm.mode("M");
    qt::ColourScheme scheme;
    scheme.background = 1;
    scheme.names = 14;
    scheme.border = 12;
    qt::files::write_colour_scheme(hm.files(), scheme);
    hm.keys().wait_passes(3);
    hm.run_tools();
    EXPECT_EQ(hm.attr(13, 58), 14 | (1 << 4)) << "Memo Pad in the names colour";
    EXPECT_EQ(hm.attr(13, 50), 12 | (1 << 4)) << "the frame in the border colour";

    // An empty QTL.18 is colour 0 throughout.
    ToolsMachine empty;
    empty.mode("M");
    empty.write_file("QTL.18", "");
    empty.keys().wait_passes(3);
    empty.run_tools();
    EXPECT_EQ(empty.attr(13, 58), 0);

    // An entry the console cannot show takes its default.
    ToolsMachine damaged;
    damaged.mode("M");
    damaged.write_file("QTL.18", " 0 99   8   77  6   204 8   6   ");
    damaged.keys().wait_passes(3);
    damaged.run_tools();
    EXPECT_TRUE(damaged.script_ended);
    EXPECT_EQ(damaged.attr(13, 58), 7);
}

}  // namespace
}  // namespace tools_test

namespace tools_test {
namespace {

// A closed terminal ends qttools like any exit: the next plain start of
// qttools from the menu opens the memo pad, not the tool that was open.
TEST(ToolsEnding, AClosedTerminalStillLeavesM) {
    for (const char* letter : {"N", "H", "M"}) {
        SCOPED_TRACE(letter);
        ToolsMachine hm;
        hm.mode(letter);
        hm.keys().wait_passes(3).close_terminal();
        hm.run_tools();
        EXPECT_FALSE(hm.script_ended) << "ended by the closed terminal";
        EXPECT_EQ(hm.read_file("QTL.19"), "M");
    }
}

}  // namespace
}  // namespace tools_test
