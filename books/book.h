// What the two books, Rostavo and Zephrin, have in common: the working
// values every screen of theirs uses, the start and the leaving, the first
// answers of their error handlers and the driver loop over their entry
// points. Each book keeps its own screens and its own record layout.
#pragma once
#include <string>

#include "platform/devices/error.h"
#include "platform/machine/machine.h"
#include "platform/machine/shared_files.h"

namespace books {

// The part of a book's state that the shared code reads and sets; each
// book's state struct derives from it.
struct Book {
    qt::ColourScheme colours;
    // A notice for the message line at the next drawing of the screen.
    std::string message;
    // Where an error lands: while printing it is the printer's, while
    // leaving the program ends.
    bool printing = false;
    // Errors since the last key or click: a screen that fails again and
    // again is left for the menu rather than drawn in a loop.
    int failures = 0;
    bool leaving = false;
};

// The colours of the menu's scheme (usable ones) and the mouse reset and
// shown.
void start(qt::Machine& m, Book& s);
// The mouse hidden and the screen left for QTMENU.EXE, which runs in the
// book's place.
void leave_for_menu(qt::Machine& m, Book& s);

// What an error handler does first. End: the book was leaving, so it ends.
// Leave: too many failures in a row, so back to the menu. Printer: the
// refusal tone sounded and the printer's notice is in s.message. Other: the
// refusal tone sounded, and the book says which file failed.
enum class ErrorAnswer { End, Leave, Printer, Other };
ErrorAnswer answer_error(qt::Machine& m, Book& s, const qt::BasicError& error);

// The driver: from Start until End, each entry point returns the next one
// and every failed operation goes to the one error handler.
template <class State, class Next>
int run_book(qt::Machine& m, Next (*step)(qt::Machine&, State&, Next),
             Next (*handle_error)(qt::Machine&, State&, const qt::BasicError&)) {
    State s;
    Next next = Next::Start;
    while (next != Next::End) {
        try {
            next = step(m, s, next);
        } catch (const qt::BasicError& error) {
            next = handle_error(m, s, error);
        }
    }
    return 0;
}

}  // namespace books
