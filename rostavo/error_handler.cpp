// The one error handler of Rostavo: a printer fault or a file that cannot
// be read or written becomes a notice on the list, which is drawn afresh;
// nothing is kept that was not written.
#include "rostavo/rostavo_flow.h"

namespace rostavo {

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

Next handle_error(qt::Machine& m, Rostavo& s, const qt::BasicError& error) {
    if (s.leaving) return Next::End;
    if (++s.failures > kFailuresBeforeLeaving) return Next::Leave;
    refuse(m);
    if (s.printing) {
        s.printing = false;
        s.message = printer_notice(error.number());
        return Next::DrawList;
    }
    if (s.loading) {
        s.loading = false;
        s.cards.clear();
        s.selected = 0;
        s.message = "ROSTAVO.QTL cannot be read: " + qt::basic_error_text(error.number()) + ".";
        return Next::DrawList;
    }
    s.message = "Not saved: " + qt::basic_error_text(error.number()) + ".";
    try {
        reload_book(m, s, 0);
    } catch (const qt::BasicError&) {
        s.cards.clear();
        s.selected = 0;
    }
    return Next::DrawList;
}

}  // namespace rostavo
