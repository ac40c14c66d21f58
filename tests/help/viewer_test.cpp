// The manual viewer: the mode choice, the paging rules on a manual of 47
// records, the capital letters that act as keys, the mouse buttons and the
// end-of-file prompt.
#include <functional>
#include <vector>

#include "help/qthelp.h"
#include "help_fixture.h"

namespace qthelp_test {
namespace {

using qt::scan::kDown;
using qt::scan::kEnd;
using qt::scan::kHome;
using qt::scan::kPgDn;
using qt::scan::kPgUp;
using qt::scan::kUp;

struct ModeCase {
    const char* name;
    std::string mode_file;  // empty: no qtl.21 at all
    bool builder;
};

TEST(HelpModeTest, FirstCharacterOfQtl21PicksTheFunction) {
    // A capital F as first character leads to the builder, whatever the 127 bytes after it hold.
    // The comparison is case-sensitive, and an absent file gives the viewer.
    const std::vector<ModeCase> cases = {
        {"F and 127 more bytes", "F" + std::string(127, 'z'), true},
        {"F then blanks", "F" + std::string(127, ' '), true},
        {"empty file", "", false},
        {"M", "M" + std::string(127, ' '), false},
        {"lower-case f", "f" + std::string(127, ' '), false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        qt::SystemMachine hm;
        if (!c.mode_file.empty()) hm.write_file("qtl.21", c.mode_file);
        hm.write_file("qthelp", manual_of(30));
        hm.run("QTHELP.EXE");
        EXPECT_EQ(hm.screen_contains("Creating a batch file"), c.builder) << hm.screen_dump();
        EXPECT_EQ(hm.screen_contains(" Pagovia "), !c.builder) << hm.screen_dump();
        // qthelp never writes its mode file.
        EXPECT_EQ(hm.read_file("qtl.21"), c.mode_file);
    }
}

class ViewerTest : public HelpTest {
protected:
    void SetUp() override { viewer_mode(); }
};

TEST_F(ViewerTest, FrameStatusBarAndFirstPage) {
    manual(47);
    // The first number, 0, is the background and the second, 6, the text colour.
    hm.write_file("QTL.18", " 0   6   8   7   6   204 8   6   ");
    run();
    EXPECT_EQ(hm.row_text(1, 33, 9), " Pagovia ");
    EXPECT_EQ(hm.row_text(25, 21, 8), "Esc=quit");
    EXPECT_EQ(hm.row_text(25, 55, 7), "(P)rint");
    EXPECT_EQ(hm.row_text(25, 69, 8), "Page  1 ");
    // Background 0 of the colour scheme becomes 6 in the viewer.
    EXPECT_EQ(hm.attr(2, 1), 15 | (6 << 4));
    EXPECT_EQ(hm.attr(25, 1), 7 | (6 << 4));
    EXPECT_EQ(hm.machine().console.screen_char(1, 1), 178);
    // The title is in the text colour on black, the labels white on black.
    EXPECT_EQ(hm.attr(1, 34), 6);
    EXPECT_EQ(hm.attr(25, 21), 15);
    // Rows 2 to 24 hold 23 records, so page p starts with record 23 * (p - 1) + 1: page 2 with
    // record 24.
    EXPECT_EQ(text_row(2), manual_record(1));
    EXPECT_EQ(text_row(24), manual_record(23));
}

struct PagingCase {
    const char* name;
    std::vector<std::string> keys;
    std::string first_row;  // row 2, "" for a blank row
    std::string last_row;   // row 24
    std::string page;       // the page counter
    bool end_of_file;
};

std::string ext(int code) { return qt::extended_key(code); }

// The last of the 47 records is never shown, which leaves 46, exactly two full pages. That makes
// page 3 a blank page with the end-of-file prompt. The page counter does not follow from the
// position: End sets it to 45, and PgUp from the end of file shows records 1 to 23 under page 2.
TEST_F(ViewerTest, PagingAManualOf47Records) {
    const std::string blank(76, ' ');
    // An extended key and a capital letter can carry the same number: PgDn is 81, the code of Q,
    // PgUp is 73 and I, Up 72 and H, End 79 and O, Home 71 and G. Down is 80, the code of P, but P
    // asks the print question instead.
    const std::vector<PagingCase> cases = {
        {"first page", {}, manual_record(1), manual_record(23), "Page  1", false},
        {"PgDn", {ext(kPgDn)}, manual_record(24), manual_record(46), "Page  2", false},
        {"Down arrow", {ext(kDown)}, manual_record(24), manual_record(46), "Page  2", false},
        {"PgDn to the end", {ext(kPgDn), ext(kPgDn)}, blank, blank, "Page  3", true},
        {"PgUp on page 1", {ext(kPgUp)}, manual_record(1), manual_record(23), "Page  1", false},
        {"Up from page 2", {ext(kPgDn), ext(kUp)}, manual_record(1), manual_record(23), "Page  1", false},
        // 47 back from the end-of-file position 47: record 1, still page 2.
        {"PgUp at the end of file", {ext(kPgDn), ext(kPgDn), ext(kPgUp)}, manual_record(1), manual_record(23),
         "Page  2", false},
        {"End", {ext(kEnd)}, manual_record(24), manual_record(46), "Page  45", false},
        {"PgDn after End", {ext(kEnd), ext(kPgDn)}, blank, blank, "Page  46", true},
        {"Home", {ext(kPgDn), ext(kHome)}, manual_record(1), manual_record(23), "Page  1", false},
        // The capital letters with the codes of the extended keys.
        {"Q as PgDn", {"Q"}, manual_record(24), manual_record(46), "Page  2", false},
        {"I as PgUp", {"Q", "I"}, manual_record(1), manual_record(23), "Page  1", false},
        {"H as Up", {"Q", "H"}, manual_record(1), manual_record(23), "Page  1", false},
        {"O as End", {"O"}, manual_record(24), manual_record(46), "Page  45", false},
        {"G as Home", {"Q", "G"}, manual_record(1), manual_record(23), "Page  1", false},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a machine of its own, so page, keys and files do not carry over; the
        // fixture's hm is left unused.
        qt::SystemMachine m;
        m.write_file("qtl.21", "M");
        m.write_file("qthelp", manual_of(47));
        for (const std::string& key : c.keys) m.host().wait_passes(2).key(key);
        m.run("QTHELP.EXE");
        ASSERT_TRUE(m.script_ended) << "qthelp ended on its own";
        EXPECT_EQ(m.row(2).substr(0, 76), c.first_row) << m.screen_dump();
        EXPECT_EQ(m.row(24).substr(0, 76), c.last_row) << m.screen_dump();
        EXPECT_EQ(page_label_of(m), c.page);
        // Compared with the flag instead of expected true, so a prompt on an ordinary page fails
        // too.
        EXPECT_EQ(m.screen_contains("End of file .. Press ESC to return, or Pg Up, (P)rint"), c.end_of_file);
        // The last record is never shown.
        EXPECT_FALSE(m.screen_contains("Line 47"));
    }
}

TEST_F(ViewerTest, EndOfFilePromptTonesAndColours) {
    manual(47);
    keys().wait_passes(2).extended(kPgDn).wait_passes(2).extended(kPgDn);
    run();
    EXPECT_EQ(hm.row_text(25, 12, 53), "End of file .. Press ESC to return, or Pg Up, (P)rint");
    EXPECT_EQ(hm.attr(25, 12), 15 | (4 << 4));
    EXPECT_EQ(hm.attr(25, 69), 15 | (4 << 4));
    // back() on an empty vector is undefined, so the test stops here if no tone was sounded.
    ASSERT_FALSE(hm.speaker().tones.empty());
    EXPECT_EQ(hm.speaker().tones.back().frequency, 534);
    EXPECT_EQ(hm.speaker().tones.back().ticks, 4);
}

TEST_F(ViewerTest, EndOfFileIgnoresPgDnEndAndOtherKeysWithoutATone) {
    manual(47);
    keys().wait_passes(2).extended(kPgDn).wait_passes(2).extended(kPgDn);
    // At the end of file these three keys must change neither the page nor the tone count; on a
    // full page x alone would add the 234 tone.
    keys().wait_passes(2).extended(kPgDn).wait_passes(2).extended(kEnd).wait_passes(2).type("x");
    run();
    EXPECT_TRUE(hm.screen_contains("End of file"));
    EXPECT_EQ(page_label(), "Page  3");
    EXPECT_EQ(hm.speaker().tones.size(), 1u);  // the end-of-file tone only
}

TEST_F(ViewerTest, OtherKeysOnAFullPageSoundATone) {
    manual(47);
    keys().wait_passes(2).type("x");
    run();
    ASSERT_EQ(hm.speaker().tones.size(), 1u);
    EXPECT_EQ(hm.speaker().tones[0].frequency, 234);
    EXPECT_EQ(hm.speaker().tones[0].ticks, 4);
    EXPECT_EQ(page_label(), "Page  1");
}

TEST_F(ViewerTest, PgDnStopsTurningFromPage46) {
    // 1299 records can be shown, more than 56 pages, so the manual does not run out first. Without
    // the stop, 47 presses from page 1 would reach page 48.
    manual(1300);
    for (int i = 0; i < 47; ++i) keys().wait_passes(1).extended(kPgDn);
    run();
    EXPECT_EQ(page_label(), "Page  46");
    // Page 46 shows records 1036 to 1058.
    EXPECT_EQ(text_row(2), manual_record(1036));
    EXPECT_EQ(text_row(24), manual_record(1058));
}

TEST_F(ViewerTest, EndShowsTheLast23RecordsAsPage45) {
    // Record 500 is left out, so the last 23 shown start at 500 - 23 = 477. Page 45 is a fixed
    // label here: by paging, page 45 would start with record 44 * 23 + 1 = 1013.
    manual(500);
    keys().wait_passes(2).extended(kEnd);
    run();
    EXPECT_EQ(page_label(), "Page  45");
    // Records 477 to 499: the last record, 500, is never shown.
    EXPECT_EQ(text_row(2), manual_record(477));
    EXPECT_EQ(text_row(24), manual_record(499));
    EXPECT_FALSE(hm.screen_contains("Line 500"));
}

// Esc and the middle button end qthelp; other keys and buttons do not (the
// viewer is still waiting when the script runs out).
TEST_F(ViewerTest, EscAndTheMiddleButtonEndQthelp) {
    struct Case {
        const char* what;
        std::function<void(qt::HeadlessHost&)> input;
        bool ends;
    };
    // The third argument of mouse holds the buttons: 1 left, 2 right, 4 middle, 0 for released.
    const std::vector<Case> cases = {
        {"Esc", [](qt::HeadlessHost& k) { k.type("\x1b"); }, true},
        {"the middle button", [](qt::HeadlessHost& k) { k.mouse(10, 10, 4).wait_passes(2).mouse(10, 10, 0); }, true},
        {"a letter", [](qt::HeadlessHost& k) { k.type("x"); }, false},
        {"Enter", [](qt::HeadlessHost& k) { k.type("\r"); }, false},
        {"PgDn", [](qt::HeadlessHost& k) { k.extended(kPgDn); }, false},
        {"the left button", [](qt::HeadlessHost& k) { k.click(10, 10, 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.write_file("qtl.21", "M");
        m.write_file("qthelp", manual_of(47));
        c.input(m.host().wait_passes(2));
        m.run("QTHELP.EXE");
        // script_ended is false when qthelp quit before the script ran out, so it must be the
        // opposite of ends.
        EXPECT_EQ(m.script_ended, !c.ends) << m.screen_dump();
        if (c.ends) {
            EXPECT_EQ(m.last_exit_code, 0);
        }
    }
}

TEST_F(ViewerTest, LeftClickTurnsOnePageRightButtonTurnsBack) {
    manual(200);
    keys().wait_passes(2).click(10, 10, 1);
    run();
    EXPECT_EQ(page_label(), "Page  2");
    EXPECT_EQ(text_row(2), manual_record(24));
}

TEST_F(ViewerTest, HoldingTheRightButtonTurnsBackOnEveryPoll) {
    manual(200);
    // Four PgDn lead to page 5. Holding the right button for 10 passes gives more polls than the
    // four turns needed, and page 1 then stays put. One turn per press would end on page 4.
    for (int i = 0; i < 4; ++i) keys().wait_passes(1).extended(kPgDn);
    keys().wait_passes(2).mouse(10, 10, 2).wait_passes(10).mouse(10, 10, 0);
    run();
    EXPECT_EQ(page_label(), "Page  1");
    EXPECT_EQ(text_row(2), manual_record(1));
}

TEST_F(ViewerTest, HoldingTheLeftButtonTurnsOnePagePerClickDelay) {
    manual(400);
    // The click delay of an AT-class machine is 18000 counts: 0.45 s here.
    keys().wait_passes(2).mouse(10, 10, 1).wait_seconds(2.0).mouse(10, 10, 0);
    run();
    std::string label = page_label();
    // The 2.0 s hold about 4.4 delays of 0.45 s, with the first turn at the press: about 5 turns,
    // page 6. One page either way allows for where the polls fall.
    EXPECT_TRUE(label == "Page  5" || label == "Page  6" || label == "Page  7") << label;
}

TEST_F(ViewerTest, ThePcClassHasAShortClickDelay) {
    // At the same counting rate 300 counts last 0.45 * 300 / 18000 = 0.0075 s, so half a second
    // has room for some 66 turns. 1200 records give 52 full pages, so the manual does not end
    // before page 20.
    manual(1200);
    hm.machine().bios.set_machine_class(qt::MachineClass::PC);
    // 300 counts: a held left button turns a page on nearly every poll.
    keys().wait_passes(2).mouse(10, 10, 1).wait_seconds(0.5).mouse(10, 10, 0);
    run();
    std::string label = page_label();
    // rfind from position 0 tests for the prefix only. The test stops if it is missing, because
    // stoi could then throw on a text without a number.
    ASSERT_EQ(label.rfind("Page  ", 0), 0u) << label;
    EXPECT_GE(std::stoi(label.substr(6)), 20) << label;
}

TEST_F(ViewerTest, AColouredBackgroundIsKept) {
    manual(30);
    hm.write_file("QTL.18", " 3   2   8   7   6   204 8   6   ");
    run();
    EXPECT_EQ(hm.attr(2, 1), 15 | (3 << 4));
    EXPECT_EQ(hm.attr(1, 34), 2);  // the title in the text colour 2 on black
}

TEST_F(ViewerTest, MissingManualShowsTheEndOfFilePromptOnPage1) {
    // No manual is written before the run, yet one exists afterwards, under either spelling of its
    // name.
    run();
    EXPECT_TRUE(hm.screen_contains("End of file .. Press ESC to return"));
    EXPECT_EQ(page_label(), "Page  1");
    EXPECT_TRUE(hm.file_exists("QTHELP") || hm.file_exists("qthelp"));
}

TEST_F(ViewerTest, RecordCountIsRoundedToTheNearestRecord) {
    // 3 records and 40 bytes count as 4 records: records 1 to 3 are shown.
    hm.write_file("qthelp", manual_of(3) + std::string(40, 'x'));
    run();
    // Record n stands on row n + 1. The 40 bytes count as record 4, and being last it is not
    // shown; rounding down would have hidden record 3.
    EXPECT_EQ(text_row(4), manual_record(3));
    EXPECT_TRUE(hm.screen_contains("End of file"));
}

}  // namespace
}  // namespace qthelp_test
