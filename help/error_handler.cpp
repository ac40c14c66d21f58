// The one error handler of qthelp: printer faults while lines go to the
// printer bring back the print routine (or, for the batch builder, its own
// printer prompt); every other failure closes all files and ends qthelp,
// a full disk after saying so.
#include "help/qthelp_flow.h"

namespace qthelp {

namespace {

// The notice for a printer fault, or nothing for any other error.
const char* printer_notice(int number) {
    switch (number) {
    case qt::err::kDeviceFault: return " Check Printer..   ";
    case qt::err::kOutOfPaper: return " Out of paper...   ";
    case qt::err::kDeviceTimeout: return " Printer time out..";
    case qt::err::kDeviceUnavailable: return " Printer not avail.";
    default: return nullptr;
    }
}

}  // namespace

Next handle_error(qt::Machine& m, QtHelp& s, const qt::BasicError& error) {
    const char* notice = s.sending_to_printer ? printer_notice(error.number()) : nullptr;
    s.sending_to_printer = false;
    if (!notice) {
        close_all_files(s);
        // A batch file that could not be written whole is said before
        // qthelp ends, as every program says it.
        if (error.number() == qt::err::kDiskFull) {
            m.console.color(4, 0);
            m.console.print_at(25, 1, qt::not_saved_text(error.number()));
            m.wait_seconds(3);
        }
        return Next::End;
    }
    if (s.printing == Output::Printer) {
        if (error.number() == qt::err::kDeviceFault) return Next::PrinterPrompt;
        m.console.color(4, 0);
        m.console.print_at(25, 1, notice);
        return Next::AbandonPrint;
    }
    m.console.color(4, 0);
    m.console.print_at(25, 1, notice);
    return Next::Print;
}

}  // namespace qthelp
