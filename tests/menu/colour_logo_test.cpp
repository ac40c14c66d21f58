// The colour scheme dialog (its wraps, the backdrop step, S and D) and the
// personal logo dialog (the text, K, the line and place questions, the ASCII
// chart, Esc), each judged by QTL.18 or QTL.1 and the main screen drawn after.
#include "menu_fixture.h"

namespace menu_test {
namespace {

// Extended code of F10 in the run where F1 is 59; ext() turns such a number into the key to queue.
constexpr int kF10 = 68;

// QTL.18 as its eight fields.
std::string scheme(const std::string& background, int text, int numbers, int names, int general, int backdrop_char,
                   int backdrop, int border) {
    // The background is passed as text, not as a number, because its alignment matters: a menu
    // reads " 0" but saves "0" padded on the right. The record is 2 + 7 * 4 = 30 characters long.
    std::string record = qt::fit_field(background, 2);
    for (int v : {text, numbers, names, general, backdrop_char, backdrop, border})
        record += qt::fit_field(qt::number_text(v), 4);
    return record;
}

// QTL.1: alarm sound flag, logo text, line, place.
std::string preferences(const std::string& alarm, const std::string& text, const std::string& line,
                        const std::string& place) {
    // The fields add up to 49 characters with no separators, so a text of any other width would
    // shift the line and place digits.
    return qt::fit_field(alarm, 2) + qt::fit_field(text, 45) + qt::fit_field(line, 1) + qt::fit_field(place, 1);
}

class ColourLogoTest : public MenuTest {
protected:
    // This prepares only the fixture's own machine. Tests that build a further SystemMachine must
    // write QTL.14 and a menu entry themselves.
    void SetUp() override {
        MenuTest::SetUp();
        return_start();
        add_entries(3);
    }
    // F10 and Down to the item (9 colours, 10 logo), then Enter.
    qt::HeadlessHost& open_item(qt::HeadlessHost& h, int item) {
        // Keys are queued here and played when the menu runs, so this must be called before the
        // run. Item numbering starts at 2: item 9 takes seven Downs and item 10 takes eight. The
        // host is returned so that the caller can go on with the dialog's keys.
        h.wait_passes(5).key(ext(kF10)).wait_passes(2);
        for (int at = 2; at < item; ++at) h.key(ext(80));
        return h.key("\r").wait_passes(2);
    }
};

// Each string in keys is one key press, queued with a pass of waiting after it.
struct ColourCase {
    const char* name;
    std::string stored;  // QTL.18 before
    std::vector<std::string> keys;
    std::string saved;   // QTL.18 after S
};

TEST_F(ColourLogoTest, ArrowsChangeTheEntriesAndWrap) {
    // A steps through background, text, numbers, names, general, backdrop, border and round to the
    // background again, so five presses reach the backdrop.
    const std::vector<std::string> to_backdrop = {"a", "a", "a", "a", "a"};
    // Both lists are taken by value, which leaves to_backdrop unchanged for the next case.
    auto with = [](std::vector<std::string> first, std::vector<std::string> then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    // Left raises a value and Right lowers it, wrapping at the ends: 0 to 15 for the background, 0
    // to 31 for the text colours, 35 to 254 for the backdrop character. Up and Down do the same
    // for the backdrop colour, so 31 goes to 0, then 1 with H, then back to 0. The letters K, M
    // and H act as arrows because their character codes 75, 77 and 72 equal the arrows' extended
    // codes.
    const ColourCase cases[] = {
        {"background 15 and Left", scheme("15", 6, 8, 7, 6, 204, 8, 6), {ext(75)}, scheme("0", 6, 8, 7, 6, 204, 8, 6)},
        {"background 0 and Right", scheme(" 0", 6, 8, 7, 6, 204, 8, 6), {ext(77)}, scheme("15", 6, 8, 7, 6, 204, 8, 6)},
        {"background 12 keeps two digits", scheme("11", 6, 8, 7, 6, 204, 8, 6), {"K"}, scheme("12", 6, 8, 7, 6, 204, 8, 6)},
        {"text 0 and Right", scheme(" 0", 0, 8, 7, 6, 204, 8, 6), {"A", ext(77)}, scheme("0", 31, 8, 7, 6, 204, 8, 6)},
        {"names 31 and Left", scheme(" 0", 6, 8, 31, 6, 204, 8, 6), {"a", "a", "a", ext(75)}, scheme("0", 6, 8, 0, 6, 204, 8, 6)},
        {"backdrop 254 and Left", scheme(" 0", 6, 8, 7, 6, 254, 8, 6), with(to_backdrop, {ext(75)}), scheme("0", 6, 8, 7, 6, 35, 8, 6)},
        {"backdrop 35 and Right", scheme(" 0", 6, 8, 7, 6, 35, 8, 6), with(to_backdrop, {"M"}), scheme("0", 6, 8, 7, 6, 254, 8, 6)},
        {"backdrop colour Up and Down", scheme(" 0", 6, 8, 7, 6, 204, 31, 6), with(to_backdrop, {ext(72), "H", ext(80)}), scheme("0", 6, 8, 7, 6, 204, 0, 6)},
        {"Up and Down do nothing elsewhere", scheme(" 0", 6, 8, 7, 6, 204, 8, 6), {"A", ext(72), ext(80)}, scheme("0", 6, 8, 7, 6, 204, 8, 6)},
        {"border after the backdrop", scheme(" 0", 6, 8, 7, 6, 204, 8, 6), with(to_backdrop, {"a", ext(77), ext(77)}), scheme("0", 6, 8, 7, 6, 204, 8, 4)},
        {"back to the background after the border", scheme(" 3", 6, 8, 7, 6, 204, 8, 6), with(to_backdrop, {"a", "a", ext(75)}), scheme("4", 6, 8, 7, 6, 204, 8, 6)},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each case keeps one case's records and screen out of the next.
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.18", c.stored);
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        open_item(m.host(), 9);
        for (const std::string& k : c.keys) m.host().key(k).wait_passes(1);
        m.host().type("s").wait_passes(5);
        m.run("QTMENU.EXE");
        EXPECT_EQ(m.read_file("QTL.18"), c.saved);
        // The main screen's text shows that S left the dialog and did not merely write the record.
        EXPECT_TRUE(m.screen_contains("Add or Launch Program"));
    }
}

TEST_F(ColourLogoTest, SavedBackgroundShowsAfterTheMenuIsDrawnAgain) {
    hm.write_file("QTL.18", scheme("11", 6, 8, 7, 6, 204, 8, 6));
    open_item(host(), 9).key(ext(75)).type("S").wait_passes(5);
    run_menu();
    EXPECT_EQ(hm.read_file("QTL.18").substr(0, 2), "12");
    // Only the three background bits of the attribute are compared, and 12 & 7 is 4. The record
    // check above is what tells 12 from 4.
    EXPECT_EQ(hm.attr(10, 9) >> 4 & 7, 12 & 7);  // the panel on light red
    // QTL.BLP holds the saved screen image and must be gone once the dialog has closed.
    EXPECT_FALSE(hm.file_exists("QTL.BLP"));
}

TEST_F(ColourLogoTest, DefaultDeletesTheSchemeAndTheDefaultsAreWrittenAgain) {
    // Every field differs from its default, so one that survived D would show in the comparison.
    hm.write_file("QTL.18", scheme(" 3", 1, 2, 3, 4, 100, 5, 9));
    // Right first lowers the background from 3 to 2, so D is tried with an unsaved change pending.
    open_item(host(), 9).key(ext(77)).type("d").wait_passes(5);
    run_menu();
    // Written out instead of built with scheme(), this also pins the layout: a number has a
    // leading blank, as in " 6  " and " 204", and the default background is right-aligned.
    EXPECT_EQ(hm.read_file("QTL.18"), " 0 6   8   7   6   204 8   6  ");
}

TEST_F(ColourLogoTest, DialogShowsEachEntryInItsOwnColour) {
    open_item(host(), 9);
    run_menu();
    EXPECT_EQ(row_text(18, 42, 20), " Background         ");
    EXPECT_EQ(hm.attr(18, 42), 0x0F);
    EXPECT_EQ(message_line(), "Use \x1B \x1A to change colors    <A>ccept  <D>efault  <S>ave");

    // The screen can be read only as a run leaves it, so each stage of the dialog needs its own
    // machine.
    qt::SystemMachine m;
    m.host().grace = std::chrono::milliseconds(200);
    m.write_file("QTL.14", "NN 0");
    qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
    open_item(m.host(), 9).type("aaaaa").wait_passes(2);
    m.run("QTMENU.EXE");
    // 0xCC is 204, the default backdrop character; this machine has no QTL.18 to say otherwise.
    EXPECT_EQ(m.row_text(18, 42, 20), std::string(20, '\xCC'));
    EXPECT_EQ(m.attr(18, 42), 0x78);  // dark grey on grey until its colour changes
    EXPECT_EQ(m.row_text(5, 66, 9), "   Use   ");
    EXPECT_EQ(m.row_text(6, 66, 9), " \x18  &  \x19 ");
    EXPECT_EQ(m.row_text(7, 66, 9), "To Change");
    EXPECT_EQ(m.row_text(8, 66, 9), "  Colors ");
    EXPECT_EQ(m.row_text(22, 54, 4), " 204");

    qt::SystemMachine border;
    border.host().grace = std::chrono::milliseconds(200);
    border.write_file("QTL.14", "NN 0");
    qt::files::write_menu_entry(border.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
    open_item(border.host(), 9).type("aaaaaa").key(ext(77)).wait_passes(2);
    border.run("QTMENU.EXE");
    EXPECT_EQ(border.row_text(18, 42, 20), " Borders \xDB\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDB ");
    // The border starts at its default 6, and one Right lowers it to 5.
    EXPECT_EQ(border.attr(18, 42), 5);
}

// The saved line is 1 top, 2 centre or 3 bottom; the place is 1 middle, 2 left, 3 right or 4 full
// width.
struct LogoCase {
    const char* name;
    std::string answers;  // after the text
    std::string line, place;
    int row, column;      // where the logo's first frame character is
    int code;             // 176, or 219 on the bottom line
};

TEST_F(ColourLogoTest, LogoLinesAndPlaces) {
    // Letters that a question does not offer are passed over and it keeps waiting: x and z in
    // "xBzF", and F in "tfm", where the top line was chosen. Either letter case is taken.
    const LogoCase cases[] = {
        {"top line, middle", "tm", "1", "1", 1, 33, 176},
        {"centre line, right", "cR", "2", "3", 2, 63, 176},
        {"bottom line, left", "bl", "3", "2", 3, 4, 219},
        {"bottom line, full width", "xBzF", "3", "4", 2, 4, 219},
        {"full width is not offered above the bottom", "tfm", "1", "1", 1, 33, 176},
    };
    for (const LogoCase& c : cases) {
        SCOPED_TRACE(c.name);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.1", preferences(" 1", "", "0", ""));
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        open_item(m.host(), 10).type("TENLETTERS\r").wait_passes(2);
        // One letter at a time with passes between, so that each question is on the screen before
        // its answer comes.
        for (char a : c.answers) m.host().type(std::string(1, a)).wait_passes(2);
        m.host().wait_passes(5);
        m.run("QTMENU.EXE");
        // The alarm flag shares this record and must come through the logo dialog unchanged.
        EXPECT_EQ(m.read_file("QTL.1"), preferences(" 1", "TENLETTERS", c.line, c.place));
        EXPECT_EQ(m.machine().console.screen_char(c.row, c.column), c.code);
        EXPECT_TRUE(m.screen_contains("TENLETTERS"));
    }
}

TEST_F(ColourLogoTest, LogoQuestionsInOrder) {
    open_item(host(), 10);
    run_menu();
    EXPECT_EQ(prompt_line(), " Enter Name:  (                                             )");
    EXPECT_EQ(row_text(8, 6, 69), "You can use ASCII charaters.   F1=ASCII Chart   <K>=Keep   Esc=Escape");
    EXPECT_EQ(row_text(5, 67, 8), "Type <K>");
    EXPECT_EQ(row_text(6, 67, 8), "to keep.");

    qt::SystemMachine m;
    m.host().grace = std::chrono::milliseconds(200);
    m.write_file("QTL.14", "NN 0");
    qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
    // B is answered first because full screen is offered only for the bottom line.
    open_item(m.host(), 10).type("ME\r").wait_passes(2).type("B").wait_passes(2);
    m.run("QTMENU.EXE");
    EXPECT_EQ(m.row_text(22, 6, 65), " Now place on the <L>eft  <R>ight  <M>iddle or <F>ull screen     ");
}

TEST_F(ColourLogoTest, KeepEmptyEntryAndEscape) {
    struct KeepCase {
        const char* name;
        std::string before;
        std::string typed;
        std::string after;  // empty: QTL.1 unchanged
    };
    const KeepCase cases[] = {
        {"K keeps the logo shown", preferences(" 0", "MY LOGO", "2", "1"), "k\rtl", preferences(" 0", "MY LOGO", "1", "2")},
        {"K with no logo shown keeps an empty text", preferences(" 1", "OLD TEXT", "0", "1"), "K\rbr",
         preferences(" 1", "", "3", "3")},
        {"an empty entry removes the logo", preferences(" 1", "MY LOGO", "2", "1"), "\r", preferences(" 1", "MY LOGO", "0", "1")},
        {"Esc changes nothing", preferences(" 1", "MY LOGO", "2", "1"), "NEW\x1b", ""},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.write_file("QTL.14", "NN 0");
        m.write_file("QTL.1", c.before);
        qt::files::write_menu_entry(m.machine().files, 1, {"ONE", "C:CD\\", "ONE.EXE", "1"});
        open_item(m.host(), 10);
        for (char a : c.typed) m.host().type(std::string(1, a)).wait_passes(2);
        m.host().wait_passes(5);
        m.run("QTMENU.EXE");
        // An empty after stands for the record as it was before, here the Esc case.
        EXPECT_EQ(m.read_file("QTL.1"), c.after.empty() ? c.before : c.after);
        EXPECT_TRUE(m.screen_contains("Add or Launch Program"));
        EXPECT_FALSE(m.file_exists("QTL.BLP"));
    }
}

TEST_F(ColourLogoTest, AsciiChartAndCodesUpTo238) {
    // F1 opens the chart while the name is being entered, and the three codes typed next still go
    // to that entry.
    open_item(host(), 10).key(ext(59)).wait_passes(2).type("\xC8\xEE\xEF").wait_passes(2);
    run_menu();
    EXPECT_EQ(row_text(8, 39, 36), "   Use (Alt) key & numeric key pad. ");
    EXPECT_EQ(row_text(6, 6, 33), "\xDB" + std::string(31, '\xDF') + "\xDB");
    EXPECT_EQ(row_text(7, 6, 33), "\xDB   \xAE-\xC4\xC4\xC4\xBD ASCII Chart \xD3\xC4\xC4\xC4-\xAF   \xDB");
    // Rows 8 to 20 hold five codes each, 13 * 5 = 65 in all, from 174 to 238; the last row
    // therefore starts at 174 + 12 * 5 = 234.
    EXPECT_EQ(row_text(8, 6, 33), "\xDB 174 \xAE 175 \xAF 176 \xB0 177 \xB1 178 \xB2 \xDB");
    EXPECT_EQ(row_text(20, 6, 33), "\xDB 234 \xEA 235 \xEB 236 \xEC 237 \xED 238 \xEE \xDB");
    EXPECT_EQ(row_text(21, 6, 33), std::string(33, '\xDF'));
    // 200 and 238 are taken, 239 is refused with the editor's beep.
    EXPECT_EQ(row_text(22, 20, 3), "\xC8\xEE ");
    // Exactly one beep also shows that 200 and 238 were taken without any.
    EXPECT_EQ(refusal_beeps(), 1);
}

}  // namespace
}  // namespace menu_test
