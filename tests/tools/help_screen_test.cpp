// The help screen: its page of keys, any key to leave, and W's hidden message.
#include <vector>

#include "tools/qttools.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

class HelpScreenTest : public ToolsTest {
protected:
    // The mode letter in QTL.19 picks the tool, so N has to be on disk before a test body starts
    // qttools.
    void SetUp() override { hm.mode("N"); }
};

TEST_F(HelpScreenTest, ThePageOfKeys) {
    // The script holds no key, so it runs out while the page is still waiting; that is why
    // script_ended is true here.
    hm.keys().wait_passes(3);
    hm.run_tools();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.text(1, 1, 34), "For more help, see on line manual.");
    EXPECT_EQ(hm.text(1, 38, 6), " Help ");
    // 0x47 is colour 7 on background 4, since 4 << 4 is 0x40.
    EXPECT_EQ(hm.attr(1, 38), 0x47);
    EXPECT_EQ(hm.text(3, 1, 11), "KEYS TO USE");
    EXPECT_EQ(hm.text(5, 1, 66), "<F1 - F10>  -Use the function keys to view the MENU, or press <G>.");
    EXPECT_EQ(hm.text(11, 1, 15), "<L>aunch  W -Pr");
    EXPECT_EQ(hm.text(24, 14, 55), "<SHIFT> & F4 = +100,   <SHIFT> & F5 = show mouse speed.");
    EXPECT_EQ(hm.attr(24, 14), kNames);
    EXPECT_EQ(hm.text(25, 74, 7), "Any key");
    EXPECT_EQ(hm.attr(25, 80), 0x47);
    // Nothing scrolled: the top row is still the first line.
    EXPECT_EQ(hm.text(23, 1, 11), "Mouse Speed");
    // The cursor rests on the first column of the title, not after the last text drawn.
    EXPECT_EQ(hm.console().row(), 1);
    EXPECT_EQ(hm.console().column(), 38);
}

struct KeyCase {
    std::string key;
    bool hidden_message;
};

TEST(HelpScreenKeys, AnyKeyLeavesAndWShowsTheHiddenMessageFirst) {
    for (const KeyCase& c : {KeyCase{"x", false}, KeyCase{"\r", false}, KeyCase{"w", true}, KeyCase{"W", true},
                             KeyCase{ext(qt::scan::kF1), false}}) {
        SCOPED_TRACE(c.key);
        ToolsMachine hm;
        hm.mode("N");
        hm.keys().wait_passes(3).key(c.key).wait_passes(3);
        hm.run_tools();
        // An ordinary key ends qttools before the script runs out. W leads to a second wait, so
        // there the script runs out first.
        EXPECT_EQ(hm.script_ended, c.hidden_message) << "the message waits for a key";
        EXPECT_EQ(hm.screen_contains("   YOU found it!   "), c.hidden_message);
        if (c.hidden_message) {
            EXPECT_EQ(hm.text(13, 20, 19), "   NOW post it!    ");
            EXPECT_EQ(hm.attr(12, 20), 15 | (4 << 4));
            // Still N while the message is up, because M is written on leaving the tool.
            EXPECT_EQ(hm.read_file("QTL.19"), "N");
        } else {
            EXPECT_EQ(hm.read_file("QTL.19"), "M");
        }

        // The same key followed by z: after W the z dismisses the message, and after the other
        // keys qttools has already ended and z goes unused.
        ToolsMachine dismissed;
        dismissed.mode("N");
        dismissed.keys().wait_passes(3).key(c.key).wait_passes(3).type("z");
        dismissed.run_tools();
        EXPECT_FALSE(dismissed.script_ended);
        EXPECT_EQ(dismissed.read_file("QTL.19"), "M");
    }
}

TEST_F(HelpScreenTest, TheMouseIsNotRead) {
    // A click, then the mouse at the same place with another button value; neither may count as
    // the key that leaves.
    hm.keys().wait_passes(3).click(5, 5).wait_passes(3).mouse(5, 5, 4).wait_passes(3);
    hm.run_tools();
    EXPECT_TRUE(hm.script_ended) << "still waiting for a key";
    EXPECT_EQ(hm.read_file("QTL.19"), "N");
}

}  // namespace
}  // namespace tools_test
