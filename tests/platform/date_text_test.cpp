// The dates and times of the record files compared in time order: the
// forms that are read, the disarmed values, blanks and garbage.
#include <gtest/gtest.h>

#include "platform/devices/date_text.h"

namespace {

using namespace qt::date_text;

// Dates are read as month, day, year. A single-digit month or day and trailing blanks are
// accepted, but the year needs four digits, so "12-20-20" is refused.
TEST(DateText, ReadsTheFormsItNames) {
    EXPECT_EQ(parse_date("01-15-2027"), (Date{2027, 1, 15}));
    EXPECT_EQ(parse_date("1-5-2027  "), (Date{2027, 1, 5}));
    // The 29th of February is checked against the year: 2028 is a leap year and 2027 is not, so
    // the same day is refused in the list below.
    EXPECT_EQ(parse_date("02-29-2028"), (Date{2028, 2, 29}));
    for (const char* bad : {"", "          ", "13-31-2000", "13-00-20", "12-20-20", "02-29-2027",
                            "00-10-2026", "12-32-2026", "12/20/2026", "12-20-2026x", "ab-cd-efgh"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_date(bad));
    }
    EXPECT_EQ(parse_time("09:30:00"), (TimeOfDay{9, 30, 0}));
    EXPECT_EQ(parse_time("9:30"), (TimeOfDay{9, 30, 0}));
    EXPECT_EQ(parse_time("9:30:15 "), (TimeOfDay{9, 30, 15}));
    EXPECT_EQ(parse_time("23:59"), (TimeOfDay{23, 59, 0}));
    // Seconds may be left out and then count as 0, but a colon with nothing after it is refused,
    // as is an hour of 24.
    for (const char* bad : {"", "        ", "25:00:00", "99:99:99", "24:00", "9", "9:", ":30",
                            "9:30:", "9.30", "12:60:00", "123:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_time(bad));
    }
}

// The stored day itself counts as reached. A stored text that is no date falls to text order
// against today: "13-31-2000" and "zz" sort after "12-20-2026" and stay unreached, while "!!" and
// blanks sort before it.
TEST(DateText, DatesAreReachedInTimeOrder) {
    struct Case {
        const char* today;
        const char* stored;
        bool reached;
    } cases[] = {
        {"12-20-2026", "01-15-2027", false},  // month first as text would say reached
        {"01-15-2027", "01-15-2027", true},
        {"02-01-2027", "01-15-2027", true},
        {"02-01-2000", "01-15-2001", false},
        {"12-20-2026", "1-5-2027", false},
        {"01-05-2027", "1-5-2027", true},
        {"12-20-2026", "13-31-2000", false},  // disarmed by the memo pad
        {"12-20-2026", "13-00-20", false},    // disarmed timer
        {"12-20-2026", "          ", true},   // blank: at once
        {"12-20-2026", "", true},
        {"12-20-2026", "zz", false},          // garbage compares as text
        {"12-20-2026", "!!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " / " + c.stored);
        EXPECT_EQ(date_reached(c.today, c.stored), c.reached);
    }
}

// The one-digit hours show why text order will not do: as text "10:00:00" sorts before "9:30:15",
// yet it is the later time. "99:99:99" and "25:00:00" are no times and sort after 23:59:59, so no
// hour of the day reaches them.
TEST(DateText, TimesAreReachedInTimeOrder) {
    struct Case {
        const char* now;
        const char* stored;
        bool reached;
    } cases[] = {
        {"09:29:59", "9:30", false}, {"09:30:00", "9:30", true}, {"10:00:00", "9:30:15", true},
        {"08:00:00", "9:30", false}, {"14:00:00", "13:59:59", true}, {"23:59:59", "99:99:99", false},
        {"23:59:59", "25:00:00", false}, {"00:00:00", "        ", true}, {"12:00:00", "xx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " / " + c.stored);
        EXPECT_EQ(time_reached(c.now, c.stored), c.reached);
    }
}

// The time of day decides only on the stored day: 07:00 on the 16th is past 08:00 on the 15th. A
// disarmed part still holds the whole moment back, so "25:00:00" is not reached even a day later.
// With a blank date the time alone decides.
TEST(DateText, AMomentIsItsDateAndTimeTogether) {
    struct Case {
        const char* today;
        const char* now;
        const char* date;
        const char* time;
        bool reached;
    } cases[] = {
        {"12-20-2026", "23:00:00", "01-15-2027", "08:00:00", false},  // January set in December
        {"01-15-2027", "07:59:59", "01-15-2027", "08:00:00", false},
        {"01-15-2027", "08:00:00", "01-15-2027", "8:00", true},
        {"01-16-2027", "07:00:00", "01-15-2027", "08:00:00", true},   // already past: at once
        {"01-16-2027", "07:00:00", "01-15-2027", "25:00:00", false},
        {"12-20-2026", "10:00:00", "13-00-20", "09:00:00", false},
        {"12-20-2026", "10:00:00", "", "", true},                     // blank: at once
        {"12-20-2026", "10:00:00", "", "11:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " " + c.now + " / " + c.date + " " + c.time);
        EXPECT_EQ(moment_reached(c.today, c.now, c.date, c.time), c.reached);
    }
}

}  // namespace
