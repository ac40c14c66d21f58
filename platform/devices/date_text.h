// The dates and times that the record files keep ("MM-DD-YYYY", "HH:MM:SS")
// compared in time order. Compared as text they would sort month first (a
// January date "reached" in December) and miss a time typed as "9:30"; the
// alarms of qtmenu and qttools and the timer all ask here instead.
#pragma once
#include <compare>
#include <optional>
#include <string_view>

namespace qt::date_text {

struct Date {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const Date&) const = default;
};

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    auto operator<=>(const TimeOfDay&) const = default;
};

// "MM-DD-YYYY", the month and the day also as one digit ("1-5-2027");
// blanks around it are ignored. nullopt for anything that names no day of
// the calendar (blank, "13-31-2000", garbage).
std::optional<Date> parse_date(std::string_view text);
// "HH:MM:SS", "HH:MM", and the hour also as one digit ("9:30", "9:30:15").
// nullopt for anything that names no time of day ("25:00:00", "99:99:99").
std::optional<TimeOfDay> parse_time(std::string_view text);

// The disarmed values that the programs write to put an alarm or the timer
// out of reach: dates "13-31-2000" and "13-00-20", times "99:99:99" and
// "25:00:00" (compared without blanks around them).
bool disarmed_date(std::string_view text);
bool disarmed_time(std::string_view text);

// Whether a stored date has come by today's date text: a readable date
// from its day on; a disarmed one never; a blank one at once; anything
// else is compared as text, as the record files always were.
bool date_reached(std::string_view today, std::string_view stored);
// The same for a stored time against the time text of now.
bool time_reached(std::string_view now, std::string_view stored);
// A moment given as a date and a time, reached once both together have
// come (a readable date before today is reached whatever its time says,
// unless the time is disarmed). A disarmed date or time is never reached.
bool moment_reached(std::string_view today, std::string_view now, std::string_view stored_date,
                    std::string_view stored_time);

}  // namespace qt::date_text
