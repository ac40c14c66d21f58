// The one error handler of Rostavo: a printer fault or a file that cannot
// be read or written becomes a notice on the list, which is drawn afresh;
// nothing is kept that was not written.
#include "rostavo/rostavo_flow.h"

namespace rostavo {

Next handle_error(qt::Machine& m, Rostavo& s, const qt::BasicError& error) {
    switch (books::answer_error(m, s, error)) {
    case books::ErrorAnswer::End: return Next::End;
    case books::ErrorAnswer::Leave: return Next::Leave;
    case books::ErrorAnswer::Printer: return Next::DrawList;
    case books::ErrorAnswer::Other: break;
    }
    if (s.loading) {
        s.loading = false;
        s.cards.clear();
        s.selected = 0;
        s.message = "ROSTAVO.QTL cannot be read: " + qt::basic_error_text(error.number()) + ".";
        return Next::DrawList;
    }
    s.message = qt::not_saved_text(error.number());
    try {
        reload_book(m, s, 0);
    } catch (const qt::BasicError&) {
        s.cards.clear();
        s.selected = 0;
    }
    return Next::DrawList;
}

}  // namespace rostavo
