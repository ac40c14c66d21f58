// The user log viewer (Alt+L, " User Log "): QTL.LOG in pages of 20 lines
// with a separator where the date changes, the running time of every use
// (across midnight too), grand totals after the last page, printing, and
// erasing the log. The caller has saved the screen image; closing loads it.
#include <cctype>

#include "menu/main_screen.h"
#include "menu/qtmenu_state.h"
#include "menu/screen_util.h"
#include "menu/services.h"
#include "platform/devices/error.h"
#include "platform/machine/machine.h"

namespace qtmenu {

namespace {

constexpr int kPageLines = 20;
constexpr int kFirstListRow = 4;
constexpr int kPrintZone = 14;

struct Totals {
    long hours = 0, minutes = 0, seconds = 0;
};

struct LogViewer {
    long n = 0;              // records in QTL.LOG
    long i = 1;              // the record being listed
    int lines = 0;           // lines used on this page, separators included
    std::string previous_date;
    bool first_on_page = true;
    bool odd_page = true;    // odd pages in the names colour, even in general
    Totals totals;
};

// A number in a pattern of `digits` "#"s: right-aligned, or with a leading
// "%" when it does not fit, as PRINT USING shows an overflow.
std::string using_number(long value, int digits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) > digits) return "%" + text;
    return std::string(static_cast<std::size_t>(digits) - text.size(), ' ') + text;
}

// "HH:MM:SS" as seconds since midnight; -1 for a blank field or anything
// that is not a time of day (the program still runs, or the record is
// damaged).
long seconds_of_day(const std::string& text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return -1;
    for (int at : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(static_cast<unsigned char>(text[static_cast<std::size_t>(at)]))) return -1;
    auto two = [&](int at) { return (text[static_cast<std::size_t>(at)] - '0') * 10 + (text[static_cast<std::size_t>(at) + 1] - '0'); };
    const int hour = two(0), minute = two(3), second = two(6);
    if (hour > 23 || minute > 59 || second > 59) return -1;
    return hour * 3600L + minute * 60L + second;
}

// The running time of a use, plus 24 hours when it passed midnight; -1
// when a time is missing.
long running_seconds(const qt::LogRecord& record) {
    const long on = seconds_of_day(record.time_on);
    const long off = seconds_of_day(record.time_off);
    if (on < 0 || off < 0) return -1;
    const long difference = off - on;
    return difference < 0 ? difference + 86400 : difference;
}

// Seconds carry into minutes and minutes into hours, 60 or more at a time.
void add_running_time(Totals& totals, long running) {
    if (running < 0) return;
    totals.seconds += running % 60;
    if (totals.seconds >= 60) {
        totals.seconds -= 60;
        ++totals.minutes;
    }
    totals.minutes += running / 60 % 60;
    if (totals.minutes >= 60) {
        totals.minutes -= 60;
        ++totals.hours;
    }
    totals.hours += running / 3600;
}

std::string totals_text(const Totals& totals) {
    return using_number(totals.hours, 6) + " " + " " + using_number(totals.minutes, 2) + "  " +
           using_number(totals.seconds, 2) + " ";
}

int page_colour(const QtMenu& s, const LogViewer& v) { return v.odd_page ? s.colours.names : s.colours.general; }

void write_heading(qt::Machine& m) {
    m.console.print_at(1, 65, "Date " + m.clock.date_text());
    m.console.print_at(3, 7, "Program               Date          Time on     Time off    Hr   Min  Sec");
}

void open_viewer(qt::Machine& m, QtMenu& s, LogViewer& v) {
    on_background(m, s, s.colours.names);
    m.console.cls();
    v = LogViewer{};
    v.n = qt::files::log_count(m.files);
    if (v.n == 0) m.console.print_at(12, 38, "Empty");
    m.console.print_at(2, 1, rep(205, 80));
    m.console.color(s.colours.text, 0);
    m.console.print_at(1, 31, "  U S E R    L O G  ");
    on_background(m, s, s.colours.names);
    m.console.print_at(1, 2, "# of Entries = " + qt::number_text(static_cast<double>(v.n)));
    write_heading(m);
    v.i = 1;
}

void show_footer(qt::Machine& m, QtMenu& s, LogViewer& v) {
    on_background(m, s, s.colours.names);
    m.console.print_at(24, 1, rep(205, 80));
    m.console.print_at(25, 73, "Esc=Exit");
    m.console.print_at(25, 1, "Press <P> to Print");
    m.console.print_at(25, 22, "Press <E> to Erase log");
    m.console.print_at(25, 48, "Use PgUp, PgDn, Mouse");
    v.first_on_page = true;
    v.previous_date.clear();
}

void write_record_line(qt::Machine& m, int row, long i, const qt::LogRecord& record, long running) {
    m.console.print_at(row, 1, using_number(i, 5) + " " + record.program.substr(0, 21) + " ");
    m.console.print(rep(' ', 52));
    m.console.print_at(row, 29, record.date);
    m.console.print_at(row, 43, record.time_on);
    m.console.print_at(row, 55, record.time_off);
    m.console.print(" " + chr(179) + " ");
    if (running < 0) {
        m.console.print(rep(' ', 13));
        return;
    }
    m.console.print(" " + using_number(running / 3600, 2) + "   " + using_number(running / 60 % 60, 2) + "   " +
                    using_number(running % 60, 2));
}

void show_grand_totals(qt::Machine& m, const LogViewer& v) {
    m.console.color(15, 4);
    m.console.print_at(1, 27, "                 Hours Min Sec ");
    m.console.print_at(2, 27, " Grand totals = " + totals_text(v.totals));
}

// Lists from record v.i until the page is full or the log ends, leaving
// v.i at the last record listed; past the end, the grand totals.
void list_page(qt::Machine& m, QtMenu& s, LogViewer& v) {
    if (v.i > v.n) {
        show_grand_totals(m, v);
        show_footer(m, s, v);
        return;
    }
    for (;; ++v.i) {
        on_background(m, s, page_colour(s, v));
        ++v.lines;
        const qt::LogRecord record = qt::files::read_log(m.files, v.i);
        if (!v.first_on_page && v.lines < kPageLines && record.date != v.previous_date) {
            m.console.print_at(kFirstListRow - 1 + v.lines, 1, rep(196, 63) + chr(197) + rep(196, 16));
            ++v.lines;
        }
        const long running = running_seconds(record);
        write_record_line(m, kFirstListRow - 1 + v.lines, v.i, record, running);
        add_running_time(v.totals, running);
        v.first_on_page = false;
        v.previous_date = record.date;
        if (v.lines >= kPageLines || v.i >= v.n) {
            show_footer(m, s, v);
            return;
        }
    }
}

// The next page: the other colour, the heading again, and the list rows
// blank so that no line of the page before stays under a shorter page.
// After the last page the grand totals show over it.
void next_page(qt::Machine& m, QtMenu& s, LogViewer& v) {
    on_background(m, s, page_colour(s, v));
    write_heading(m);
    v.odd_page = !v.odd_page;
    on_background(m, s, page_colour(s, v));
    v.lines = 0;
    ++v.i;
    if (v.i > v.n) return;
    for (int row = kFirstListRow; row < kFirstListRow + kPageLines; ++row) m.console.print_at(row, 1, rep(' ', 80));
}

// A print zone of 14 columns: the text goes on at the next zone's start.
void to_next_zone(std::string& line) {
    const std::size_t zone = static_cast<std::size_t>(kPrintZone);
    line.append((zone - line.size() % zone) % zone, ' ');
}

// Prints the whole log; Esc between two lines, or a printer fault, ends it
// at once without totals.
void print_log(qt::Machine& m, QtMenu& s, const LogViewer& v) {
    s.printing_flag = true;
    try {
        qt::Printer& printer = m.printer();
        printer.print("", true);
        printer.print("   Program                  Date          Time on       Time off", true);
        Totals totals;
        bool stopped = false;
        for (long i = 1; i <= v.n && !stopped; ++i) {
            const qt::LogRecord record = qt::files::read_log(m.files, i);
            std::string line = qt::number_text(static_cast<double>(i)) + " " + record.program;
            to_next_zone(line);
            line += record.date;
            to_next_zone(line);
            line += record.time_on;
            to_next_zone(line);
            line += record.time_off;
            printer.print(line, true);
            add_running_time(totals, running_seconds(record));
            stopped = m.inkey() == "\x1b";
        }
        if (!stopped) printer.print("  Grand totals = " + totals_text(totals), true);
        printer.end_job();
    } catch (const qt::BasicError& error) {
        const int number = error.number();
        if (number != qt::err::kOutOfPaper && number != qt::err::kDeviceFault && number != qt::err::kDeviceTimeout &&
            number != qt::err::kDeviceUnavailable) {
            s.printing_flag = false;
            throw;
        }
    }
    s.printing_flag = false;
    on_background(m, s, s.colours.text);
}

enum class PageAction { NextPage, FirstPage, Print, Close };

// "Y" erases the log and closes the viewer; any other key keeps it.
bool erase_confirmed(qt::Machine& m, QtMenu& s, LogViewer& v) {
    m.tone(45, 3);
    m.console.color(15, s.colours.background);
    m.console.print_at(25, 22, "  Erase Log ( Y - N )  ");
    on_background(m, s, s.colours.names);
    const std::string key = wait_key(m);
    if (key == "Y" || key == "y") {
        m.files.remove_file("QTL.LOG");
        return true;
    }
    show_footer(m, s, v);
    return false;
}

// Waits for a page key or a mouse button; a button acts once per press.
PageAction wait_page_key(qt::Machine& m, QtMenu& s, LogViewer& v) {
    bool held = true;  // a button still down from before the page was shown
    while (true) {
        const std::string key = m.inkey();
        const int buttons = m.mouse.call(3).bx;
        const bool pressed = buttons != 0 && !held;
        held = buttons != 0;
        if (pressed && (buttons == 1 || buttons == 2)) {
            m.clock.count_loop(s.at_class ? 2400 : 400);
            return buttons == 1 ? PageAction::NextPage : PageAction::FirstPage;
        }
        if (pressed && buttons == 4) return PageAction::Close;
        if (key.empty()) {
            m.pass_until_input();
            continue;
        }
        const int code = static_cast<unsigned char>(key.back());
        if (code == qt::scan::kPgDn) return PageAction::NextPage;
        if (code == qt::scan::kPgUp) return PageAction::FirstPage;
        if (key == "P" || key == "p") return PageAction::Print;
        if (key == "\x1b") return PageAction::Close;
        if ((key == "E" || key == "e") && erase_confirmed(m, s, v)) return PageAction::Close;
    }
}

void close_viewer(qt::Machine& m, QtMenu& s) {
    on_background(m, s, s.colours.text);
    load_screen_image(m);
    setup_pointer(m);
    show_pointer(m);
}

}  // namespace

void user_log(qt::Machine& m, QtMenu& s) {
    LogViewer v;
    open_viewer(m, s, v);
    while (true) {
        list_page(m, s, v);
        switch (wait_page_key(m, s, v)) {
        case PageAction::NextPage: next_page(m, s, v); break;
        case PageAction::FirstPage: open_viewer(m, s, v); break;
        case PageAction::Print:
            print_log(m, s, v);
            open_viewer(m, s, v);
            break;
        case PageAction::Close: close_viewer(m, s); return;
        }
    }
}

// The print itself ends quietly at a printer fault and shows the log again
// (print_log); a fault that reaches the error handler while the flag is
// still set has lost the viewer, so the menu is put back as it was.
Next user_log_print_interrupted(qt::Machine& m, QtMenu& s) {
    s.printing_flag = false;
    on_background(m, s, s.colours.text);
    if (m.files.exists("qtl.blp")) load_screen_image(m);
    return Next::LoopHead;
}

}  // namespace qtmenu
