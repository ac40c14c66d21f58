// Zephrin on the headless machine: the day and its hours, editing and
// clearing appointments, paging by day and going to a date, printing, the
// ALARMS.QTL flags for days with and without appointments, damaged
// records, and the way back to the menu.
#include "books_fixture.h"
#include "zephrin/zephrin_flow.h"

namespace books_test {
namespace {

using qt::scan::kDel;
using qt::scan::kDown;
using qt::scan::kHome;
using qt::scan::kPgDn;
using qt::scan::kPgUp;

// A day record: the date, then the eleven hour texts (8:00 first).
std::string day_record(const std::string& date, const std::vector<std::pair<int, std::string>>& hours) {
    // The index is the hour less 8, so hours have to be from 8 to 18: 9 goes to texts[1], which
    // fills bytes 70 to 129 of the record. Hours not given stay blank, and the whole record is 10
    // + 11 * 60 = 670 bytes.
    std::vector<std::string> texts(11);
    for (const auto& [hour, text] : hours) texts[static_cast<std::size_t>(hour - 8)] = text;
    std::string record = pad(date, 10);
    for (const std::string& text : texts) record += pad(text, 60);
    return record;
}

// Dates in these tests are fixed strings around 03-14-2026, so they hold only while the machine's
// clock is set to that day.
class ZephrinTest : public BooksTest {
protected:
    // Records follow each other without a separator, so each must be exactly 670 bytes for the
    // next to be found. Their order is kept as given and need not be by date.
    void book(const std::vector<std::string>& records) {
        std::string bytes;
        for (const std::string& r : records) bytes += r;
        hm.write_file("ZEPHRIN.QTL", bytes);
    }
    std::string book_bytes() const { return hm.file_exists("ZEPHRIN.QTL") ? hm.read_file("ZEPHRIN.QTL") : ""; }
    // Unlike book_bytes(), this tells a missing file from an empty one, so a run that never wrote
    // the flags shows up as "(none)".
    std::string alarms() const { return hm.file_exists("ALARMS.QTL") ? hm.read_file("ALARMS.QTL") : "(none)"; }
    // The appointment shown for an hour (8 to 18).
    std::string shown(int hour) const { return qt::rtrim(row_text(6 + hour - 8, 13, 60)); }
    std::vector<std::string> run_book() { return run("ZEPHRIN.EXE"); }
};

TEST_F(ZephrinTest, TodayWithItsElevenHours) {
    book({day_record("03-14-2026", {{9, "Dentist"}, {18, "Choir practice"}})});
    run_book();
    ASSERT_TRUE(hm.script_ended);
    EXPECT_TRUE(hm.screen_contains(" Zephrin - appointment book ")) << hm.screen_dump();
    EXPECT_EQ(row_text(2, 3, 25), "Sat Mar 14 2026   (today)");
    EXPECT_EQ(row_text(2, 68, 10), "03-14-2026");
    const std::vector<std::string> labels = {" 8:00a", " 9:00a", "10:00a", "11:00a", "12:00p", " 1:00p",
                                             " 2:00p", " 3:00p", " 4:00p", " 5:00p", " 6:00p"};
    // Here hour counts rows from 0 and is not a clock hour: 0 is 8:00a on row 6 and 10 is 6:00p on
    // row 16.
    for (int hour = 0; hour < 11; ++hour) EXPECT_EQ(row_text(6 + hour, 4, 6), labels[static_cast<std::size_t>(hour)]);
    EXPECT_EQ(shown(9), "Dentist");
    EXPECT_EQ(shown(18), "Choir practice");
    EXPECT_EQ(shown(10), "");
    EXPECT_EQ(row_text(20, 3, 26), "2 appointments on this day");
    // At 10:20 the 10 o'clock hour is selected.
    EXPECT_EQ(hm.attr(8, 4), 0x70);
    EXPECT_EQ(hm.attr(7, 4), 8);
    EXPECT_EQ(row_text(24, 3, 10), "Enter Edit");
}

// An expected flag string has one letter for each hour from 8 to 18: Y where today has an
// appointment and N elsewhere.
struct FlagCase {
    const char* what;
    std::vector<std::string> records;
    std::string alarms_before;  // empty: no ALARMS.QTL
    std::string flags;
};

TEST_F(ZephrinTest, StartSetsTheFlagsAfterTodaysAppointments) {
    // Flags already in the file must be replaced, not added to: eleven Y become "NYYNNNNNNNY" for
    // 9, 10 and 18 o'clock. Today's record is also found behind tomorrow's, and tomorrow's 8
    // o'clock sets nothing. The damaged record has the right date and length, yet its control
    // characters make the day count as empty.
    const std::vector<FlagCase> cases = {
        {"a day without appointments", {}, "", "NNNNNNNNNNN"},
        {"yesterday's flags do not ring today", {day_record("03-13-2026", {{9, "Yesterday"}})}, "NYNNNNNNNNN",
         "NNNNNNNNNNN"},
        {"today's hours", {day_record("03-15-2026", {{8, "Tomorrow"}}), day_record("03-14-2026", {{9, "A"}, {10, "B"}, {18, "C"}})},
         "YYYYYYYYYYY", "NYYNNNNNNNY"},
        {"a damaged record of today", {std::string("03-14-2026") + std::string(660, '\x01')}, "", "NNNNNNNNNNN"},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.host().set_time(2026, 3, 14, 10, 20, 30);
        std::string bytes;
        for (const std::string& r : c.records) bytes += r;
        m.write_file("ZEPHRIN.QTL", bytes);
        if (!c.alarms_before.empty()) m.write_file("ALARMS.QTL", c.alarms_before);
        // No keys are scripted, so the flags have to come without anything being done in the book.
        m.run("ZEPHRIN.EXE");
        EXPECT_EQ(m.read_file("ALARMS.QTL"), c.flags);
        // qtmenu reads them as its record 1.
        EXPECT_EQ(qt::files::read_appointment_flags(m.machine().files), c.flags);
        EXPECT_EQ(m.read_file("ZEPHRIN.QTL"), bytes) << "the book is only read";
    }
}

TEST_F(ZephrinTest, AnAppointmentTypedTodayIsSavedAndFlagged) {
    // The clock selects 10:00 at the start, so Home goes to 8:00 and Down to 9:00 before Enter
    // opens the hour.
    keys({ext(kHome), ext(kDown), "\r"});
    type("Dentist, bring the forms\r");
    run_book();
    EXPECT_EQ(book_bytes(), day_record("03-14-2026", {{9, "Dentist, bring the forms"}}));
    EXPECT_EQ(alarms(), "NYNNNNNNNNN");
    EXPECT_EQ(shown(9), "Dentist, bring the forms") << hm.screen_dump();
    EXPECT_EQ(message(), "Saved.");
}

// The flags are about the current day, not the one on the screen: a save on 03-15 writes that
// day's record and leaves all eleven letters N. Paging past 03-14 without typing adds no record
// for it.
TEST_F(ZephrinTest, AnAppointmentOnAnotherDayDoesNotRingToday) {
    keys({ext(kPgDn), ext(kHome), "e"});
    type("Tomorrow at eight\r");
    run_book();
    EXPECT_EQ(book_bytes(), day_record("03-15-2026", {{8, "Tomorrow at eight"}}));
    EXPECT_EQ(alarms(), "NNNNNNNNNNN");
    EXPECT_EQ(row_text(2, 3, 15), "Sun Mar 15 2026");
    EXPECT_FALSE(hm.screen_contains("(today)"));
}

TEST_F(ZephrinTest, EditingChangesTheTextAndEscLeavesItAsItWas) {
    book({day_record("03-14-2026", {{10, "Team meeting"}})});
    // 10:00 is already selected, and editing starts behind the existing text. Seven Backspaces
    // take "meeting" off and leave "Team " with its blank, to which "call" is added.
    keys({"\r", "\x08", "\x08", "\x08", "\x08", "\x08", "\x08", "\x08"});
    type("call\r");
    keys({ext(kDown), "\r"});
    // Esc ends the edit of 11:00, so the typed text reaches neither the screen nor the record
    // saved just before.
    type("Never kept\x1b");
    run_book();
    EXPECT_EQ(book_bytes(), day_record("03-14-2026", {{10, "Team call"}}));
    EXPECT_EQ(shown(11), "") << hm.screen_dump();
}

TEST_F(ZephrinTest, ClearingAsksAndTheLastAppointmentFreesTheDay) {
    // The appointment at 10:00 is the only one of its day, so clearing it empties the whole
    // record.
    const std::string day = day_record("03-14-2026", {{10, "Team meeting"}});
    const std::string other = day_record("03-20-2026", {{12, "Lunch"}});
    struct Case {
        const char* what;
        std::vector<std::string> answer;
        std::string message;
        std::string book;
        std::string flags;
    };
    // With no answer the question stays up and nothing has changed yet. After "y" the first record
    // becomes 670 blanks, not a gap that is closed up, so the record of 03-20 stays at byte 670.
    // The flag for 10:00, the third letter, goes with the appointment.
    const std::vector<Case> cases = {
        {"the question", {}, "Clear the appointment at 10:00a?  (Y - N)", day + other, "NNYNNNNNNNN"},
        {"no", {"n"}, "", day + other, "NNYNNNNNNNN"},
        {"yes: the day's record is freed", {"y"}, "Cleared.", std::string(670, ' ') + other, "NNNNNNNNNNN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.host().set_time(2026, 3, 14, 10, 20, 30);
        m.write_file("ZEPHRIN.QTL", day + other);
        m.host().wait_passes(2).key(ext(kDel));
        for (const std::string& key : c.answer) m.host().wait_passes(2).key(key);
        m.run("ZEPHRIN.EXE");
        EXPECT_EQ(qt::rtrim(m.row_text(23, 3, 76)), c.message) << m.screen_dump();
        EXPECT_EQ(m.read_file("ZEPHRIN.QTL"), c.book);
        EXPECT_EQ(m.read_file("ALARMS.QTL"), c.flags);
    }
}

// The selected hour is empty, so there is nothing to ask about: the key is refused and no book is
// made.
TEST_F(ZephrinTest, ClearingAnEmptyHourIsRefused) {
    keys({ext(kDel)});
    run_book();
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(book_bytes(), "");
}

TEST_F(ZephrinTest, PagingByDayAndGoingToADate) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::string date;  // row 2, column 68
        std::string title;
        std::string message;
    };
    // Paging works on real dates, over the ends of months and years, and stops at 01-01-1980
    // without a message. A date that does not exist leaves the day as it was and is quoted in the
    // notice. The next prompt opens empty, so a new date can be typed without first removing the
    // wrong one.
    const std::vector<Case> cases = {
        {"PgUp", {ext(kPgUp)}, "03-13-2026", "Fri Mar 13 2026", ""},
        {"PgDn to the next month", {"g", "3", "-", "3", "1", "-", "2", "0", "2", "6", "\r", ext(kPgDn)},
         "04-01-2026", "Wed Apr 1 2026", ""},
        {"into the next year", {"g", "1", "2", "/", "3", "1", "/", "2", "0", "2", "6", "\r", ext(kPgDn)},
         "01-01-2027", "Fri Jan 1 2027", ""},
        {"a leap day", {"g", "2", "-", "2", "9", "-", "2", "0", "2", "8", "\r"}, "02-29-2028", "Tue Feb 29 2028", ""},
        {"T comes back to today", {ext(kPgDn), ext(kPgDn), "t"}, "03-14-2026", "Sat Mar 14 2026", ""},
        {"not a date", {"g", "2", "-", "3", "0", "-", "2", "0", "2", "6", "\r"}, "03-14-2026", "Sat Mar 14 2026",
         "\"2-30-2026\" is not a date from 1980 to 2099: type MM-DD-YYYY."},
        {"the prompt after a mistyped date is empty",
         {"g", "1", "3", "-", "4", "5", "-", "2", "0", "2", "6", "\r", "g"}, "03-14-2026", "Sat Mar 14 2026",
         "Go to date (MM-DD-YYYY):"},
        {"a date typed after a mistyped one",
         {"g", "1", "3", "-", "4", "5", "-", "2", "0", "2", "6", "\r", "g", "3", "-", "2", "0", "-", "2", "0", "2", "6",
          "\r"},
         "03-20-2026", "Fri Mar 20 2026", ""},
        {"the first day there is",
         {"g", "0", "1", "-", "0", "1", "-", "1", "9", "8", "0", "\r", ext(kPgUp)}, "01-01-1980", "Tue Jan 1 1980", ""},
        {"Esc keeps the day", {"g", "1", "\x1b"}, "03-14-2026", "Sat Mar 14 2026", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.host().set_time(2026, 3, 14, 10, 20, 30);
        for (const std::string& key : c.keys) m.host().wait_passes(2).key(key);
        m.run("ZEPHRIN.EXE");
        EXPECT_EQ(m.row_text(2, 68, 10), c.date) << m.screen_dump();
        // Only the length of the expected title is compared, because on the current day "
        // (today)" follows it in the same row.
        EXPECT_EQ(qt::rtrim(m.row_text(2, 3, 20)).substr(0, c.title.size()), c.title);
        EXPECT_EQ(qt::rtrim(m.row_text(23, 3, 76)), c.message);
    }
}

TEST(ZephrinDates, TypedDatesAndDayArithmetic) {
    struct Case {
        const char* typed;
        std::optional<std::string> date;
    };
    // One or two digits will do for month and day, with dash, slash or dot between and blanks
    // around, and the result is always in the form MM-DD-YYYY. The year needs four digits from
    // 1980 to 2099. 02-29-2027 fails because 2027 is not a leap year, and a fourth part or a month
    // of three digits fails as well.
    const std::vector<Case> cases = {
        {"03-14-2026", "03-14-2026"}, {"3-4-2026", "03-04-2026"}, {"12/31/1999", "12-31-1999"},
        {" 1.2.2030 ", "01-02-2030"}, {"02-29-2027", std::nullopt}, {"13-01-2026", std::nullopt},
        {"00-10-2026", std::nullopt}, {"01-01-1979", std::nullopt}, {"01-01-2100", std::nullopt},
        {"3-14-26", std::nullopt},    {"march", std::nullopt},      {"", std::nullopt},
        {"1-2-3-2026", std::nullopt}, {"123-1-2026", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(zephrin::typed_date(c.typed), c.date);
    }
    EXPECT_EQ(zephrin::add_days("02-28-2028", 1), "02-29-2028");
    // A step out of the range 1980 to 2099 gives no date at all; it is not held at the last valid
    // day.
    EXPECT_EQ(zephrin::add_days("01-01-1980", -1), std::nullopt);
    EXPECT_EQ(zephrin::add_days("12-31-2099", 1), std::nullopt);
    // The stored form is stricter than the typed one. This text has ten characters like
    // MM-DD-YYYY, so checking the length alone would let it through.
    EXPECT_FALSE(zephrin::valid_date("3-14-2026 "));
    EXPECT_EQ(zephrin::long_date("03-05-2025"), "Wed Mar 5 2025");
}

TEST_F(ZephrinTest, PrintingTheDay) {
    book({day_record("03-14-2026", {{9, "Dentist"}, {13, "Lunch with Ola"}})});
    keys({"p"});
    run_book();
    // All eleven hours are printed, the empty ones as a bare label with no blanks behind it. With
    // the heading, the blank below it and the one at the end that makes 14 lines.
    const std::vector<std::string> expected = {
        "Appointments for Sat Mar 14 2026", "", " 8:00a", " 9:00a   Dentist", "10:00a", "11:00a", "12:00p",
        " 1:00p   Lunch with Ola", " 2:00p", " 3:00p", " 4:00p", " 5:00p", " 6:00p", ""};
    EXPECT_EQ(hm.printer().lines, expected);
    EXPECT_EQ(hm.printer().jobs_ended, 1);
    EXPECT_EQ(message(), "Printed.");
}

TEST_F(ZephrinTest, PrintingADayWithoutAppointmentsOrWithAFaultyPrinter) {
    // Without a book the day has no appointments, so the job is not even begun and the notice says
    // why.
    keys({"p"});
    run_book();
    EXPECT_TRUE(hm.printer().lines.empty());
    EXPECT_EQ(message(), "No appointments on this day: nothing to print.");

    qt::SystemMachine m;
    m.host().grace = std::chrono::milliseconds(200);
    m.host().set_time(2026, 3, 14, 10, 20, 30);
    m.write_file("ZEPHRIN.QTL", day_record("03-14-2026", {{9, "Dentist"}}));
    // A day takes 14 lines, so a fault set for 4 comes in the middle of the job; the notice must
    // name it and the day must still be on the screen.
    m.machine().replace_printer(std::make_unique<OneFaultPrinter>(4, qt::err::kOutOfPaper));
    m.host().wait_passes(2).key("p");
    m.run("ZEPHRIN.EXE");
    EXPECT_EQ(qt::rtrim(m.row_text(23, 3, 76)), "The printer is out of paper.");
    EXPECT_EQ(qt::rtrim(m.row_text(7, 13, 60)), "Dentist") << m.screen_dump();
}

TEST_F(ZephrinTest, ClicksSelectEditAndUseTheKeyLabels) {
    book({day_record("03-14-2026", {{12, "Lunch"}})});
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> clicks;
        std::string date;
        int selected_row;  // 0: none highlighted (the hour is being edited)
        std::string message;
    };
    // Row 10 is 12:00, since 8:00 is on row 6. The first click selects it and the second opens it
    // for editing, where no row is highlighted. Paging by the labels keeps the hour: the selection
    // stays on row 8, 10:00, on the other day.
    const std::vector<Case> cases = {
        {"an hour", {{10, 20}}, "03-14-2026", 10, ""},
        {"the selected hour edits it", {{10, 20}, {10, 20}}, "03-14-2026", 0,
         "Type the appointment.   Enter = keep   Esc = cancel"},
        {"PgDn label", {{24, 32}}, "03-15-2026", 8, ""},
        {"PgUp label", {{24, 27}}, "03-13-2026", 8, ""},
        {"G label", {{24, 46}}, "03-14-2026", 8, "Go to date (MM-DD-YYYY):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qt::SystemMachine m;
        m.host().grace = std::chrono::milliseconds(200);
        m.host().set_time(2026, 3, 14, 10, 20, 30);
        m.write_file("ZEPHRIN.QTL", hm.read_file("ZEPHRIN.QTL"));
        for (const auto& [row, column] : c.clicks) m.host().wait_passes(2).click(row, column);
        m.run("ZEPHRIN.EXE");
        EXPECT_EQ(m.row_text(2, 68, 10), c.date) << m.screen_dump();
        if (c.selected_row) {
            EXPECT_EQ(m.attr(c.selected_row, 4) & 0x70, 0x70) << m.screen_dump();
        }
        // The comparison stops at the length of c.message, so anything behind a prompt is ignored
        // and an empty message asks nothing of this row.
        EXPECT_EQ(qt::rtrim(m.row_text(23, 3, 76)).substr(0, c.message.size()), c.message);
    }
}

TEST_F(ZephrinTest, DamagedRecordsReadAsEmptyAndStayAsTheyAre) {
    const std::string bad_date = day_record("14-03-2026", {{9, "Wrong date order"}});
    const std::string control = day_record("03-14-2026", {{9, std::string("Bell\x07")}});
    const std::string nul(670, '\0');
    // Two records carry today's date, but the second holds a control character, so the day has to
    // be read from the fourth. The tail added below also begins with today's date and is far too
    // short to be a record.
    book({bad_date, control, nul, day_record("03-14-2026", {{11, "Kept"}})});
    hm.write_file("ZEPHRIN.QTL", book_bytes() + "03-14-2026 cut off");
    keys({ext(kHome), "\r"});
    type("Early\r");
    run_book();
    EXPECT_EQ(shown(8), "Early") << hm.screen_dump();
    EXPECT_EQ(shown(9), "");
    EXPECT_EQ(shown(11), "Kept");
    const std::string bytes = book_bytes();
    // Checked first because substr throws when it starts behind the end of the string.
    ASSERT_GE(bytes.size(), 4u * 670);
    EXPECT_EQ(bytes.substr(0, 670), bad_date);
    EXPECT_EQ(bytes.substr(670, 670), control);
    EXPECT_EQ(bytes.substr(1340, 670), nul);
    // The new text joins "Kept" in the readable record at byte 2010; it neither goes to the
    // damaged record of the same date nor starts a new one.
    EXPECT_EQ(bytes.substr(2010, 670), day_record("03-14-2026", {{8, "Early"}, {11, "Kept"}}));
    EXPECT_EQ(alarms(), "YNNYNNNNNNN");
}

// A book that ends inside a record: clearing the day before it and adding
// days leave its bytes as they are; a day with no free record to take goes
// behind it.
TEST_F(ZephrinTest, ACutShortLastRecordOutlivesAClearAndAnAdd) {
    // The 100 bytes are the date, the blank 8:00 text and the first 30 of the 9:00 text.
    const std::string cut = day_record("03-20-2026", {{9, "Half a day"}}).substr(0, 100);
    hm.write_file("ZEPHRIN.QTL", day_record("03-14-2026", {{10, "Team meeting"}}) + cut);
    // Clearing frees record 1, which cannot be cut off because the short record follows, so 03-15
    // takes it. For 03-16 nothing is free: the 100 bytes are filled up to 670 and the day starts
    // at byte 1340. Paging keeps 10:00 selected, so Enter alone opens the right hour each time.
    keys({ext(kDel), "y", ext(kPgDn), "\r"});
    type("Dentist\r");
    keys({ext(kPgDn), "\r"});
    type("Choir\r");
    run_book();
    EXPECT_EQ(book_bytes(), day_record("03-15-2026", {{10, "Dentist"}}) + pad(cut, 670) +
                                day_record("03-16-2026", {{10, "Choir"}}));
}

// A day written by Zephrin and then changed on the host before the next
// save: the save writes into the record that holds the date now, and a
// record that came to hold another date is left alone.
TEST(ZephrinDayFile, ADayMovedOnTheHostIsNotOverwritten) {
    qt::SystemMachine hm;
    hm.write_file("ZEPHRIN.QTL", day_record("03-14-2026", {{9, "A"}}));
    zephrin::Day day = zephrin::read_day(hm.machine().files, "03-14-2026");
    ASSERT_EQ(day.record, 1);
    // The host puts another date into record 1 and moves 03-14 to record 2, while day.record still
    // says 1.
    hm.write_file("ZEPHRIN.QTL", day_record("05-01-2026", {{9, "Host"}}) + day_record("03-14-2026", {{9, "A"}}));
    day.texts[2] = "B";
    // The record number from the read is not enough to write by: the date is looked for again, "B"
    // goes into record 2, and day.record is brought up to date for the next save.
    zephrin::write_day(hm.machine().files, day);
    EXPECT_EQ(day.record, 2);
    EXPECT_EQ(hm.read_file("ZEPHRIN.QTL"),
              day_record("05-01-2026", {{9, "Host"}}) + day_record("03-14-2026", {{9, "A"}, {10, "B"}}));
}

TEST_F(ZephrinTest, LeavingWritesTheFlagsAndRunsTheMenu) {
    hm.write_file("QTL.14", "NN 1");
    book({day_record("03-14-2026", {{17, "Train"}})});
    // All flags are set beforehand, so the old letters must be gone at the end, with only 17:00,
    // the tenth, left as Y.
    hm.write_file("ALARMS.QTL", "YYYYYYYYYYY");
    keys({"\x1b"});
    std::vector<std::string> ran = run_book();
    ASSERT_GE(ran.size(), 2u);
    EXPECT_EQ(ran[1], "QTMENU.EXE");
    EXPECT_EQ(alarms(), "NNNNNNNNNYN");
}

// Zephrin left open past midnight: the flags at its end are the new day's.
TEST_F(ZephrinTest, FlagsAtTheEndFollowTheDayItEndsOn) {
    hm.write_file("QTL.14", "NN 1");
    book({day_record("03-14-2026", {{17, "Train"}}), day_record("03-15-2026", {{8, "Early"}})});
    hm.host().set_time(2026, 3, 14, 23, 55, 0);
    // 600 seconds after 23:55 it is 00:05 on 03-15, so Esc comes on the new day. Flags still made
    // for 03-14 would have Y at 17:00 and not at 8:00.
    hm.host().wait_seconds(600).key("\x1b");
    run_book();
    EXPECT_EQ(alarms(), "YNNNNNNNNNN");
}

}  // namespace
}  // namespace books_test
