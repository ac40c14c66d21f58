// The memo alarm: the switch-off when the pad opens (dates in time order,
// the disarmed values never due, blanks due at once) and ALT-A with its
// date and time entries, separators and the alarm mark.
#include <vector>

#include "tools/qttools.h"
#include "tools_fixture.h"

namespace tools_test {
namespace {

// One alarm record as it stands before the pad opens, what must be on disk after it closes, and
// the notice expected on the screen.
struct SwitchOffCase {
    const char* name;
    std::string date, time, kind;  // QTL.4 before
    std::string after_date, after_time, after_kind;
    std::string message;  // row 25 from column 50, "" for none
};

// The pad opens at 10:30:00 on 12-20-2026.
TEST(MemoAlarmSwitchOff, ReachedAlarmsAreMovedOutOfReach) {
    // By its year the disarmed date is long past, so comparing in time order alone would report it
    // as due; its own row in the table checks that it stays quiet.
    const std::string off_date = "13-31-2000", off_time = "99:99:99";
    // Several rows fail if dates or times are compared as plain text. "01-15-2027" sorts before
    // "12-20-2026" though it is later, "12-31-2025" sorts after it though it is past, and "9:30"
    // sorts after "10:30:00". A time alarm that goes off also turns the kind back to D, and when
    // both values are reached both are disarmed although one message is shown.
    const std::vector<SwitchOffCase> cases = {
        {"date of today", "12-20-2026", off_time, "D", off_date, off_time, "D", "Date alarm off "},
        {"date of yesterday", "12-19-2026", off_time, "D", off_date, off_time, "D", "Date alarm off "},
        {"date of tomorrow", "12-21-2026", off_time, "D", "12-21-2026", off_time, "D", ""},
        {"January next year is not due in December", "01-15-2027", off_time, "D", "01-15-2027", off_time, "D", ""},
        {"a later month of next year", "11-30-2027", off_time, "D", "11-30-2027", off_time, "D", ""},
        {"a date of last year", "12-31-2025", off_time, "D", off_date, off_time, "D", "Date alarm off "},
        {"the disarmed date", off_date, off_time, "D", off_date, off_time, "D", ""},
        {"a blank date is due at once", "          ", off_time, "D", off_date, off_time, "D", "Date alarm off "},
        {"time passed", off_date, "10:00:00", "T", off_date, off_time, "D", "Time alarm off 10:00:00"},
        {"time of this second", off_date, "10:30:00", "T", off_date, off_time, "D", "Time alarm off 10:30:00"},
        {"time still to come", off_date, "11:00:00", "T", off_date, "11:00:00", "T", ""},
        {"time typed without its leading zero", off_date, "9:30    ", "T", off_date, off_time, "D",
         "Time alarm off 9:30    "},
        {"later time without its leading zero", off_date, "9:30", "T", off_date, off_time, "D", "Time alarm off 9:30"},
        {"both reached: only the time message", "12-01-2026", "08:00:00", "T", off_date, off_time, "D",
         "Time alarm off 08:00:00"},
    };
    for (const SwitchOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsMachine hm;
        hm.mode("M");
        // Ten lines of 32 blanks, so the pad opens as an existing one and not as a new one.
        hm.write_file("MEMO.PAD", std::string(320, ' '));
        // The time is stored as a field of eight, so "9:30" and "9:30    " put the same bytes on
        // disk; those two rows differ in how much of the message is compared.
        qt::files::write_memo_alarm(hm.files(), {c.date, pad(c.time, 8), c.kind});
        hm.keys().wait_passes(3).type("\x1b");
        hm.run_tools();
        const qt::MemoAlarm after = qt::files::read_memo_alarm(hm.files());
        EXPECT_EQ(after.date, c.after_date);
        EXPECT_EQ(after.time, pad(c.after_time, 8));
        EXPECT_EQ(after.kind, c.after_kind);
        if (c.message.empty()) {
            // With no message, row 25 must still show the lower half block of the frame where a
            // message would begin.
            EXPECT_EQ(hm.console().screen_char(25, 50), 220) << "the box's bottom edge";
        } else {
            EXPECT_EQ(hm.text(25, 50, static_cast<int>(c.message.size())), c.message);
            EXPECT_EQ(hm.attr(25, 50), kNames);
        }
    }
}

class MemoAlarmTest : public ToolsTest {
protected:
    // The alarm starts disarmed, so opening the pad switches nothing off and any change found
    // later comes from the keys of the test.
    void SetUp() override {
        hm.mode("M");
        hm.write_file("MEMO.PAD", std::string(320, ' '));
        qt::files::write_memo_alarm(hm.files(), {"13-31-2000", "99:99:99", "D"});
    }
    // Reads the record from disk on each call, so a test has to call it after run_tools to see the
    // result.
    qt::MemoAlarm alarm() { return qt::files::read_memo_alarm(hm.files()); }
    // An extended key is two characters starting with a zero character; type_slowly sends the pair
    // as one key, and joining std::string values keeps the zero.
    const std::string alt_a = ext(qt::scan::kAltA);
};

TEST_F(MemoAlarmTest, DateEntryAddsTheSeparatorsAndStoresADateAlarm) {
    hm.keys().wait_passes(3);
    // The script stops right after the D, which leaves the empty date entry on the screen to be
    // looked at.
    hm.type_slowly("memo" + alt_a + "d");
    hm.run_tools();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_EQ(hm.text(19, 6, 29), "Tap ENTER after setting alarm");
    EXPECT_EQ(hm.attr(19, 6), kNumbers);
    EXPECT_EQ(hm.text(20, 6, 28), "  Date format = MM-DD-YYYY  ");
    // The brace is in column 50, so the dashes fall in columns 64 and 67 and the month takes 62
    // and 63; the cursor checked below waits on the first digit of the month.
    EXPECT_EQ(hm.text(25, 50, 23), "{Set Date     -  -    }");
    EXPECT_EQ(hm.attr(25, 51), kNumbers);
    EXPECT_EQ(hm.console().row(), 25);
    EXPECT_EQ(hm.console().column(), 62);

    // A second machine carries the entry through to ENTER, since the first run ended inside it.
    ToolsMachine two;
    two.mode("M");
    qt::files::write_memo_alarm(two.files(), {"13-31-2000", "99:99:99", "D"});
    two.keys().wait_passes(3);
    // Eight digits are typed and ten characters stored: the dashes after 12 and 25 come from the
    // entry itself. The last ESC stores the memo line and leaves the pad.
    two.type_slowly("memo" + alt_a + "d12252026\rmore\x1b");
    two.run_tools();
    EXPECT_FALSE(two.script_ended);
    const qt::MemoAlarm a = qt::files::read_memo_alarm(two.files());
    EXPECT_EQ(a.date, "12-25-2026");
    EXPECT_EQ(a.kind, "D");
    EXPECT_EQ(a.time, "99:99:99");
    // The memo line typed before ALT-A goes on after the alarm is set.
    EXPECT_EQ(two.read_file("MEMO.PAD").substr(0, 8), "memomore");
    EXPECT_EQ(two.text(14, 69, 9), "{ \x0e SET }");
    // Column 71 holds character 14, two places after the brace in column 69.
    EXPECT_EQ(two.attr(14, 71), kText);
    EXPECT_EQ(two.console().screen_char(25, 50), 220) << "the bottom edge is drawn again";
}

TEST_F(MemoAlarmTest, TimeEntryStoresATimeAlarm) {
    hm.keys().wait_passes(3);
    // A capital T is taken here, where the date test uses a small d. The digits 143000 become
    // 14:30:00, and the date keeps its disarmed value.
    hm.type_slowly(alt_a + "T143000\r\x1b");
    hm.run_tools();
    EXPECT_EQ(alarm().time, "14:30:00");
    EXPECT_EQ(alarm().kind, "T");
    EXPECT_EQ(alarm().date, "13-31-2000");
}

// The keys typed into a pad with a disarmed alarm, and the three alarm fields expected on disk
// afterwards.
struct EntryCase {
    const char* name;
    std::string keys;
    std::string date, time, kind;
};

TEST(MemoAlarmEntry, SeparatorsBackspaceAndEscape) {
    const std::string alt_a = ext(qt::scan::kAltA);
    // BACKSPACE in an entry turns the automatic separators off, and this outlives the entry:
    // "0930:00" then stays seven characters and a blank. ESC counts as a character inside an
    // entry, so 1 and ESC make two and the colon follows by itself. A full date is ten characters,
    // so after 12252026 one more digit is refused. The literal before "c" is split because C++
    // would read the c as part of the hex escape.
    const std::vector<EntryCase> cases = {
        {"an empty entry is stored as blanks", alt_a + "t\r\x1b", "13-31-2000", "        ", "T"},
        {"after BACKSPACE the separators are typed by hand", alt_a + "d1\b12-24-2026\r\x1b", "12-24-2026",
         "99:99:99", "D"},
        {"the suppression lasts into the next entry", alt_a + "d1\b12-24-2026\r" + alt_a + "t0930:00\r\x1b",
         "12-24-2026", "0930:00 ", "T"},
        {"BACKSPACE on a memo line ends the suppression",
         alt_a + "d1\b12-24-2026\rx\b" + alt_a + "t093000\r\x1b", "12-24-2026", "09:30:00", "T"},
        {"ESC at the question goes back to the memo line", "ab" + alt_a + "\x1b" "c\r\x1b", "13-31-2000",
         "99:99:99", "D"},
        {"ESC in an entry is typed", alt_a + "t1\x1b\r\x1b", "13-31-2000", "1\x1b:     ", "T"},
        {"the eleventh character of a date beeps", alt_a + "d122520261\r\x1b", "12-25-2026", "99:99:99", "D"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolsMachine hm;
        hm.mode("M");
        hm.write_file("MEMO.PAD", std::string(320, ' '));
        qt::files::write_memo_alarm(hm.files(), {"13-31-2000", "99:99:99", "D"});
        hm.keys().wait_passes(3);
        hm.type_slowly(c.keys);
        hm.run_tools();
        // The closing ESC must have left the pad; otherwise the record read below could belong to
        // an entry still in progress.
        EXPECT_FALSE(hm.script_ended) << hm.screen_dump();
        const qt::MemoAlarm a = qt::files::read_memo_alarm(hm.files());
        EXPECT_EQ(a.date, c.date);
        EXPECT_EQ(a.time, c.time);
        EXPECT_EQ(a.kind, c.kind);
    }
}

TEST_F(MemoAlarmTest, ATimeAlarmSurvivesThePadBeingShownAgain) {
    hm.write_file("MEMO.PAD", "");
    hm.keys().wait_passes(3);
    hm.type_slowly(alt_a + "t120000\r" + std::string(10, '\r') + "\x1b");
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(alarm().time, "12:00:00");
    EXPECT_EQ(alarm().kind, "T");
}

TEST_F(MemoAlarmTest, AltAInsideAnAlarmEntryBeeps) {
    hm.keys().wait_passes(3);
    // The second ALT-A falls between 12 and 25. It must neither restart the entry nor add a
    // character, so the remaining digits still complete 12-25-2026.
    hm.type_slowly(alt_a + "d12" + alt_a + "252026\r\x1b");
    hm.run_tools();
    EXPECT_FALSE(hm.script_ended);
    EXPECT_EQ(alarm().date, "12-25-2026");
}

}  // namespace
}  // namespace tools_test
