// Dates and times of the record files read as the day and the time they
// name, so that the alarms and the timer compare them in time order.
#include "platform/devices/date_text.h"

#include <string>
#include <vector>

namespace qt::date_text {

namespace {

// Turns date and time texts into Date and TimeOfDay values and answers whether a stored moment has
// come. The parsers trim blanks, split the text into numbers and check their ranges, giving
// nullopt on failure. The reached functions test for disarmed values first, then blank ones, then
// compare parsed values, and fall back to plain text order when either side does not parse. No
// state is kept between calls.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The parts between the separators, each one or more digits of at most
// max_digits; nullopt when a part is empty, too long or not all digits.
std::optional<std::vector<int>> numeric_parts(std::string_view text, char separator,
                                              const std::vector<std::size_t>& max_digits) {
    std::vector<int> values;
    std::size_t start = 0;
    for (std::size_t i = 0; i < max_digits.size(); ++i) {
        // The last part takes all the remaining text, so a surplus separator ends up in it and
        // fails the length or digit check: "1-5-2027-3" leaves "2027-3", six characters where four
        // are allowed.
        const std::size_t end = i + 1 == max_digits.size() ? text.size() : text.find(separator, start);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view part = text.substr(start, end - start);
        if (part.empty() || part.size() > max_digits[i]) return std::nullopt;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        values.push_back(value);
        start = end + 1;
    }
    return values;
}

// The month must already be 1 to 12, as it indexes the table; parse_date checks it first. By the
// century rule 1900 has 28 days in February and 2000 has 29.
int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<Date> parse_date(std::string_view text) {
    const std::string_view t = trimmed(text);
    // The year must be all four digits: "12-20-20" is the timer's cut date,
    // whose year cannot be told.
    const auto parts = numeric_parts(t, '-', {2, 2, 4});
    if (!parts || t.size() - t.rfind('-') - 1 != 4) return std::nullopt;
    const Date date{(*parts)[2], (*parts)[0], (*parts)[1]};
    if (date.month < 1 || date.month > 12) return std::nullopt;
    if (date.day < 1 || date.day > days_in_month(date.year, date.month)) return std::nullopt;
    return date;
}

std::optional<TimeOfDay> parse_time(std::string_view text) {
    const std::string_view t = trimmed(text);
    // Two different colon positions mean at least three parts. With no colon both searches give
    // npos, so the two-part form is tried and fails for want of a separator.
    const bool with_seconds = t.find(':') != t.rfind(':');
    const auto parts = with_seconds ? numeric_parts(t, ':', {2, 2, 2}) : numeric_parts(t, ':', {2, 2});
    if (!parts) return std::nullopt;
    const TimeOfDay time{(*parts)[0], (*parts)[1], with_seconds ? (*parts)[2] : 0};
    // Upper bounds are enough: the parts hold digits only, so no value is negative.
    if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
    return time;
}

bool disarmed_date(std::string_view text) {
    const std::string_view t = trimmed(text);
    return t == "13-31-2000" || t == "13-00-20";
}

bool disarmed_time(std::string_view text) {
    const std::string_view t = trimmed(text);
    return t == "99:99:99" || t == "25:00:00";
}

bool date_reached(std::string_view today, std::string_view stored) {
    // This has to come before the text comparison below: a leading blank sorts before the digits,
    // so " 13-31-2000" would count as reached there.
    if (disarmed_date(stored)) return false;
    if (trimmed(stored).empty()) return true;
    const auto now = parse_date(today), then = parse_date(stored);
    if (now && then) return *now >= *then;
    return today >= stored;
}

bool time_reached(std::string_view now, std::string_view stored) {
    if (disarmed_time(stored)) return false;
    if (trimmed(stored).empty()) return true;
    const auto current = parse_time(now), then = parse_time(stored);
    if (current && then) return *current >= *then;
    return now >= stored;
}

bool moment_reached(std::string_view today, std::string_view now, std::string_view stored_date,
                    std::string_view stored_time) {
    if (disarmed_date(stored_date) || disarmed_time(stored_time)) return false;
    const auto current_day = parse_date(today), start_day = parse_date(stored_date);
    if (current_day && start_day) {
        // Different days settle it without the time: stored 01-05-2027 23:00:00 is reached on
        // 01-06-2027 at 00:10:00, though 00:10 is before 23:00.
        if (*current_day != *start_day) return *current_day > *start_day;
        return time_reached(now, stored_time);
    }
    // A blank stored date counts as reached, so the time alone decides here.
    return date_reached(today, stored_date) && time_reached(now, stored_time);
}

}  // namespace qt::date_text
