// qttools as qtmenu starts it: the assisted add from A, A on the main
// screen, whose new entry the menu shows when it resumes, and the memo pad
// from M, whose box goes when the menu's screen comes back.
#include "tools_fixture.h"

namespace tools_test {
namespace {

class FromMenuTest : public ToolsTest {
protected:
    void SetUp() override {
        hm.write_file("QTL.14", "NN 0");  // a return start: straight to the main screen
        qt::files::write_menu_entry(hm.files(), 1, {"First program", "C:CD\\", "FIRST.EXE", "1"});
        hm.mode("M");
    }
};

TEST_F(FromMenuTest, AssistedAddPutsTheChosenProgramOnTheMenu) {
    hm.write_file(hm.drive_dir('D') + "/GAMES/CHESS.COM", "x");
    hm.keys().wait_passes(20).type("a").wait_passes(5).type("A").wait_passes(20).type("d").wait_passes(20);
    hm.type_slowly("\ryn");
    hm.type_slowly("Chess\r");
    hm.type_slowly("n");
    hm.keys().wait_passes(50);
    hm.run("QTMENU.EXE");
    ASSERT_TRUE(hm.script_ended) << "qtmenu runs on";
    EXPECT_TRUE(hm.screen_contains("Chess")) << hm.screen_dump();
    EXPECT_TRUE(hm.screen_contains("First program"));
    EXPECT_FALSE(hm.screen_contains("Assist mode"));
    const qt::MenuEntry added = qt::files::read_menu_entry(hm.files(), 2);
    EXPECT_EQ(added.location, pad("D:CD\\GAMES", 45));
    EXPECT_EQ(added.command, pad("CHESS.COM", 40));
    EXPECT_EQ(hm.read_file("QTL.19"), "M");
}

TEST_F(FromMenuTest, MemoPadOverTheMainScreenAndBack) {
    hm.keys().wait_passes(20).type("m").wait_passes(20);
    hm.run("QTMENU.EXE");
    ASSERT_TRUE(hm.script_ended);
    EXPECT_TRUE(hm.screen_contains("Memo Pad"));
    EXPECT_TRUE(hm.screen_contains("First program")) << "drawn over the menu screen";

    ToolsMachine back;
    back.write_file("QTL.14", "NN 0");
    qt::files::write_menu_entry(back.files(), 1, {"First program", "C:CD\\", "FIRST.EXE", "1"});
    back.keys().wait_passes(20).type("m").wait_passes(20).type("note\x1b").wait_passes(20);
    back.run("QTMENU.EXE");
    ASSERT_TRUE(back.script_ended);
    EXPECT_FALSE(back.screen_contains("Memo Pad")) << back.screen_dump();
    EXPECT_TRUE(back.screen_contains("Add or Launch Program"));
    EXPECT_EQ(back.read_file("MEMO.PAD").substr(0, 4), "note");
}

}  // namespace
}  // namespace tools_test
