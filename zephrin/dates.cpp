// Dates as Zephrin keeps them, the text "MM-DD-YYYY" of the system date,
// and the calendar arithmetic of paging by day.
#include <chrono>
#include <cstdio>

#include "zephrin/zephrin_flow.h"

namespace zephrin {

namespace {

// Both years are inclusive and bound typed dates and paging alike: one day after 12-31-2099 gives
// nothing.
constexpr int kFirstYear = 1980, kLastYear = 2099;

std::optional<std::chrono::year_month_day> calendar_date(int month, int day, int year) {
    if (year < kFirstYear || year > kLastYear) return std::nullopt;
    // Building the value from a bad month or day does no harm, since ok() is asked before it is
    // used. It refuses days the month lacks, such as 02-30, or 02-29 outside a leap year.
    std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    if (month < 1 || month > 12 || day < 1 || !ymd.ok()) return std::nullopt;
    return ymd;
}

std::string date_text(const std::chrono::year_month_day& ymd) {
    char text[16];
    // Ten characters and the closing zero fit in the buffer because the year has four digits here.
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    return text;
}

bool digits(std::string_view text) {
    // At most four digits, so number() cannot overflow; an empty part, as in "3--2024", is refused
    // too.
    if (text.empty() || text.size() > 4) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int number(std::string_view text) {
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

// The three numbers of a date text with any of the separators - / . .
std::optional<std::chrono::year_month_day> parse(std::string_view text, bool strict) {
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        // The third part takes all that is left, so a surplus separator stays in it and fails the
        // digit check.
        std::size_t cut = i < 2 ? text.find_first_of("-/.") : text.size();
        if (cut == std::string_view::npos) return std::nullopt;
        parts[i] = text.substr(0, cut);
        text = i < 2 ? text.substr(cut + 1) : std::string_view{};
        if (!digits(parts[i])) return std::nullopt;
    }
    // Strict demands the zero-padded widths 2, 2 and 4; otherwise "3/7/2024" passes as well. The
    // year needs four digits either way.
    if (strict && (parts[0].size() != 2 || parts[1].size() != 2 || parts[2].size() != 4)) return std::nullopt;
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4) return std::nullopt;
    return calendar_date(number(parts[0]), number(parts[1]), number(parts[2]));
}

}  // namespace

bool valid_date(std::string_view date) {
    // The strict parse still lets slashes and dots through, so the dashes are checked here.
    return date.size() == 10 && date[2] == '-' && date[5] == '-' && parse(date, true).has_value();
}

std::optional<std::string> typed_date(std::string_view typed) {
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
    auto ymd = parse(typed, false);
    if (!ymd) return std::nullopt;
    // Writing the date anew pads it: "3/7/2024" becomes "03-07-2024", the form that the book's
    // dates are compared in.
    return date_text(*ymd);
}

std::optional<std::string> add_days(const std::string& date, int days) {
    auto ymd = parse(date, true);
    if (!ymd) return std::nullopt;
    // Going through a count of days carries over month and year ends: 12-31-2024 plus 1 is
    // 01-01-2025.
    std::chrono::year_month_day moved{std::chrono::sys_days{*ymd} + std::chrono::days{days}};
    if (static_cast<int>(moved.year()) < kFirstYear || static_cast<int>(moved.year()) > kLastYear)
        return std::nullopt;
    return date_text(moved);
}

std::string long_date(const std::string& date) {
    static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto ymd = parse(date, true);
    // A text that is no date is shown as it stands.
    if (!ymd) return date;
    std::chrono::weekday weekday{std::chrono::sys_days{*ymd}};
    // c_encoding counts from Sunday as 0, months count from 1: "03-07-2024" gives "Thu Mar 7
    // 2024".
    return std::string(kWeekdays[weekday.c_encoding()]) + " " + kMonths[static_cast<unsigned>(ymd->month()) - 1] +
           " " + std::to_string(static_cast<unsigned>(ymd->day())) + " " +
           std::to_string(static_cast<int>(ymd->year()));
}

std::string hour_label(int hour) {
    const int clock = kFirstHour + hour;
    // Noon stays 12 and takes "p"; 13 becomes 1.
    const int shown = clock > 12 ? clock - 12 : clock;
    std::string label = std::to_string(shown) + ":00" + (clock >= 12 ? "p" : "a");
    // Right-aligned to six characters, so " 8:00a" lines up with "12:00p".
    return std::string(6 - label.size(), ' ') + label;
}

}  // namespace zephrin
