// The one error handler of Zephrin: a printer fault or a file that cannot
// be read or written becomes a notice on the day, which is drawn afresh.
#include "zephrin/zephrin_flow.h"

namespace zephrin {

namespace {

std::string printer_notice(int number) {
    switch (number) {
    case qt::err::kOutOfPaper: return "The printer is out of paper.";
    case qt::err::kDeviceFault: return "Check the printer: it reports a fault.";
    case qt::err::kDeviceTimeout: return "The printer does not answer (time out).";
    case qt::err::kDeviceUnavailable: return "No printer is available.";
    default: return "Printing failed: " + qt::basic_error_text(number) + ".";
    }
}

constexpr int kFailuresBeforeLeaving = 3;

}  // namespace

Next handle_error(qt::Machine& m, Zephrin& s, const qt::BasicError& error) {
    if (s.leaving) return Next::End;
    if (++s.failures > kFailuresBeforeLeaving) return Next::Leave;
    refuse(m);
    if (s.printing) {
        s.printing = false;
        s.message = printer_notice(error.number());
        return Next::DrawDay;
    }
    s.message = "ZEPHRIN.QTL or ALARMS.QTL: " + qt::basic_error_text(error.number()) + ".";
    // The day is drawn from what the book holds; when even that cannot be
    // read, it is shown empty.
    try {
        s.day = read_day(m.files, s.day.date);
    } catch (const qt::BasicError&) {
        s.day = Day{0, s.day.date, {}};
        paint_day(m, s);
        return Next::WaitCommand;
    }
    return Next::DrawDay;
}

}  // namespace zephrin
