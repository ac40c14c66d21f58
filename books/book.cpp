// The start, the leaving and the first answers to an error, alike in both
// books.
#include "books/book.h"

#include "books/book_screen.h"

namespace books {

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

void start(qt::Machine& m, Book& s) {
    s.colours = qt::usable_colours(qt::files::read_colour_scheme(m.files));
    m.mouse.call(0);
    m.mouse.call(1);
}

void leave_for_menu(qt::Machine& m, Book& s) {
    // Set before anything else here, so that an error in the steps below makes answer_error end
    // the book instead of leaving for the menu a second time.
    s.leaving = true;
    m.mouse.call(2);
    m.console.color(7, 0);
    m.console.locate(23, 6, 0);
    m.run_in_place("QTMENU.EXE");
}

ErrorAnswer answer_error(qt::Machine& m, Book& s, const qt::BasicError& error) {
    if (s.leaving) return ErrorAnswer::End;
    // Counted before the test: three failures in a row are answered on the screen, the fourth
    // leaves for the menu.
    if (++s.failures > kFailuresBeforeLeaving) return ErrorAnswer::Leave;
    refuse(m);
    if (s.printing) {
        // Cleared so that the next error is not put down to the printer as well.
        s.printing = false;
        s.message = printer_notice(error.number());
        return ErrorAnswer::Printer;
    }
    return ErrorAnswer::Other;
}

}  // namespace books
