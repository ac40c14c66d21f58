// Changing the appointment of the selected hour: its text edited in place,
// Enter keeps it, Esc leaves it as it was; clearing it asks first. Every
// change is written at once, and ALARMS.QTL with it.
#include "zephrin/zephrin_flow.h"

namespace zephrin {

void save_day(qt::Machine& m, Zephrin& s) {
    write_day(m.files, s.day);
    write_todays_flags(m);
}

Next edit_hour(qt::Machine& m, Zephrin& s) {
    std::string& text = s.day.texts[static_cast<std::size_t>(s.hour)];
    show_message(m, s, "Type the appointment.   Enter = keep   Esc = cancel");
    m.console.color(s.colours.names, s.colours.background);
    m.console.print_at(kDayTop + s.hour, 2, std::string(78, ' '));
    m.console.color(s.colours.numbers, s.colours.background);
    m.console.print_at(kDayTop + s.hour, 4, hour_label(s.hour));
    FieldResult typed = edit_field(m, s, kDayTop + s.hour, kTextColumn, kTextWidth, text);
    if (typed.end == FieldEnd::Escape) return Next::DrawDay;
    const std::string kept = qt::rtrim(typed.text);
    if (kept == text) return Next::DrawDay;
    text = kept;
    save_day(m, s);
    s.message = "Saved.";
    return Next::DrawDay;
}

Next clear_hour(qt::Machine& m, Zephrin& s) {
    std::string& text = s.day.texts[static_cast<std::size_t>(s.hour)];
    if (text.empty()) {
        refuse(m);
        return Next::WaitCommand;
    }
    show_message(m, s, "Clear the appointment at " + qt::trim_blanks(hour_label(s.hour)) + "?  (Y - N)");
    std::string key = wait_key(m);
    if (key != "Y" && key != "y") return Next::DrawDay;
    text.clear();
    save_day(m, s);
    s.message = "Cleared.";
    return Next::DrawDay;
}

}  // namespace zephrin
