// The day: the eleven hours from 8:00 to 18:00 with their appointments, the
// selected hour highlighted, the key labels on the bottom row. Keys and
// clicks pick the action; PgUp and PgDn turn to the day before and after.
#include <iterator>

#include "platform/devices/keyboard.h"
#include "zephrin/zephrin_flow.h"

namespace zephrin {

namespace {

// Keys and clicks both end in one of these, so a command behaves the same whichever way it is
// given.
enum class Action { Edit, Clear, DayBefore, DayAfter, Today, GoTo, Print, Menu };

// The key labels of the bottom row and the action of each, in one order.
constexpr books::KeyLabel kKeyLabels[] = {
    {3, "Enter", " Edit"}, {15, "Del", " Clear"}, {26, "PgUp", ""},     {31, "PgDn", ""},
    {37, "T", " Today"},   {46, "G", " Go to"},   {55, "P", " Print"}, {64, "Esc", " Menu"},
};
constexpr Action kLabelActions[] = {Action::Edit,  Action::Clear, Action::DayBefore, Action::DayAfter,
                                    Action::Today, Action::GoTo,  Action::Print,     Action::Menu};
static_assert(std::size(kKeyLabels) == std::size(kLabelActions));

void draw_hour(qt::Machine& m, const Zephrin& s, int hour) {
    qt::Console& c = m.console;
    const int row = kDayTop + hour;
    const std::string& text = s.day.texts[static_cast<std::size_t>(hour)];
    if (hour == s.hour) {
        // The selected hour swaps the colours. The mask keeps the names colour within 0 to 15 for
        // use as a background, as scheme foregrounds may carry the blink bit worth 16.
        c.color(s.colours.background, s.colours.names & 15);
        // The bar is laid first, from column 2 to 79, since the label and the text are printed
        // over it.
        c.print_at(row, 2, std::string(78, ' '));
    } else {
        c.color(s.colours.numbers, s.colours.background);
    }
    c.print_at(row, 4, hour_label(hour));
    // On the selected row the swapped colours stay in force for the text as well.
    if (hour != s.hour) c.color(s.colours.names, s.colours.background);
    c.print_at(row, kTextColumn, text);
}

// Only the date is changed here; the texts and the record number still belong to the old day until
// draw_day reads the new one. At either end of the calendar the day stays and nothing is redrawn.
Next turn_day(qt::Machine& m, Zephrin& s, int days) {
    std::optional<std::string> date = add_days(s.day.date, days);
    if (!date) {
        refuse(m);
        return Next::WaitCommand;
    }
    s.day.date = *date;
    return Next::DrawDay;
}

Next act(qt::Machine& m, Zephrin& s, Action action) {
    switch (action) {
    case Action::Edit: return Next::EditHour;
    case Action::Clear: return Next::ClearHour;
    case Action::DayBefore: return turn_day(m, s, -1);
    case Action::DayAfter: return turn_day(m, s, 1);
    // The clock is asked at each press, so a book left open past midnight turns to the new day.
    case Action::Today: s.day.date = m.clock.date_text(); return Next::DrawDay;
    case Action::GoTo: return Next::GoToDate;
    case Action::Print: return Next::PrintDay;
    case Action::Menu: return Next::Leave;
    }
    return Next::WaitCommand;
}

Next select_hour(Zephrin& s, int hour) {
    // Up on the first hour and Down on the last stay where they are instead of wrapping round.
    s.hour = std::max(0, std::min(hour, kHours - 1));
    return Next::DrawDay;
}

// Nothing returned means the key was refused and wait_command goes on waiting.
std::optional<Next> key_action(qt::Machine& m, Zephrin& s, const std::string& key) {
    if (key == "\x1b") return Next::Leave;
    if (key == "\r") return Next::EditHour;
    if (key.size() == 1) {
        switch (key[0]) {
        case 'E': case 'e': return act(m, s, Action::Edit);
        case 'T': case 't': return act(m, s, Action::Today);
        case 'G': case 'g': return act(m, s, Action::GoTo);
        case 'P': case 'p': return act(m, s, Action::Print);
        default: break;
        }
    }
    switch (scan_code(key)) {
    case qt::scan::kUp: return select_hour(s, s.hour - 1);
    case qt::scan::kDown: return select_hour(s, s.hour + 1);
    case qt::scan::kHome: return select_hour(s, 0);
    case qt::scan::kEnd: return select_hour(s, kHours - 1);
    case qt::scan::kPgUp: return act(m, s, Action::DayBefore);
    case qt::scan::kPgDn: return act(m, s, Action::DayAfter);
    case qt::scan::kDel: return act(m, s, Action::Clear);
    default: break;
    }
    refuse(m);
    return std::nullopt;
}

// A click on an hour selects it; a click on the selected hour edits it.
std::optional<Next> click_action(qt::Machine& m, Zephrin& s, const Click& click) {
    if (click.row >= kDayTop && click.row < kDayTop + kHours) {
        const int hour = click.row - kDayTop;
        if (hour == s.hour) return Next::EditHour;
        return select_hour(s, hour);
    }
    if (std::optional<std::size_t> label = books::label_at(kKeyLabels, click))
        return act(m, s, kLabelActions[*label]);
    return std::nullopt;
}

}  // namespace

Next start_book(qt::Machine& m, Zephrin& s) {
    books::start(m, s);
    s.day.date = m.clock.date_text();
    const int hour = m.clock.now().hour - kFirstHour;
    s.hour = hour >= 0 && hour < kHours ? hour : 0;
    // ALARMS.QTL has no date: flags written on an earlier day would ring
    // today, so every start sets them after today's appointments.
    write_todays_flags(m);
    return Next::DrawDay;
}

Next draw_day(qt::Machine& m, Zephrin& s) {
    // The book is read again at each drawing, so changes to s.day that were not saved are dropped
    // here.
    s.day = read_day(m.files, s.day.date);
    paint_day(m, s);
    return Next::WaitCommand;
}

void paint_day(qt::Machine& m, Zephrin& s) {
    draw_frame(m, s);
    qt::Console& c = m.console;
    c.locate(kMessageRow, 3, 0);
    c.color(s.colours.names, s.colours.background);
    c.print_at(2, 3, long_date(s.day.date));
    c.color(s.colours.text, s.colours.background);
    if (s.day.date == m.clock.date_text()) c.print("   (today)");
    c.print_at(2, 68, s.day.date);
    c.color(s.colours.numbers, s.colours.background);
    c.print_at(3, 4, "  Hour");
    c.print_at(3, kTextColumn, "Appointment");
    for (int hour = 0; hour < kHours; ++hour) draw_hour(m, s, hour);
    int count = 0;
    for (const std::string& text : s.day.texts) count += text.empty() ? 0 : 1;
    c.color(s.colours.text, s.colours.background);
    c.print_at(20, 3, count == 0   ? std::string("No appointments on this day.")
                      : count == 1 ? std::string("1 appointment on this day.")
                                   : std::to_string(count) + " appointments on this day.");
    if (!s.message.empty()) show_message(m, s, s.message);
    s.message.clear();
    books::draw_key_labels(m, s, kKeyLabels);
}

Next wait_command(qt::Machine& m, Zephrin& s) {
    while (true) {
        Event event = wait_event(m);
        // An event proves that the screen was reached and the user can act, so handle_error counts
        // only failures with no input here between them.
        s.failures = 0;
        std::optional<Next> next =
            event.click ? click_action(m, s, *event.click) : key_action(m, s, event.key);
        if (next) return *next;
    }
}

Next leave_book(qt::Machine& m, Zephrin& s) {
    s.leaving = true;  // an error from here on ends the book
    try {
        write_todays_flags(m);
    } catch (const qt::BasicError&) {
        // A disk that refuses the flags must not keep the user in here.
    }
    books::leave_for_menu(m, s);
    return Next::End;
}

}  // namespace zephrin
