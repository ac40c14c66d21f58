// TIME and DATE: the layouts of the current values, setting the DOS clock
// from an argument or a typed answer, and the answers they refuse. The
// headless clock starts at 09:00:00 on Sunday 12-20-2026.
#include <gtest/gtest.h>

#include "cmd_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Runs TIME and DATE through the emulated command line and checks the rows on the screen, the DOS
// clock's text and, for redirected input, the bytes of a log. Answers are queued with type()
// before run(), because the command reads them while it runs. Rows are compared without blank ones
// and trailing spaces, so only the log shows the space after a question.
class TimeDate : public cmdtest::CmdFixture {};

TEST_F(TimeDate, TimeWithAnArgumentSetsTheDosClockSilently) {
    const auto host_before = hm.host().virtual_now();
    run("TIME 14:30");
    // No seconds were given, so only the hour and minute are compared.
    EXPECT_EQ(machine().clock.time_text().substr(0, 5), "14:30");
    run("time 7.05.09");
    EXPECT_EQ(machine().clock.time_text(), "07:05:09");
    EXPECT_EQ(text_rows(), Lines{});
    EXPECT_EQ(hm.host().virtual_now(), host_before);  // the host clock is not set
}

TEST_F(TimeDate, TimeAloneShowsThePaddedHourAndEnterKeepsIt) {
    type("\r");
    run("TIME");
    EXPECT_EQ(text_rows(), (Lines{"Current time is  9:00:00.00", "Enter new time:"}));
    EXPECT_EQ(machine().clock.time_text(), "09:00:00");
}

TEST_F(TimeDate, BadTimesAreRefusedUntilAGoodOneIsTyped) {
    // In turn: hour over 23, minute over 59, second over 59, a letter in a number, three digits of
    // hundredths, an empty field.
    for (const char* bad : {"25:00", "12:60", "12:30:61", "1a:00", "12:30:00.100", "12::30"}) {
        SCOPED_TRACE(bad);
        hm.machine().console.cls();
        type("23:59:58\r");
        run(std::string("TIME ") + bad);
        EXPECT_EQ(text_rows(), (Lines{"Invalid time", "Enter new time: 23:59:58"}));
        EXPECT_EQ(machine().clock.time_text(), "23:59:58");
    }
}

TEST_F(TimeDate, DateShowsTheWeekdayAndPaddedMonth) {
    // The year 05 is taken as 2005; the month is then shown padded with a blank, the day with a
    // zero.
    run("DATE 1-5-05");
    type("\r");
    run("DATE");
    EXPECT_EQ(text_rows(), (Lines{"Current date is Wed  1-05-2005", "Enter new date (mm-dd-yy):"}));
}

TEST_F(TimeDate, DateAcceptsTheThreeSeparatorsAndTwoDigitYears) {
    struct Case {
        std::string typed, expected;
    };
    // Two-digit years turn at 80: 80 and 99 fall in the 1900s, 79 becomes 2079.
    const Case cases[] = {{"12-31-99", "12-31-1999"}, {"2/29/2000", "02-29-2000"}, {"7.4.80", "07-04-1980"},
                          {"1-1-79", "01-01-2079"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        run("DATE " + c.typed);
        EXPECT_EQ(machine().clock.date_text(), c.expected);
    }
    EXPECT_EQ(text_rows(), Lines{});
}

TEST_F(TimeDate, BadDatesAreRefusedAndEnterKeepsTheDate) {
    // 12-31-1979 is one day before the earliest year taken; the last three lack a year, have a
    // three-digit one, or are no date.
    for (const char* bad : {"2-30-90", "13-01-90", "2-29-1900", "12-31-1979", "1-1", "1-1-123", "x"}) {
        SCOPED_TRACE(bad);
        hm.machine().console.cls();
        type("\r");
        run(std::string("DATE ") + bad);
        EXPECT_EQ(text_rows(), (Lines{"Invalid date", "Enter new date (mm-dd-yy):"}));
        EXPECT_EQ(machine().clock.date_text(), "12-20-2026");
    }
}

TEST_F(TimeDate, AnEndedInputLeavesTheClock) {
    run("TIME");
    EXPECT_EQ(machine().clock.time_text().substr(0, 5), "09:00");
}

}  // namespace

namespace {

// Answers from a file or a pipe end the question's line as a typed answer
// does, so what follows starts on a line of its own.
TEST_F(TimeDate, RedirectedAnswersEndTheQuestionsLine) {
    struct Case {
        const char* line;
        const char* logged;
    };
    // BAD.TXT holds one answer, so the question comes twice and the second meets the end of the
    // file.
    const Case cases[] = {
        {"DATE < CR.TXT >> LOG.TXT", "Current date is Sun 12-20-2026\r\nEnter new date (mm-dd-yy): \r\n"},
        {"ECHO.| DATE >> LOG.TXT", "Current date is Sun 12-20-2026\r\nEnter new date (mm-dd-yy): \r\n"},
        {"TIME < T.TXT >> LOG.TXT", "Current time is  9:00:00.00\r\nEnter new time: 14:30\r\n"},
        {"TIME < EMPTY.TXT >> LOG.TXT", "Current time is  9:00:00.00\r\nEnter new time: \r\n"},
        {"DATE < BAD.TXT >> LOG.TXT",
         "Current date is Sun 12-20-2026\r\nEnter new date (mm-dd-yy): 13-45-99\r\nEnter new date (mm-dd-yy): \r\n"},
    };
    write("CR.TXT", "\r\n");
    write("T.TXT", "14:30\r\n");
    write("EMPTY.TXT", "");
    write("BAD.TXT", "13-45-99\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The T.TXT case sets 14:30, and the case after it expects 9:00 again.
        machine().clock.set_time(9, 0, 0);
        write("LOG.TXT", "");
        run(c.line);
        // Were the question's line left open, "next" would be joined to it.
        run("ECHO next>> LOG.TXT");
        EXPECT_EQ(read("LOG.TXT"), std::string(c.logged) + "next\r\n");
    }
}

}  // namespace
