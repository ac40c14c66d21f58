// The time and the date on the main screen, and the clicks on the clock
// that set the DOS clock through the TIME command (the installation's own
// clock: the host's is never touched).
#include "menu/clock.h"

#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kClockRow = 11;
constexpr int kDateRow = 22;

int two_digits(const std::string& text, std::size_t at) {
    return static_cast<int>(qt::numeric_int(text.size() >= at + 2 ? text.substr(at, 2) : ""));
}

// Day of the week of a Gregorian date, 0 Sunday.
int zeller_weekday(int year, int month, int day) {
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    const int k = year % 100, j = year / 100;
    const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
    return (h + 6) % 7;
}

}  // namespace

std::string clock_text(const std::string& time_text) {
    const int hour = two_digits(time_text, 0);
    const std::string suffix = hour >= 12 ? "p" : "a";
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(shown) + time_text.substr(2, 3) + suffix;
}

std::string weekday_name(const std::string& date_text) {
    static const char* const kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const int year = static_cast<int>(qt::numeric_int(date_text.size() >= 10 ? date_text.substr(6, 4) : ""));
    return kNames[zeller_weekday(year, two_digits(date_text, 0), two_digits(date_text, 3))];
}

std::string month_name(const std::string& date_text) {
    static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = two_digits(date_text, 0);
    return month >= 1 && month <= 12 ? kNames[month - 1] : "   ";
}

std::string hour_command(const std::string& time_text, int delta) {
    const int hour = (two_digits(time_text, 0) + delta + 24) % 24;
    return "time " + qt::number_text(hour) + time_text.substr(2, 6);
}

std::string minute_command(const std::string& time_text, int delta) {
    const int minute = (two_digits(time_text, 3) + delta + 60) % 60;
    return "time " + time_text.substr(0, 3) + std::to_string(minute) + time_text.substr(5, 3);
}

void draw_clock_and_date(qt::Machine& m, QtMenu& s) {
    const std::string time = m.clock.time_text();
    const std::string date = m.clock.date_text();
    on_background(m, s, s.colours.names);
    m.console.print_at(kClockRow, 67, rep(' ', 7));
    m.console.print_at(kClockRow, 68, clock_text(time));

    m.console.print_at(kDateRow, 6, weekday_name(date) + " ");
    on_background(m, s, s.colours.numbers);
    m.console.print(month_name(date));
    on_background(m, s, s.colours.names);
    const int day = two_digits(date, 3);
    // A one-digit day is followed by a blank, so that the 1st after the
    // 31st does not read as the 11th.
    m.console.print(" " + std::to_string(day) + (day < 10 ? " " : ""));

    if (s.spooler_flag == 1) {
        m.console.print_at(kDateRow, 20, "S");
        on_background(m, s, s.colours.numbers);
        m.console.print("pooler");
    }
    on_background(m, s, s.colours.text);
}

namespace {

// Runs a TIME command line for a click on the clock and draws the clock
// again; the command's own messages, if any, land on the message line.
Next set_clock(qt::Machine& m, QtMenu& s, const std::string& line) {
    hide_pointer(m);
    m.console.locate(8, 4);
    m.run_command(line);
    m.console.print_at(kClockRow, 67, rep(' ', 7));
    draw_clock_and_date(m, s);
    show_pointer(m);
    return Next::LoopHead;
}

}  // namespace

Next adjust_hour(qt::Machine& m, QtMenu& s, int delta) {
    return set_clock(m, s, hour_command(m.clock.time_text(), delta));
}

Next adjust_minute(qt::Machine& m, QtMenu& s, int delta) {
    return set_clock(m, s, minute_command(m.clock.time_text(), delta));
}

void clock_hint(qt::Machine& m, QtMenu& s) {
    redraw_help_box(m, s);
    redraw_function_labels(m, s);
    on_background(m, s, s.colours.text);
    m.console.print_at(8, 6, "Just click on the time to change the time.  L = +, R = -");
}

}  // namespace qtmenu
