// Turning to any date: typed on the message line as MM-DD-YYYY (one-digit
// months and days and the separators / and . are taken too). The prompt
// offers the last date typed that was one.
#include "zephrin/zephrin_flow.h"

namespace zephrin {

Next go_to_date(qt::Machine& m, Zephrin& s) {
    show_message(m, s, "Go to date (MM-DD-YYYY):");
    FieldResult typed = edit_field(m, s, kMessageRow, 28, 10, s.last_date_typed);
    if (typed.end == FieldEnd::Escape || qt::trim_blanks(typed.text).empty()) return Next::DrawDay;
    const std::string text = qt::trim_blanks(typed.text);
    std::optional<std::string> date = typed_date(typed.text);
    if (!date) {
        // The next prompt starts empty: the rejected text would fill the
        // field and leave no room for the date.
        s.last_date_typed.clear();
        refuse(m);
        s.message = "\"" + text + "\" is not a date from 1980 to 2099: type MM-DD-YYYY.";
        return Next::DrawDay;
    }
    s.last_date_typed = text;
    s.day.date = *date;
    return Next::DrawDay;
}

}  // namespace zephrin
