// Printing the shown day: the date, then every hour with its appointment.
// Printer faults come back through the error handler as a notice.
#include "zephrin/zephrin_flow.h"

namespace zephrin {

Next print_day(qt::Machine& m, Zephrin& s) {
    bool any = false;
    for (const std::string& text : s.day.texts) any = any || !text.empty();
    if (!any) {
        refuse(m);
        s.message = "No appointments on this day: nothing to print.";
        return Next::DrawDay;
    }
    show_message(m, s, "Printing...");
    s.printing = true;
    m.printer().print("Appointments for " + long_date(s.day.date), true);
    m.printer().print("", true);
    for (int hour = 0; hour < kHours; ++hour)
        m.printer().print(qt::rtrim(hour_label(hour) + "   " + s.day.texts[static_cast<std::size_t>(hour)]), true);
    m.printer().print("", true);
    // The printout is done only once the printer has taken all of it.
    m.printer().end_job();
    s.printing = false;
    s.message = "Printed.";
    return Next::DrawDay;
}

}  // namespace zephrin
