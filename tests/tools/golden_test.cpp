// Whole screens of qttools against saved dumps, text and attributes, in a
// colour scheme whose parts all differ: the memo pad with an alarm set,
// the format menu's warning and special formats, the assisted add's list
// and the help screen.
#include "support/golden_screen.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

void expect_golden(const ToolsMachine& hm, const std::string& name) {
    qt::test::expect_golden_screen(hm, std::string(QUINTREL_SOURCE_DIR) + "/tests/tools/golden/" + name);
}

// Background 1, text 14, numbers 3, names 11, general 13, border 12.
void distinct_colours(ToolsMachine& hm) {
    hm.write_file("QTL.18", " 1" + pad(" 14", 4) + pad(" 3", 4) + pad(" 11", 4) + pad(" 13", 4) + " 204" +
                                pad(" 8", 4) + pad(" 12", 4));
}

TEST_F(ToolsTest, MemoPadMatchesGoldenDump) {
    distinct_colours(hm);
    hm.mode("M");
    hm.write_file("MEMO.PAD", pad("Buy stamps", 32) + pad("Call the garage", 32) + std::string(256, ' '));
    qt::files::write_memo_alarm(hm.files(), {"12-01-2026", "99:99:99", "D"});
    hm.keys().wait_passes(3);
    hm.type_slowly("Ring " + ext(qt::scan::kAltA) + "t173000\r");
    hm.run_tools();
    expect_golden(hm, "memo_pad.txt");
}

TEST_F(ToolsTest, FormatWarningMatchesGoldenDump) {
    distinct_colours(hm);
    hm.mode("F");
    hm.keys().wait_seconds(1);
    hm.type_slowly("a");
    hm.run_tools();
    expect_golden(hm, "format_warning.txt");
}

TEST_F(ToolsTest, SpecialFormatsMatchGoldenDump) {
    distinct_colours(hm);
    hm.mode("F");
    hm.keys().wait_seconds(1);
    hm.type_slowly("b" + ext(qt::scan::kF1));
    hm.run_tools();
    expect_golden(hm, "special_formats.txt");
}

TEST_F(ToolsTest, AssistListMatchesGoldenDump) {
    hm.mode("H");
    for (const char* path : {"/GAMES/PACMAN.EXE", "/GAMES/CHESS.COM", "/TOOLS/EDIT.EXE", "/GO.BAT"}) {
        hm.write_file(hm.drive_dir('D') + path, "x");
    }
    hm.keys().wait_passes(3).type("d").wait_passes(10);
    hm.type_slowly(ext(qt::scan::kDown));
    hm.run_tools();
    expect_golden(hm, "assist_list.txt");
}

TEST_F(ToolsTest, HelpScreenMatchesGoldenDump) {
    distinct_colours(hm);
    hm.mode("N");
    hm.keys().wait_passes(3);
    hm.run_tools();
    expect_golden(hm, "help_screen.txt");
}

}  // namespace
}  // namespace tools_test
