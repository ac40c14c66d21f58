// Printing the whole book: each name with its phone and address, a blank
// line between names. Esc stops between two names; printer faults come
// back through the error handler as a notice on the list.
#include "rostavo/rostavo_flow.h"

namespace rostavo {

namespace {

void print_line(qt::Machine& m, const std::string& line) { m.printer().print(line, true); }

}  // namespace

Next print_book(qt::Machine& m, Rostavo& s) {
    if (s.cards.empty()) {
        refuse(m);
        s.message = "The book is empty: nothing to print.";
        return Next::DrawList;
    }
    show_message(m, s, "Printing...   Esc = stop");
    s.printing = true;
    print_line(m, "Rostavo - phone & address book");
    print_line(m, "");
    std::size_t printed = 0;
    for (const Card& card : s.cards) {
        // A printer takes its time over a name; the pass lets Esc arrive.
        m.pass();
        if (m.inkey() == "\x1b") break;
        print_line(m, card.name);
        for (const std::string* line : {&card.phone, &card.street, &card.town})
            if (!line->empty()) print_line(m, "    " + *line);
        print_line(m, "");
        ++printed;
    }
    // The printout is done only once the printer has taken all of it.
    m.printer().end_job();
    s.printing = false;
    s.message = printed == s.cards.size() ? "Printed" + qt::number_text(static_cast<double>(printed)) +
                                                (printed == 1 ? " name." : " names.")
                                          : std::string("Printing stopped.");
    return Next::DrawList;
}

}  // namespace rostavo
